/*
 * Fills in colour helix's entry for the game registry and adds its icon pictures to the art set.
 * The scene goes in as its name paired with a builder function, not as a built scene.
 */
#include "arcade/helix/helix_module.h"

#include "arcade/helix/helix_scene.h"
#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerColorHelixGame(GameRegistry& games) {
  ArcadeGame g;
  g.key = helix::kGameKey;
  g.title = "Color Helix";
  g.icon = "icon_colorhelix";
  g.accent = helix::kAccent;
  g.menuAction = "ClickOnColorHelix";
  g.flag = &MenuChoice::iscolorHelix;
  g.scene = scene::kColorHelix;
  g.loadingPicture = "ColorHelixObj";
  g.scenes = {{scene::kColorHelix, buildColorHelixScene}};
  addToArtSet(helixIconPictures());
  games.add(std::move(g));
}

}  // namespace zx

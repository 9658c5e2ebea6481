#include "arcade/flybird/flybird_module.h"

#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerFlyBirdGame(GameRegistry& games) {
  ArcadeGame g;
  g.key = flybird::kGameKey;
  g.title = "Fly Bird";
  g.icon = "icon_flybird";
  g.accent = flybird::kAccent;
  g.menuAction = "ClickOnFlyBird";
  g.flag = &MenuChoice::isFly;
  g.scene = scene::kFlyBird;
  g.loadingPicture = "BirdObj";
  addToArtSet(flybirdIconPictures());
  games.add(std::move(g));
}

}  // namespace zx

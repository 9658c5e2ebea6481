/*
 * Fills in the game's descriptor, adds its pictures and sounds to the shared sets, and hands the
 * descriptor to the registry last.
 */
#include "arcade/flybird/flybird_module.h"

#include "arcade/kit2d/kit2d_art.h"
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
  g.scenes = {{scene::kFlyBird, buildFlyBirdScene}};
  addToArtSet(flybirdIconPictures());
  addToArtSet(flybirdPictures());
  kit2d::registerKit2dArt();
  registerFlyBirdSounds();
  // The descriptor is moved away here, so set its fields before this line.
  games.add(std::move(g));
}

}  // namespace zx

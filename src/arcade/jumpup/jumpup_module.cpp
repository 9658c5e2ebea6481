/*
 * Fills in the game's descriptor, registers its pictures and sounds, and hands the descriptor to
 * the registry.
 */
#include "arcade/jumpup/jumpup_module.h"

#include "arcade/kit2d/kit2d_art.h"
#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerJumpUpGame(GameRegistry& games) {
  ArcadeGame g;
  g.key = jumpup::kGameKey;
  g.title = "Jump Up";
  g.icon = "icon_jumpup";
  g.accent = jumpup::kAccent;
  g.menuAction = "ClickOnJumpBall";
  g.flag = &MenuChoice::isJumpBall;
  g.scene = scene::kJumpUp;
  g.loadingPicture = "JumpBallObj";
  g.scenes = {{scene::kJumpUp, buildJumpUpScene}};
  addToArtSet(jumpupIconPictures());
  addToArtSet(jumpupPictures());
  kit2d::registerKit2dArt();
  registerJumpUpSounds();
  // The descriptor is moved into the call, so g must not be read after this.
  games.add(std::move(g));
}

}  // namespace zx

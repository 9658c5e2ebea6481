/*
 * Fills in stack ball's descriptor, with its scene builder and loading picture, and hands it to
 * the registry; the picture named in g.icon is the one stackIconPictures adds to the art set.
 */
#include "arcade/stack/stack_module.h"

#include "arcade/stack/stack_scene.h"
#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerStackBallGame(GameRegistry& games) {
  ArcadeGame g;
  g.key = stack::kGameKey;
  g.title = "Stack Ball";
  g.icon = "icon_stackball";
  g.accent = stack::kAccent;
  g.menuAction = "ClickOnSinglePlayerGame(1)";
  g.flag = &MenuChoice::isStackBall;
  g.singlePlayerNumber = 1;
  g.scene = scene::kStackBall;
  g.loadingPicture = "StackBallObj";
  g.scenes = {{scene::kStackBall, buildStackBallScene}};
  addToArtSet(stackIconPictures());
  games.add(std::move(g));
}

}  // namespace zx

#pragma once
// Turns a press on one of the three hand buttons into the player's pick: the button's name says which
// hand it is ("Rock", "Paper", "Scissors").
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class AnimationController;
class RPSGameSinglePlayer;

class InputController : public Component {
 public:
  Ref<AnimationController> animationController;
  Ref<RPSGameSinglePlayer> gameplayController;

  // Reads the currently selected object (the button just pressed) and hands its pick to the game.
  void GetChoice();
};

}  // namespace zx

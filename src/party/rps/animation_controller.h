#pragma once
// The hook the hand animations hang on: the game tells it when the player has picked and when a turn is
// over. The hands' own motion lives on the hand pictures (HandEntrance), so both calls do nothing here.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class AnimationController : public Component {
 public:
  // The two animated parts of the arena: the player's hands and the computer's hands.
  Ref<GameObject> playerChoiceHandlerAnimation;
  Ref<GameObject> choiceAnimation;

  void PlayerMadeChoice() {}
  void ResetAnimations() {}
};

}  // namespace zx

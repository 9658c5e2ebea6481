#pragma once
// "Time's up!" over the timer bar when a question ran out without an answer, until the next question.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class QuizGameSinglePlayer;

class TimesUpBanner : public Component {
 public:
  Ref<QuizGameSinglePlayer> quiz;
  Ref<GameObject> banner;

  void lateUpdate() override;
};

}  // namespace zx

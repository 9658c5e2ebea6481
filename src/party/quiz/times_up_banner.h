#pragma once
// "Time's up!" over the timer bar when a question ran out without an answer, until the next question.
#include <functional>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class TimesUpBanner : public Component {
 public:
  // Whether the question on the board ran out unanswered (the scene's controller knows).
  std::function<bool()> timedOutUnanswered;
  Ref<GameObject> banner;

  void lateUpdate() override;
};

}  // namespace zx

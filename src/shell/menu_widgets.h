#pragma once
// Menu pieces with a little behaviour of their own.
#include <functional>

#include "platform/core/object.h"

namespace zx {

// Paints a choice button pink while its value is the chosen one and purple otherwise (the player-count
// buttons of the mode panels).
class ChoiceHighlight : public Component {
 public:
  int value = 0;
  std::function<int()> chosen;
  void update() override;
};

}  // namespace zx

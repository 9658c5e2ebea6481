#pragma once
// Short, springy motion of the look: a panel that pops in (fades from transparent and grows from 92 %)
// whenever it is shown.
#include "platform/core/object.h"

namespace zx::ui {

class CanvasGroup;

class Appear : public Component {
 public:
  double duration = 0.2;
  void onEnable() override;
  void update() override;

 private:
  CanvasGroup* group();
  double startedAt_ = -1;
};

}  // namespace zx::ui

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

namespace zx::ui {

// Gently bobs its object up and down (menu icons, the logo), so a resting screen still feels alive.
class Bob : public Component {
 public:
  float amplitude = 10;  // reference pixels
  float period = 2.4f;   // seconds
  float phase = 0;       // fraction of a period
  void start() override;
  void update() override;

 private:
  float baseY_ = 0;
};

}  // namespace zx::ui

/*
 * Animates objects on unscaled time. Appear restarts on each enable and runs once; Bob repeats,
 * offsetting from the height saved in start() so that the motion does not drift.
 */
#include "platform/ui/motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app_core.h"
#include "platform/ui/canvas.h"

namespace zx::ui {

CanvasGroup* Appear::group() {
  return gameObject().getOrAddComponent<CanvasGroup>();
}

void Appear::onEnable() {
  startedAt_ = core().time().unscaledTime();
  group()->alpha = 0;
  transform().localScale = {0.92f, 0.92f, 1};
}

void Appear::update() {
  if (startedAt_ < 0) return;
  double t = std::clamp((core().time().unscaledTime() - startedAt_) / duration, 0.0, 1.0);
  // Ease out with a touch of overshoot on the size.
  double e = 1 - std::pow(1 - t, 3);
  // The sine term is the overshoot: at t = 0.5, e is 0.875 and s is 0.92 + 0.07 + 0.03 = 1.02.
  float s = float(0.92 + 0.08 * e + 0.03 * std::sin(t * 3.14159));
  if (t >= 1) {
    s = 1;
    // A negative start marks the animation as finished until the next onEnable().
    startedAt_ = -1;
  }
  group()->alpha = float(e);
  transform().localScale = {s, s, 1};
}

}  // namespace zx::ui

namespace zx::ui {

void Bob::start() { baseY_ = transform().rect.anchoredPosition.y; }

void Bob::update() {
  double t = core().time().unscaledTime() / period + phase;
  transform().rect.anchoredPosition.y = baseY_ + amplitude * float(std::sin(t * 2 * 3.14159265));
}

}  // namespace zx::ui

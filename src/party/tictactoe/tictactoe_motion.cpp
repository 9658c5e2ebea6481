/*
 * Drives both motions from a stored start time: onEnable stamps it, update works out the scale or
 * fill from the time elapsed, and -1 marks a motion as finished so that later updates return
 * early. Unscaled time keeps them independent of any slowing of game time.
 */
#include "party/tictactoe/tictactoe_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/app/app.h"
#include "platform/ui/image.h"

namespace zx {

float MarkPop::scaleAt(double t, double duration, float fromScale) {
  // Testing the duration first keeps a zero from reaching the division below.
  if (duration <= 0 || t >= duration) return 1;
  double u = std::clamp(t / duration, 0.0, 1.0);
  double e = easeOutBack(u, 2.2);  // past full size, then settling on it
  return float(fromScale + (1 - fromScale) * e);
}

void MarkPop::onEnable() {
  startedAt_ = app().time().unscaledTime();
  transform().localScale = {fromScale, fromScale, 1};
  if (!sound.empty()) app().audio().play(sound, 0.8f);
}

void MarkPop::update() {
  if (startedAt_ < 0) return;
  double t = app().time().unscaledTime() - startedAt_;
  float s = scaleAt(t, duration, fromScale);
  transform().localScale = {s, s, 1};
  if (t >= duration) startedAt_ = -1;
}

void LineSweep::onEnable() {
  startedAt_ = app().time().unscaledTime();
  if (auto* img = gameObject().getComponent<ui::Image>()) img->fill = {FillMethod::Horizontal, 0, 0};
  if (!sound.empty()) app().audio().play(sound, 0.8f);
}

void LineSweep::update() {
  if (startedAt_ < 0) return;
  // A zero duration counts as finished. Halfway, u = 0.5 fills 1 - 0.125 = 0.875 of the line.
  double u = duration > 0 ? std::clamp((app().time().unscaledTime() - startedAt_) / duration, 0.0, 1.0) : 1.0;
  auto* img = gameObject().getComponent<ui::Image>();
  if (!img) return;
  // Quick at first, easing into the last cell.
  img->fill.amount = float(1 - std::pow(1 - u, 3));
  if (u >= 1) {
    img->fill = {FillMethod::None, 1, 0};
    startedAt_ = -1;
  }
}

}  // namespace zx

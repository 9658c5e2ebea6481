/*
 * Animates the bingo screen with components that compute their pose from the time elapsed since a
 * start stamp, so the path does not depend on the frame rate. A negative stamp means idle: the
 * play and pop methods set it, and update() clears it at the end unless a pulse runs forever. The
 * ball follows the app's scaled clock, the pulse and the floating label the unscaled one.
 */
#include "party/bingo/bingo_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace zx {

namespace {
constexpr double kPi = 3.14159265358979;
}  // namespace

// Takes the layout x once. play() calls this too, and without based_ a replay during a roll would
// take the shifted position for the resting one.
void BallRollIn::start() {
  if (!based_) {
    baseX_ = transform().rect.anchoredPosition.x;
    based_ = true;
  }
}

void BallRollIn::play() {
  start();
  startedAt_ = app().time().time();
  apply(distance, 0, 0.55f);
}

void BallRollIn::apply(float offset, float degrees, float scale) {
  transform().rect.anchoredPosition.x = baseX_ + offset;
  transform().localScale = {scale, scale, 1};
  for (auto& g : turning)
    if (g) g->rotation = degrees;
}

void BallRollIn::update() {
  if (startedAt_ < 0) return;
  double t = app().time().time() - startedAt_;
  if (t < rollSeconds) {
    double u = t / rollSeconds;
    // Halfway through the roll u = 0.5 gives eased = 0.75: of 520 pixels 130 are left, the turn is
    // about 39 degrees and the scale about 0.74.
    double eased = 1 - (1 - u) * (1 - u);  // slows as it arrives
    float left = float(distance * (1 - eased));
    // Rolling without slipping: the turn is the travel over the radius (clockwise coming in from the
    // left, counter-clockwise from the right), ending upright.
    float degrees = float(left / radius * 180 / kPi);
    apply(left, degrees, float(0.55 + 0.25 * eased));
    return;
  }
  // The pop starts at scale 0.8, exactly where the roll ends (0.55 + 0.25), so the size does not
  // jump.
  double p = std::min(1.0, (t - rollSeconds) / popSeconds);
  apply(0, 0, float(0.8 + 0.2 * easeOutBack(p, 1.9)));
  if (p >= 1) {
    apply(0, 0, 1);
    startedAt_ = -1;
  }
}

void PopPulse::pop() { popBy(amount); }

// Restarts the pulse from its beginning and also ends an endless one.
void PopPulse::popBy(float by) {
  forever_ = false;
  current_ = by;
  startedAt_ = app().time().unscaledTime();
}

void PopPulse::pulseForever() {
  forever_ = true;
  current_ = amount;
  startedAt_ = app().time().unscaledTime();
}

void PopPulse::update() {
  if (startedAt_ < 0) return;
  double t = (app().time().unscaledTime() - startedAt_) / seconds;
  if (!forever_ && t >= 1) {
    transform().localScale = {1, 1, 1};
    startedAt_ = -1;
    return;
  }
  // fmod repeats the half sine for an endless pulse: t = 2.25 gives phase 0.25 and, with amount
  // 0.18, a scale of about 1.13.
  float s = 1 + current_ * float(std::sin(std::fmod(t, 1.0) * kPi));
  transform().localScale = {s, s, 1};
}

void FloatAway::play() {
  // Called with the label freshly placed where it should start.
  baseY_ = transform().rect.anchoredPosition.y;
  startedAt_ = app().time().unscaledTime();
  // update() fades through this group and skips the fade if there is none.
  gameObject().getOrAddComponent<ui::CanvasGroup>();
  gameObject().setActive(true);
}

void FloatAway::update() {
  if (startedAt_ < 0) return;
  double t = std::min(1.0, (app().time().unscaledTime() - startedAt_) / seconds);
  transform().rect.anchoredPosition.y = baseY_ - rise * float(1 - (1 - t) * (1 - t));
  if (auto* group = gameObject().getComponent<ui::CanvasGroup>()) group->alpha = float(t < 0.5 ? 1 : 1 - (t - 0.5) * 2);
  if (t >= 1) {
    // Undoes the rise, because play() takes the current y as its new base.
    transform().rect.anchoredPosition.y = baseY_;
    startedAt_ = -1;
    gameObject().setActive(false);
  }
}

}  // namespace zx

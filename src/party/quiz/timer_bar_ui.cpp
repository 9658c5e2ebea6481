/*
 * Runs a countdown in a routine that lowers a tick count and sets the bar's fill, while update
 * colours the bar from that fill. start and Begain both stop the running routine before launching
 * another, and beginSeconds sizes the full bar first and then calls Begain.
 */
#include "party/quiz/timer_bar_ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace zx {

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color();
  if (!(t > keys.front().first)) return keys.front().second;  // also NaN
  if (t >= keys.back().first) return keys.back().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    auto [t1, c1] = keys[i];
    if (t > t1) continue;
    auto [t0, c0] = keys[i - 1];
    // Between keys at 0.3 and 0.6, a t of 0.45 mixes the two colours half and half.
    return lerp(c0, c1, t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f);
  }
  return keys.back().second;
}

// Starts a full countdown by itself, replacing one begun before this call.
void TimerBarUI::start() {
  remainingDuretion = duratioon;
  stopRoutine(ticking_);
  ticking_ = startRoutine(UpdateTimer());
}

void TimerBarUI::Begain(int secounds) {
  stopRoutine(ticking_);
  remainingDuretion = secounds;
  ticking_ = startRoutine(UpdateTimer());
}

void TimerBarUI::beginSeconds(double seconds) {
  const int ticks = std::max(0, int(std::lround(seconds / kTickSeconds)));
  // Ten seconds become 100 ticks. The full bar is at least one tick long, so a zero time still
  // leaves a valid divisor.
  duratioon = std::max(1, ticks);
  Begain(ticks);
}

void TimerBarUI::OnEnd() {
  isCurrentTimerEnded = true;
  logLine("End");
}

void TimerBarUI::update() {
  if (filedBar) filedBar->color = gradient.Evaluate(filedBar->fill.amount);
}

Routine TimerBarUI::UpdateTimer() {
  isCurrentTimerEnded = false;
  while (true) {
    // Testing below zero gives the empty bar a tick of its own: 100 ticks show the values 100 to
    // 0, and the end comes after 101 waits.
    if (remainingDuretion < 0) {
      OnEnd();
      co_return;
    }
    if (fillImage)
      fillImage->fill.amount = duratioon > 0 ? std::clamp(float(remainingDuretion) / float(duratioon), 0.0f, 1.0f) : 0.0f;
    --remainingDuretion;
    co_await waitSeconds(kTickSeconds);
  }
}

}  // namespace zx

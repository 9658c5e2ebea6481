/*
 * Replays a short fade and rise on its own object whenever the watched label's text differs from
 * the last one seen. start records the resting height and the text already there, so that first
 * text does not animate; lateUpdate then spots changes and drives the motion.
 */
#include "party/quiz/reveal_on_text_change.h"

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace zx {

ui::CanvasGroup* RevealOnTextChange::group() {
  return gameObject().getOrAddComponent<ui::CanvasGroup>();
}

void RevealOnTextChange::start() {
  baseY_ = transform().rect.anchoredPosition.y;
  if (watched) seen_ = watched->text;
}

void RevealOnTextChange::lateUpdate() {
  double now = app().time().unscaledTime();
  if (watched && watched->text != seen_) {
    seen_ = watched->text;
    startedAt_ = now + delay;
  }
  if (startedAt_ < 0) return;
  // Until the delay has passed t is clamped to 0, so the object waits invisible and lowered
  // instead of showing the new text early.
  double t = std::clamp((now - startedAt_) / duration, 0.0, 1.0);
  // Eases out: at half time e is 0.875, so only 4.5 of the 36 pixels remain.
  double e = 1 - std::pow(1 - t, 3);
  group()->alpha = float(e);
  transform().rect.anchoredPosition.y = baseY_ + rise * float(1 - e);
  // A negative start time means idle, and leaves alpha and position alone until the next change.
  if (t >= 1) startedAt_ = -1;
}

}  // namespace zx

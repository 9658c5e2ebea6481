/*
 * Derives an option's colours and its brief pop from the plate's sprite, so marking an answer
 * takes only a sprite swap. start records the resting x and the first sprite; lateUpdate stamps
 * the time of a change and animates from that stamp until it expires.
 */
#include "party/quiz/option_feedback.h"

#include <cmath>

#include "platform/app/app.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace zx {

namespace {
constexpr double kPopSeconds = 0.5;
}

void OptionFeedback::start() {
  baseX_ = transform().rect.anchoredPosition.x;
  shown_ = plate ? plate->sprite : std::string();
}

void OptionFeedback::lateUpdate() {
  if (!plate) return;
  const std::string& sprite = plate->sprite;
  double now = app().time().unscaledTime();
  if (sprite != shown_) {
    shown_ = sprite;
    // -1 means no pop is running.
    changedAt_ = sprite == normalSprite ? -1 : now;
  }
  bool marked = sprite == correctSprite || sprite == wrongSprite;
  bool locked = button && !button->interactable;

  Color text = theme::kTextDark;
  if (marked) {
    plate->stateTint = Color(255, 255, 255, 255);
    text = theme::kTextOnDark;
  } else if (locked) {
    plate->stateTint = Color(222, 216, 238, 255);
    text = theme::kTextMuted;
  }
  if (caption) caption->color = text;
  if (badge) badge->color = marked ? Color(255, 255, 255, 70) : (locked ? Color::hex(0xB9A6F2) : theme::kPurple);
  if (letter) letter->color = theme::kTextOnDark;

  // The pop (and for a wrong answer the shake) right after the mark.
  auto& rect = transform().rect;
  if (changedAt_ >= 0) {
    double t = now - changedAt_;
    // The decay alone never reaches rest: at 0.5 s, exp(-3.5) still leaves about 3% of the swing,
    // so scale and x are set exactly.
    if (t >= kPopSeconds) {
      changedAt_ = -1;
      transform().localScale = {1, 1, 1};
      rect.anchoredPosition.x = baseX_;
    } else {
      float decay = float(std::exp(-t * 7.0));
      float s = 1.0f + 0.07f * decay * float(std::sin(t * 18.0 + 0.6));
      transform().localScale = {s, s, 1};
      // Offsets start from the resting x, so they do not add up over frames.
      rect.anchoredPosition.x = baseX_ + (sprite == wrongSprite ? 16.0f * decay * float(std::sin(t * 46.0)) : 0.0f);
    }
  }
}

}  // namespace zx

/*
 * Asks the callback late in the frame whether the banner should show, taking an unset callback as
 * no, and switches it only on a change.
 */
#include "party/quiz/times_up_banner.h"

namespace zx {

void TimesUpBanner::lateUpdate() {
  if (!banner) return;
  bool show = timedOutUnanswered && timedOutUnanswered();
  if (banner->activeSelf() != show) banner->setActive(show);
}

}  // namespace zx

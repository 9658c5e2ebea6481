#include "party/quiz/times_up_banner.h"

#include "party/quiz/quiz_game_single_player.h"

namespace zx {

void TimesUpBanner::lateUpdate() {
  if (!banner) return;
  bool show = quiz && quiz->IsGameStarted && quiz->CurrentTime <= 0 && !quiz->CurrentQuestionAnswered;
  if (banner->activeSelf() != show) banner->setActive(show);
}

}  // namespace zx

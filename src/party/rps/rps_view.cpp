/*
 * Animates the thrown hands and copies the single-player game's state into the arena's texts,
 * prompt and recap. HandEntrance stores its resting place on awake, restarts from an offset on
 * each enable and moves back in update. RpsArenaView polls the game each frame, while TurnRecap
 * reads it once when its panel is enabled.
 */
#include "party/rps/rps_view.h"

#include <algorithm>
#include <cmath>

#include "party/rps/rps_game_single_player.h"
#include "platform/app/app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace zx {

std::string handPicture(GameChoices choice) {
  switch (choice) {
    case GameChoices::ROCK: return "hand_rock";
    case GameChoices::PAPER: return "hand_paper";
    case GameChoices::SCISSORS: return "hand_scissors";
    default: return "";
  }
}

// Taken once, before onEnable shifts the hand; reading it at each showing could take a mid-flight
// position as the new resting place.
void HandEntrance::awake() { rest_ = transform().rect.anchoredPosition; }

void HandEntrance::onEnable() {
  startedAt_ = app().time().time();
  transform().rect.anchoredPosition = rest_ + from;
  transform().localScale = {0.6f, 0.6f, 1};
}

void HandEntrance::update() {
  // A negative start time means no throw is running, so a settled hand is left where it is.
  if (startedAt_ < 0) return;
  double t = std::clamp((app().time().time() - startedAt_) / duration, 0.0, 1.0);
  // The curve passes 1 before settling, so the hand briefly overshoots its place and grows
  // slightly beyond full size.
  double e = easeOutBack(t, 1.9);  // the hand lands with a little bounce
  Vec2 p = rest_ + from * float(1 - e);
  float s = float(0.6 + 0.4 * e);
  // Ends on the exact resting values, free of rounding, and stops the animation.
  if (t >= 1) {
    p = rest_;
    s = 1;
    startedAt_ = -1;
  }
  transform().rect.anchoredPosition = p;
  transform().localScale = {s, s, 1};
}

void RpsArenaView::update() {
  RPSGameSinglePlayer* g = game.get();
  if (!g) return;
  // The cap holds the last round on screen: with 5 of 5 turns completed, 6 is cut back to 5.
  int round = std::min(g->TurnsCompleted + 1, g->TotalTurns);
  if (roundText) roundText->text = "Round " + std::to_string(round) + " of " + std::to_string(g->TotalTurns);
  // The rock button being interactable stands for all three hands accepting a pick.
  bool waiting = g->RockButton && g->RockButton->interactable && g->TurnsCompleted < g->TotalTurns;
  if (pickPrompt) {
    if (pickPrompt->activeSelf() != waiting) pickPrompt->setActive(waiting);
    if (waiting) {
      // A gentle heartbeat so the prompt catches the eye.
      float beat = 1.0f + 0.05f * float(std::sin(app().time().unscaledTime() * 5.0));
      pickPrompt->transform().localScale = {beat, beat, 1};
    }
  }
}

void TurnRecap::onEnable() {
  // Both choices must be set before the panel is enabled, as they are not read again while it is
  // open.
  RPSGameSinglePlayer* g = game.get();
  if (!g) return;
  if (playerPick) playerPick->sprite = handPicture(g->player_Choice);
  if (cpuPick) cpuPick->sprite = handPicture(g->opponent_Choice);
  Color c = theme::kGold;
  switch (judgeTurn(g->player_Choice, g->opponent_Choice)) {
    case TurnOutcome::PlayerWins: c = theme::kGreen; break;
    case TurnOutcome::OpponentWins: c = theme::kRed; break;
    // A draw keeps the gold set above.
    default: break;
  }
  if (band) {
    band->color = c;
    band->gradientBottom = lerp(c, Color(0, 0, 0), 0.2f);
  }
  if (resultText) resultText->color = theme::kTextOnDark;
  if (opponentName && opponentCaption) opponentCaption->text = opponentName->text;
}

}  // namespace zx

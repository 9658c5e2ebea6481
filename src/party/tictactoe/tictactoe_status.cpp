/*
 * Turns the controller's state into a status line, the faces on the two cards and the glow that
 * marks the side to move or the winner. lateUpdate() drives it: showSides() comes first, since it
 * caches the two faces that computerName() then uses, and the text and the outlines follow. A
 * circle counts as still being played until its picture is active, and both the text and the glow
 * go by that.
 */
#include "party/tictactoe/tictactoe_status.h"

#include "party/tictactoe/outcome_flags.h"
#include "party/tictactoe/tictactoe_controller.h"
#include "party/tictactoe/tictactoe_rules.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace zx {

namespace {
constexpr Color kGlow = Color::hex(0xFFC23D);
}

// A circle the computer has placed whose picture has not come up yet: the computer is still "moving".
bool TicTacToeStatus::circlePending() const {
  // Uses the controller unchecked, so callers test it for null first.
  const TicTacToeController* c = controller.get();
  for (int i = 0; i < ttt::kCells; ++i) {
    const ui::Text* t = c->markText(i);
    if (!t) continue;
    // A missing picture counts as not shown.
    const bool pictureShown = c->O_Pictures[size_t(i)] && c->O_Pictures[size_t(i)]->gameObject().activeSelf();
    if ((t->text == ttt::kCircle || t->text == ttt::kTaken) && !pictureShown) return true;
  }
  return false;
}

std::string TicTacToeStatus::computerName() const {
  // Once showSides() has run, the circles card may carry the player's name, so the cached one is
  // used.
  if (facesRead_) return computer_.name;
  return opponentName ? opponentName->text : std::string("Computer");
}

std::string TicTacToeStatus::statusText() const {
  const TicTacToeController* c = controller.get();
  if (!c) return "";
  const TicTacToeSingleOutcome& f = c->outcome();
  if (f.Player_Win) return "You win!";
  if (f.CPU_Win) return computerName() + " wins!";
  if (f.Draw) return "It's a draw!";
  const std::string computer = computerName();
  std::string thinking = computer + " is thinking…";
  if (c->p1Ai && c->p2Ai) {
    // The computer against itself: say which of its sides is about to move.
    const bool crossesMoving = c->turn && !circlePending();
    thinking = computer + (crossesMoving ? " (X)" : " (O)") + " is thinking…";
  }
  // Tested before isGameOver, so a last circle still on its way reads as thinking. The blank line
  // after it covers a finished game whose outcome flag is not set yet.
  if (c->isThinking() || (c->p2Ai && circlePending())) return thinking;
  if (c->isGameOver) return "";
  if (c->computerToMove()) return thinking;
  if (!c->p1Ai && !c->p2Ai) return c->turn ? "X to move" : "O to move";
  return "Your turn";
}

void TicTacToeStatus::showSides() {
  const TicTacToeController* c = controller.get();
  if (!crossesAvatar || !circlesAvatar || !crossesName || !opponentName) return;
  auto read = [](const ui::Image& avatar, const ui::Text& name) { return Face{name.text, avatar.sprite, avatar.color}; };
  // Read once, before the first write: after that the cards may hold swapped faces.
  if (!facesRead_) {
    player_ = read(*crossesAvatar, *crossesName);
    computer_ = read(*circlesAvatar, *opponentName);
    facesRead_ = true;
  }
  auto write = [](ui::Image& avatar, ui::Text& name, const Face& f) {
    name.text = f.name;
    avatar.sprite = f.picture;
    avatar.color = f.tint;
  };
  write(*crossesAvatar, *crossesName, c->p1Ai ? computer_ : player_);
  write(*circlesAvatar, *opponentName, c->p2Ai ? computer_ : player_);
}

void TicTacToeStatus::lateUpdate() {
  const TicTacToeController* c = controller.get();
  if (!c) return;
  showSides();
  if (label) label->text = statusText();
  const TicTacToeSingleOutcome& f = c->outcome();
  bool crossesLit, circlesLit;
  if (f.Player_Win || f.CPU_Win) {
    // The winner's card stays lit: the player's side when the player won.
    const bool crossesWon = f.Player_Win ? !c->p1Ai : c->p1Ai;
    crossesLit = crossesWon;
    circlesLit = !crossesWon;
  } else if (f.Draw || c->isGameOver) {
    crossesLit = circlesLit = false;
  } else {
    const bool circlesMoving = !c->turn || circlePending();
    crossesLit = !circlesMoving;
    circlesLit = circlesMoving;
  }
  for (auto [card, lit] : {std::pair{crossesCard.get(), crossesLit}, std::pair{circlesCard.get(), circlesLit}}) {
    if (!card) continue;
    card->outlineColor = lit ? kGlow : Color(255, 255, 255, 50);
    card->outlineWidth = lit ? 8 : 3;
  }
}

}  // namespace zx

/*
 * Turns a finished game's result into everything the single-player results screen shows and pays,
 * without touching the screen or the balance. The kind of result picks a branch; the branch seats
 * the two sides in the rows and then applies a win, a loss or a level game, which sets title, icon
 * and payout. Place ranks are filled in first and cleared again for a level game, so that order
 * matters. Confetti is derived last, from the finished title.
 */
#include "results/single_player_decision.h"

namespace zx {

namespace {

std::string opponentName(const SinglePlayerSides& s, bool listedFirst) {
  if (!s.opponentName.empty()) return s.opponentName;
  return listedFirst ? "Computer" : "computer";
}

// The player ahead (or level) in the first row, the opponent in the second.
void playerFirst(SinglePlayerDecision& d, const SinglePlayerSides& s) {
  d.first.name = s.playerName;
  d.first.picture = s.playerPicture;
  d.second.name = opponentName(s, false);
  d.second.picture = s.opponentPicture;
}

// Used when the player lost: the opponent takes the top row, so an unnamed one is written
// "Computer" with a capital.
void opponentFirst(SinglePlayerDecision& d, const SinglePlayerSides& s) {
  d.first.name = opponentName(s, true);
  d.first.picture = s.opponentPicture;
  d.second.name = s.playerName;
  d.second.picture = s.playerPicture;
}

// The payout stays 0 unless a dummy stood in; against the computer a win is shown but pays
// nothing.
void win(SinglePlayerDecision& d, const SinglePlayerSides& s) {
  d.title = "Congratulations";
  d.winIcon = true;
  d.winPicture = kWinCupPicture;
  if (s.dummy) d.payout = kSinglePlayerWinCoins;
}

// winPicture stays empty, which tells the presenter to leave the icon's sprite alone.
void loss(SinglePlayerDecision& d) {
  d.title = "You Lost";
  d.winIcon = false;
}

// Level: nobody took first place, so neither row shows a place medal; a cup for each side.
void level(SinglePlayerDecision& d, const char* title, int coins) {
  d.title = title;
  d.winIcon = true;
  d.winPicture = kDrawCupsPicture;
  // Undoes what ranked() wrote, so level() has to run after it.
  d.first.rank.clear();
  d.second.rank.clear();
  d.payout = coins;
}

// Two sides ranked: first and second place, each with its medal.
void ranked(SinglePlayerDecision& d) {
  d.first.rank = "1st";
  d.second.rank = "2nd";
}

}  // namespace

SinglePlayerDecision decideSinglePlayerResults(const SinglePlayerResult& r, const SinglePlayerSides& s) {
  SinglePlayerDecision d;
  const int drawCoins = s.dummy ? kSinglePlayerDrawCoins : 0;
  switch (r.kind) {
    case SinglePlayerResult::Kind::Scores: {
      const std::string mine = s.scorePrefix + std::to_string(r.playerScore);
      const std::string theirs = s.scorePrefix + std::to_string(r.opponentScore);
      ranked(d);
      // Strictly less, so equal scores take the other branch: at 300 to 300 the player is listed
      // first, both ranks are cleared and the title is "Draw".
      if (r.playerScore < r.opponentScore) {
        opponentFirst(d, s);
        d.first.score = theirs;
        d.second.score = mine;
        loss(d);
      } else {
        playerFirst(d, s);
        d.first.score = mine;
        d.second.score = theirs;
        if (r.playerScore == r.opponentScore) {
          level(d, "Draw", drawCoins);
        } else {
          win(d, s);
        }
      }
      break;
    }
    case SinglePlayerResult::Kind::Solo: {
      d.first.name = s.playerName;
      // Each full 100 points counts as one question: 700 points out of 10 questions adds " (7/10)"
      // to the name. The division drops any remainder.
      if (r.countsQuestions)
        d.first.name += " (" + std::to_string(r.playerScore / 100) + "/" + std::to_string(r.totalQuestions) + ")";
      d.first.picture = s.playerPicture;
      d.first.score = s.scorePrefix + std::to_string(r.playerScore);
      d.secondShown = false;
      d.second.picture = s.opponentPicture;
      // Played alone: nobody to be ahead of, so no place medal.
      if (r.playerScore != 0) {
        win(d, s);
      } else {
        d.title = "Better luck next time";
        d.winIcon = true;
        d.winPicture = kLuckyCloverPicture;
      }
      break;
    }
    case SinglePlayerResult::Kind::Outcome: {
      d.scoresShown = false;
      ranked(d);
      switch (r.outcome) {
        case SinglePlayerResult::Outcome::OpponentWin:
          opponentFirst(d, s);
          loss(d);
          break;
        case SinglePlayerResult::Outcome::PlayerWin:
          playerFirst(d, s);
          win(d, s);
          break;
        case SinglePlayerResult::Outcome::Draw:
          playerFirst(d, s);
          level(d, "Tie", drawCoins);
          break;
        case SinglePlayerResult::Outcome::None:
          // Neither names nor title are filled in here, so the caller must check handedOver before
          // presenting the decision.
          d.handedOver = false;
          break;
      }
      break;
    }
  }
  // Must follow the switch, which sets the title. The screen compares its title label with the
  // same words, so a new win title has to change in win(), here and there.
  d.confetti = d.title == "Congratulations";
  return d;
}

}  // namespace zx

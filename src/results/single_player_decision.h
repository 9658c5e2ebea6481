#pragma once
// What the results screen after a game against the computer shows and pays, decided from what the game
// handed over (its SinglePlayerResult, read through its descriptor) and who played. A pure function, so
// every game's outcome is a row of a table test; WinnersSinglePlayer only puts the decision on screen.
#include <string>

#include "shell/game_registry.h"

namespace zx {

// Who played: the player, and the opponent (a dummy who stood in for an online player, or the computer).
struct SinglePlayerSides {
  std::string playerName;
  std::string playerPicture;
  std::string opponentName;  // empty: the computer ("Computer" when listed first, "computer" second)
  std::string opponentPicture;
  bool dummy = false;        // the game stood in for an online match: it was charged, so it pays
  std::string scorePrefix = "Score: ";
};

// One row of the two-row ranking.
struct SinglePlayerSlot {
  std::string name;
  std::string score;  // with its prefix; empty where the game has no score
  std::string picture;
  std::string rank;   // "1st", "2nd", or empty: no place to show (its medal goes with it)
};

// The picture shown over the title when the winner's icon is up: it tells the same story as the title.
inline constexpr const char* kWinCupPicture = "winner_cup";       // a win
inline constexpr const char* kDrawCupsPicture = "draw_cups";      // a draw or a tie: a cup for each
inline constexpr const char* kLuckyCloverPicture = "lucky_clover";  // a game alone without a point

struct SinglePlayerDecision {
  bool handedOver = true;  // false: the game handed over nothing to show (logged; the screen stays as built)
  std::string title;
  SinglePlayerSlot first, second;
  bool scoresShown = true;   // tic-tac-toe has no scores: both score labels are hidden, the names centred
  bool secondShown = true;   // a game played alone empties and hides the second row, and the card shrinks to one
  bool winIcon = false;
  std::string winPicture;    // what the winner's icon shows (one of the pictures above)
  int payout = 0;  // coins paid to the player (only a dummy game pays)
  bool confetti = false;
};

inline constexpr int kSinglePlayerWinCoins = 1000;
inline constexpr int kSinglePlayerDrawCoins = 500;

SinglePlayerDecision decideSinglePlayerResults(const SinglePlayerResult& result, const SinglePlayerSides& sides);

}  // namespace zx

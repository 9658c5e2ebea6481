// Whole games of tic-tac-toe against the computer, played through the automation commands with a fixed
// seed: from the menu to the results, and the endings and openings that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "party/tictactoe/ttt_harness.h"
#include "platform/prefs/prefs.h"

namespace zx {
namespace {

using test::board;
using test::cellName;
using test::Harness;
using test::outcome;
using test::play;
using test::onResults;

bool anyActive(Harness& h, const std::string& field, int count) {
  for (int k = 0; k < count; ++k)
    if (h.active(field + "[" + std::to_string(k) + "]")) return true;
  return false;
}

TEST(TicTacToeGame, WholeGameFromTheMenuToTheResults) {
  Harness h;
  test::enterFromMenu(h);
  auto events = h.ok({{"cmd", "events"}, {"since", 0}})["lines"];
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["text"], "TTT_SinglePlayer");
  EXPECT_EQ(h.app().prefs().getInt("coin"), 2000);  // no fee against the plain computer
  EXPECT_EQ(board(h), ".........");
  EXPECT_EQ(h.text("StatusText"), "Your turn");

  // The cross shows at once; the computer answers in the centre at once, but its circle is only a
  // text until its picture comes up half a second later. Until then every tap is blocked.
  EXPECT_EQ(h.tap(cellName(0))["hit"], cellName(0));
  EXPECT_EQ(board(h), "X..._....");
  EXPECT_TRUE(h.active("X_Pictures[0]"));
  EXPECT_FALSE(h.active("O_Pictures[4]"));
  EXPECT_TRUE(h.tap(cellName(8))["hit"].is_null());
  h.advance(0.5);
  EXPECT_EQ(board(h), "X..._....");
  EXPECT_TRUE(h.active("O_Pictures[4]"));

  play(h, 8);
  EXPECT_EQ(board(h), "X_.._...X");  // an edge: a corner would let the crosses fork
  // Not blocking 1-4-7 loses: the computer completes it with its circles of earlier moves.
  EXPECT_EQ(h.tap(cellName(2))["hit"], cellName(2));
  EXPECT_EQ(board(h), "X_X._.._X");

  // The text game sees the line at once and tells the side panel; the line's picture comes up with
  // the circle half a second later, and with it the outcome flags.
  EXPECT_EQ(h.text("gameOverText"), "PLAYER 2 WINS");
  EXPECT_EQ(h.text("p1WinsText"), "wins 0");
  EXPECT_EQ(h.text("p2WinsText"), "wins 1");
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(h.get(cellName(i))["interactable"]) << i;
  h.advance(0.5);
  EXPECT_TRUE(h.active("O_WinLines[4]"));
  EXPECT_FALSE(anyActive(h, "X_WinLines", 8));
  EXPECT_FALSE(outcome(h).Player_Win);
  EXPECT_TRUE(outcome(h).CPU_Win);
  EXPECT_FALSE(outcome(h).Draw);
  EXPECT_EQ(h.text("StatusText"), "Computer wins!");
  auto sounds = h.sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "GameOver"), sounds.end());

  // The results follow 0.8 s after the line's picture.
  h.advance(0.7);
  EXPECT_FALSE(onResults(h));
  h.advance(0.15);
  ASSERT_TRUE(onResults(h));
  EXPECT_EQ(test::resultsTitle(h), "You Lost");

  // Play again (once the results screen's loading cover is down): a fresh game, the flags cleared.
  h.advance(2.5);
  h.tap("ReplayBtn");
  h.advance(1.0);
  EXPECT_EQ(h.scene(), scene::kTicTacToeSingle);
  EXPECT_EQ(board(h), ".........");
  EXPECT_FALSE(outcome(h).Player_Win || outcome(h).CPU_Win || outcome(h).Draw);
}

TEST(TicTacToeGame, EndingsSetTheOutcomeFlagsTheResultsRead) {
  struct Case {
    const char* why;
    bool computerPlaysCircles;  // false: the player taps both sides' moves
    std::vector<int> moves;     // the taps
    std::string finalBoard;
    bool player, cpu, draw;
    std::string line;          // the winning-line picture shown ("" for none)
    std::string gameOverText;  // what the side panel says
    std::string clip;          // the side panel's sound
    double resultsAfter;       // seconds from the last tap to the results
    std::string title;         // what the results screen makes of it
  };
  const Case cases[] = {
      {"draw", true, {0, 8, 7, 2, 3}, "X_XX___XX", false, false, true, "", "DRAW", "RPSDraw", 0.8, "Tie"},
      // The computer's blocks at 4, 2 and 6 make 2-4-6: its earlier circles count although their pictures
      // have taken the cells over, so the side panel tells of the win at once. The results follow 0.8 s
      // after the circle's line picture, which comes up with the circle half a second after the tap.
      {"the computer's blocks make a line", true, {0, 1, 3}, "XX_X_._..", false, true, false, "O_WinLines[6]",
       "PLAYER 2 WINS", "GameOver", 1.3, "You Lost"},
      // Two players on one device: a line of crosses is the player's win.
      {"crosses line", false, {0, 3, 1, 4, 2}, "XXX__....", true, false, false, "X_WinLines[0]", "PLAYER 1 WINS",
       "Victory", 0.8, "Congratulations"},
      // The fifth cross fills the board and completes 0-4-8: a win, not a draw.
      {"line with the ninth mark", false, {0, 1, 2, 3, 4, 5, 7, 6, 8}, "X_X_X__XX", true, false, false,
       "X_WinLines[7]", "PLAYER 1 WINS", "Victory", 0.8, "Congratulations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Harness h;
    test::openScene(h);
    if (!c.computerPlaysCircles) test::switchComputerSide(h, "p2AiToggle");
    for (size_t i = 0; i + 1 < c.moves.size(); ++i) play(h, c.moves[i]);
    h.tap(cellName(c.moves.back()));
    h.advance(c.resultsAfter - 0.1);
    EXPECT_EQ(board(h), c.finalBoard);
    EXPECT_EQ(outcome(h).Player_Win, c.player);
    EXPECT_EQ(outcome(h).CPU_Win, c.cpu);
    EXPECT_EQ(outcome(h).Draw, c.draw);
    if (!c.line.empty()) {
      EXPECT_TRUE(h.active(c.line));
    }
    EXPECT_EQ(anyActive(h, "X_WinLines", 8) || anyActive(h, "O_WinLines", 8), !c.line.empty());
    EXPECT_EQ(h.text("gameOverText"), c.gameOverText);
    auto sounds = h.sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.clip), sounds.end());
    EXPECT_FALSE(onResults(h));
    h.advance(0.15);
    ASSERT_TRUE(onResults(h));
    EXPECT_EQ(test::resultsTitle(h), c.title);
  }
}

TEST(TicTacToeGame, ComputerAnswersTheOpening) {
  Harness h;
  test::openScene(h);
  // Any cell but the centre: the computer takes the centre.
  for (int first : {0, 1, 2, 3, 5, 6, 7, 8}) {
    h.tap(cellName(first));
    std::string b = board(h);
    EXPECT_EQ(b[4], '_') << first;
    EXPECT_EQ(std::count(b.begin(), b.end(), '.'), 7) << first;
    h.advance(0.55);  // taps are blocked for a moment after a move
    h.tap("Replay");
    h.advance(1.0);
  }
  // The centre: a random corner, drawn anew each game.
  std::set<int> corners;
  for (int game = 0; game < 8; ++game) {
    h.tap(cellName(4));
    std::string b = board(h);
    int reply = int(b.find('_'));
    EXPECT_TRUE(reply == 0 || reply == 2 || reply == 6 || reply == 8) << b;
    corners.insert(reply);
    h.advance(0.55);
    h.tap("Replay");
    h.advance(1.0);
  }
  EXPECT_GT(corners.size(), 1u);
}

TEST(TicTacToeGame, WithoutShortcutsTheReplyIsTheLowestBestCell) {
  struct Case {
    int first, reply;
  };
  // With the shortcuts all of these would be the centre (or a random corner).
  for (Case c : {Case{1, 0}, Case{5, 2}, Case{7, 1}, Case{4, 0}, Case{8, 4}}) {
    Harness h;
    test::openScene(h);
    h.tap("showButton");
    h.advance(1.0);
    h.tap("OnShortcutsToggled");
    h.tap("hideButton");
    h.advance(1.0);
    EXPECT_FALSE(test::controller(h)->useShortcuts);
    h.tap(cellName(c.first));
    EXPECT_EQ(int(board(h).find('_')), c.reply) << c.first;
  }
}

TEST(TicTacToeGame, OccupiedCellsAndTheBlockedPauseChangeNothing) {
  Harness h;
  test::openScene(h);
  h.tap(cellName(0));
  EXPECT_TRUE(h.tap(cellName(5))["hit"].is_null());  // within the half second after the move
  h.advance(0.55);
  const std::string before = board(h);
  const int fields = test::controller(h)->fieldsLeft;
  h.tap(cellName(0));  // the player's own cross
  h.tap(cellName(4));  // the computer's circle
  EXPECT_FALSE(h.get(cellName(0))["interactable"]);
  EXPECT_FALSE(h.get(cellName(4))["interactable"]);
  h.advance(0.6);
  EXPECT_EQ(board(h), before);
  EXPECT_EQ(test::controller(h)->fieldsLeft, fields);
  EXPECT_FALSE(h.active("X_Pictures[4]"));
}

}  // namespace
}  // namespace zx

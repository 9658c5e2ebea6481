// Tic-tac-toe for two, with two whole apps on the in-memory room service and one virtual clock: from the
// random search to the paid results, the ways a game ends as a table, the second between a move and the
// turn passing, and a player leaving (the master or not).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "party/tictactoe/outcome_flags.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "support/online_table.h"

namespace zx {
namespace {

using test::OnlineTable;
constexpr const char* kScene = "Tic tac toe Game twoplayers";

std::string cell(int i) { return "clickbutton[" + std::to_string(i) + "]"; }

// Player 0 searches first, opens the room and is its master: crosses.
void meetInTicTacToe(OnlineTable& t) {
  t.openOnline("OnTicTacToeGameButtonClick");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  t[1].tap("OnclickPlayButton");
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == kScene && t[1].scene() == kScene; }, 25));
  ASSERT_TRUE(t[0].app().rooms().isMasterClient());
}

bool myTurn(test::Harness& h) { return h.text("CurrentTurnText") == "Current Turn : " + h.app().rooms().nickname(); }

// Plays the cells in order, crosses (player 0) first, each as soon as its player may move.
void play(OnlineTable& t, const std::vector<int>& cells) {
  for (size_t m = 0; m < cells.size(); ++m) {
    test::Harness& mover = t[m % 2];
    ASSERT_TRUE(t.advanceUntil([&] { return myTurn(mover); }, 3)) << "move " << m;
    mover.tap(cell(cells[m]));
  }
}

TEST(TicTacToeTwoPlayers, TheMasterPlaysCrossesAndALineWinsThePot) {
  OnlineTable t(2);
  meetInTicTacToe(t);
  t.advance(0.1);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(t[i].app().prefs().getInt("coin"), 1500) << "the entry fee";
  EXPECT_EQ(t[0].get("LocalPlayerElementImage")["sprite"], "mark_x");
  EXPECT_EQ(t[1].get("LocalPlayerElementImage")["sprite"], "mark_o");
  EXPECT_EQ(t[1].text("RemotePlayerNameText"), t[0].app().rooms().nickname());
  std::string master = t[0].app().rooms().nickname();
  EXPECT_EQ(t[1].text("turntxt"), master + " turn");

  // The master's first move: a cross on both devices; the turn passes a second later.
  t[0].tap(cell(4));
  t.advance(0.1);
  EXPECT_TRUE(t[1].active("CrossPictures[4]"));
  EXPECT_FALSE(t[1].active("CirclePictures[4]"));
  t[1].tap(cell(0));  // too early: the turn has not passed yet
  t[0].tap(cell(1));  // and it is no longer the master's
  t.advance(0.1);
  EXPECT_FALSE(t[1].active("CirclePictures[0]"));
  EXPECT_FALSE(t[0].active("CrossPictures[1]"));
  t.advance(1.0);
  EXPECT_EQ(t[0].text("turntxt"), t[1].app().rooms().nickname() + " turn");
  // Two quick taps on one's turn place one mark: the turn passes at the first.
  t[1].tap(cell(0));
  t[1].tap(cell(8));
  t.advance(0.1);
  EXPECT_TRUE(t[0].active("CirclePictures[0]"));
  EXPECT_FALSE(t[0].active("CirclePictures[8]"));

  play(t, {3, 8, 5});  // crosses 4, 3, 5: the middle row
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].text("turntxt") == "You Won" && t[1].text("turntxt") == "You Lost"; }, 2));
  EXPECT_TRUE(t[1].active("Corss_winLine[1]"));
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "WinnersMultiPlayer" && t[1].scene() == "WinnersMultiPlayer"; }, 2));
  t.advance(2.5);
  EXPECT_EQ(t[0].text("winnerTitleText"), "Cogratulations");
  EXPECT_EQ(t[1].text("winnerTitleText"), "You Lost");
  EXPECT_EQ(t[0].app().prefs().getInt("coin"), 2500);
  EXPECT_EQ(t[1].app().prefs().getInt("coin"), 1500);
  EXPECT_TRUE(t[1].active("OnRematchButtonClicked"));
}

TEST(TicTacToeTwoPlayers, HowAGameEnds) {
  struct Case {
    const char* why;
    std::vector<int> cells;  // crosses (the master) first
    std::string masterReads, otherReads;
    int masterCoins, otherCoins;
    bool draw;
  };
  const Case cases[] = {
      {"a cross diagonal", {0, 1, 4, 2, 8}, "You Won", "You Lost", 2500, 1500, false},
      {"a circle column", {0, 2, 1, 5, 3, 8}, "You Lost", "You Won", 1500, 2500, false},
      {"a full board without a line", {0, 1, 2, 4, 3, 5, 7, 6, 8}, "Draw", "Draw", 2000, 2000, true},
      {"a line with the ninth mark is a win", {0, 1, 2, 3, 4, 5, 7, 6, 8}, "You Won", "You Lost", 2500, 1500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    OnlineTable t(2);
    meetInTicTacToe(t);
    play(t, c.cells);
    ASSERT_TRUE(t.advanceUntil([&] { return t[0].text("turntxt") == c.masterReads && t[1].text("turntxt") == c.otherReads; }, 2));
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(ticTacToeTwoPlayerOutcome(t[i].app()).Draw, c.draw);
    ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "WinnersMultiPlayer" && t[1].scene() == "WinnersMultiPlayer"; }, 2));
    t.advance(2.5);
    EXPECT_EQ(t[0].app().prefs().getInt("coin"), c.masterCoins);
    EXPECT_EQ(t[1].app().prefs().getInt("coin"), c.otherCoins);
  }
}

TEST(TicTacToeTwoPlayers, ARematchStartsAFreshBoardForBoth) {
  OnlineTable t(2);
  meetInTicTacToe(t);
  play(t, {0, 3, 1, 4, 2});  // crosses along the top
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "WinnersMultiPlayer" && t[1].scene() == "WinnersMultiPlayer"; }, 3));
  t.advance(5);  // the decision, and the results' loading cover
  t[1].tap("OnRematchButtonClicked");
  t.advance(0.2);
  t[0].tap("OnYesButtonClickedInRematchInvitationPanel");
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == kScene && t[1].scene() == kScene; }, 3));
  t.advance(0.1);
  EXPECT_EQ(t[0].app().prefs().getInt("coin"), 2000) << "2500 after the win, less the new fee";
  EXPECT_FALSE(t[0].active("CrossPictures[0]")) << "a fresh board";
  EXPECT_FALSE(ticTacToeTwoPlayerOutcome(t[0].app()).firstplayerwin);
  play(t, {4});
  t.advance(0.1);
  EXPECT_TRUE(t[1].active("CrossPictures[4]")) << "the master still opens with crosses";
}

// The player who leaves: 0 is the master, 1 the other.
class TicTacToeTwoPlayersLeaving : public ::testing::TestWithParam<int> {};

TEST_P(TicTacToeTwoPlayersLeaving, ThePlayerLeftAloneGetsTheFeeBackAndTheWayHome) {
  int leaver = GetParam(), stays = 1 - leaver;
  OnlineTable t(2);
  meetInTicTacToe(t);
  play(t, {4, 0, 8});
  t.advance(1.2);
  t[leaver].tap("HomeButtonclicked");  // out of the game and the room
  t.advance(0.3);
  EXPECT_EQ(t[leaver].scene(), "MainMenu");  // the menu, under the name this game's home button asks for
  EXPECT_TRUE(t[stays].active("EveryoneLeftPanel"));
  EXPECT_EQ(t[stays].app().prefs().getInt("coin"), 2000);
  EXPECT_FALSE(t[stays].get(cell(2)).value("interactable", true)) << "the board is closed";
  t.advance(5);
  EXPECT_EQ(t[stays].scene(), kScene) << "no results for a game nobody finished";
  EXPECT_EQ(t[stays].app().prefs().getInt("coin"), 2000);
}
INSTANTIATE_TEST_SUITE_P(MasterOrNot, TicTacToeTwoPlayersLeaving, ::testing::Values(0, 1));

}  // namespace
}  // namespace zx

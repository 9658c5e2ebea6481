// Rock-paper-scissors for three, with three whole apps on the in-memory room service and one virtual
// clock: from the random search to the paid results, the three-way rule turn by turn, the timing of a
// turn's result, and a player leaving (the master or not, mid-game or as the last turn ends).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "support/online_table.h"
#include "support/party_online.h"

namespace zx {
namespace {

using test::OnlineTable;
constexpr const char* kScene = "RPSGameThreePlayer";

using test::awaitTurn;
using test::canPick;

// Three players meet by random search; player 0 searches first, so it opens the room and is its master.
void meetInRpsThree(OnlineTable& t) {
  // This helper has to return void, because the ASSERT macros of gtest leave the function with a
  // plain return. The master check matters to the tests below that make player 0 leave as the
  // master.
  test::meetOnline(t, "OnRPSButtonClicked", kScene);
  ASSERT_TRUE(t[0].app().rooms().isMasterClient());
}

// Anything other than rock or paper falls through to scissors, even an empty string, so a caller
// has to skip a turn without a pick before asking for a button.
const char* button(const std::string& hand) {
  if (hand == "rock") return "OnClickRock";
  if (hand == "paper") return "OnClickPaper";
  return "OnClickScissors";
}

// Scores and coins are checked at the end against the table. Player 0 wins turns 1 and 5 for 200,
// player 1 wins only turn 1 for 100, and player 2 wins none. The three draws add nothing, so
// changing a row can change the totals expected below.
TEST(RpsThreePlayers, FiveTurnsOfTheThreeWayRuleToThePaidResults) {
  // Each row a turn: the three players' hands ("" = no pick), and what each device reads.
  struct Turn {
    // Hands and results share one index, the player's number on the table.
    std::array<std::string, 3> hands;
    std::array<std::string, 3> results;
    const char* why;
  };
  const Turn turns[] = {
      {{"rock", "rock", "scissors"}, {"You Win", "You Win", "You Lose"}, "both rock players win"},
      {{"rock", "paper", "scissors"}, {"Draw", "Draw", "Draw"}, "all three hands: a draw"},
      {{"paper", "paper", "paper"}, {"Draw", "Draw", "Draw"}, "all alike: a draw"},
      {{"rock", "scissors", ""}, {"Draw", "Draw", "Draw"}, "two hands and no pick are three values"},
      {{"rock", "", ""}, {"You Win", "You Lose", "You Lose"}, "a pick beats no pick"},
  };
  OnlineTable t(3);
  meetInRpsThree(t);
  t.advance(0.1);
  // The purse starts at 2000, so 1500 means that a fee of 500 was taken from each of the three.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(t[i].app().prefs().getInt("coin"), 1500) << "the entry fee";
  int turnNumber = 0;
  for (const Turn& turn : turns) {
    ++turnNumber;
    awaitTurn(t, turnNumber, {0, 1, 2});
    for (size_t i = 0; i < 3; ++i)
      if (!turn.hands[i].empty()) t[i].tap(button(turn.hands[i]));
    // One missing hand is enough to keep the turn open, so rows 4 and 5 have to sit out the clock
    // while the first three rows go straight to the result delay.
    bool everyonePicked = turn.hands[0] != "" && turn.hands[1] != "" && turn.hands[2] != "";
    if (!everyonePicked) t.advance(20);  // the turn runs out
    t.advance(0.9);
    // The two steps bracket the delay: nothing shows at 0.9 seconds, and the result is up at 1.1.
    EXPECT_FALSE(t[0].active("WinOrLossImage")) << "the result waits a second: " << turn.why;
    t.advance(0.2);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(t[i].active("WinOrLossImage")) << turn.why;
      EXPECT_EQ(t[i].text("ResultText"), turn.results[i]) << "player " << i << ": " << turn.why;
    }
  }
  // The scores are read as soon as the results scene is up, while the titles and coins need the
  // further 2.5 seconds below.
  ASSERT_TRUE(t.advanceUntil([&] { return t[2].scene() == "WinnersMultiPlayer"; }, 5));
  EXPECT_EQ(t[0].app().prefs().getInt("PlayerScore"), 200);
  EXPECT_EQ(t[1].app().prefs().getInt("PlayerScore"), 100);
  EXPECT_EQ(t[2].app().prefs().getInt("PlayerScore"), 0);
  t.advance(2.5);
  EXPECT_EQ(t[0].text("winnerTitleText"), "Congratulations");
  EXPECT_EQ(t[1].text("winnerTitleText"), "You Lost");
  // Three fees of 500 make 1500, which goes on top of the 1500 player 0 had left.
  EXPECT_EQ(t[0].app().prefs().getInt("coin"), 3000) << "the pot of three";
  EXPECT_EQ(t[1].app().prefs().getInt("coin"), 1500);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t[i].text("Winner1"), t[0].app().rooms().nickname());
    EXPECT_TRUE(t[i].active("OnPlayAgainButtonClicked")) << "three play again through the menu";
  }
}

TEST(RpsThreePlayers, ThreeFriendsMeetByCodeAndPlay) {
  OnlineTable t(3);
  t.openOnline("OnRPSButtonClicked", true);
  for (size_t i = 0; i < 3; ++i) t[i].tap("SelectionPlayerButton(3)");
  t[0].tap("OnclickNextButton");
  t.advance(0.3);
  // Stops the test here if no room was opened, since the next line goes through the pointer.
  ASSERT_NE(t[0].app().rooms().currentRoom(), nullptr);
  // The room's name doubles as the code the two friends type in.
  std::string code = t[0].app().rooms().currentRoom()->name();
  for (size_t i : {1u, 2u}) {
    t[i].ok({{"cmd", "type"}, {"target", "RPSJoinRoomInputField"}, {"text", code}});
    t[i].tap("OnCheckJoinRoomButton");
  }
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == kScene && t[1].scene() == kScene && t[2].scene() == kScene; }, 10));
  awaitTurn(t, 1, {0, 1, 2});
  t[0].tap("OnClickPaper");
  t[1].tap("OnClickRock");
  t[2].tap("OnClickRock");
  t.advance(1.2);
  EXPECT_EQ(t[0].text("ResultText"), "You Win");
  EXPECT_EQ(t[2].text("ResultText"), "You Lose");
}

TEST(RpsThreePlayers, EachDeviceShowsItsOpponentsInTheRoomsOrder) {
  OnlineTable t(3);
  meetInRpsThree(t);
  t.advance(0.2);
  for (size_t i = 0; i < 3; ++i) {
    // The order wraps round: player 2 sees player 0 first and player 1 second.
    EXPECT_EQ(t[i].text("RemotePlayer1NameText"), t[(i + 1) % 3].app().rooms().nickname()) << i;
    EXPECT_EQ(t[i].text("RemotePlayer2NameText"), t[(i + 2) % 3].app().rooms().nickname()) << i;
    EXPECT_EQ(t[i].text("MyPlayerNameText"), t[i].app().rooms().nickname());
  }
  awaitTurn(t, 1, {0, 1, 2});
  t[1].tap("OnClickPaper");
  t.advance(0.1);
  EXPECT_EQ(t[0].text("OpponentStatus"), "Ready!") << "player 0's next has picked";
  // Only the first eight characters are compared, so whatever follows the word does not matter.
  EXPECT_EQ(t[0].text("OpponentStatus2").substr(0, 8), "Thinking");
}

// Who leaves: 0 is the master; and whether they leave mid-game or as the last turn ends.
struct Leaving {
  size_t leaver;
  bool atTheEnd;
};

class RpsThreePlayersLeaving : public ::testing::TestWithParam<Leaving> {};

TEST_P(RpsThreePlayersLeaving, TheOthersPlayOnAmongThemselvesToTheResults) {
  const Leaving p = GetParam();
  OnlineTable t(3);
  meetInRpsThree(t);
  // Leaver 0 leaves players 1 and 2, leaver 1 leaves 0 and 2, and leaver 2 leaves 0 and 1, so a
  // and b always differ from the leaver.
  size_t a = p.leaver == 0 ? 1 : 0, b = p.leaver == 2 ? 1 : 2;  // the two who stay
  std::string gone = t[p.leaver].app().rooms().nickname();
  int leaveAfter = p.atTheEnd ? 5 : 2;
  for (int turn = 1; turn <= 5; ++turn) {
    // With a departure after turn 2, turns 1 and 2 have three players and turns 3 to 5 have two.
    // With a departure after turn 5 this stays true throughout, and the two-player checks below
    // are not reached.
    bool everybody = turn <= leaveAfter;
    if (everybody) awaitTurn(t, turn, {0, 1, 2});
    else awaitTurn(t, turn, {a, b});
    // Rock against scissors makes a the winner of each turn, with or without the leaver's
    // scissors, which is why the final score is 500 in all four cases.
    t[a].tap("OnClickRock");
    t[b].tap("OnClickScissors");
    if (everybody) t[p.leaver].tap("OnClickScissors");
    if (turn == leaveAfter) {
      // The departure falls after all three picks but inside the second before the result shows.
      t.advance(0.1);
      t[p.leaver].app().rooms().leaveRoom();
      t.advance(0.3);
      for (size_t i : {a, b}) EXPECT_EQ(t[i].text("PlayerLeftBannerText"), gone + " left the game");
    }
    if (!everybody) {
      // The turn does not wait for the player who left, and the two hands are judged between the two.
      t.advance(1.2);
      EXPECT_EQ(t[a].text("ResultText"), "You Win") << "turn " << turn;
      EXPECT_EQ(t[b].text("ResultText"), "You Lose") << "turn " << turn;
    }
  }
  ASSERT_TRUE(t.advanceUntil([&] { return t[a].scene() == "WinnersMultiPlayer" && t[b].scene() == "WinnersMultiPlayer"; }, 10))
      << "whoever is master now takes the two to the results";
  EXPECT_EQ(t[a].app().prefs().getInt("PlayerScore"), 500);
  t.advance(2.5);
  EXPECT_EQ(t[a].text("winnerTitleText"), "Congratulations");
  // Three fees were paid, but the pot counts only the two players still there, 2 times 500.
  EXPECT_EQ(t[a].app().prefs().getInt("coin"), 1500 + 1000) << "the pot of the two still in the room";
  EXPECT_EQ(t[b].app().prefs().getInt("coin"), 1500);
  EXPECT_FALSE(t[a].active("Winner3")) << "the player who left is not ranked";
}

// The master leaves once at each moment, and a different non-master takes the other case each
// time.
INSTANTIATE_TEST_SUITE_P(MasterOrNotMidGameOrAtTheEnd, RpsThreePlayersLeaving,
                         ::testing::Values(Leaving{0, false}, Leaving{2, false}, Leaving{0, true}, Leaving{1, true}));

// Plays five turns in which player 0 always wins, to the results of all three.
void playToTheResults(OnlineTable& t) {
  // Player 0 ends on 500 and the other two on 0, the tie that shows once the winner has gone.
  for (int turn = 1; turn <= 5; ++turn) {
    awaitTurn(t, turn, {0, 1, 2});
    t[0].tap("OnClickRock");
    t[1].tap("OnClickScissors");
    t[2].tap("OnClickScissors");
  }
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "WinnersMultiPlayer" && t[1].scene() == "WinnersMultiPlayer" &&
                                          t[2].scene() == "WinnersMultiPlayer"; }, 10));
}

TEST(RpsThreePlayers, APlayerWhoLeavesTheResultsBeforeTheDecisionIsNotRanked) {
  OnlineTable t(3);
  meetInRpsThree(t);
  playToTheResults(t);
  // The departure must come after the scores have arrived and before the decision, which the later
  // 2.5 seconds cover.
  t.advance(0.5);  // every score is in
  t[0].app().rooms().leaveRoom();  // the winner walks away
  t.advance(2.5);
  for (size_t i : {1u, 2u}) {
    EXPECT_FALSE(t[i].active("Winner3"));
    EXPECT_EQ(t[i].text("winnerTitleText"), "Draw") << "the two left are tied";
    // The pot of two is 1000, shared by the tied pair: 1500 plus 500 each.
    EXPECT_EQ(t[i].app().prefs().getInt("coin"), 2000) << "each gets their fee back from the pot of two";
  }
}

TEST(RpsThreePlayers, TheLastOneOnTheResultsGetsTheFeeBack) {
  OnlineTable t(3);
  meetInRpsThree(t);
  playToTheResults(t);
  t.advance(0.5);
  t[0].app().rooms().leaveRoom();
  t[1].app().rooms().leaveRoom();
  t.advance(2.5);
  EXPECT_EQ(t[2].text("Winner1"), t[2].app().rooms().nickname());
  EXPECT_FALSE(t[2].active("Winner2"));
  EXPECT_EQ(t[2].text("winnerTitleText"), "Everyone else left");
  // With one player remaining the pot is a single fee, so 1500 goes back to 2000.
  EXPECT_EQ(t[2].app().prefs().getInt("coin"), 2000);
}

TEST(RpsThreePlayers, ThePlayerLeftLastGetsThePanelAndTheFeeBack) {
  OnlineTable t(3);
  meetInRpsThree(t);
  awaitTurn(t, 1, {0, 1, 2});
  t[0].app().rooms().leaveRoom();
  // The pause lets the first departure reach the others before the second one happens.
  t.advance(0.3);
  t[2].app().rooms().leaveRoom();
  t.advance(0.3);
  EXPECT_TRUE(t[1].active("EveryoneLeftPanel"));
  EXPECT_FALSE(canPick(t[1]));
  EXPECT_EQ(t[1].app().prefs().getInt("coin"), 2000);
  // Thirty seconds is longer than a whole turn, so a turn clock still running would show itself
  // here. The second coin check makes sure the fee came back only once.
  t.advance(30);
  EXPECT_EQ(t[1].scene(), kScene) << "nothing more happens until the player goes back";
  EXPECT_EQ(t[1].app().prefs().getInt("coin"), 2000);
}

}  // namespace
}  // namespace zx

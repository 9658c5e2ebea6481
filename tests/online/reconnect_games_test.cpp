// The online games when a connection is lost, with whole apps on the in-memory room service: the service
// drops a player's connection (t.cut) while the device stands still (t.hold) as one gone silent does, and
// the device comes back when it is let go. Rock-paper-scissors for two and three and tic-tac-toe: the
// game resumes from the room and finishes, with every coin paid once; a player who cannot come back
// leaves everybody with their fee back; and the master's network going silent leaves the others playing.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "support/online_table.h"

namespace zx {
namespace {

using test::Harness;
using test::OnlineTable;

int coins(Harness& h) { return h.app().prefs().getInt("coin"); }
bool canPick(Harness& h) { return h.get("OnClickRock").value("interactable", false); }
bool atResults(OnlineTable& t, std::initializer_list<size_t> players) {
  for (size_t i : players)
    if (t[i].scene() != "WinnersMultiPlayer") return false;
  return true;
}

// Player 0 searches first, opens the room and is its master.
void meet(OnlineTable& t, const char* gameButton, const char* scene, int players = 2) {
  t.openOnline(gameButton);
  if (players == 3)
    for (size_t i = 0; i < t.size(); ++i) t[i].tap("SelectionPlayerButton(3)");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  for (size_t i = 1; i < t.size(); ++i) t[i].tap("OnclickPlayButton");
  ASSERT_TRUE(t.advanceUntil([&] {
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i].scene() != scene) return false;
    return true;
  }, 25));
  ASSERT_TRUE(t[0].app().rooms().isMasterClient());
}

void awaitTurn(OnlineTable& t, int turn, std::initializer_list<size_t> players) {
  ASSERT_TRUE(t.advanceUntil([&] {
    for (size_t i : players)
      if (t[i].text("TurnText") != std::to_string(turn) || !canPick(t[i])) return false;
    return true;
  }, 45)) << "turn " << turn;
}

TEST(Reconnecting, RoomsOfTheMenuKeepALostPlayersPlaceFor20Seconds) {
  OnlineTable t(2);
  meet(t, "OnRPSButtonClicked", "RPSGameTwoPlayer");
  EXPECT_EQ(t[0].app().rooms().currentRoom()->playerTtlMs(), 20000) << "a random room";
  OnlineTable f(2);
  f.openOnline("OnRPSButtonClicked", true);
  f[0].tap("OnclickNextButton");
  f.advance(0.3);
  ASSERT_NE(f[0].app().rooms().currentRoom(), nullptr);
  EXPECT_EQ(f[0].app().rooms().currentRoom()->playerTtlMs(), 20000) << "a friend room";
}

// Who loses the connection in rock-paper-scissors for two: the master (0) or the other player (1).
class RpsTwoReconnecting : public ::testing::TestWithParam<size_t> {};

TEST_P(RpsTwoReconnecting, APlayerWhoComesBackInTimePlaysOnToTheResults) {
  const size_t lost = GetParam(), stays = 1 - lost;
  OnlineTable t(2);
  meet(t, "OnRPSButtonClicked", "RPSGameTwoPlayer");
  const std::string lostName = t[lost].app().rooms().nickname();
  // Turn 1: player 0 wins.
  awaitTurn(t, 1, {0, 1});
  t[0].tap("OnClickRock");
  t[1].tap("OnClickScissors");
  // Turn 2: the one who loses the connection picks paper first, which reaches the room; then the
  // device goes silent, and the service drops it.
  awaitTurn(t, 2, {0, 1});
  t[lost].tap("OnClickPaper");
  t.hold(lost);
  t.cut(lost);
  t.advance(0.5);
  EXPECT_TRUE(t[stays].active("WaitingForPlayerBanner"));
  EXPECT_EQ(t[stays].text("WaitingForPlayerText"), "Waiting for " + lostName + "…");
  EXPECT_TRUE(t[stays].app().rooms().isMasterClient()) << "the one still connected is the master now";
  t[stays].tap("OnClickRock");  // paper beat it: the turn is judged with the pick that arrived
  t.advance(1.2);
  EXPECT_EQ(t[stays].text("ResultText"), "You Lose");
  // Turn 3 runs on its clock while the other is away.
  awaitTurn(t, 3, {stays});
  t[stays].tap("OnClickScissors");
  t.advance(2);

  // The device comes back: covered at once, it takes its place back and picks the game up.
  t.hold(lost, false);
  t[lost].app().frame(1.0 / 60.0);
  EXPECT_TRUE(t[lost].active("ReconnectingPanel"));
  EXPECT_EQ(t[lost].text("ReconnectingText"), "Connection lost – reconnecting…");
  EXPECT_NE(t[lost].tap("OnClickRock")["hit"], "OnClickRock") << "the cover takes the taps";
  ASSERT_TRUE(t.advanceUntil([&] { return !t[lost].active("ReconnectingPanel"); }, 2));
  t.advance(0.1);
  EXPECT_FALSE(t[stays].active("WaitingForPlayerBanner"));
  EXPECT_EQ(t[lost].text("TurnText"), "3");
  EXPECT_TRUE(canPick(t[lost])) << "turn 3 is still open for a pick";
  EXPECT_EQ(t[lost].text("OpponentStatus"), "Ready!") << "the other's pick came again with the room's cached moves";
  t[lost].tap("OnClickRock");  // rock beats the stayer's scissors
  t.advance(1.2);
  EXPECT_EQ(t[lost].text("ResultText"), "You Win");
  EXPECT_EQ(t[stays].text("ResultText"), "You Lose");
  for (int turn = 4; turn <= 5; ++turn) {
    awaitTurn(t, turn, {0, 1});
    t[0].tap("OnClickRock");
    t[1].tap("OnClickRock");
  }
  ASSERT_TRUE(t.advanceUntil([&] { return atResults(t, {0, 1}); }, 10));
  // Player 0 won turn 1; the lost player won turn 2 (judged on coming back) and turn 3.
  const int zeroScore = lost == 0 ? 300 : 100, oneScore = lost == 0 ? 0 : 200;
  EXPECT_EQ(t[0].app().prefs().getInt("PlayerScore"), zeroScore);
  EXPECT_EQ(t[1].app().prefs().getInt("PlayerScore"), oneScore);
  t.advance(2.5);
  size_t winner = zeroScore > oneScore ? 0 : 1;
  EXPECT_EQ(t[winner].text("winnerTitleText"), "Congratulations");
  EXPECT_EQ(coins(t[winner]), 2500) << "the fee once, the pot once";
  EXPECT_EQ(coins(t[1 - winner]), 1500);
}

INSTANTIATE_TEST_SUITE_P(MasterOrNot, RpsTwoReconnecting, ::testing::Values(size_t(0), size_t(1)));

TEST(Reconnecting, APlayerWhoCannotComeBackLeavesBothWithTheirFeeBack) {
  OnlineTable t(2);
  meet(t, "OnRPSButtonClicked", "RPSGameTwoPlayer");
  awaitTurn(t, 1, {0, 1});
  t.hold(1);
  t.cut(1);
  t.advance(20.5);  // the room's time to live runs out: the service lets the place go
  EXPECT_TRUE(t[0].active("EveryoneLeftPanel"));
  EXPECT_EQ(coins(t[0]), 2000);
  // The lost device tries for the time to live, then says it cannot.
  t.hold(1, false);
  t.advance(0.1);
  EXPECT_TRUE(t[1].active("ReconnectingPanel"));
  ASSERT_TRUE(t.advanceUntil([&] { return t[1].active("ConnectionLostPanel"); }, 25));
  EXPECT_FALSE(t[1].active("ReconnectingPanel"));
  EXPECT_FALSE(canPick(t[1]));
  t.advance(2);
  EXPECT_EQ(coins(t[1]), 2000);
  EXPECT_EQ(coins(t[0]), 2000) << "nothing more";
  t[1].tap("ClickOnMenuButton");
  t.advance(0.2);
  EXPECT_EQ(t[1].scene(), "MainMenu 1");
}

TEST(Reconnecting, TheMastersNetworkGoneSilentLeavesTheOthersPlaying) {
  OnlineTable t(3);
  meet(t, "OnRPSButtonClicked", "RPSGameThreePlayer", 3);
  const std::string master = t[0].app().rooms().nickname();
  awaitTurn(t, 1, {0, 1, 2});
  for (size_t i = 0; i < 3; ++i) t[i].tap("OnClickRock");
  // The master goes silent: no frames, no pings. Turn 2 runs out; the service drops the silent master
  // after its idle time-out and the others' new master begins turn 3.
  awaitTurn(t, 2, {0, 1, 2});
  t.hold(0);
  t[1].tap("OnClickPaper");
  t[2].tap("OnClickRock");
  ASSERT_TRUE(t.advanceUntil([&] { return t[1].text("TurnText") == "3" && canPick(t[1]); }, 45))
      << "turn 3 began without the master";
  EXPECT_EQ(t[1].text("WaitingForPlayerText"), "Waiting for " + master + "…");
  t[1].tap("OnClickPaper");
  t[2].tap("OnClickPaper");
  // The master's device comes back during turn 3 and plays on.
  t.hold(0, false);
  ASSERT_TRUE(t.advanceUntil([&] { return canPick(t[0]) && t[0].text("TurnText") == "3"; }, 5));
  EXPECT_FALSE(t[0].app().rooms().isMasterClient());
  t[0].tap("OnClickScissors");  // beats both papers
  t.advance(1.2);
  EXPECT_EQ(t[0].text("ResultText"), "You Win");
  awaitTurn(t, 4, {0, 1, 2});
  t[0].tap("OnClickScissors");
  t[1].tap("OnClickRock");
  t[2].tap("OnClickScissors");
  awaitTurn(t, 5, {0, 1, 2});
  for (size_t i = 0; i < 3; ++i) t[i].tap("OnClickRock");
  ASSERT_TRUE(t.advanceUntil([&] { return atResults(t, {0, 1, 2}); }, 10));
  // Turn 2 was a draw (paper, rock and the master's missing pick), turn 3 the master's, turn 4 player 1's.
  EXPECT_EQ(t[0].app().prefs().getInt("PlayerScore"), 100);
  EXPECT_EQ(t[1].app().prefs().getInt("PlayerScore"), 100);
  EXPECT_EQ(t[2].app().prefs().getInt("PlayerScore"), 0);
  t.advance(2.5);
  EXPECT_EQ(coins(t[0]), 2250) << "two tied on top share the pot of three";
  EXPECT_EQ(coins(t[1]), 2250);
  EXPECT_EQ(coins(t[2]), 1500);
}

// A device that hears of the last turn late (its network stalls for a second) is taken to the results by
// the master while it still shows that turn's result: its score is the one it played for all the same.
TEST(Reconnecting, APlayerWhoseLastTurnIsShownWhenTheMasterLoadsTheResultsKeepsItsScore) {
  OnlineTable t(2);
  meet(t, "OnRPSButtonClicked", "RPSGameTwoPlayer");
  for (int turn = 1; turn <= 5; ++turn) {
    awaitTurn(t, turn, {0, 1});
    t[1].tap("OnClickRock");
    if (turn == 5) {
      t.advance(0.2);  // the pick is with the master
      t.hold(1);
    }
    t[0].tap("OnClickScissors");
  }
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].text("ResultText") == "You Lose"; }, 2));
  t.advance(1.0);
  t.hold(1, false);
  ASSERT_TRUE(t.advanceUntil([&] { return atResults(t, {0, 1}); }, 5));
  EXPECT_EQ(t[1].app().prefs().getInt("PlayerScore"), 500) << "five turns won";
  EXPECT_EQ(t[0].app().prefs().getInt("PlayerScore"), 0);
  t.advance(2.5);
  EXPECT_EQ(t[1].text("winnerTitleText"), "Congratulations");
  EXPECT_EQ(coins(t[1]), 2500);
  EXPECT_EQ(coins(t[0]), 1500);
}

// Tic-tac-toe: crosses are player 0, the master.
std::string cell(int i) { return "clickbutton[" + std::to_string(i) + "]"; }
bool myTurn(Harness& h) { return h.text("CurrentTurnText") == "Current Turn : " + h.app().rooms().nickname(); }
bool shows(Harness& h, const std::string& picture) { return h.active(picture); }

void move(OnlineTable& t, size_t who, int c) {
  ASSERT_TRUE(t.advanceUntil([&] { return myTurn(t[who]); }, 3)) << "player " << who << " to move onto " << c;
  t[who].tap(cell(c));
}

// Circles miss a move while they are away, and a move of theirs never reaches the service; crosses come
// back to find circles the master, and the results still go by who played crosses.
TEST(Reconnecting, TicTacToeTakesTheBoardAndTheTurnFromTheRoomWhenAPlayerIsBack) {
  OnlineTable t(2);
  meet(t, "OnTicTacToeGameButtonClick", "Tic tac toe Game twoplayers");
  auto back = [&](size_t i) {
    bool in = t.advanceUntil([&] { return !t[i].active("ReconnectingPanel") && t[i].app().rooms().inRoom(); }, 2);
    t.advance(0.1);
    return in;
  };
  move(t, 0, 4);
  move(t, 1, 1);
  // Circles go silent; crosses move meanwhile.
  ASSERT_TRUE(t.advanceUntil([&] { return myTurn(t[0]); }, 3));
  t.hold(1);
  t.cut(1);
  t.advance(0.5);
  EXPECT_TRUE(t[0].active("WaitingForPlayerBanner"));
  t[0].tap(cell(0));
  t.advance(1.5);
  t.hold(1, false);
  ASSERT_TRUE(back(1));
  EXPECT_TRUE(shows(t[1], "CrossPictures[0]")) << "the move made while circles were away";
  EXPECT_TRUE(myTurn(t[1]));
  EXPECT_FALSE(myTurn(t[0]));
  EXPECT_FALSE(t[0].active("WaitingForPlayerBanner"));

  // Circles' next move (cell 2) is made as the service drops the connection: it never arrives.
  const double x2 = 105 + 2.5 * 290, y2 = 700 + 0.5 * 290;
  t[1].ok({{"cmd", "press"}, {"x", x2}, {"y", y2}});
  t.cut(1);
  t[1].ok({{"cmd", "release"}, {"x", x2}, {"y", y2}});
  ASSERT_TRUE(back(1));
  t.advance(1.5);
  for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(shows(t[i], "CirclePictures[2]")) << "player " << i;
  EXPECT_TRUE(myTurn(t[1])) << "the move is circles' to make again";
  EXPECT_FALSE(myTurn(t[0]));
  move(t, 1, 8);  // blocks 0-4-8

  // Crosses lose the connection and come back: circles are the master now.
  ASSERT_TRUE(t.advanceUntil([&] { return myTurn(t[0]); }, 3));
  t.hold(0);
  t.cut(0);
  t.advance(0.5);
  t.hold(0, false);
  ASSERT_TRUE(back(0));
  EXPECT_TRUE(t[1].app().rooms().isMasterClient());
  EXPECT_TRUE(myTurn(t[0]));
  move(t, 0, 6);  // two threats: 2-4-6 and 0-3-6
  move(t, 1, 2);
  move(t, 0, 3);
  ASSERT_TRUE(t.advanceUntil([&] { return atResults(t, {0, 1}); }, 3));
  t.advance(2.5);
  EXPECT_EQ(t[0].text("winnerTitleText"), "Cogratulations") << "crosses won, though no longer the master";
  EXPECT_EQ(t[1].text("winnerTitleText"), "You Lost");
  EXPECT_EQ(coins(t[0]), 2500);
  EXPECT_EQ(coins(t[1]), 1500);
}

}  // namespace
}  // namespace zx

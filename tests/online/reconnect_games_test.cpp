// The online games when a connection is lost, with whole apps on the in-memory room service: the service
// drops a player's connection (t.cut) while the device stands still (t.hold) as one gone silent does, and
// the device comes back when it is let go. Rock-paper-scissors for two and three and tic-tac-toe: the
// game resumes from the room and finishes, with every coin paid once; a player who cannot come back
// leaves everybody with their fee back; and the master's network going silent leaves the others playing.
// Memory, the quiz and bingo: a player (the master or not) away for a few seconds misses picks, answers,
// the move to the next question or calls, and comes back in step to the paid results; and a place lost
// for good ends each game with one refund on both devices.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "party/bingo/bingo_game_multi_player.h"
#include "party/memory/memory_game_multi_player.h"
#include "party/memory/memory_rules.h"
#include "party/quiz/quiz_game_multi_player.h"
#include "party/quiz/quiz_rules.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "support/memory_online_board.h"
#include "support/online_table.h"
#include "support/party_online.h"

namespace zx {
namespace {

using test::Harness;
using test::OnlineTable;

using test::awaitTurn;
using test::canPick;
using test::coins;
bool atResults(OnlineTable& t, std::initializer_list<size_t> players) {
  for (size_t i : players)
    if (t[i].scene() != "WinnersMultiPlayer") return false;
  return true;
}

// Player 0 searches first, opens the room and is its master.
void meet(OnlineTable& t, const char* gameButton, const char* scene) {
  test::meetOnline(t, gameButton, scene);
  ASSERT_TRUE(t[0].app().rooms().isMasterClient());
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
  meet(t, "OnRPSButtonClicked", "RPSGameThreePlayer");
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

// ---- memory, the quiz and bingo ----------------------------------------------------------------------

// Device i comes back into the room and out from under the cover.
bool backInRoom(OnlineTable& t, size_t i) {
  bool in = t.advanceUntil([&] { return !t[i].active("ReconnectingPanel") && t[i].app().rooms().inRoom(); }, 3);
  t.advance(0.1);
  return in;
}

// Who loses the connection (the master, 0, or the other player, 1) and, in memory, when.
struct Lost {
  size_t who;
  // Memory: the lost player has the turn, and their second card is picked as the service drops the
  // connection (it never gets there); else the other player plays on while they are away.
  bool onTurn;
};
void PrintTo(const Lost& l, std::ostream* os) { *os << (l.who == 0 ? "master" : "other") << (l.onTurn ? "OnTurn" : ""); }

struct MemoryPlay : test::MemoryOnlineBoard {
  std::map<int, int> misses, points;  // by actor, from the test's own count of every pick
  void second(size_t i, int a, int b) {
    count(i, test::actorOf(t[i]), a, b);
    t[i].tap(std::to_string(b));
  }
  // What player i's second pick earns them (`actor`: the room reads as none while the connection is lost).
  void count(size_t i, int actor, int a, int b) {
    if (game(i).gameMemory[size_t(a)] == game(i).gameMemory[size_t(b)]) points[actor] += memory::pairWorth(misses[actor]);
    else ++misses[actor];
  }
  void turn(size_t i, bool pair) {
    auto [a, b] = choose(i, pair);
    if (a < 0) std::tie(a, b) = choose(i, !pair);
    ASSERT_GE(a, 0) << "player " << i << " has cards to pick";
    t[i].tap(std::to_string(a));
    t.advance(0.1);
    second(i, a, b);
    t.advance(0.6);  // a missed pair turns back on every device
  }
};

class MemoryReconnecting : public ::testing::TestWithParam<Lost> {};

TEST_P(MemoryReconnecting, APlayerWhoComesBackInTimePlaysOnInStepToTheResults) {
  const size_t lost = GetParam().who, stays = 1 - lost;
  OnlineTable t(2);
  meet(t, "OnMemoryButtonClicked", "MemoryGameMultiPlayer");
  MemoryPlay m{t};
  const int lostActor = test::actorOf(t[lost]), staysActor = test::actorOf(t[stays]);
  // A miss each, then on to the turn of the player who is to play when the connection goes.
  for (int n = 0; n < 2; ++n) {
    int who = m.waitForTurn(6);
    ASSERT_GE(who, 0);
    m.turn(size_t(who), false);
  }
  const size_t player = GetParam().onTurn ? lost : stays;
  while (m.waitForTurn() != int(player)) m.turn(1 - player, false);

  int a = -1, b = -1;
  if (GetParam().onTurn) {
    // The first card reaches the room; the second, a pair, is picked as the connection is cut.
    std::tie(a, b) = m.choose(lost, true);
    t[lost].tap(std::to_string(a));
    t.advance(0.2);
    ui::Selectable* card = m.game(lost).btns[size_t(b)].get();
    ASSERT_NE(card, nullptr);
    const auto centre = ui::rectOf(card->gameObject()).center();
    t[lost].ok({{"cmd", "press"}, {"x", centre.x}, {"y", centre.y}});
    t.cut(lost);
    t[lost].ok({{"cmd", "release"}, {"x", centre.x}, {"y", centre.y}});
    ASSERT_NE(m.sprite(lost, b), memory::kCardBack) << "the pair shows on the lost device";
    m.count(lost, lostActor, a, b);  // the device counts it; the room has not heard of it
    t.hold(lost);
    t.advance(2);
    EXPECT_TRUE(t[stays].active("WaitingForPlayerBanner"));
    EXPECT_NE(m.sprite(stays, a), memory::kCardBack) << "the first card stays open for them";
    EXPECT_EQ(m.sprite(stays, b), memory::kCardBack) << "the second never arrived";
    EXPECT_FALSE(t[stays].active("YourTurnBanner")) << "the turn waits for the player away";
  } else {
    // The other player finds a pair while the lost one is away; the turn then passes to the one away.
    t.hold(lost);
    t.cut(lost);
    t.advance(0.5);
    EXPECT_TRUE(t[stays].active("WaitingForPlayerBanner"));
    std::tie(a, b) = m.choose(stays, true);
    t[stays].tap(std::to_string(a));
    t.advance(0.1);
    m.second(stays, a, b);
    t.advance(2);
    EXPECT_FALSE(t[stays].active("YourTurnBanner"));
  }
  t.hold(lost, false);
  ASSERT_TRUE(backInRoom(t, lost));
  EXPECT_FALSE(t[stays].active("WaitingForPlayerBanner"));
  // The pair stands on both devices (found meanwhile, or given to the room on coming back), and the
  // turn is with the one who did not find it.
  const size_t next = GetParam().onTurn ? stays : lost;
  ASSERT_EQ(m.waitForTurn(1), int(next));
  t.advance(0.3);
  for (size_t i = 0; i < 2; ++i)
    for (int k : {a, b}) {
      EXPECT_NE(m.sprite(i, k), memory::kCardBack) << "player " << i << " card " << k;
      EXPECT_FALSE(m.faceDown(i, k)) << "player " << i << " card " << k;
    }
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(m.game(i).pointsOf(lostActor), m.points[lostActor]) << "player " << i;
    EXPECT_EQ(m.game(i).pointsOf(staysActor), m.points[staysActor]) << "player " << i;
    EXPECT_EQ(m.game(i).picksSeen(), m.game(stays).picksSeen()) << "player " << i;
  }
  // The rest: every turn finds a pair.
  for (int n = 0; n < 40 && test::allIn(t, "MemoryGameMultiPlayer"); ++n) {
    int who = m.waitForTurn();
    if (who < 0) break;
    m.turn(size_t(who), true);
  }
  test::toPaidResults(t);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(test::handedOver(t[i]), m.points[test::actorOf(t[i])]) << "player " << i;
  const int lostPoints = m.points[lostActor], staysPoints = m.points[staysActor];
  if (lostPoints != staysPoints) {
    size_t winner = lostPoints > staysPoints ? lost : stays;
    EXPECT_EQ(t[winner].text("winnerTitleText"), "Congratulations");
    EXPECT_EQ(test::coins(t[winner]), 2500) << "the fee once, the pot once";
    EXPECT_EQ(test::coins(t[1 - winner]), 1500);
  }
  test::expectPotSharedOut(t, 2);
}

INSTANTIATE_TEST_SUITE_P(WhoAndWhen, MemoryReconnecting,
                         ::testing::Values(Lost{0, false}, Lost{1, false}, Lost{0, true}, Lost{1, true}));

struct QuizPlay {
  OnlineTable& t;
  QuizGameMultiPlayer& quiz(size_t i) { return *t[i].app().world().findComponent<QuizGameMultiPlayer>(); }
  bool open(size_t i) { return t[i].get("Option1").value("interactable", false); }
  bool shows(size_t i, int n) { return t[i].text("QuestionView").rfind(std::to_string(n) + ": ", 0) == 0; }
  bool waitForQuestion(int n, std::initializer_list<size_t> players, double limit = 8) {
    return t.advanceUntil([&] {
      for (size_t i : players)
        if (!(shows(i, n) && open(i))) return false;
      return true;
    }, limit);
  }
  void answer(size_t i, bool right) {
    int k = correctOptionOf(quiz(i).QuestionList.at(quiz(i).CurrentQuestionIndex));
    t[i].tap("Option" + std::to_string(right ? k : k % 4 + 1));
  }
};

class QuizReconnecting : public ::testing::TestWithParam<size_t> {};

// Four questions of four seconds. The lost player answers question 2 and goes; the other answers it
// and the next, which the room (its new master, when the master went) moves on to meanwhile.
TEST_P(QuizReconnecting, APlayerWhoComesBackInTimeTakesTheQuestionTheRoomIsAt) {
  const size_t lost = GetParam(), stays = 1 - lost;
  OnlineTable t(2);
  t[0].app().prefs().setInt("TotalQuestions", 4);
  t[0].app().prefs().setFloat("TimePerQuestion", 4);
  meet(t, "OnQuizButtonClicked", "QuizGameMultiPlayer");
  QuizPlay q{t};
  int right[2] = {0, 0};
  ASSERT_TRUE(q.waitForQuestion(1, {0, 1}));
  q.answer(0, true);
  q.answer(1, true);
  right[0] = right[1] = 1;
  ASSERT_TRUE(q.waitForQuestion(2, {0, 1}));
  q.answer(lost, true);
  ++right[lost];
  t.advance(0.2);
  t.hold(lost);
  t.cut(lost);
  t.advance(0.3);
  EXPECT_TRUE(t[stays].active("WaitingForPlayerBanner"));
  q.answer(stays, false);
  ASSERT_TRUE(q.waitForQuestion(3, {stays})) << "the room moves on without the player away";
  EXPECT_TRUE(t[stays].app().rooms().isMasterClient());
  q.answer(stays, true);
  ++right[stays];
  t.advance(0.5);

  t.hold(lost, false);
  ASSERT_TRUE(backInRoom(t, lost));
  EXPECT_TRUE(q.shows(lost, 3) && q.open(lost)) << t[lost].text("QuestionView");
  EXPECT_EQ(q.quiz(lost).CurrentQuestionIndex, q.quiz(stays).CurrentQuestionIndex);
  EXPECT_EQ(t[lost].text("LeftCircleText"), "3");
  EXPECT_EQ(q.quiz(lost).answered().count(test::actorOf(t[stays])), 1u) << "the other's answer while away";
  EXPECT_GT(q.quiz(lost).CurrentTime, 0);
  EXPECT_LT(q.quiz(lost).CurrentTime, q.quiz(lost).TimerMax - 1) << "the time that passed is gone from it";
  q.answer(lost, true);
  ++right[lost];
  t.advance(0.2);
  EXPECT_EQ(q.quiz(stays).answered().count(test::actorOf(t[lost])), 1u);

  ASSERT_TRUE(q.waitForQuestion(4, {0, 1}));
  q.answer(0, true);
  q.answer(1, false);
  ++right[0];
  std::set<int> asked;
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(q.quiz(i).CurrentQuestionIndex, q.quiz(stays).CurrentQuestionIndex);
  test::toPaidResults(t, 20);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(test::handedOver(t[i]), 100 * right[i]) << "player " << i;
  if (right[0] != right[1]) {
    size_t winner = right[0] > right[1] ? 0 : 1;
    EXPECT_EQ(t[winner].text("winnerTitleText"), "Congratulations");
    EXPECT_EQ(test::coins(t[winner]), 2500);
    EXPECT_EQ(test::coins(t[1 - winner]), 1500);
  }
  test::expectPotSharedOut(t, 2);
}

INSTANTIATE_TEST_SUITE_P(MasterOrNot, QuizReconnecting, ::testing::Values(size_t(0), size_t(1)));

class BingoReconnecting : public ::testing::TestWithParam<size_t> {};

// The calls go on while a player is away (from a new caller, when the master went); the player comes
// back with every call, marks those on their card, and every device has the same twenty calls.
TEST_P(BingoReconnecting, APlayerWhoComesBackInTimeTakesTheCallsTheyMissed) {
  const size_t lost = GetParam(), stays = 1 - lost;
  OnlineTable t(2);
  meet(t, "OnBingoButtonClicked", "BingoGameMultiPlayer");
  auto game = [&](size_t i) -> BingoGameMultiPlayer& { return *t[i].app().world().findComponent<BingoGameMultiPlayer>(); };
  ASSERT_TRUE(t.advanceUntil([&] { return game(lost).calledNumbers.size() >= 2; }, 15));
  t.hold(lost);
  t.cut(lost);
  const std::vector<int> before = game(lost).calledNumbers;
  ASSERT_TRUE(t.advanceUntil([&] { return game(stays).calledNumbers.size() >= before.size() + 3; }, 16))
      << "the calls go on without the player away";
  t.hold(lost, false);
  ASSERT_TRUE(backInRoom(t, lost));
  const std::vector<int> calls = game(stays).calledNumbers;
  EXPECT_EQ(game(lost).calledNumbers, calls) << "the calls missed, in the room's order";
  // The player crosses off every call on their card, those made while they were away among them.
  int marked = 0;
  for (int number : calls) {
    int cell = game(lost).cellOfNumber(number);
    if (cell < 0) continue;
    t[lost].tap("allMatrixButton[" + std::to_string(cell) + "]");
    EXPECT_TRUE(game(lost).isMarked(cell)) << "call " << number;
    ++marked;
  }
  const int expected = game(lost).score;
  EXPECT_EQ(expected, 10 * marked + (game(lost).winningLine() >= 0 ? 100 : 0));
  std::vector<std::vector<int>> seen(2);
  ASSERT_TRUE(t.advanceUntil([&] {
    for (size_t i = 0; i < 2; ++i)
      if (t[i].scene() == "BingoGameMultiPlayer") seen[i] = game(i).calledNumbers;
    return test::allIn(t, "WinnersMultiPlayer");
  }, 90));
  EXPECT_EQ(seen[stays].size(), 20u);
  EXPECT_EQ(std::set<int>(seen[stays].begin(), seen[stays].end()).size(), seen[stays].size()) << "no number twice";
  ASSERT_LE(seen[lost].size(), seen[stays].size());
  EXPECT_TRUE(std::equal(seen[lost].begin(), seen[lost].end(), seen[stays].begin())) << "the same calls everywhere";
  test::toPaidResults(t);
  EXPECT_EQ(test::handedOver(t[lost]), expected);
  EXPECT_EQ(test::handedOver(t[stays]), 0);
  if (expected > 0) {
    EXPECT_EQ(t[lost].text("winnerTitleText"), "Congratulations");
    EXPECT_EQ(test::coins(t[lost]), 2500);
    EXPECT_EQ(test::coins(t[stays]), 1500);
  }
}

INSTANTIATE_TEST_SUITE_P(MasterOrNot, BingoReconnecting, ::testing::Values(size_t(0), size_t(1)));

// A place lost for good in each game: the one who stayed is left alone, the lost device says so once
// its time is up, and each gets the fee back once.
struct Game {
  const char* name;
  const char* button;
  const char* scene;
  double into;  // seconds into the game, past its start
};
void PrintTo(const Game& g, std::ostream* os) { *os << g.name; }

class PlaceLostForGood : public ::testing::TestWithParam<Game> {};

TEST_P(PlaceLostForGood, BothDevicesGetTheirFeeBackOnce) {
  const Game& g = GetParam();
  OnlineTable t(2);
  meet(t, g.button, g.scene);
  t.advance(g.into);
  t.hold(1);
  t.cut(1);
  t.advance(20.5);
  EXPECT_TRUE(t[0].active("EveryoneLeftPanel"));
  EXPECT_EQ(coins(t[0]), 2000);
  t.hold(1, false);
  t.advance(0.1);
  EXPECT_TRUE(t[1].active("ReconnectingPanel"));
  ASSERT_TRUE(t.advanceUntil([&] { return t[1].active("ConnectionLostPanel"); }, 25));
  EXPECT_FALSE(t[1].active("ReconnectingPanel"));
  t.advance(5);
  EXPECT_EQ(t[1].scene(), g.scene) << "the panel stays until the player leaves it";
  EXPECT_EQ(coins(t[1]), 2000);
  EXPECT_EQ(coins(t[0]), 2000) << "nothing more";
  t[1].tap("ClickOnMenuButton");
  t.advance(0.2);
  EXPECT_EQ(t[1].scene(), "MainMenu 1");
  EXPECT_EQ(coins(t[1]), 2000);
}

INSTANTIATE_TEST_SUITE_P(Games, PlaceLostForGood,
                         ::testing::Values(Game{"memory", "OnMemoryButtonClicked", "MemoryGameMultiPlayer", 5},
                                           Game{"quiz", "OnQuizButtonClicked", "QuizGameMultiPlayer", 3},
                                           Game{"bingo", "OnBingoButtonClicked", "BingoGameMultiPlayer", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx

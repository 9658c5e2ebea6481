// Bingo online with whole apps on the in-memory room service and one virtual clock: two to four players
// meet by random search, each crosses the master's calls off a card of their own by tapping the cells,
// to the paid results; a line that ends one player's game while the others play on, and the master's
// that ends everyone's; calls the game refuses; and callers who leave or finish.
#include <gtest/gtest.h>

#include <set>

#include "party/bingo/bingo_game_multi_player.h"
#include "party/bingo/bingo_rules.h"
#include "support/party_online.h"

namespace zx {
namespace {

using test::OnlineTable;

constexpr const char* kScene = "BingoGameMultiPlayer";

class BingoOnline {
 public:
  explicit BingoOnline(int players, uint32_t seed = 11) : t(players, seed) {}
  OnlineTable t;
  size_t master = 0;

  void meet() {
    test::meetOnline(t, "OnBingoButtonClicked", kScene);
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i].app().rooms().isMasterClient()) master = i;
  }
  bool playing(size_t i) { return t[i].scene() == kScene; }
  BingoGameMultiPlayer& game(size_t i) { return *t[i].app().world().findComponent<BingoGameMultiPlayer>(); }
  // Player i crosses off every called number on their card, as a player taps them.
  void markAll(size_t i) {
    if (!playing(i)) return;
    for (int number : game(i).calledNumbers) {
      int cell = game(i).cellOfNumber(number);
      if (cell >= 0 && !game(i).isMarked(cell)) t[i].tap("allMatrixButton[" + std::to_string(cell) + "]");
    }
  }
  // Plays in steps of half a second while `more` holds, players in `markers` marking what is called.
  void play(const std::vector<size_t>& markers, const std::function<bool()>& more, double limit = 100) {
    for (double s = 0; s < limit && more(); s += 0.5) {
      for (size_t i : markers) markAll(i);
      t.advance(0.5);
    }
  }
};

// ---- whole games --------------------------------------------------------------------------------------

class BingoOnlineGame : public ::testing::TestWithParam<int> {};

TEST_P(BingoOnlineGame, FromTheSearchToThePaidResults) {
  const int players = GetParam();
  BingoOnline b(players);
  b.meet();
  b.t.advance(0.1);
  for (size_t i = 0; i < b.t.size(); ++i) EXPECT_EQ(test::coins(b.t[i]), 1500) << "the entry fee";
  // Every card is dealt on its own device.
  EXPECT_NE(b.game(0).addNumToAllBtns, b.game(1).addNumToAllBtns);
  // Nobody marks (so no line ends it early): all twenty calls, the same everywhere.
  std::vector<std::vector<int>> calls(b.t.size());
  b.play({}, [&] {
    for (size_t i = 0; i < b.t.size(); ++i)
      if (b.playing(i)) calls[i] = b.game(i).calledNumbers;
    return test::allIn(b.t, kScene);
  });
  for (size_t i = 0; i < b.t.size(); ++i) {
    ASSERT_EQ(calls[i].size(), 20u) << "player " << i;
    EXPECT_EQ(calls[i], calls[b.master]);
  }
  EXPECT_EQ(std::set<int>(calls[0].begin(), calls[0].end()).size(), 20u) << "no number twice";
  test::toPaidResults(b.t);
  for (size_t i = 0; i < b.t.size(); ++i) EXPECT_EQ(b.t[i].text("winnerTitleText"), "Draw") << "nobody scored";
  test::expectPotSharedOut(b.t, players);
}

INSTANTIATE_TEST_SUITE_P(Players, BingoOnlineGame, ::testing::Values(2, 3, 4));

// ---- lines --------------------------------------------------------------------------------------------

TEST(BingoOnline, AnotherPlayersLineEndsOnlyTheirGameAndTheResultsWaitForTheOthers) {
  BingoOnline b(3, 16);  // a seed whose calls give a card a line before the twentieth call
  b.meet();
  // The two who are not the master mark what is called; the first line ends that player's game.
  std::vector<size_t> others = {(b.master + 1) % 3, (b.master + 2) % 3};
  auto someoneDone = [&] {
    for (size_t i : others)
      if (b.playing(i) && b.game(i).gameEnded()) return true;
    return false;
  };
  b.play(others, [&] { return !someoneDone(); });
  size_t finisher = b.game(others[0]).gameEnded() ? others[0] : others[1];
  size_t third = finisher == others[0] ? others[1] : others[0];
  ASSERT_GE(b.game(finisher).winningLine(), 0) << "ended by a line";
  b.play({third}, [&] { return b.playing(finisher); }, 3);
  ASSERT_EQ(b.t[finisher].scene(), "WinnersMultiPlayer");
  ASSERT_TRUE(b.playing(b.master) && b.playing(third)) << "the others play on";
  int line = test::handedOver(b.t[finisher]);
  EXPECT_GE(line, 140);
  int callsThen = int(b.game(b.master).calledNumbers.size());
  ASSERT_LT(callsThen, 20);
  // The others see that the finisher is done and what they scored; the calls no longer go to them.
  EXPECT_EQ(b.t[b.master].get("Player1")["active"], true);
  EXPECT_TRUE(b.game(b.master).isDone(test::actorOf(b.t[finisher])));
  b.t.advance(3);
  EXPECT_EQ(b.t[finisher].text("winnerTitleText"), "") << "nothing decided while two still play";
  b.play({}, [&] { return b.playing(b.master); });
  test::toPaidResults(b.t);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b.t[i].text("Winner1"), b.t[finisher].app().rooms().nickname()) << "everyone ranks the same winner";
    EXPECT_TRUE(b.t[i].active("Winner3")) << "with all three scores";
  }
  EXPECT_EQ(b.t[finisher].text("winnerTitleText"), "Congratulations");
  EXPECT_EQ(test::coins(b.t[finisher]), 1500 + 1500);
  for (auto& l : b.t[finisher].app().debugLog().since(0))
    EXPECT_EQ(l.text.find("not [name, score]"), std::string::npos) << "a call reached the results: " << l.text;
}

TEST(BingoOnline, TheMastersLineEndsTheGameForEveryone) {
  BingoOnline b(3);
  b.meet();
  b.play({b.master}, [&] { return b.playing(b.master) && !b.game(b.master).gameEnded(); });
  ASSERT_TRUE(b.game(b.master).gameEnded());
  ASSERT_GE(b.game(b.master).winningLine(), 0);
  ASSERT_TRUE(b.t.advanceUntil([&] { return test::allIn(b.t, "WinnersMultiPlayer"); }, 2.5)) << "two seconds later";
  test::toPaidResults(b.t);
  EXPECT_EQ(b.t[b.master].text("winnerTitleText"), "Congratulations");
}

// ---- calls the game refuses ---------------------------------------------------------------------------

struct Refused {
  const char* why;
  bool fromMaster;
  net::Value content;
};
void PrintTo(const Refused& r, std::ostream* os) { *os << r.why; }

net::Value call(net::Value v) { return net::Value(net::Array{std::move(v)}); }

class BingoOnlineRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(BingoOnlineRefuses, TheCallIsNotTaken) {
  const Refused& r = GetParam();
  BingoOnline b(3);
  b.meet();
  b.t.advance(5);  // the first call is made
  size_t sender = r.fromMaster ? b.master : (b.master + 1) % 3, watcher = (b.master + 2) % 3;
  net::Value content = r.content;
  if (content.isNull()) content = call(net::Value::int32(b.game(watcher).calledNumbers.front()));
  b.t[sender].app().rooms().raiseEvent(BingoGameMultiPlayer::SEND_RANDOM_NUMBER_EVENT, content);
  b.t.advance(0.5);
  EXPECT_FALSE(b.game(watcher).IsRandomNumberRcvd);
  EXPECT_EQ(b.game(watcher).calledNumbers.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BingoOnlineRefuses,
    ::testing::Values(Refused{"a call from a player who does not call", false, call(net::Value::int32(7))},
                      Refused{"a call that is not a whole number", true, call(net::Value("7"))},
                      Refused{"a number beyond 75", true, call(net::Value::int32(76))},
                      Refused{"a number called already", true, net::Value()}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- callers who leave or finish ----------------------------------------------------------------------

// The two players still here after the one at `left` leaves play on to the twentieth call: the same
// calls, none twice, none missed, to results ranked between them.
void playOnToTheResults(BingoOnline& b, size_t left) {
  std::vector<size_t> stay;
  for (size_t i = 0; i < 3; ++i)
    if (i != left && b.playing(i)) stay.push_back(i);
  std::vector<std::vector<int>> calls(3);
  b.play({}, [&] {
    bool any = false;
    for (size_t i : stay)
      if (b.playing(i)) {
        calls[i] = b.game(i).calledNumbers;
        any = true;
      }
    return any;
  }, 120);
  for (size_t i : stay) {
    EXPECT_EQ(calls[i].size(), 20u) << "player " << i << " got every call";
    EXPECT_EQ(calls[i], calls[stay[0]]);
    EXPECT_EQ(std::set<int>(calls[i].begin(), calls[i].end()).size(), calls[i].size()) << "none twice";
  }
  for (size_t i : stay) {
    ASSERT_TRUE(b.t.advanceUntil([&] { return !b.t[i].text("winnerTitleText").empty(); }, 6)) << "player " << i;
    EXPECT_FALSE(b.t[i].active("Winner4"));
  }
}

TEST(BingoOnline, WhenTheMasterLeavesTheNextPlayerCallsOn) {
  BingoOnline b(3);
  b.meet();
  b.t.advance(4 + 4 * 5 + 1);  // six calls
  size_t left = b.master;
  b.t[left].app().rooms().leaveRoom();
  b.t.advance(0.2);
  int newMaster = -1;
  for (size_t i = 0; i < 3; ++i)
    if (i != left && b.t[i].app().rooms().isMasterClient()) newMaster = int(i);
  ASSERT_GE(newMaster, 0);
  EXPECT_TRUE(b.game(size_t(newMaster)).isCaller());
  playOnToTheResults(b, left);
}

TEST(BingoOnline, WhenAnotherPlayerLeavesTheCallsGoOn) {
  BingoOnline b(3);
  b.meet();
  b.t.advance(9);
  size_t left = (b.master + 1) % 3;
  b.t[left].tap("OpenLeaveDialog");
  b.t[left].tap("OnLeaveGameClicked");
  playOnToTheResults(b, left);
}

TEST(BingoOnline, WhenTheNewMasterHasFinishedThePlayerStillPlayingCalls) {
  BingoOnline b(3, 20);  // a seed whose calls give the second player's card a line early
  b.meet();
  // The room's masters go by actor number: the first player after the master finishes first.
  std::vector<size_t> byActor = {0, 1, 2};
  std::sort(byActor.begin(), byActor.end(), [&](size_t x, size_t y) { return test::actorOf(b.t[x]) < test::actorOf(b.t[y]); });
  ASSERT_EQ(byActor[0], b.master);
  size_t finisher = byActor[1], last = byActor[2];
  b.play({finisher}, [&] { return b.playing(finisher); });
  ASSERT_EQ(b.t[finisher].scene(), "WinnersMultiPlayer");
  b.t[b.master].app().rooms().leaveRoom();
  b.t.advance(0.2);
  ASSERT_TRUE(b.t[finisher].app().rooms().isMasterClient()) << "the service makes the finisher master";
  EXPECT_TRUE(b.game(last).isCaller());
  std::vector<int> calls;
  b.play({}, [&] {
    if (b.playing(last)) calls = b.game(last).calledNumbers;
    return b.playing(last);
  }, 100);
  EXPECT_EQ(calls.size(), 20u) << "the calls went on to the twentieth";
  ASSERT_TRUE(b.t.advanceUntil(
      [&] { return !b.t[finisher].text("winnerTitleText").empty() && !b.t[last].text("winnerTitleText").empty(); }, 6));
  EXPECT_EQ(b.t[finisher].text("winnerTitleText"), "Congratulations") << "the line beats a card with no marks";
  EXPECT_EQ(b.t[last].text("winnerTitleText"), "You Lost");
}

TEST(BingoOnline, APlayerLeftAloneGetsTheFeeBackAndTheCallsStop) {
  BingoOnline b(2);
  b.meet();
  b.t.advance(5);
  size_t other = 1 - b.master;
  int before = test::coins(b.t[other]);
  b.t[b.master].app().rooms().leaveRoom();
  b.t.advance(0.3);
  EXPECT_TRUE(b.t[other].active("EveryoneLeftPanel"));
  EXPECT_EQ(test::coins(b.t[other]), before + 500);
  size_t calls = b.game(other).calledNumbers.size();
  b.t.advance(20);
  EXPECT_EQ(b.game(other).calledNumbers.size(), calls);
  EXPECT_EQ(b.t[other].scene(), kScene);
}

}  // namespace
}  // namespace zx

// Memory online with whole apps on the in-memory room service and one virtual clock: two to four
// players meet by random search and play the master's deal turn by turn, card by card through the
// screen, to the paid results; the rules of a turn; and players who leave, master or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "online/player_departures.h"
#include "party/memory/memory_game_multi_player.h"
#include "party/memory/memory_online_rules.h"
#include "party/memory/memory_rules.h"
#include "support/memory_online_board.h"
#include "support/party_online.h"

namespace zx {
namespace {

using test::OnlineTable;

constexpr const char* kScene = "MemoryGameMultiPlayer";

// The apps of a table, made before the board that reads them.
struct OwnTable {
  OwnTable(int players, uint32_t seed) : table(players, seed) {}
  OnlineTable table;
};

// A table of players in the online memory scene, and what a test expects of each player's points.
class MemoryOnline : public OwnTable, public test::MemoryOnlineBoard {
 public:
  explicit MemoryOnline(int players, uint32_t seed = 11) : OwnTable(players, seed), MemoryOnlineBoard{table} {}

  std::map<int, int> misses, points;  // by actor: what each player's own picks earned

  void meet() { test::meetOnline(t, "OnMemoryButtonClicked", kScene); }
  // Player i picks a and b through the screen, a few frames apart; the points they earn are noted.
  void turn(size_t i, int a, int b) {
    int actor = test::actorOf(t[i]);
    bool pair = a != b && game(i).gameMemory[size_t(a)] == game(i).gameMemory[size_t(b)];
    t[i].tap(std::to_string(a));
    t.advance(0.1);
    t[i].tap(std::to_string(b));
    if (a == b) return;
    if (pair) points[actor] += memory::pairWorth(misses[actor]);
    else ++misses[actor];
  }
  // Plays to the end: the player on turn finds a pair on every `every`-th turn of theirs and misses
  // otherwise (when no miss is left, a pair). Returns the actors in the order they had the turn.
  std::vector<int> playToTheEnd(int every) {
    std::vector<int> order;
    std::map<int, int> turns;
    for (int n = 0; n < 400 && test::allIn(t, kScene); ++n) {
      int who = waitForTurn();
      if (who < 0) {
        for (size_t i = 0; i < t.size(); ++i)
          ADD_FAILURE() << "nobody on turn after " << n << " turns; player " << i << " on " << t[i].scene() << " turn "
                        << game(i).currentTurnActor() << " me " << test::actorOf(t[i]) << " status "
                        << int(game(i).currentGameStatusRcvd) << " pairs " << game(i).countCorrectGuess
                        << " first " << game(i).firstGuess << " second " << game(i).secondGuess;
        break;
      }
      int actor = test::actorOf(t[size_t(who)]);
      order.push_back(actor);
      bool pair = ++turns[actor] % every == 0;
      auto [a, b] = choose(size_t(who), pair);
      if (a < 0) std::tie(a, b) = choose(size_t(who), !pair);
      if (a < 0) {
        ADD_FAILURE() << "no cards to pick for player " << who << " after " << n << " turns";
        break;
      }
      turn(size_t(who), a, b);
      t.advance(0.6);  // a missed pair turns back on every device before the next player looks
    }
    return order;
  }
};

// ---- whole games --------------------------------------------------------------------------------------

class MemoryOnlineGame : public ::testing::TestWithParam<int> {};

TEST_P(MemoryOnlineGame, FromTheSearchToThePaidResults) {
  const int players = GetParam();
  MemoryOnline m(players);
  m.meet();
  m.t.advance(0.1);
  for (size_t i = 0; i < m.t.size(); ++i) EXPECT_EQ(test::coins(m.t[i]), 1500) << "the entry fee";
  // Nobody picks while the master deals.
  EXPECT_TRUE(m.t[1].active("DealingPanel"));
  ASSERT_GE(m.waitForTurn(6), 0);
  // Everyone plays the master's deal, and the master begins.
  size_t master = 0;
  for (size_t i = 0; i < m.t.size(); ++i)
    if (m.t[i].app().rooms().isMasterClient()) master = i;
  EXPECT_EQ(m.onTurn(), int(master));
  for (size_t i = 0; i < m.t.size(); ++i) EXPECT_EQ(m.game(i).gameMemory, m.game(master).gameMemory) << i;

  std::vector<int> order = m.playToTheEnd(2);
  // Turns go round in ascending actor numbers, after the highest the lowest.
  std::vector<int> actors;
  for (size_t i = 0; i < m.t.size(); ++i) actors.push_back(test::actorOf(m.t[i]));
  std::sort(actors.begin(), actors.end());
  ASSERT_GT(order.size(), size_t(players));
  for (size_t n = 0; n < order.size(); ++n) EXPECT_EQ(order[n], actors[n % actors.size()]) << "turn " << n;

  test::toPaidResults(m.t);
  int best = 0;
  for (auto& [actor, p] : m.points) best = std::max(best, p);
  for (size_t i = 0; i < m.t.size(); ++i) {
    int actor = test::actorOf(m.t[i]);
    // Each player scored only their own pairs, less their own misses.
    EXPECT_EQ(test::handedOver(m.t[i]), m.points[actor]) << "player " << i;
    int tops = 0;
    for (auto& [a, p] : m.points) tops += p == best;
    std::string title = m.t[i].text("winnerTitleText");
    if (m.points[actor] < best) {
      EXPECT_EQ(title, "You Lost");
    } else {
      EXPECT_EQ(title, tops == players ? "Draw" : "Congratulations");
    }
  }
  test::expectPotSharedOut(m.t, players);
}

INSTANTIATE_TEST_SUITE_P(Players, MemoryOnlineGame, ::testing::Values(2, 3, 4));

// ---- the rules of a turn ------------------------------------------------------------------------------

class MemoryOnlineTurns : public ::testing::Test {
 protected:
  void SetUp() override {
    m.meet();
    first = m.waitForTurn(6);
    ASSERT_GE(first, 0);
    other = 1 - first;
  }
  MemoryOnline m{2};
  int first = -1, other = -1;
};

TEST_F(MemoryOnlineTurns, PicksAreRefusedOffTurnAndWhileTheOtherHasACardOpen) {
  size_t me = size_t(first), them = size_t(other);
  auto [a, b] = m.choose(me, false);
  m.t[them].tap(std::to_string(a));  // not their turn
  m.t.advance(0.1);
  EXPECT_EQ(m.sprite(them, a), memory::kCardBack);
  EXPECT_EQ(m.sprite(me, a), memory::kCardBack);
  m.t[me].tap(std::to_string(a));
  m.t.advance(0.1);
  EXPECT_NE(m.sprite(them, a), memory::kCardBack) << "the pick shows on the other device";
  EXPECT_TRUE(m.t[them].sounds().size() > 0);
  m.t[them].tap(std::to_string(b));  // the other's card is open
  m.t.advance(0.1);
  EXPECT_EQ(m.sprite(them, b), memory::kCardBack);
}

TEST_F(MemoryOnlineTurns, OpeningTheSameCardTwiceLosesTheTurnAndScoresNothing) {
  size_t me = size_t(first), them = size_t(other);
  auto [a, b] = m.choose(me, true);
  (void)b;
  m.turn(me, a, a);
  m.t.advance(0.05);
  EXPECT_EQ(m.sprite(them, a), memory::kCardBack) << "the others see it open and close again";
  ASSERT_EQ(m.waitForTurn(), other);
  EXPECT_EQ(m.game(me).countGuess, 0) << "no miss";
  EXPECT_EQ(m.game(me).score, 0);
}

TEST_F(MemoryOnlineTurns, APairIsWorthLessOnlyForThePickersOwnMisses) {
  size_t me = size_t(first), them = size_t(other);
  // Three misses of the first player, four of the other, in turns.
  for (int round = 0; round < 3; ++round) {
    auto [a, b] = m.choose(me, false);
    m.turn(me, a, b);
    ASSERT_EQ(m.waitForTurn(), other);
    std::tie(a, b) = m.choose(them, false);
    m.turn(them, a, b);
    ASSERT_EQ(m.waitForTurn(), first);
  }
  auto [a, b] = m.choose(me, true);
  m.turn(me, a, b);
  m.t.advance(1);
  EXPECT_EQ(m.game(me).score, 94);
  // The other device counts the same for the picker, and shows it on their card.
  EXPECT_EQ(m.game(them).pointsOf(test::actorOf(m.t[me])), 94);
  EXPECT_EQ(m.t[them].text("Player1_text"), m.t[me].app().rooms().nickname());
}

TEST_F(MemoryOnlineTurns, TheNextPlayersQuickPicksStandWhileTheLastPairIsStillBeingChecked) {
  size_t me = size_t(first), them = size_t(other);
  auto [a, b] = m.choose(me, false);
  m.turn(me, a, b);
  ASSERT_EQ(m.waitForTurn(), other);
  // The other picks at once, then the first player's turn comes back within the check's 0.9 s.
  m.t.advance(0.35);  // the missed pair has turned back
  auto [c, d] = m.choose(them, false);
  m.turn(them, c, d);
  ASSERT_EQ(m.waitForTurn(), first);
  auto [e, f] = m.choose(me, true);
  m.t[me].tap(std::to_string(e));
  m.t.advance(0.5);  // the first player's old check ends meanwhile
  m.t[me].tap(std::to_string(f));
  m.t.advance(1);
  EXPECT_EQ(m.game(me).countCorrectGuess, 1) << "the second pick of the new turn counted as one";
}

TEST(MemoryOnline, PlayersWhoShareANameStillTakeTurnsInOrder) {
  MemoryOnline m(2);
  // Both typed the same name; the menu starts again with it.
  for (size_t i = 0; i < 2; ++i) {
    m.t[i].ok({{"cmd", "setpref"}, {"key", "NewName"}, {"type", "string"}, {"value", "Anna"}});
    m.t[i].app().scenes().load("MainMenu 1");
  }
  m.t.advance(0.2);
  m.meet();
  std::vector<int> order;
  for (int n = 0; n < 6; ++n) {
    int who = m.waitForTurn(6);
    ASSERT_GE(who, 0) << "turn " << n;
    EXPECT_EQ(m.t[size_t(who)].app().rooms().nickname(), "Anna");
    order.push_back(who);
    auto [a, b] = m.choose(size_t(who), false);
    m.turn(size_t(who), a, b);
    m.t.advance(0.2);
  }
  for (size_t n = 1; n < order.size(); ++n) EXPECT_NE(order[n], order[n - 1]) << "turn " << n;
}

TEST(MemoryOnline, OnlyTheMastersDealOfFifteenPairsIsPlayed) {
  MemoryOnline m(2);
  test::meetOnline(m.t, "OnMemoryButtonClicked", kScene);
  size_t master = m.t[0].app().rooms().isMasterClient() ? 0 : 1, other = 1 - master;
  // A deal that is no deal (one face on four cards), and one from a player who is not the master.
  std::string bad(30, 'a');
  m.t[master].app().rooms().raiseEvent(MemoryGameMultiPlayer::SEND_LETTER_SEQUENCE_EVENT,
                                       net::Value(net::Array{net::Value(bad)}));
  std::string theirs = memory::toLetterSequence(m.game(other).gameMemory);
  m.t[other].app().rooms().raiseEvent(MemoryGameMultiPlayer::SEND_LETTER_SEQUENCE_EVENT,
                                      net::Value(net::Array{net::Value(theirs)}));
  m.t.advance(0.1);
  EXPECT_FALSE(m.game(other).IsLetterSequenceRcvd);
  ASSERT_GE(m.waitForTurn(6), 0);
  EXPECT_EQ(m.game(other).gameMemory, m.game(master).gameMemory);
}

// ---- players who leave --------------------------------------------------------------------------------

struct Leaving {
  const char* why;
  bool master;     // the master leaves (else the next player after it)
  bool onTurn;     // they leave while it is their turn, a card open
  bool beforeDeal;
};
void PrintTo(const Leaving& l, std::ostream* os) { *os << l.why; }

class MemoryOnlineLeaving : public ::testing::TestWithParam<Leaving> {};

TEST_P(MemoryOnlineLeaving, TheOthersPlayOnToTheResults) {
  const Leaving c = GetParam();
  MemoryOnline m(3);
  m.meet();
  size_t master = 0;
  for (size_t i = 0; i < 3; ++i)
    if (m.t[i].app().rooms().isMasterClient()) master = i;
  size_t leaver = master;
  if (!c.master) {
    int next = m.t[master].app().rooms().nextPlayer(test::actorOf(m.t[master]))->actorNumber;
    for (size_t i = 0; i < 3; ++i)
      if (test::actorOf(m.t[i]) == next) leaver = i;
  }
  if (!c.beforeDeal) {
    ASSERT_GE(m.waitForTurn(6), 0);
    // To the leaver's turn.
    while (m.onTurn() != int(leaver)) {
      int who = m.onTurn();
      auto [a, b] = m.choose(size_t(who), false);
      m.turn(size_t(who), a, b);
      ASSERT_GE(m.waitForTurn(), 0);
    }
    if (c.onTurn) {
      auto [a, b] = m.choose(leaver, true);
      (void)b;
      m.t[leaver].tap(std::to_string(a));
      m.t.advance(0.1);
    } else {
      auto [a, b] = m.choose(leaver, false);
      m.turn(leaver, a, b);
      m.t.advance(0.2);
    }
  } else {
    m.t.advance(0.5);  // the master has not dealt yet
  }
  std::string name = m.t[leaver].app().rooms().nickname();
  m.t[leaver].tap("OpenLeaveDialog");
  m.t[leaver].tap("OnLeaveGameClicked");
  ASSERT_TRUE(m.t.advanceUntil([&] { return m.t[leaver].scene() == "MainMenu 1"; }, 2));
  std::vector<size_t> stay;
  for (size_t i = 0; i < 3; ++i)
    if (i != leaver) stay.push_back(i);
  m.t.advance(0.2);
  for (size_t i : stay) {
    EXPECT_TRUE(m.t[i].active("PlayerLeftBanner")) << i;
    EXPECT_EQ(m.t[i].text("PlayerLeftBannerText"), name + " left the game");
    EXPECT_FALSE(m.t[i].active("EveryoneLeftPanel"));
  }
  // Somebody still here plays on, on one board, and nobody waits for the one who left.
  int who = m.waitForTurn(6);
  ASSERT_GE(who, 0) << "the turn did not come back";
  EXPECT_NE(size_t(who), leaver);
  for (size_t i : stay) {
    EXPECT_EQ(m.game(i).gameMemory, m.game(stay[0]).gameMemory);
    if (c.onTurn) {
      EXPECT_EQ(m.game(i).currentGameStatusRcvd, MemoryGameMultiPlayer::IDLE) << "the open card is no one's now";
    }
  }
  // A whole game more among those still here: every pick, by everyone left.
  for (int n = 0; n < 300; ++n) {
    bool over = false;
    for (size_t i : stay) over |= m.t[i].scene() == "WinnersMultiPlayer";
    if (over) break;
    int w = m.waitForTurn();
    if (w < 0) break;  // the last pair was found
    ASSERT_NE(size_t(w), leaver);
    auto [a, b] = m.choose(size_t(w), true);
    if (a < 0) break;
    m.turn(size_t(w), a, b);
    m.t.advance(0.2);
  }
  ASSERT_TRUE(m.t.advanceUntil([&] { return m.t[stay[0]].scene() == "WinnersMultiPlayer" && m.t[stay[1]].scene() == "WinnersMultiPlayer"; }, 5));
  m.t.advance(2.5);
  for (size_t i : stay) {
    EXPECT_FALSE(m.t[i].text("winnerTitleText").empty()) << "decided among the two left";
    EXPECT_FALSE(m.t[i].active("Winner3")) << "the one who left is not ranked";
  }
}

INSTANTIATE_TEST_SUITE_P(
    WhoAndWhen, MemoryOnlineLeaving,
    ::testing::Values(Leaving{"the master before dealing", true, false, true},
                      Leaving{"the master on turn with a card open", true, true, false},
                      Leaving{"the master off turn", true, false, false},
                      Leaving{"another player on turn with a card open", false, true, false},
                      Leaving{"another player off turn", false, false, false}),
    [](const auto& info) {
      std::string s;
      for (const char* p = info.param.why; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return s;
    });

TEST(MemoryOnline, APlayerLeftAloneGetsTheFeeBackAndTheWayHome) {
  MemoryOnline m(2);
  m.meet();
  ASSERT_GE(m.waitForTurn(6), 0);
  int before = test::coins(m.t[1]);
  m.t[0].app().rooms().leaveRoom();
  m.t.advance(0.3);
  EXPECT_TRUE(m.t[1].active("EveryoneLeftPanel"));
  EXPECT_EQ(test::coins(m.t[1]), before + 500);
  EXPECT_FALSE(m.t[1].active("YourTurnBanner")) << "nothing more to play";
  m.t.advance(10);
  EXPECT_EQ(m.t[1].scene(), kScene);
  m.t[1].tap("ClickOnMenuButton");
  ASSERT_TRUE(m.t.advanceUntil([&] { return m.t[1].scene() == "MainMenu 1"; }, 2));
}

}  // namespace
}  // namespace zx

// Memory, quiz and bingo over real sockets: headless zarnimix bots as processes of their own meet by
// random search on a spawned zarnimix-server, play the whole game in real time by their rules (memory
// from what they have seen, a guess in the quiz, every called number crossed off in bingo) and end on
// the results, where the pot is shared out by the ranking.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/bot_processes.h"

namespace zx::test {
namespace {

struct Game {
  const char* bot;
  int players;
  const char* scene;
  int seconds;  // a bot's time limit: the quiz runs about two and a half minutes
};

void PrintTo(const Game& g, std::ostream* os) { *os << g.players << " " << g.bot << " bots"; }

class PartyBotsOverSockets : public ::testing::TestWithParam<Game> {};

TEST_P(PartyBotsOverSockets, MeetPlayAndShareThePot) {
  const Game g = GetParam();
  BotTable bots = playBots(g.bot, g.players, g.seconds);
  SCOPED_TRACE(bots.logs);
  ASSERT_EQ(int(bots.summaries.size()), g.players);
  int coins = 0, best = -1, bestCount = 0;
  for (auto& r : bots.summaries) {
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["game"], g.scene);
    EXPECT_EQ(r["scene"], "WinnersMultiPlayer");
    coins += r["coins"].get<int>();
    int s = r["score"];
    if (s > best) best = s, bestCount = 0;
    bestCount += s == best;
  }
  // Everyone paid 500 into the pot, which the ranking shares out whole (three of four tied get 666).
  int pot = 500 * g.players;
  EXPECT_LE(coins, 1500 * g.players + pot);
  EXPECT_GE(coins, 1500 * g.players + pot - 2);
  for (auto& r : bots.summaries)
    if (r["score"] == best) EXPECT_EQ(r["title"], bestCount == g.players ? "Draw" : "Congratulations");
    else EXPECT_EQ(r["title"], "You Lost");
}

INSTANTIATE_TEST_SUITE_P(Games, PartyBotsOverSockets,
                         ::testing::Values(Game{"memory", 3, "MemoryGameMultiPlayer", 150},
                                           Game{"quiz", 2, "QuizGameMultiPlayer", 240},
                                           Game{"bingo", 3, "BingoGameMultiPlayer", 150}),
                         [](const auto& info) { return std::string(info.param.bot); });

}  // namespace
}  // namespace zx::test

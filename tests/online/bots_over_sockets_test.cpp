// Two headless zarnimix processes and a zarnimix-server on loopback: both bots search, meet, play
// rock-paper-scissors for two and end on the results with the pot paid to the winner (or split).
#include <gtest/gtest.h>

#include "support/bot_processes.h"

namespace zx::test {
namespace {

TEST(BotsOverSockets, TwoProcessesMeetAndPlayToTheResults) {
  BotTable bots = playBots("rps", 2);
  // On a failure the bots' own accounts of the run say what went wrong.
  SCOPED_TRACE(bots.logs);
  ASSERT_EQ(bots.summaries.size(), 2u);
  auto &ra = bots.summaries[0], &rb = bots.summaries[1];
  ASSERT_TRUE(ra.is_object() && rb.is_object());
  for (auto* r : {&ra, &rb}) EXPECT_EQ((*r)["scene"], "WinnersMultiPlayer");
  // The pot of 1000: all to the winner, or 500 back to each on a draw.
  EXPECT_EQ(ra["coins"].get<int>() + rb["coins"].get<int>(), 4000);
  int sa = ra["score"], sb = rb["score"];
  if (sa == sb) {
    EXPECT_EQ(ra["title"], "Draw");
  } else {
    auto& winner = sa > sb ? ra : rb;
    EXPECT_EQ(winner["title"], "Congratulations");
    EXPECT_EQ(winner["coins"], 2500);
  }
}

}  // namespace
}  // namespace zx::test

// How the results after an online game are decided from the ranked score texts: the ties on top that
// share the pot, the single winner, and what the local player is told and paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/winners_multi_player.h"

namespace zx {
namespace {

// The slots as "W500 L0 …": won with the coins shown, or lost.
std::string slotsOf(const Decision& d) {
  std::string out;
  for (const SlotOutcome& s : d.slots)
    out += (out.empty() ? "" : " ") + std::string(s.win ? "W" : "L") + std::to_string(s.coins);
  return out;
}

TEST(OnlineResults, TiesOnTopShareThePotAndOneWinnerTakesIt) {
  struct Case {
    const char* why;
    std::vector<std::string> scores;  // in rank order
    int players, localSlot;
    bool draw;
    std::string slots, title;
    bool winnerIcon;
    int payout;
  };
  const Case cases[] = {
      {"two tied", {"300", "300"}, 2, 1, true, "W500 W500", "Draw", true, 500},
      {"all three tied", {"100", "100", "100"}, 3, 2, true, "W500 W500 W500", "Draw", true, 500},
      {"first two of three tied, local among them", {"300", "300", "100"}, 3, 1, true, "W750 W750 L0",
       "Congratulations", true, 750},
      // Whole coins only: three of four share 2000 as 666 each.
      {"three of four tied, local among them", {"500", "500", "500", "200"}, 4, 0, true, "W666 W666 W666 L0",
       "Congratulations", true, 666},
      {"three of four tied, local last", {"500", "500", "500", "200"}, 4, 3, true, "W666 W666 W666 L0", "You Lost",
       false, 0},
      {"first two of four tied", {"9", "9", "3", "1"}, 4, 1, true, "W1000 W1000 L0 L0", "Congratulations", true, 1000},
      {"all four tied", {"7", "7", "7", "7"}, 4, 2, true, "W500 W500 W500 W500", "Draw", true, 500},
      {"one winner, local on top", {"400", "200", "100"}, 3, 0, false, "W1500 L0 L0", "Congratulations", true, 1500},
      {"one winner, local below", {"400", "200", "100"}, 3, 2, false, "W1500 L0 L0", "You Lost", false, 0},
      // A tie below the top decides nothing as a tie.
      {"tie below the top", {"300", "200", "200"}, 3, 1, false, "W1500 L0 L0", "You Lost", false, 0},
      {"local player not listed", {"400", "200"}, 2, -1, false, "L0 L0", "", false, 0},
      {"alone in the room", {"400"}, 1, 0, false, "L0", "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Decision d = decideOnlineResults(c.scores, c.players, c.localSlot);
    EXPECT_EQ(d.draw, c.draw);
    EXPECT_EQ(slotsOf(d), c.slots);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.winnerIcon, c.winnerIcon);
    EXPECT_EQ(d.payout, c.payout);
  }
}

TEST(OnlineResults, RankingKeepsTheOrderOfArrivalBetweenEqualScores) {
  std::vector<PlayerData> list = {{"Ada", 100}, {"Bo", 300}, {"Cy", 300}, {"Di", 200}};
  sortWinners(list);
  std::vector<std::string> names;
  for (const PlayerData& p : list) names.push_back(p.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Bo", "Cy", "Di", "Ada"}));
}

}  // namespace
}  // namespace zx

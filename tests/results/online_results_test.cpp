// How the results after an online game are decided from the ranked score texts: the ties on top that
// share the pot, the single winner, and what the local player is told and paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "results/winners_multi_player.h"
#include "support/online_table.h"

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
      // Everybody else left after the game: the pot of the one still in the room is their own fee.
      {"alone in the room", {"400"}, 1, 0, false, "W500", "Everyone else left", false, 500},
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

namespace zx {
namespace {

TEST(OnlineResults, SameNamesAreToldApartByActorOrder) {
  std::vector<PlayerData> list = {{"Twin", 500, 2}, {"Ada", 0, 3}, {"Twin", 0, 1}, {"Twin", 0, 4}};
  EXPECT_EQ(distinctNames(list), (std::vector<std::string>{"Twin (2)", "Ada", "Twin", "Twin (3)"}));
}

// Two devices that show the same name (two apps on one data folder, or the same guest number) play a
// whole game: the one who won is paid, the other is not, and the screen tells them apart.
TEST(OnlineResults, TwoPlayersOfTheSameNameAreDecidedAndPaidByWhoTheyAre) {
  test::OnlineTable t(2);
  for (size_t i = 0; i < 2; ++i) {
    t[i].app().prefs().setString("NewName", "Twin");
    t[i].app().scenes().load("MainMenu 1");  // the menu takes the name when it starts
  }
  t.advance(0.1);
  t.openOnline("OnRPSButtonClicked");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  t[1].tap("OnclickPlayButton");
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "RPSGameTwoPlayer" && t[1].scene() == "RPSGameTwoPlayer"; }, 25));
  ASSERT_EQ(t[0].app().rooms().nickname(), t[1].app().rooms().nickname());
  for (int turn = 1; turn <= 5; ++turn) {
    ASSERT_TRUE(t.advanceUntil([&] {
      return t[0].get("OnClickRock").value("interactable", false) && t[1].get("OnClickRock").value("interactable", false) &&
             t[0].text("TurnText") == std::to_string(turn);
    }, 10)) << "turn " << turn;
    t[0].tap("OnClickRock");
    t[1].tap("OnClickScissors");
    t.advance(0.1);
  }
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "WinnersMultiPlayer" && t[1].scene() == "WinnersMultiPlayer"; }, 10));
  t.advance(2.5);
  EXPECT_EQ(t[0].text("winnerTitleText"), "Congratulations");
  EXPECT_EQ(t[1].text("winnerTitleText"), "You Lost");
  EXPECT_EQ(t[0].app().prefs().getInt("coin"), 2500);
  EXPECT_EQ(t[1].app().prefs().getInt("coin"), 1500);
  for (auto* h : {&t[0], &t[1]}) {
    std::string first = h->text("Winner1"), second = h->text("Winner2");
    EXPECT_NE(first, second) << "the two rows must not read alike";
    EXPECT_TRUE((first == "Twin" && second == "Twin (2)") || (first == "Twin (2)" && second == "Twin")) << first << " / " << second;
  }
}

}  // namespace
}  // namespace zx

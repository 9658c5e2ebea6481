// The loading screen: the routing table, the progress label, and what it does when nothing can load.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/prefs/prefs.h"
#include "shell/loading_bar.h"
#include "shell/main_menu.h"
#include "shell/menu_state.h"
#include "support/harness.h"

namespace zx {
namespace {

TEST(Routing, ChoiceToSceneTable) {
  struct Case {
    std::string game;
    int players;
    // A pointer to the member to set; null leaves every flag of the fresh choice unset, and the
    // game and player count decide alone.
    bool MenuChoice::*flag;
    std::string scene;  // "" = nothing loads
    bool room;
  };
  // Zero players means a game against the computer, which isn't room-synchronised. A count the
  // game has no scene for, such as RPS with 4, gives no route at all.
  const Case cases[] = {
      {"Quiz", 2, &MenuChoice::isStackBall, "Stack Ball", false},  // an arcade flag wins over the game
      {"", 0, &MenuChoice::isFly, "FlyBird", false},
      {"", 0, &MenuChoice::isKnifeShoot, "KnifeShoot", false},
      {"RPS", 2, nullptr, "RPSGameTwoPlayer", true},
      {"RPS", 3, nullptr, "RPSGameThreePlayer", true},
      {"RPS", 0, nullptr, "RPSGameSinglePlayer", false},
      {"RPS", 4, nullptr, "", false},
      {"Memory", 4, nullptr, "MemoryGameMultiPlayer", true},
      {"Memory", 0, nullptr, "MemoryGameSinglePlayer", false},
      {"Bingo", 0, nullptr, "BingoGameSinglePlayer", false},
      {"Bingo", 3, nullptr, "BingoGameMultiPlayer", true},
      {"Quiz", 0, nullptr, "QuizGameSinglePlayer", false},
      {"Tic Tac Toe", 2, nullptr, "Tic tac toe Game twoplayers", true},
      {"Tic Tac Toe", 3, nullptr, "", false},
      {"Tic Tac Toe", 0, nullptr, "Tic tac toe Game single Player", false},
      {"", 2, nullptr, "", false},
  };
  for (const Case& c : cases) {
    MenuChoice m;
    m.GameName = c.game;
    m.TotalNumberOfPlayers = c.players;
    if (c.flag) m.*c.flag = true;
    auto r = routeFor(m);
    if (c.scene.empty()) {
      EXPECT_FALSE(r.has_value()) << c.game << " " << c.players;
    } else {
      // ASSERT, because the next lines read through r. A failure here also ends the table, so
      // later rows go unchecked.
      ASSERT_TRUE(r.has_value()) << c.game << " " << c.players;
      EXPECT_EQ(r->scene, c.scene);
      EXPECT_EQ(r->roomSynchronised, c.room) << c.scene;
    }
  }
}

// Traced: the first six steps are 0.5, 1, 1.5, 2, 2.5 and 3 percent. Halves go to the even
// neighbour, so 0.5 shows 0, while 1.5 and 2.5 both show 2.
TEST(Routing, PercentLabelRoundsHalvesToEvenAndEndsAtHundred) {
  float progress = 0;
  std::vector<std::string> first;
  int steps = 0;
  while (progress < 1) {
    progress += 0.005f;
    ++steps;
    if (first.size() < 6) first.push_back(progressPercentText(std::min(progress, 1.0f)));
  }
  EXPECT_EQ(first, (std::vector<std::string>{"0%", "1%", "2%", "2%", "2%", "3%"}));
  EXPECT_EQ(progressPercentText(1.0f), "100%");
  EXPECT_EQ(steps, 201);  // single-precision sums need one step more than 200
}

TEST(Routing, BarFillsPerPhysicsStepThenRoutesAndOffersAWayBack) {
  test::Harness h;
  h.closeRatePanel();
  h.tap("SelectYourMood(1)");
  h.tap("OnRPSButtonClicked");
  h.tap("SelectionPlayerButton(2)");
  {
    CurrentAppScope scope(h.app());
    MainMenu1::Instace()->LoadingPanel->setActive(true);  // as the room's master would
  }
  // At 0.005 for each 0.02 s physics step, two seconds are 100 steps, or half the bar. stoi reads
  // the digits and stops at the percent sign.
  h.advance(2.0);
  std::string half = h.text("LoadingIndicationNumberText");
  EXPECT_NEAR(std::stoi(half), 50, 3);
  // The bar needs 201 steps, about 4.02 s; 4.2 s in total leaves a little room for the load
  // attempt after it.
  h.advance(2.2);
  EXPECT_EQ(h.text("LoadingIndicationNumberText"), "100%");
  // Not in a room: the room-synchronised load is refused once, and the menu stays.
  EXPECT_TRUE(h.logged("room-synchronised load of \"RPSGameTwoPlayer\" refused: not in a room"));
  EXPECT_EQ(h.scene(), "MainMenu 1");
  // The log's length is the baseline: two more seconds must add no line, which shows that the
  // refused load isn't tried again on each step.
  size_t lines = h.app().debugLog().since(0).size();
  h.advance(2.0);
  EXPECT_EQ(h.app().debugLog().since(0).size(), lines);
  EXPECT_TRUE(h.active("ClickOnBackToHome"));
}

}  // namespace
}  // namespace zx

// The way out of a game against the computer: every such game has a leave button that asks first, says
// what is lost (in a coin match, the fee too), stays on "Keep playing" and goes home on "Leave", ending
// the coin match so the next game is a plain one.
#include <gtest/gtest.h>

#include "online/dummy_player.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "shell/leave_game.h"
#include "shell/main_menu.h"
#include "shell/scene_names.h"
#include "support/harness.h"

namespace zx {
namespace {

TEST(LeaveGame, EveryGameAsksFirstAndAGameForCoinsForfeitsItsFee) {
  struct Case {
    const char* button;  // the game's button on the menu
    std::string scene;
    bool coinMatch;
  };
  const Case cases[] = {
      {"OnRPSButtonClicked", scene::kRpsSingle, false},     {"OnRPSButtonClicked", scene::kRpsSingle, true},
      {"OnQuizButtonClicked", scene::kQuizSingle, false},   {"OnQuizButtonClicked", scene::kQuizSingle, true},
      {"OnBingoButtonClicked", scene::kBingoSingle, false}, {"OnBingoButtonClicked", scene::kBingoSingle, true},
      {"OnMemoryButtonClicked", scene::kMemorySingle, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + (c.coinMatch ? " for coins" : ""));
    test::Harness h;
    h.closeRatePanel();
    h.tap("SelectYourMood(1)");
    h.tap(c.button);
    h.tap(c.coinMatch ? "CallCoumputerGame" : "OnClickVsComputer");
    for (int i = 0; i < 100 && h.scene() != c.scene; ++i) h.advance(0.1);
    ASSERT_EQ(h.scene(), c.scene);
    h.advance(1.0);
    const int coins = h.app().prefs().getInt("coin");
    EXPECT_EQ(coins, c.coinMatch ? 1500 : 2000);

    EXPECT_EQ(h.tap("OpenLeaveDialog")["hit"], "OpenLeaveDialog");
    ASSERT_TRUE(h.active("LeaveDialog"));
    LeaveGame* leave = h.app().world().findComponent<LeaveGame>();
    ASSERT_NE(leave, nullptr);
    const std::string message = leave->message->text;
    EXPECT_NE(message.find("will not count"), std::string::npos) << message;
    EXPECT_EQ(message.find("500-coin entry fee is forfeited") != std::string::npos, c.coinMatch) << message;
    h.tap("CloseLeaveDialog");
    EXPECT_FALSE(h.active("LeaveDialog"));
    EXPECT_EQ(h.scene(), c.scene);

    h.tap("OpenLeaveDialog");
    h.tap("OnHomeButtonClicked");
    h.advance(0.1);
    EXPECT_EQ(h.scene(), scene::kMainMenu);
    EXPECT_EQ(h.app().prefs().getInt("coin"), coins) << "nothing is paid back or paid out";
    EXPECT_FALSE(h.app().prefs().hasKey("PlayerScore"));
    EXPECT_FALSE(dummyOpponent(h.app()).active()) << "the next game is a plain one";
  }
}

}  // namespace
}  // namespace zx

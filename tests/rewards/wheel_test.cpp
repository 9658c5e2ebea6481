// The coin wheel: the prize table and the eased spin as rules, then the panel in the menu (the free
// spin, its labels and buttons, when the balance changes, an interrupted spin) and a spin the app did
// not live to pay.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "rewards/fortune_wheel_manager.h"
#include "rewards/wheel_rules.h"
#include "support/harness.h"

namespace zx {
namespace {

TEST(WheelRules, EachStopAngleRestsOnItsPrize) {
  const int expected[12] = {100, 300, 700, 100, 200, 900, 100, 300, 500, 100, 200, 1000};
  int total = 0;
  for (int i = 0; i < wheel::kSectors; ++i) {
    float final = wheel::finalAngle(wheel::kStopAngles[size_t(i)]);
    int resting = wheel::restingAngle(final);
    EXPECT_EQ(resting, i == 11 ? 0 : -30 * (i + 1));
    EXPECT_EQ(wheel::prizeForRestingAngle(resting), expected[i]) << "stop angle " << wheel::kStopAngles[size_t(i)];
    // The artwork's sector under the pointer at that rest carries the same prize.
    EXPECT_EQ(wheel::prizeOfSector((i + 1) % 12), expected[i]);
    total += expected[i];
  }
  EXPECT_EQ(total, 4500);
  EXPECT_EQ(wheel::finalAngle(360), -2160);
  EXPECT_EQ(wheel::restingAngle(-2160), 0);
}

TEST(WheelRules, TheSpinStartsAndEndsAtRestAndTheCounterCountsDown) {
  EXPECT_EQ(wheel::ease(0), 0);
  EXPECT_EQ(wheel::ease(1), 1);
  EXPECT_NEAR(wheel::ease(0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(wheel::ease(0.01f) / 0.01f, 0, 0.01) << "no speed at the start";
  EXPECT_NEAR((1 - wheel::ease(0.99f)) / 0.01f, 0, 0.01) << "no speed at the end";
  EXPECT_EQ(wheel::spinRotation(-30, -1890, 4.01f), -1890) << "the last frame lands exactly";
  EXPECT_EQ(wheel::spinRotation(-30, -1890, 0), -30);
  EXPECT_EQ(wheel::countingValue(1700, 2400, 0), 1700);
  EXPECT_EQ(wheel::countingValue(1700, 2400, 0.25f), 2050);
  EXPECT_EQ(wheel::countingValue(1700, 2401, 0.0001f), 1700) << "rounded down";
}

struct WheelPanel : ::testing::Test {
  test::TempDir data;
  std::unique_ptr<test::Harness> h = open();
  std::unique_ptr<test::Harness> open() {
    test::HarnessOptions o;
    o.dataDir = data.path();
    auto harness = std::make_unique<test::Harness>(o);
    harness->closeRatePanel();
    return harness;
  }
  FortuneWheelManager& wheel() { return *h->app().world().findComponent<FortuneWheelManager>(true); }
  int coins() { return h->app().prefs().getInt("coin"); }
  int drawnPrize() { return wheel::prizeForRestingAngle(wheel::restingAngle(wheel()._finalAngle)); }
};

TEST_F(WheelPanel, TheFreeSpinPaysItsPrizeAfterTheCountAndLeavesOnlyTheVideoSpin) {
  h->tap("OpenspinnerObj");
  ASSERT_TRUE(h->active("TurnButton"));
  EXPECT_FALSE(h->active("WatchAdButton"));
  EXPECT_EQ(h->text("CurrentCoinsText"), "2000");
  h->tap("TurnButton");
  int prize = drawnPrize();
  EXPECT_EQ(h->app().prefs().getInt("UsedFreeWheel"), 1) << "used the moment it is spun";
  EXPECT_EQ(h->app().prefs().getInt("PlayedWheel"), 1);
  EXPECT_FALSE(h->active("TurnButton"));
  EXPECT_FALSE(h->active("CoinsDeltaText")) << "a spin takes no coins";
  h->advance(2);
  EXPECT_EQ(h->text("CurrentCoinsText"), "2000") << "the counter keeps the stored balance while the wheel turns";
  h->advance(2.05);  // 4.05 s: the wheel has stopped
  EXPECT_EQ(h->text("CoinsDeltaText"), "+" + std::to_string(prize));
  EXPECT_EQ(coins(), 2000) << "the stored balance waits for the count";
  EXPECT_EQ(h->app().world().findActive("Circle")->transform().localEulerAngles.z, wheel()._finalAngle);
  h->advance(0.55);
  EXPECT_EQ(coins(), 2000 + prize);
  EXPECT_EQ(h->text("CurrentCoinsText"), std::to_string(2000 + prize)) << "the same balance as the menu's";
  EXPECT_EQ(h->text("CoinsText"), std::to_string(2000 + prize)) << "the menu's labels";
  EXPECT_TRUE(h->active("WatchAdButton"));
  h->advance(0.5);
  EXPECT_FALSE(h->active("CoinsDeltaText")) << "the prize shows for 1 s after the stop";
  h->tap("ClosespinnerObj");
  h->tap("OpenspinnerObj");
  EXPECT_TRUE(h->active("WatchAdButton"));
  EXPECT_FALSE(h->active("TurnButton"));
  EXPECT_FALSE(h->app().prefs().hasKey(FortuneWheelManager::kPrizeDueKey));
}

TEST_F(WheelPanel, ASpinTurnedAgainMidwayRestartsFromTheLastRestAndOnlyTheLastOnePays) {
  h->tap("OpenspinnerObj");
  h->tap("TurnButton");
  h->advance(4.6);
  int first = drawnPrize();
  float rest = wheel()._startAngle;
  ASSERT_EQ(coins(), 2000 + first);
  CurrentAppScope scope(h->app());
  wheel().TurnWheel();  // the paid spin (the video path calls it the same way)
  h->advance(1);
  wheel().TurnWheel();  // and again while it turns
  EXPECT_EQ(wheel()._startAngle, rest) << "from the previous resting angle";
  int last = drawnPrize();
  h->advance(4.6);
  EXPECT_EQ(coins(), 2000 + first + last) << "the interrupted spin pays nothing";
}

TEST_F(WheelPanel, TooFewCoinsOnTheCounterRefuseTheSpinButUseTheFreeOne) {
  h->app().prefs().setInt("coin", 200);
  h = nullptr;
  h = open();
  h->tap("OpenspinnerObj");
  h->tap("TurnButton");
  EXPECT_FALSE(wheel()._isStarted);
  EXPECT_EQ(h->app().prefs().getInt("UsedFreeWheel"), 1);
  h->advance(5);
  EXPECT_EQ(coins(), 200);
}

TEST_F(WheelPanel, ASpinIsPaidOnceWhateverStopsTheAppMidway) {
  h->tap("OpenspinnerObj");
  h->tap("TurnButton");
  int prize = drawnPrize();
  h->advance(2);
  {
    // What a crash at this moment would leave in the store: the prize due, the balance untouched.
    Prefs onDisk(data.path());
    EXPECT_EQ(onDisk.getString(FortuneWheelManager::kPrizeDueKey), std::to_string(prize));
    EXPECT_EQ(onDisk.getInt("coin"), 2000);
  }
  // The app is closed mid-spin: the spin is paid as it goes.
  h = nullptr;
  h = open();
  EXPECT_EQ(coins(), 2000 + prize);
  h = nullptr;

  struct Case {
    const char* why;
    std::string due;
    int balance;
    int expected;
  };
  const Case crashes[] = {
      {"stopped during the spin", "700", 2000, 2700},
      {"stopped after marking the credit, before making it", "700@2000", 2000, 2700},
      {"stopped after the credit, before clearing the mark", "700@2000", 2700, 2700},
      {"an unreadable mark pays nothing", "seven", 2000, 2000},
  };
  for (auto& c : crashes) {
    SCOPED_TRACE(c.why);
    {
      Prefs store(data.path());
      store.setString(FortuneWheelManager::kPrizeDueKey, c.due);
      store.setInt("coin", c.balance);
    }
    h = open();
    EXPECT_EQ(coins(), c.expected);
    EXPECT_FALSE(h->app().prefs().hasKey(FortuneWheelManager::kPrizeDueKey));
    h = nullptr;
  }

  // Leaving the menu mid-spin pays the spin as if it had ended.
  h = open();
  h->tap("OpenspinnerObj");
  CurrentAppScope scope(h->app());
  int before = coins();
  wheel().TurnWheel();
  int p = drawnPrize();
  h->advance(1);
  h->app().scenes().load("MainMenu 1");
  h->advance(0.1);
  EXPECT_EQ(coins(), before + p);
}

}  // namespace
}  // namespace zx

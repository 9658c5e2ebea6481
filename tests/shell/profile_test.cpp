// The profile's first start, the daily free-spin bookkeeping across launches, the coin operations and the
// player's name.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "shell/main_menu.h"
#include "shell/player_profile.h"
#include "support/harness.h"

namespace zx {
namespace {

using test::Harness;
using test::HarnessOptions;

// Options for one launch: the same folder with a later clock acts as the same player starting the
// app again.
HarnessOptions at(const std::string& dir, const std::string& clock) {
  HarnessOptions o;
  o.dataDir = dir;
  o.clock = clock;
  return o;
}

TEST(Profile, FirstLaunchGivesCoinsTodayAndAGuestName) {
  Harness h;
  App& app = h.app();
  CurrentAppScope scope(app);
  auto* profile = PlayerFabManager::instance();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->GetCoins(), 2000);
  // The date is stored as month/day/year and comes from the harness's clock, not from the real
  // day.
  EXPECT_EQ(app.prefs().getString("Date"), "12/23/2026");
  // False on the first launch too, which lets the wheel button offer the free spin.
  EXPECT_FALSE(profile->iscurrantDate);
  EXPECT_FALSE(profile->isUsedFreeWheel);
  int guest = app.prefs().getInt("Guestnumber");
  EXPECT_GE(guest, 1000);
  EXPECT_LE(guest, 9998);
  EXPECT_EQ(h.text("PlayerName"), "Guest" + std::to_string(guest));
  EXPECT_TRUE(h.logged("First time - 12/23/2026"));
}

TEST(Profile, DailyBookkeepingAcrossLaunches) {
  test::TempDir dir;
  {
    Harness first(at(dir.path(), "2026-12-23T09:00:00"));
    // Stands in for a spin. The block then ends this app before the next launch reads the folder.
    first.app().prefs().setInt("UsedFreeWheel", 1);  // the wheel was spun today
  }
  {
    Harness sameDay(at(dir.path(), "2026-12-23T21:00:00"));
    CurrentAppScope scope(sameDay.app());
    EXPECT_TRUE(PlayerFabManager::instance()->iscurrantDate);
    EXPECT_TRUE(PlayerFabManager::instance()->isUsedFreeWheel);
    EXPECT_TRUE(sameDay.logged("Same date - 12/23/2026"));
  }
  // Calendar dates count, not hours: 09:00 to 21:00 is twelve hours and the same day, while 21:00
  // to 08:00 is only eleven and a new one.
  Harness nextDay(at(dir.path(), "2026-12-24T08:00:00"));
  CurrentAppScope scope(nextDay.app());
  // The default of -1 tells a stored 0 from a missing key, so this proves that the reset was
  // written.
  EXPECT_EQ(nextDay.app().prefs().getInt("UsedFreeWheel", -1), 0);
  EXPECT_FALSE(PlayerFabManager::instance()->isUsedFreeWheel);
  EXPECT_FALSE(PlayerFabManager::instance()->iscurrantDate);
  EXPECT_TRUE(nextDay.logged("date change - 12/24/2026"));
}

TEST(Profile, CoinOperationsAddSubtractAndMayGoNegative) {
  Harness h;
  CurrentAppScope scope(h.app());
  auto* p = PlayerFabManager::instance();
  struct Case {
    int start, val;
    bool deduct;
    int expected;
  };
  // The balance isn't held at zero: 300 less 500 gives -200. Callers that must not overdraw have
  // to check the balance first.
  for (Case c : {Case{300, 500, true, -200}, Case{2000, 1000, false, 3000}, Case{500, 500, true, 0}}) {
    h.app().prefs().setInt("coin", c.start);
    p->SetCoins(c.val, c.deduct);
    EXPECT_EQ(p->GetCoins(), c.expected) << c.start << (c.deduct ? " - " : " + ") << c.val;
  }
  h.app().prefs().setInt("coin", 800);
  // The entry fee is 500, so 800 becomes 300, and both balances are logged.
  p->deductEntryFreeCoins();
  EXPECT_EQ(p->GetCoins(), 300);
  EXPECT_TRUE(h.logged("Before deduct - 800"));
  EXPECT_TRUE(h.logged("after deduct - 300"));
}

TEST(Profile, NameDialogStripsSpacesAndRefusesAnEmptyName) {
  Harness h;
  h.closeRatePanel();
  h.tap("OpenNameDialog");
  ASSERT_TRUE(h.active("NameDialog"));
  // Three spaces strip down to nothing, so confirming shows the error, keeps the dialog open and
  // stores no name.
  h.ok({{"cmd", "type"}, {"target", "playerName"}, {"text", "   "}});
  h.tap("ClickOnRightBtn");
  EXPECT_TRUE(h.active("errorMsg"));
  EXPECT_TRUE(h.active("NameDialog"));
  EXPECT_FALSE(h.app().prefs().hasKey("NewName"));
  // Typing spaces keeps the error line; a usable name takes it away at once.
  h.ok({{"cmd", "type"}, {"target", "playerName"}, {"text", "  "}});
  EXPECT_TRUE(h.active("errorMsg"));
  // Spaces go everywhere, not just at the ends, so this is stored as AdaLovelace. The error line
  // disappears while typing, before the button is tapped.
  h.ok({{"cmd", "type"}, {"target", "playerName"}, {"text", " Ada  Love lace "}});
  EXPECT_FALSE(h.active("errorMsg"));
  h.tap("ClickOnRightBtn");
  EXPECT_FALSE(h.active("NameDialog"));
  EXPECT_EQ(h.app().prefs().getString("NewName"), "AdaLovelace");
  EXPECT_EQ(h.text("PlayerName"), "AdaLovelace");
  h.advance(0.1);
  EXPECT_EQ(MainMenu1::PlayerNameString(h.app()), "AdaLovelace");
  // Opened again after an error, the dialog starts without it.
  h.tap("OpenNameDialog");
  // Leaves the error showing when the dialog closes; without a reset on opening, it would still be
  // there the next time.
  h.ok({{"cmd", "type"}, {"target", "playerName"}, {"text", ""}});
  h.tap("ClickOnRightBtn");
  EXPECT_TRUE(h.active("errorMsg"));
  h.tap("CloseNameDialog");
  h.tap("OpenNameDialog");
  EXPECT_FALSE(h.active("errorMsg"));
}

TEST(Profile, ATypedNameStillDrawsTheGuestNumberButShowsTheName) {
  test::TempDir dir;
  {
    // Stores the name before any app exists. The block closes these preferences before the harness
    // opens the same folder.
    Prefs p(dir.path());
    p.setString("NewName", "Kim");
  }
  Harness h(at(dir.path(), "2026-12-23T10:00:00"));
  // The number is drawn even though a name is stored, so its presence doesn't mean that the player
  // is a guest.
  EXPECT_TRUE(h.app().prefs().hasKey("Guestnumber"));
  EXPECT_EQ(h.text("PlayerName"), "Kim");
}

}  // namespace
}  // namespace zx

// The knife game's services: the daily reward's six hours on the app's clock, the coin store, the knife
// unlocks and the choice on the selection screen, and the sound player's switches and crowding rule.
#include <gtest/gtest.h>

#include "ads/knife_ad_manager.h"
#include "arcade/knife/character_handler.h"
#include "arcade/knife/character_manager_ks.h"
#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/daily_reward_manager.h"
#include "arcade/knife/sound_manager_ks.h"
#include "platform/app/app.h"
#include "platform/physics2d/world_view2d.h"
#include "platform/prefs/prefs.h"
#include "support/harness.h"

namespace zx::knife {
namespace {

class KnifeServices : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions o;
    o.dataDir = ":memory:";
    o.seed = 4;
    o.clockStart = Clock::parse("2026-12-23T10:00:00");
    app = std::make_unique<App>(o, scenes);
    scope = std::make_unique<CurrentAppScope>(*app);
    services = app->world().create("Services");
  }
  void TearDown() override {
    scope.reset();
    app.reset();
  }
  template <class T>
  T* add() {
    return services->addComponent<T>();
  }
  SceneRegistry scenes;
  std::unique_ptr<App> app;
  std::unique_ptr<CurrentAppScope> scope;
  GameObject* services = nullptr;
};

TEST_F(KnifeServices, TheDailyRewardIsDueAtFirstThenSixHoursAfterItWasTaken) {
  auto* daily = add<Quillmoor::DailyRewardManager>();
  EXPECT_TRUE(daily->CanRewardNow()) << "before the first reward one is due";
  daily->ResetNextRewardTime();
  EXPECT_FALSE(daily->CanRewardNow());
  EXPECT_EQ(daily->TimeUntilNextReward(), 6 * 3600);
  app->advance(6 * 3600 - 1);
  EXPECT_FALSE(daily->CanRewardNow());
  app->advance(1.5);
  EXPECT_TRUE(daily->CanRewardNow()) << "the moment reached counts as due";
  // A moment stored in the past is due; a clock set forward makes the reward due earlier.
  app->prefs().setString(daily->NextRewardTimePPK, Quillmoor::serialiseLocalTime(app->clock().nowLocalSeconds() - 60));
  EXPECT_TRUE(daily->CanRewardNow());
  // A stored text that is no date-time counts as due, with a log line.
  app->prefs().setString(daily->NextRewardTimePPK, "soon");
  EXPECT_TRUE(daily->CanRewardNow());
  EXPECT_TRUE(app->debugLog().contains("daily reward: the stored time \"soon\" is not a date-time; a reward is due"));
}

TEST(KnifeDailyTime, TheStoredFormIsTicksWithTheLocalKindAndReadsBack) {
  int64_t at = 1798020000;  // some local moment after 1970
  std::string text = Quillmoor::serialiseLocalTime(at);
  EXPECT_EQ(text.front(), '-') << "the local kind sets the top bit of the 64-bit value";
  int64_t back = 0;
  ASSERT_TRUE(Quillmoor::parseSerialisedTime(text, back));
  EXPECT_EQ(back, at);
  EXPECT_FALSE(Quillmoor::parseSerialisedTime("12x", back));
  EXPECT_FALSE(Quillmoor::parseSerialisedTime("", back));
}

TEST_F(KnifeServices, TheCoinStoreKeepsEveryChangeAndCallersCheckBeforeSpending) {
  auto* coins = add<Quillmoor::CoinManager_KS>();
  EXPECT_EQ(coins->Coins(), coins->initialCoins) << "nothing stored yet: the initial balance";
  coins->AddCoins(7);
  EXPECT_EQ(app->prefs().getInt("QUILLMOOR_COINS"), coins->initialCoins + 7);
  coins->RemoveCoins(coins->Coins() + 5);
  EXPECT_EQ(coins->Coins(), -5) << "the store sets no bounds";
}

TEST_F(KnifeServices, AKnifeUnlocksOnceForItsPriceUnderItsUpperCaseName) {
  auto* coins = add<Quillmoor::CoinManager_KS>();
  add<CharacterManager_KS>();
  struct Case {
    int balance;
    bool unlocks;
    int after;
  };
  for (Case c : {Case{150, false, 150}, Case{200, true, 0}, Case{260, true, 60}}) {
    app->prefs().deleteKey("BLUE");
    coins->RemoveCoins(coins->Coins() - c.balance);
    GameObject* o = app->world().create("Entry");
    auto* entry = o->addComponent<CharacterInfo>();
    entry->characterName = upperCase("Blue");
    entry->characterPrice = 200;
    EXPECT_EQ(entry->Unlock(), c.unlocks) << c.balance;
    EXPECT_EQ(coins->Coins(), c.after) << c.balance;
    EXPECT_EQ(app->prefs().getInt("BLUE"), c.unlocks ? 1 : 0);
    if (c.unlocks) {
      EXPECT_TRUE(entry->Unlock()) << "an unlocked knife unlocks again without paying";
      EXPECT_EQ(coins->Coins(), c.after);
    }
  }
}

TEST_F(KnifeServices, TheSoundPlayerDropsASeventhOverlapAndScalesTheOthersDown) {
  auto* s = add<Quillmoor::SoundManager_KS>();
  for (int i = 0; i < 9; ++i) s->PlaySound(s->hitTarget, true, 1);
  EXPECT_EQ(s->hitTarget.simultaneousPlayCount, 7) << "at most seven plays of one slot at a time";
  app->advance(2);
  EXPECT_EQ(s->hitTarget.simultaneousPlayCount, 0) << "each play counts for 0.7 of its clip";
  // With the music off, playing it does nothing, and switching it on does not start it.
  app->prefs().setInt("MusicPreference", 0);
  s->PlayMusic(s->background, true);
  EXPECT_EQ(s->musicState(), Quillmoor::PlayingState::Stopped);
  s->ToggleMusic();
  EXPECT_EQ(s->musicState(), Quillmoor::PlayingState::Stopped) << "only a paused music resumes";
  s->PlayMusic(s->background, true);
  s->ToggleMusic();
  EXPECT_EQ(s->musicState(), Quillmoor::PlayingState::Paused);
  s->ToggleMusic();
  EXPECT_EQ(s->musicState(), Quillmoor::PlayingState::Playing);
  s->ToggleMute();
  EXPECT_TRUE(s->IsMuted());
  EXPECT_EQ(app->prefs().getInt("MutePreference"), 1);
}

TEST_F(KnifeServices, TheAdvertisingLayerShowsEveryThirdGameOverAndTurnsAVideoIntoItsReward) {
  auto* video = add<Quillmoor::VideoAdController>();
  auto* ads = add<Quillmoor::AdManager>();
  ads->listShowInterstitialAdConfig.push_back({3, 3, 0.2f, {Quillmoor::InterstitialAdType::VideoAd}});
  ads->listRewardedAdType = {Quillmoor::RewardedAdType::VideoAd};
  app->runFrames(1);  // both start: the SDK is initialised and the countdown set
  ASSERT_TRUE(video->IsInterstitialReady());
  std::vector<int> shownAfter;
  for (int over = 1; over <= 9; ++over) {
    ads->onGameStateChanged(1);  // play in between does not count
    ads->onGameStateChanged(3);
    shownAfter.push_back(ads->interstitialsShown());
  }
  EXPECT_EQ(shownAfter, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3})) << "game overs 3, 6 and 9";

  struct Case {
    bool rewarded, wantsContinue;
    const char* expected;
  };
  for (Case c : {Case{true, true, "continue"}, Case{true, false, "coins"}, Case{false, true, "game over"},
                 Case{false, false, ""}}) {
    std::string got;
    int coins = 0;
    ads->hooks.continueGame = [&] { got = "continue"; };
    ads->hooks.rewardCoins = [&](int n, float) {
      got = "coins";
      coins = n;
    };
    ads->hooks.gameOver = [&] { got = "game over"; };
    ads->hooks.wantsContinue = [&] { return c.wantsContinue; };
    ads->OnRewardedVideoClosed(c.rewarded);
    app->runFrames(1);
    EXPECT_EQ(got, c.expected) << c.rewarded << c.wantsContinue;
    if (got == "coins") {
      EXPECT_TRUE(coins >= 40 && coins <= 75 && coins % 5 == 0) << coins;
    }
    EXPECT_FALSE(ads->isCalledback) << "the report is used up in the frame after it";
  }
  // Without the internet no network is ready: nothing is shown, the count still turns.
  app->setInternetReachable(false);
  for (int i = 0; i < 3; ++i) ads->onGameStateChanged(3);
  EXPECT_EQ(ads->interstitialsShown(), 3);
  EXPECT_FALSE(ads->IsRewardedVideoAdReady());
}

// The selection screen in the app: a locked knife shows the unlock button only when the balance covers
// its price; bought, it can be chosen, and the game throws it from then on.
TEST(KnifeSelection, BuyingAndChoosingAKnifeOnTheSelectionScreen) {
  test::Harness h;
  h.ok({{"cmd", "setpref"}, {"key", "QUILLMOOR_COINS"}, {"type", "int"}, {"value", 50}});
  {
    CurrentAppScope s(h.app());
    h.app().scenes().load("Character");
  }
  h.advance(0.1);
  ASSERT_EQ(h.scene(), "Character");
  EXPECT_EQ(h.text("totalCoinTxt"), "50");
  h.tap("characters[2]");  // Hunter, 40 coins
  EXPECT_TRUE(h.active("unlockBtn"));
  EXPECT_FALSE(h.active("selectBtn"));
  h.tap("characters[3]");  // Candy, 60 coins: more than the balance
  EXPECT_FALSE(h.active("unlockBtn"));
  EXPECT_EQ(h.text("characterPriceTxt"), "60");
  EXPECT_EQ(h.get("selectedKnife")["color"], "#000000ff") << "a locked knife is a silhouette";
  h.tap("characters[2]");
  h.tap("unlockBtn");
  EXPECT_EQ(h.text("totalCoinTxt"), "10");
  EXPECT_TRUE(h.active("selectBtn"));
  EXPECT_EQ(h.ok({{"cmd", "pref"}, {"key", "HUNTER"}})["value"], 1);
  h.tap("selectBtn");
  h.advance(0.1);
  EXPECT_EQ(h.scene(), "KnifeShoot");
  EXPECT_EQ(h.ok({{"cmd", "pref"}, {"key", "QUILLMOOR_CURRENT_CHARACTER"}})["value"], 2);
  h.tap("playBtn");
  h.advance(0.5);
  auto knives = h.ok({{"cmd", "find"}, {"name", "Knife"}})["objects"];
  ASSERT_FALSE(knives.empty());
  CurrentAppScope s(h.app());
  GameObject* knife = h.app().world().findActive("Knife");
  ASSERT_TRUE(knife);
  EXPECT_EQ(knife->getComponentInChildren<physics2d::Sprite2D>()->sprite, "knife_hunter")
      << "the chosen knife is thrown";
}

}  // namespace
}  // namespace zx::knife

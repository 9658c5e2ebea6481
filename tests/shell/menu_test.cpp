// The menu hub as a player uses it: sections, mode panels, player counts, the wheel button, the prompts.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "shell/player_profile.h"
#include "support/harness.h"

namespace zx {
namespace {

using test::Harness;

// Returns a reference to the app's live choice, so it shows what later taps change. It must not
// outlive the harness.
MenuChoice& choice(Harness& h) { return menuChoice(h.app()); }

TEST(Menu, RatePanelOnlyOnTheFirstStartEvenIfNeverAnswered) {
  // Declared before both harnesses, so the folder outlives them and carries the stored preferences
  // from the first start to the second.
  test::TempDir dir;
  test::HarnessOptions o;
  o.dataDir = dir.path();
  {
    Harness first(o);
    EXPECT_TRUE(first.active("rateasObj"));
  }
  Harness second(o);
  EXPECT_FALSE(second.active("rateasObj"));
}

TEST(Menu, PartyGameButtonShowsOnlyItsModePanelAndResetsTheCount) {
  Harness h;
  h.closeRatePanel();
  h.tap("SelectYourMood(1)");
  EXPECT_FALSE(h.active("homeScreen"));
  h.tap("OnMemoryButtonClicked");
  // Four players is set on purpose, because opening the next game must put the count back to 2 in
  // the menu's choice.
  h.tap("SelectionPlayerButton(4)");
  EXPECT_EQ(choice(h).TotalNumberOfPlayers, 4);
  EXPECT_EQ(lobbyChoice(h.app()).TotalNumberOfPlayers, 4);
  h.tap("CloseGamePlayMode");
  h.tap("OnRPSButtonClicked");
  EXPECT_EQ(choice(h).TotalNumberOfPlayers, 2);
  EXPECT_EQ(choice(h).GameName, "RPS");
  EXPECT_EQ(h.app().prefs().getString("GameName"), "RPS");
  EXPECT_EQ(lobbyChoice(h.app()).GameName, "RPS");
  EXPECT_TRUE(h.active("RPSPlayMode"));
  for (auto other : {"MemoryPlayMode", "QuizPlayMode", "BingoPlayMode", "TicTacToePlayMode"}) {
    // Objects of the same name may sit elsewhere in the scene, so only those whose path runs
    // through GamePlayMode have to be inactive.
    auto objects = h.ok({{"cmd", "find"}, {"name", other}})["objects"];
    for (auto& o : objects)
      if (std::string(o["path"]).find("GamePlayMode") != std::string::npos) {
        EXPECT_FALSE(o["active"]) << other;
      }
  }
  // sounds() lists everything played since the app started. Of the six taps above, only two play
  // this click.
  auto sounds = h.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AllButtonClick"), 2);
}

TEST(Menu, VersusComputerSetsNoPlayersAndShowsTheLoadingScreenInOneTap) {
  Harness h;
  h.closeRatePanel();
  h.tap("SelectYourMood(1)");
  h.tap("OnBingoButtonClicked");
  h.tap("OnClickVsComputer");
  // Zero replaces the count of two that opening a party game sets. Routing reads it as the game
  // against the computer, here BingoGameSinglePlayer.
  EXPECT_EQ(choice(h).TotalNumberOfPlayers, 0);
  EXPECT_TRUE(h.active("LoadingPanel"));
  EXPECT_TRUE(h.logged("loading on.."));
}

TEST(Menu, ArcadeButtonsSetTheirFlagAndSendTheirEvent) {
  struct Case {
    const char* button;
    const char* event;
    bool MenuChoice::*flag;
  };
  for (Case c : {Case{"ClickOnFlyBird", "FlyBird", &MenuChoice::isFly},
                 Case{"ClickOnJumpBall", "JumpBall", &MenuChoice::isJumpBall},
                 Case{"ClickOnColorHelix", "ColorHelix", &MenuChoice::iscolorHelix},
                 Case{"ClickOnAttackBall", "Attack", &MenuChoice::isattackBall},
                 Case{"ClickOnSinglePlayerGame(1)", "StackBall", &MenuChoice::isStackBall},
                 Case{"ClickOnSinglePlayerGame(2)", "KnifeShoot", &MenuChoice::isKnifeShoot}}) {
    // A new app for each button, so no flag or event is left over from the row before.
    Harness h;
    h.closeRatePanel();
    h.tap("SelectYourMood(2)");
    h.tap(c.button);
    EXPECT_TRUE(choice(h).*c.flag) << c.button;
    EXPECT_TRUE(h.active("LoadingPanel")) << c.button;
    auto events = h.ok({{"cmd", "events"}, {"since", 0}})["lines"];
    // The log is read from its start, so one entry also proves that opening the arcade section
    // sends no event. ASSERT guards the events[0] below.
    ASSERT_EQ(events.size(), 1u) << c.button;
    EXPECT_EQ(events[0]["text"], c.event);
  }
}

TEST(Menu, UnknownArcadeNumberShowsTheLoadingScreenWithoutAGame) {
  Harness h;
  CurrentAppScope scope(h.app());
  // Numbers 1 and 2 are Stack Ball and Knife Shoot. With 3 the loading panel still opens, but no
  // flag is set and no event is sent.
  MainMenu1::Instace()->ClickOnSinglePlayerGame(3);
  EXPECT_TRUE(MainMenu1::Instace()->LoadingPanel->activeSelf());
  EXPECT_TRUE(h.app().eventLog().since(0).empty());
  MenuChoice& c = choice(h);
  EXPECT_FALSE(c.isStackBall || c.isKnifeShoot || c.isFly);
}

TEST(Menu, CoinLabelsFollowTheBalanceEveryFrame) {
  Harness h;
  // The balance is written straight to the preferences, past any coin method. One short advance
  // must be enough for the label to pick it up.
  h.app().prefs().setInt("coin", 1234);
  h.advance(0.02);
  EXPECT_EQ(h.text("CoinsText"), "1234");
}

TEST(Menu, WheelButtonOffersTheFreeSpinOncePerDay) {
  struct Case {
    bool currentDate, used;
    bool turn, watch, currentAfter;
  };
  // Only a spin already used on the current date swaps the turn button for the advert button. In
  // each row the tap leaves iscurrantDate true, so a first visit of the day marks the day as seen.
  for (Case c : {Case{false, false, true, false, true}, Case{true, false, true, false, true},
                 Case{true, true, false, true, true}}) {
    Harness h;
    h.closeRatePanel();
    {
      // The flags are set after the start, since the profile works them out from the stored date
      // while starting and would replace earlier values.
      CurrentAppScope scope(h.app());
      PlayerFabManager::instance()->iscurrantDate = c.currentDate;
      PlayerFabManager::instance()->isUsedFreeWheel = c.used;
    }
    h.tap("ClickOnSpinner");
    EXPECT_TRUE(h.active("spinnerObj"));
    EXPECT_EQ(h.active("TurnButton"), c.turn);
    EXPECT_EQ(h.active("WatchAdButton"), c.watch);
    CurrentAppScope scope(h.app());
    EXPECT_EQ(PlayerFabManager::instance()->iscurrantDate, c.currentAfter);
  }
}

TEST(Menu, SoundPlayerKeepsTheFirstInstanceAndItsFlagsAcrossMenuLoads) {
  Harness h;
  {
    CurrentAppScope scope(h.app());
    // Marks the first instance, so that the check at the end can tell it from a fresh one created
    // by the menu's reload.
    AudioManager::instance()->isCreateDummyOnlinePlayer = true;
  }
  h.closeRatePanel();
  h.tap("SelectYourMood(1)");
  h.tap("OnRPSButtonClicked");
  h.tap("OnClickVsComputer");
  // Half a second is far less than the four seconds the bar takes, so the way back is taken from
  // the loading screen and no game has started.
  h.advance(0.5);
  CurrentAppScope scope(h.app());
  MainMenu1::Instace()->ClickOnBackToHome();
  h.advance(0.1);
  // A count of two would mean that the reloaded menu had added its own copy beside the one that
  // was kept.
  EXPECT_EQ(h.app().world().findAll("AudioManager").size(), 1u);
  EXPECT_EQ(h.app().world().findAll("PlayerFabManager").size(), 1u);
  EXPECT_TRUE(AudioManager::instance()->isCreateDummyOnlinePlayer);
  // Names differ only in case: nothing plays.
  size_t before = h.app().soundLog().lastSeq();
  AudioManager::instance()->Play("allbuttonclick");
  EXPECT_EQ(h.app().soundLog().lastSeq(), before);
  AudioManager::instance()->Play("AllButtonClick");
  EXPECT_EQ(h.app().soundLog().lastSeq(), before + 1);
}

TEST(Menu, UpdatePromptAndRatePanelButtons) {
  Harness h;
  EXPECT_TRUE(h.active("rateasObj"));
  h.tap("ClickOnLaterBtn");
  EXPECT_FALSE(h.active("rateasObj"));
  {
    CurrentAppScope scope(h.app());
    // The harness turns the web service off, and with it the version check, so the test opens the
    // update prompt itself.
    MainMenu1::Instace()->inAppUpdateObj->setActive(true);
  }
  h.tap("ClickOnYesForUpdate");
  EXPECT_TRUE(h.logged("open link: market://details?id=de.tovar.zarnimix"));
  h.tap("ClickOnNoUpdate");
  EXPECT_FALSE(h.active("inAppUpdateObj"));
}

}  // namespace
}  // namespace zx

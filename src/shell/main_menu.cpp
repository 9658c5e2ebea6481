/*
 * Turns the main menu's buttons into a choice that the loading screen follows. In awake the menu
 * publishes itself as the current choice; the buttons then write the game and player count into
 * its fields, and showing LoadingPanel lets the loading bar run and read them. The party game is
 * also copied to the preferences and the lobby's choice. Online play and the dummy opponent are
 * reached through hooks that may be empty.
 */
#include "shell/main_menu.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/core/log.h"
#include "platform/device/open_url.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/game_registry.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"
#include "shell/user_name.h"

namespace zx {

namespace {
// Held in the app's state instead of the menu component, so the name does not depend on one menu
// object.
struct MenuStatics {
  std::string PlayerNameString;
};
}  // namespace

MainMenu1* MainMenu1::Instace(App& app) { return instanceOf<MainMenu1>(app).get(); }
MainMenu1* MainMenu1::Instace() { return currentInstance<MainMenu1>(); }

std::string& MainMenu1::PlayerNameString(App& app) { return app.state<MenuStatics>().PlayerNameString; }

void MainMenu1::awake() {
  app().prefs().setInt("lang", 0);
  // A second menu stops here, before it can replace the published choice of the first.
  if (!claimSingleInstance(this, false)) return;
  setCurrentMenuChoice(app(), this);
  appLink = app().settings().appLink;
  // The guest number is drawn once, on the first menu start, and kept for good.
  Prefs& prefs = app().prefs();
  if (!prefs.hasKey("Guestnumber")) prefs.setInt("Guestnumber", app().random().range(1000, 9999));
  Guestnumber = prefs.getInt("Guestnumber");
  // Without a label the shared name keeps its earlier value.
  if (PlayerName) {
    PlayerName->text = displayName(app());
    PlayerNameString(app()) = PlayerName->text;
  }
}

void MainMenu1::onDestroy() {
  // Only the menu that holds the instance withdraws the choice; otherwise destroying a rejected
  // duplicate would take away the live menu's choice.
  if (instanceOf<MainMenu1>(app()).get() == this) setCurrentMenuChoice(app(), nullptr);
}

void MainMenu1::start() {
  ShowUpdatedCoins();
  isLoadingBarCalledByMaster = false;
  Seconds = 0.2f;
  WaitingTime = 1;
  Prefs& prefs = app().prefs();
  // The key is stored as the panel is shown, so later starts skip it.
  if (!prefs.hasKey("ratePanel")) {
    prefs.setString("ratePanel", "Show");
    showPanel(rateasObj, true);
  }
  // Set before the replay below, so the mode screen opens with two players chosen.
  TotalNumberOfPlayers = 2;
  if (prefs.hasKey("PlayAgain") && prefs.getInt("PlayAgain") == 1) {
    // Cleared before acting on it, so one request to play again opens the mode screen once.
    prefs.setInt("PlayAgain", 0);
    GameSelectModeClicked();
  }
}

void MainMenu1::update() {
  // Refreshed on every frame, so the labels follow coin changes made elsewhere.
  ShowUpdatedCoins();
  if (onlineFrame) onlineFrame();
}

void MainMenu1::playClick() {
  if (auto* a = AudioManager::instance(app())) a->Play("AllButtonClick");
}

void MainMenu1::showPanel(const Ref<GameObject>& panel, bool on) {
  if (panel) panel->setActive(on);
}

void MainMenu1::chooseGame(const std::string& key) {
  playClick();
  // Called for its log line only: an unknown key is still stored, and then no play mode panel
  // matches.
  partyGameOrLog(key, "menu");
  GameName = key;
  app().prefs().setString("GameName", key);
  lobbyChoice(app()).GameName = key;
  showPanel(GamePlayMode, true);
  // Goes over all panels, so the one of an earlier choice is hidden as the new one appears.
  for (auto& [game, panel] : playModePanels) showPanel(panel, game == key);
  TotalNumberOfPlayers = 2;
}

void MainMenu1::SelectionPlayerButton(int Playernumbers) {
  TotalNumberOfPlayers = Playernumbers;
  // The lobby keeps its own copy of the count, which has to change together with the menu's.
  lobbyChoice(app()).TotalNumberOfPlayers = Playernumbers;
}

// Zero players stands for a game against the computer: routeFor answers it with the party game's
// singlePlayerScene.
void MainMenu1::OnClickVsComputer() { TotalNumberOfPlayers = 0; }

void MainMenu1::chooseArcade(const std::string& key) {
  const ArcadeGame* game = games().findArcade(key);
  if (!game) {
    logError("menu: no arcade game is registered under the key \"" + key + "\"");
    return;
  }
  // Either the game's flag or its key records the choice, and chosenArcade looks at the flags
  // first. This comes before the panel is shown, because the loading screen picks its picture and
  // scene from it.
  if (game->flag) this->*(game->flag) = true;
  else arcadeGame = game->key;
  showPanel(LoadingPanel, true);
  logAnalyticsEvent(app(), game->key);
}

void MainMenu1::ClickOnFlyBird() { chooseArcade("FlyBird"); }
void MainMenu1::ClickOnJumpBall() { chooseArcade("JumpBall"); }
void MainMenu1::ClickOnColorHelix() { chooseArcade("ColorHelix"); }
void MainMenu1::ClickOnAttackBall() { chooseArcade("Attack"); }

void MainMenu1::ClickOnSinglePlayerGame(int Gamenumber) {
  // Zero, negative and unregistered numbers all find no game.
  if (const ArcadeGame* game = games().arcadeByNumber(Gamenumber)) chooseArcade(game->key);
  else showPanel(LoadingPanel, true);  // no game of that number: the loading screen follows the party choice
}

void MainMenu1::SelectYourMood(int i) {
  // All three are hidden first, so each case below only has to show its own: 1 the multiplayer
  // panel, 2 the single player one.
  showPanel(singlePlayerPanel, false);
  showPanel(multiPlayerPanel, false);
  showPanel(homeScreen, false);
  if (i == 1) {
    showPanel(multiPlayerPanel, true);
    ismultiplayer = true;
  } else if (i == 2) {
    showPanel(singlePlayerPanel, true);
    ismultiplayer = false;
  }
}

void MainMenu1::ClickOnSpinner() {
  showPanel(spinnerObj, true);
  // The linked profile is preferred over the app's instance. With neither, the spinner opens with
  // its buttons left as they were.
  PlayerFabManager* profile = playerFabManager ? playerFabManager.get() : PlayerFabManager::instance(app());
  if (!profile) return;
  // One of the two buttons is shown, never both. If iscurrantDate is set, a used free wheel leads
  // to the advert button and an unused one to the turn button.
  if (profile->iscurrantDate) {
    // Today's free spin is still open unless it was used.
    showPanel(WatchAdButton, profile->isUsedFreeWheel);
    showPanel(TurnButton, !profile->isUsedFreeWheel);
  } else {
    showPanel(TurnButton, true);
    showPanel(WatchAdButton, false);
    // From now on isUsedFreeWheel decides which button appears.
    profile->iscurrantDate = true;
  }
}

void MainMenu1::ClicOnQuickStart() {
  if (auto* p = PlayerFabManager::instance(app())) p->SetSinglePlayerMode();
}

void MainMenu1::ClickOnYesForUpdate() { openUrl(app(), appLink); }

void MainMenu1::ClickOnNoUpdate() { showPanel(inAppUpdateObj, false); }

void MainMenu1::ClickOnLaterBtn() { showPanel(rateasObj, false); }

void MainMenu1::ClickOnBackToHome() { app().scenes().load(scene::kMainMenu); }

void MainMenu1::ShowUpdatedCoins() {
  auto* profile = PlayerFabManager::instance(app());
  // Without a profile the balance stored under "coin" is shown instead.
  std::string coins = std::to_string(profile ? profile->GetCoins() : app().prefs().getInt("coin"));
  if (CoinsText) CoinsText->text = coins;
  if (ShopCoinsText) ShopCoinsText->text = coins;
}

void MainMenu1::CallCoumputerGame() {
  showPanel(LoadingPanel, true);
  // Set in the same call that shows the panel, so the loading bar's next step already finds zero
  // and takes the route against the computer.
  TotalNumberOfPlayers = 0;
  if (startDummyOpponent) startDummyOpponent();
}

void MainMenu1::GameSelectModeClicked() {
  // The hook is filled in from outside this class; while it is empty the button does nothing.
  if (gameSelectModeClicked) gameSelectModeClicked();
}

}  // namespace zx

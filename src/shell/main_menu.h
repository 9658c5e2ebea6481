#pragma once
// The menu hub's controller: coin balance and player name, the choice between party games and arcade
// games, the mode and player count of a party game, the coin wheel, the update and rate-us prompts, and
// the hand-over to the loading screen, which loads the chosen game.
#include <functional>
#include <map>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "shell/menu_state.h"

namespace zx {

namespace ui {
class Text;
}
class AdsDemo;
class FortuneWheelManager;
class PlayerFabManager;

class MainMenu1 : public Component, public MenuChoice {
 public:
  // The live menu controller (nullptr once the menu scene is gone; its values stay in menuChoice()).
  // Irregular names here and below (Instace, NotenoughcoinsPanel, ClicOnQuickStart, CallCoumputerGame) are
  // kept as spelled: saved games, room messages and automation use these names.
  static MainMenu1* Instace(App& app);
  // The same for the app whose frame is running (tests and tools poking at an app between frames).
  static MainMenu1* Instace();
  // The current display name, set with the player card's name when the menu starts and when the player
  // saves a new one; other screens read it.
  static std::string& PlayerNameString(App& app);

  // Screen references.
  Ref<GameObject> GamePlayMode, inAppUpdateObj, rateasObj;
  Ref<ui::Text> PlayerName;
  Ref<GameObject> LoadingPanel, NoOnePlayerLivePanel, NotenoughcoinsPanel;
  Ref<ui::Text> CoinsText, ShopCoinsText;
  Ref<GameObject> spinnerObj, multiPlayerPanel, singlePlayerPanel, homeScreen;
  Ref<AdsDemo> adsDemo;
  Ref<FortuneWheelManager> fortuneWheelManager;  // the wheel panel's controller (added by the wheel)
  Ref<PlayerFabManager> playerFabManager;
  // The party games' mode panels ("RPSPlayMode", …), by game key.
  std::map<std::string, Ref<GameObject>> playModePanels;
  // The wheel's two spin buttons (the wheel decides what they do).
  Ref<GameObject> TurnButton, WatchAdButton;

  // Filled in by the online half of the menu: reopening the last online panel after play-again, the
  // per-frame full-room check, and the dummy opponent's start.
  std::function<void()> gameSelectModeClicked;
  std::function<void()> onlineFrame;
  // Marks the game about to start as one against a dummy opponent (CallCoumputerGame).
  std::function<void()> startDummyOpponent;

  // Button actions. The named ones are the menu's public entry points; they choose a game of the registry
  // by its key.
  void OnRPSButtonClicked() { chooseGame("RPS"); }
  void OnMemoryButtonClicked() { chooseGame("Memory"); }
  void OnQuizButtonClicked() { chooseGame("Quiz"); }
  void OnBingoButtonClicked() { chooseGame("Bingo"); }
  void OnTicTacToeGameButtonClick() { chooseGame("Tic Tac Toe"); }
  // Chooses the party game of `key`: stores it as "GameName" and shows its mode panel.
  void chooseGame(const std::string& key);
  // Chooses the arcade game of `key`: sets its flag (or names it), shows the loading screen, logs it.
  void chooseArcade(const std::string& key);
  void SelectionPlayerButton(int Playernumbers);
  void OnClickVsComputer();
  void ClickOnFlyBird();
  void ClickOnJumpBall();
  void ClickOnColorHelix();
  void ClickOnAttackBall();
  void ClickOnSinglePlayerGame(int Gamenumber);
  void SelectYourMood(int i);
  void ClickOnSpinner();
  void ClicOnQuickStart();
  void ClickOnYesForUpdate();
  void ClickOnNoUpdate();
  void ClickOnLaterBtn();
  void ClickOnBackToHome();
  void ShowUpdatedCoins();
  // Starts the against-the-computer game with a dummy opponent standing in for an online match.
  void CallCoumputerGame();
  void GameSelectModeClicked();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void showPanel(const Ref<GameObject>& panel, bool on);
  void playClick();
};

}  // namespace zx

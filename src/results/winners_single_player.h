#pragma once
// The results screen after a game against the computer. Two seconds after it starts it reads what the
// game handed over (through the game's descriptor: its scores in the preference store, or its outcome),
// decides (single_player_decision.h) and fills two slots: the one ahead first, the other second. Coins are
// paid only when the game stood in for an online match (the dummy opponent, who was charged the entry
// fee): 1000 for a win, 500 for a draw.
#include <map>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "results/single_player_decision.h"

namespace zx {

namespace ui {
class Image;
class Text;
}  // namespace ui

class SingleResultsLayout;

class WinnersSinglePlayer : public Component {
 public:
  static constexpr int kWinCoins = kSinglePlayerWinCoins;
  static constexpr int kDrawCoins = kSinglePlayerDrawCoins;

  std::string GameName;
  Ref<ui::Text> Winner1NameText, Winner1ScoreText, Winner2NameText, Winner2ScoreText;
  std::string PlayerName;
  int PlayerScore = 0;
  int TotalQuestions = 0;
  std::string ScoreText = "Score: ";
  // Set once the screen has filled; stays set for the app's run.
  static bool& isWinnersSinglePlayerSceneActive(App& app);
  // The icon of each game ("RPSGameIcon", …), by game key: the one played is shown.
  std::map<std::string, Ref<GameObject>> gameIcons;
  std::string CPU_Sprite = "glyph_robot";
  std::string Player_Sprite = "avatar_guest";
  Ref<ui::Image> CPU_Image, Player_Image;  // the pictures of the second and the first slot
  Ref<ui::Text> WinningText_1, WinningText_2;
  Ref<GameObject> WinningCoinsText_1;  // the coin pill of the first slot; its label shows the amount paid
  Ref<GameObject> CPU_Panel;           // the second slot
  Ref<GameObject> RematchInvitationPanel;
  Ref<ui::Text> winnerTitleText;
  Ref<GameObject> winIcon, ReplayBtn, ReMatchBtn;
  // The celebration shown over a win, and the notice that the balance cannot pay a rematch's fee.
  Ref<GameObject> Confetti, NotEnoughCoinsPanel;
  // The picture on the winner's icon (a cup, a cup for each side, a lucky clover), and the screen's
  // arrangement, which follows how many rows there are and whether they have scores.
  Ref<ui::Image> winPicture;
  Ref<SingleResultsLayout> layout;

  Routine ShowWinnersSinglePlayer();
  void AddCoins();

  // Buttons.
  void ClickMemuButton();  // kept as spelled: saved games, room messages, other players' devices and automation use these names
  void OnPlayAgainButtonClicked();
  void LoadRematchPanel();
  void RematchDummy();

  void start() override;

 private:
  // Puts a decision on the screen and pays it.
  void present(const SinglePlayerDecision& d);
  void showCoins(int amount);
  // Shows `amount` on the first slot's coin pill and adds it to the balance.
  void pay(int amount);
  void playAgain();
};

// The against-the-computer scene of a game ("RPS" -> "RPSGameSinglePlayer", …); empty for an unknown game.
std::string singlePlayerSceneFor(const std::string& gameName);


}  // namespace zx

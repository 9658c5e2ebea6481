#pragma once
// Rock-paper-scissors against the computer: five turns; each pick is answered by a uniformly random
// computer pick, judged at once, the result shown 2 s later (the two hands stay in the arena until then)
// and the next turn opened 4 s after the pick. Both sides' points and rounds won are shown as they come.
// After the fifth turn both scores go to the results screen. In a game that stands in for an online
// match (the dummy opponent) the entry fee is charged when the scene starts.
#include <string>

#include "party/rps/rps_rules.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
class AnimationController;

class RPSGameSinglePlayer : public Component {
 public:
  static constexpr int kPointsPerTurn = 100;

  // The hands shown in the arena: the player's at the bottom, the computer's at the top.
  Ref<GameObject> Player_rock, Player_paper, Player_scissors;
  Ref<GameObject> CPU_rock, CPU_paper, CPU_scissors;
  // Rows of five turn markers (children 0 to 4): each fills one marker per round its side won.
  Ref<GameObject> PlayerRoundIndicator, CPURoundIndicator;
  GameChoices player_Choice = GameChoices::NONE;
  GameChoices opponent_Choice = GameChoices::NONE;
  int Indicatornumber = 0;
  Ref<AnimationController> animationController;
  int score = 0;
  int cpuScore = 0;
  Ref<ui::Text> cpuScoreTxt;
  Ref<ui::Text> playerScoreTxt;  // the player's points, shown beside the player as the computer's are
  int TurnsCompleted = 0;
  int TotalTurns = 5;
  Ref<ui::Button> RockButton, PaperButton, ScissorButton;
  Ref<ui::Image> WinOrLossImage;
  // The turn result panel; its first child is the result text label.
  Ref<GameObject> ResultPanel;
  std::string SpriteWin = "result_win", SpriteLose = "result_lose", SpriteDraw = "result_draw";
  std::string Pink_Button_Sprite = "button_pink", Purple_Button_Sprite = "button_purple";
  std::string RoundComplete_Sprite = "round_done";

  // The player's pick (from the hand buttons, through InputController).
  void SetChoices(GameChoices gameChoices);
  void EnableRPSButtons(bool Choice);
  void SetOpponentChoice();
  void DetermineWinner();
  Routine DisplayWinnerAndRestart();
  Routine ActiveandDeactiveRock_Paper_Scissors();

  void start() override;

 private:
  void setResultText(const std::string& text);
  void markRoundWon(const Ref<GameObject>& row, int roundsWon);
  Ref<GameObject>& playerHand(GameChoices c);
  Ref<GameObject>& cpuHand(GameChoices c);
};

}  // namespace zx

#pragma once
// Rock-paper-scissors for two players online: five timed turns on the turn manager. In each turn both
// pick a hand within 20 s; the picks are revealed together and each device judges the turn from its own
// side, adding 100 to its own "score" for a won turn. After the fifth turn each device stores its score
// and the master takes the room to the results screen.
#include <string>

#include "online/player_departures.h"
#include "party/rps/turn_manager.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Image;
class Text;
class CanvasGroup;
}  // namespace ui

enum class Hand : int32_t { None = 0, Rock = 1, Paper = 2, Scissors = 3 };
enum class ResultType : int32_t { None = 0, Draw = 1, LocalWin = 2, LocalLoss = 3 };

// The turn from one device's side (a missing pick loses against any pick; two missing picks draw).
ResultType judgeTurn(Hand local, Hand remote);

class RPSGameTwoPlayer : public Component, public TurnListener, public DepartureListener {
 public:
  Ref<GameObject> InternetIssue;
  Ref<ui::Text> MyPlayerNameText, MyPlayerScoreText, RemotePlayerNameText, RemotePlayerScoreText;
  Ref<ui::CanvasGroup> ButtonCanvasGroup;
  Ref<ui::Image> TimerFillImage;
  Ref<ui::Text> TurnText, TimeText;
  Ref<GameObject> WinOrLoss;
  Ref<ui::Image> localSelectionImage;
  Hand localSelection = Hand::None;
  Ref<ui::Image> remoteSelectionImage;
  Hand remoteSelection = Hand::None;
  std::string SelectedRock = "hand_rock", SelectedPaper = "hand_paper", SelectedScissors = "hand_scissors";
  ResultType result = ResultType::None;
  Hand randomHand = Hand::Rock;
  bool IsShowingResults = false;
  int TotalTurns = 5;
  Ref<ui::Text> PlayerName, OpponentName;
  Ref<ui::Image> Rock_Button_Image, Paper_Button_Image, Scissor_Button_Image;
  std::string Pink_button_Sprite = "button_pink", purple_button_Sprite = "button_purple";
  std::string Round_Complete_Sprite = "round_done";
  Ref<GameObject> LocalPlayer_Rounds, RemotePlayer_Rounds;
  int Turncounter = 0;

  TurnManager* turnManager = nullptr;
  PlayerDepartures* departures = nullptr;

  void OnClickRock() { pick(Hand::Rock, Rock_Button_Image); }
  void OnClickPaper() { pick(Hand::Paper, Paper_Button_Image); }
  void OnClickScissors() { pick(Hand::Scissors, Scissor_Button_Image); }
  void MakeTurn(Hand hand);
  void StartTurn();
  void CalculateWinAndLoss();
  void UpdateScores();
  void UpdatePlayerTexts();
  std::string SelectionToSprite(Hand h) const;

  void OnTurnBegins(int turn) override;
  void OnTurnCompleted(int turn) override;
  void OnPlayerMove(int player, int turn, const net::Value& move) override;
  void OnPlayerFinished(int player, int turn, const net::Value& move) override;
  void OnTurnTimeEnds(int turn) override;

  void OnMasterDutiesTakenOver() override;
  void OnLeftAlone() override;

  void start() override;
  void update() override;

 private:
  void pick(Hand hand, const Ref<ui::Image>& face);
  void setButtonsInteractable(bool on);
  void resetFaces();
  int scoreOf(int actor) const;
  Routine ShowResultsBeginNextTurnCoroutine();
  Routine ProcessRandomHand();
  int completedTurn_ = -1;  // the turn whose results were taken (once per turn)
  bool nextTurnDue_ = false;  // this device is ready for the next turn, which the master begins
  bool finished_ = false;     // the last turn is over: the master takes the room to the results
  bool internetWasMissing_ = false;
};

}  // namespace zx

#pragma once
// Rock-paper-scissors online, for two or three players: five timed turns on the turn manager. In each
// turn every player picks a hand within 20 s; the picks are revealed together and each device judges the
// turn from its own side against the opponents still in the game, adding 100 to its own "score" for a
// won turn. After the fifth turn each device stores its score and the master takes the room to the
// results screen.
//
// The opponents are fixed when the game starts, by the room's circular order (the local player's next,
// then the next's next), so their places on the screen never change. A player who leaves is gone for
// good (see player_departures.h): their hand no longer counts, turns no longer wait for them, and when
// the master leaves, the new master begins the turns and loads the results. A player whose connection is
// lost for now plays on by the turns' clock: their turns run out without a pick. This device, when its
// own connection is lost, holds its picks and clocks until it is back, then picks the game up from the
// room: the turn and its start time, the scores, and the current turn's picks from the cached moves;
// turns that ended meanwhile are judged from their cached moves when the current one is (a pick that
// never reached the service counts as none). Each device's own score is its own to keep, and is written
// again if the room lost a change. The two games differ in a few steps, given by Setup;
// the scenes RPSGameTwoPlayer and RPSGameThreePlayer bind their own names to these fields.
#include <array>
#include <string>
#include <vector>

#include "online/player_departures.h"
#include "party/rps/rps_online_rules.h"
#include "party/rps/turn_manager.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Image;
class Text;
class CanvasGroup;
}  // namespace ui

// One opponent on this device's screen.
struct RpsOpponent {
  int actor = 0;  // 0 until the game starts
  Hand selection = Hand::None;
  Ref<ui::Image> selectionImage;
  Ref<ui::Text> nameText, scoreText;
  Ref<GameObject> rounds;
  int lastScore = 0;  // what the room last said, kept once they are gone
};

class RpsOnlineGame : public Component, public TurnListener, public DepartureListener {
 public:
  struct Setup {
    int players = 2;
    const char* analyticsEvent = "";
    // The master writes "Turn" = 0 when the game starts (the game for two, which a rematch replays in
    // the same room).
    bool masterResetsTurn = false;
    // Every device sets every player's "score" to 0 at the start (for three), or only its own.
    bool resetsEveryScore = false;
    // Seconds from a turn's end to its result on screen, and from then to the next turn.
    double resultDelay = 0;
    double nextTurnDelay = 2;
  };
  static constexpr int kMaxOpponents = 2;

  explicit RpsOnlineGame(Setup setup);

  Ref<GameObject> InternetIssue;
  Ref<ui::Text> MyPlayerNameText, MyPlayerScoreText;
  Ref<ui::CanvasGroup> ButtonCanvasGroup;
  Ref<ui::Image> TimerFillImage;
  Ref<ui::Text> TurnText, TimeText;
  Ref<ui::Image> localSelectionImage;
  Hand localSelection = Hand::None;
  std::string SelectedRock = "hand_rock", SelectedPaper = "hand_paper", SelectedScissors = "hand_scissors";
  ResultType result = ResultType::None;
  Hand randomHand = Hand::Rock;
  bool IsShowingResults = false;
  int TotalTurns = 5;
  Ref<ui::Image> Rock_Button_Image, Paper_Button_Image, Scissor_Button_Image;
  std::string Pink_button_Sprite = "button_pink", purple_button_Sprite = "button_purple";
  std::string Round_Complete_Sprite = "round_done";
  Ref<GameObject> LocalPlayer_Rounds;
  int Turncounter = 0;

  TurnManager* turnManager = nullptr;
  PlayerDepartures* departures = nullptr;

  const Setup& setup() const { return setup_; }
  int opponentCount() const { return setup_.players - 1; }
  RpsOpponent& opponent(int i) { return opponents_[size_t(i)]; }
  const RpsOpponent& opponent(int i) const { return opponents_[size_t(i)]; }
  // The opponent is out of the game: they left, or the game has not placed them yet.
  bool isGone(const RpsOpponent& o) const;
  // The opponent's name: the room's, else the one they had.
  std::string nameOf(const RpsOpponent& o) const;
  // This device's connection is lost, for now or for good: the room cannot be read, and the screen stays
  // as it was under the departures cover or panel.
  bool roomUnreadable() const { return departures && (departures->reconnecting() || departures->connectionGivenUp()); }

  void OnClickRock() { pick(Hand::Rock, Rock_Button_Image); }
  void OnClickPaper() { pick(Hand::Paper, Paper_Button_Image); }
  void OnClickScissors() { pick(Hand::Scissors, Scissor_Button_Image); }
  void MakeTurn(Hand hand);
  void StartTurn();
  void CalculateWinAndLoss();
  void UpdateScores();
  void UpdatePlayerTexts();
  std::string SelectionToSprite(Hand h) const;
  // The result panel; its first child is the result text.
  virtual GameObject* resultPanel() const = 0;

  void OnTurnBegins(int turn) override;
  void OnTurnCompleted(int turn) override;
  void OnPlayerMove(int player, int turn, const net::Value& move) override;
  void OnPlayerFinished(int player, int turn, const net::Value& move) override;
  void OnTurnTimeEnds(int turn) override;

  void OnPlayerGone(const net::Player& player) override;
  void OnMasterDutiesTakenOver() override;
  void OnLeftAlone() override;
  void OnConnectionLost() override;
  void OnRejoined() override;
  void OnConnectionGivenUp() override;

  void start() override;
  void update() override;

 private:
  void placeOpponents();
  void pick(Hand hand, const Ref<ui::Image>& face);
  void setButtonsInteractable(bool on);
  void resetFaces();
  int scoreOf(int actor) const;
  void markRound();
  void showOpponentHand(RpsOpponent& o, bool completed, int players, int turn);
  Routine ShowResultsBeginNextTurnCoroutine();
  // After a turn's results: the next turn, or after the last the results screen.
  void NextTurnOrResults(int turn);
  void judgeMissedTurns();
  // This device's points now: kept for the results screen and shown to the others.
  void keepScore(int points);
  Routine ProcessRandomHand();
  void stop();

  Setup setup_;
  std::array<RpsOpponent, kMaxOpponents> opponents_{};
  int completedTurn_ = -1;    // the turn whose results were taken (once per turn)
  bool nextTurnDue_ = false;  // this device is ready for the next turn, which the master begins
  bool finished_ = false;     // the last turn is over: the master takes the room to the results
  bool internetWasMissing_ = false;
  int myScore_ = 0;              // this device's points, as it last wrote them
  std::vector<int> missedTurns_;  // turns that ended while the connection was lost, judged later
  bool resultsPending_ = false;  // the connection was lost while a turn's results were shown
};

}  // namespace zx

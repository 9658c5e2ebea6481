#pragma once
// The quiz for two to four players online, "QuizGameMultiPlayer". The master decides the number of
// questions, the time per question and every question number, and moves the room on when a question's
// time is up; every device puts the same questions up in the same order. Each player answers on their
// own device and scores 100 a right answer; the others see that a player answered while a question is
// open, and everybody's points once it closes. After the last question every device hands over its
// score and the master takes the room to the results.
//
// A master who leaves is replaced by the new master (see player_departures.h), who carries on from what
// it has: it sends what the start still lacked, puts up the next question when the old master moved on
// without naming it, and drives the time-outs and the move to the results from then on.
//
// The room keeps the game as the master runs it: the time per question and the count ("quizSetup"),
// and the running number of the question up, when its time began on the service's clock and every
// question number asked so far ("quizQuestion"); each player keeps the number of the question they
// answered last in their property "quizAnswered". A device whose connection is lost stops its clock and
// sends nothing; back in the room it takes the question the room is at, with the time left of it (or
// the end of the game), and the others' answers. A master away is replaced by the service, and the new
// master runs the time-outs from then on.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "online/player_departures.h"
#include "online/player_seats.h"
#include "party/quiz/quiz_board.h"
#include "platform/core/signal.h"
#include "platform/net/room_types.h"

namespace zx {

class TimerBarUI;

class QuizGameMultiPlayer : public QuizBoard, public DepartureListener {
 public:
  static constexpr uint8_t SEND_TOTAL_QUESTIONS_EVENT = 0;
  static constexpr uint8_t SEND_TIME_PER_QUESTION_EVENT = 1;
  static constexpr uint8_t SEND_CURRENT_QUESTION_INDEX_EVENT = 2;
  static constexpr uint8_t SEND_CURRENT_QUESTION_ANSWERED_EVENT = 3;
  static constexpr uint8_t SEND_NEXT_BUTTON_CLICKED_EVENT = 4;
  static constexpr uint8_t SEND_IS_CURRENT_ANSWER_CORRECT_EVENT = 5;
  static constexpr double kStep = 0.3;          // between the start's sends, and after loading the bank
  static constexpr double kShowDelay = 0.5;     // from the master's move on to the new question's texts
  static constexpr double kResultsDelay = 3;    // from the last time-out to the results

  Ref<GameObject> InternetIssue;
  std::string OneShotSprite, TwoShotSprite;
  float TimerMax = 15;
  float CurrentTime = 0;
  int TotalQuestionsEnteredByMaster = 6;
  int TotalQuestionsAsked = 0;
  int CurrentQuestionIndexRcvd = 0;
  int TotalQuestionsEnteredByMasterRcvd = 0;
  int TotalPlayersAnsweredCurrentQuestion = 0;
  bool CurrentQuestionAnsweredRcvd = false;
  bool IsNextButtonClicked = false;
  bool IsCurrentQuestionIndexRcvd = false;
  bool IsNextButtonClickedRcvd = false;
  bool IsTotalQuestionsEnteredByMasterRcvd = false;
  bool IsCurrentAnswerCorrect = false;
  bool IsCurrectAnswerCorrectByOtherUsers = false;
  bool IsPopUpDisplayed = false;
  bool IsGameStarted = false;
  bool IsGameEnded = false;
  float TimerMaxRcvd = 0;
  bool IsTimerMaxRcvd = false;
  Ref<GameObject> Player, Player1, Player2, Player3;
  Ref<ui::Text> Player_text, Player1_text, Player2_text, Player3_text;
  bool IsNextButtonClicked_New = false;
  Ref<TimerBarUI> ProfileTimer;
  Ref<ui::Image> ProgressBar;
  Ref<ui::Text> LeftCircleText, RightCircleText;

  // The screen around the board.
  Ref<PlayerSeats> seats;
  Ref<GameObject> WaitingPanel;  // until the first question is up
  Ref<ui::Text> WaitingText;
  Ref<GameObject> LeaveDialog;
  Ref<GameObject> QuestionBankErrorPanel;
  PlayerDepartures* departures = nullptr;

  void SendTotalQuestions();
  void SendTimePerQuestion();
  void SendCurrentQuestionIndex();
  void SendCurrentQuestionAnswered();
  void SendOnNextButtonClicked();
  void SendIsCurrentAnswerCorrect();
  void OnEvent(uint8_t eventCode, const net::Value& content, int senderId);

  void OnOptionClicked(int OptionIndex) override;
  void MasterOnNextButtonClicked();
  void NotMasterOnNextButtonClicked();
  void NotMasterOnCurrentQuestionRecieved();
  // The leave dialog's button: out of the room and back to the menu; the fee is lost.
  void OnLeaveGameClicked();

  // Whether the current question's time ran out here and it was not answered.
  bool timedOutUnanswered() const { return IsGameStarted && CurrentTime <= 0 && !CurrentQuestionAnswered; }
  // The players who answered the question on the board (the local one included once it did).
  const std::set<int>& answered() const { return answered_; }

  void OnMasterDutiesTakenOver() override;
  void OnLeftAlone() override;
  void OnConnectionLost() override;
  void OnRejoined() override;
  void OnConnectionGivenUp() override;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 protected:
  void ShowScore() override;

 private:
  Routine StartRoutine();
  Routine PauseAfterSend();
  Routine ShowQuestionAfterDelay(int number, int runningNumber);
  Routine EndGame();
  bool isMaster() const;
  bool fromMaster(int senderId) const;
  // Puts question `number` up as the `runningNumber`-th and opens the board for it.
  void putUp(int number, int runningNumber);
  void resetForNextQuestion();
  void restartTimerBar();
  void showProgress();
  // What the players' cards show now (and their name labels written).
  std::vector<SeatView> seatViews();
  void publishScore();
  // The room's record of the game (see above).
  struct RoomQuestion {
    int running = 0;          // past the count: the game has ended
    int64_t startedAtMs = 0;  // the service's clock
    std::vector<int> asked;   // in order; the last is the one up
  };
  std::optional<RoomQuestion> roomQuestion() const;
  bool takeSetupFromRoom();
  // Starts at the question the room is at, when the master's start was lost to this device.
  bool startFromRoom();
  void showTimeLeft();
  void writeQuestion(int running);
  // Puts up the question the room is at, with the time left of it.
  void takeQuestionFromRoom(const RoomQuestion& q);
  void answeredFromRoom();
  void onRoomProperties(const net::Table& changed);
  void stop();

  std::vector<int> askedNumbers_;  // every question number put up, in order
  int64_t questionStartedAtMs_ = 0;
  int shownQuestion_ = 0;  // the question whose texts are up
  RoutineHandle starting_;

  Subscription eventSub_, propsSub_;
  std::set<int> answered_;      // actors who tapped an option on the current question
  std::vector<int> seatActors_;
  bool awaitingQuestion_ = false;  // moved on, the next question's number not here yet
  bool ending_ = false;
  bool loadedResults_ = false;
  bool internetWasMissing_ = false;
};

}  // namespace zx

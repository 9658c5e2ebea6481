#pragma once
// The quiz against the clock, "QuizGameSinglePlayer": a run of timed multiple-choice questions from the
// bank. Each question stays open for the time per question plus one second (the first one a second
// more); a correct tap scores 100 points; at the time-out the correct option is shown and 1.5 s later the
// next question follows. A second after the last question's time-out the score goes to the results
// screen. With the dummy opponent standing in for an online match, the scene charges the entry fee.
//
// A bank that cannot be loaded shows a message panel with the way back to the menu instead of an empty
// board (and no fee is charged for a game that never starts). A right answer and the time running out
// have sounds of their own (a wrong one plays "RPSLoose").
#include "party/quiz/quiz_board.h"

namespace zx {

class TimerBarUI;

class QuizGameSinglePlayer : public QuizBoard {
 public:
  static constexpr double kFirstQuestionDelay = 0.3;
  static constexpr double kNextQuestionDelay = 1.5;
  // What the bank's message tells the player to do (the reason itself goes to the log).
  static constexpr const char* kQuestionBankAdvice =
      "Please install the game again, or try once more later.";

  Ref<ui::Text> TimerText;  // kept for the screen's layout; the bar shows the time
  Ref<ui::Text> Score;
  float TimerMax = 0;
  float CurrentTime = 0;
  int TotalQuestionsEnteredByPlayer = 0;
  int TotalQuestionsAsked = 0;
  bool IsGameStarted = false;
  bool IsGameEnded = false;
  float progressValue = 0;
  Ref<ui::Image> ProgressBar;
  Ref<ui::Text> LeftCircleText, RightCircleText;
  bool isDelayNextQuestionCalled = false;
  Ref<TimerBarUI> ProfileTimer;

  // The message shown when the bank cannot be loaded, and its line with the reason.
  Ref<GameObject> QuestionBankErrorPanel;
  Ref<ui::Text> QuestionBankErrorText;

  void OnNextButtonClicked();
  void WaitForLoadWinnerScene();
  // The bank message's button: back to the menu (a dummy game that never started ends with it).
  void OnBackToMenuClicked();

  void start() override;
  void update() override;

 protected:
  void ShowScore() override;

 private:
  Routine BeginFirstQuestion();
  // After a question is put up: if it is the last one, the results follow a second after its time-out.
  void scheduleResultsIfLast();
  void showQuestionBankError();
  // The progress track and its two numbers, written whenever a question is asked.
  void showProgress();
};

}  // namespace zx

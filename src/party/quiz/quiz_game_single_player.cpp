/*
 * Runs the solo quiz as a countdown: start() reads the bank and the settings, a short routine puts
 * up the first question, and update() counts CurrentTime down to the time-out, which shows the
 * answer and queues OnNextButtonClicked(). The results run on a timer of their own, set when the
 * last question goes up. It ends in WaitForLoadWinnerScene(), whose IsGameEnded stops update() and
 * any move-on still waiting. TotalQuestionsAsked counts the questions already closed, so the one
 * on the board is that number plus one.
 */
#include "party/quiz/quiz_game_single_player.h"

#include "online/dummy_player.h"
#include "party/quiz/quiz_rules.h"
#include "party/quiz/timer_bar_ui.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
// Checks the type first, so a missing key or a value of another type gives nullopt, while a stored
// 0 still comes back as 0.
std::optional<int> storedInt(const Prefs& p, const char* key) {
  return p.typeOf(key) == PrefType::Int ? std::optional<int>(p.getInt(key)) : std::nullopt;
}
std::optional<float> storedFloat(const Prefs& p, const char* key) {
  return p.typeOf(key) == PrefType::Float ? std::optional<float>(p.getFloat(key)) : std::nullopt;
}
}  // namespace

// A failed bank still passes through the settings and labels below, but returns before the first
// routine starts. IsGameStarted then stays false and update() does nothing behind the message.
void QuizGameSinglePlayer::start() {
  Prefs& prefs = app().prefs();
  isDelayNextQuestionCalled = false;
  prefs.setInt("PlayedQuiz", 1);
  // The bank is read first, so a quiz that cannot start does not cost the entry fee.
  bool bankReady = SetupQuestionList();
  if (bankReady && dummyOpponent(app()).active())
    if (PlayerFabManager* profile = PlayerFabManager::instance(app())) profile->deductEntryFreeCoins();
  logAnalyticsEvent(app(), "Quiz_SinglePlayer");

  // A setting that yields 15 seconds makes TimerMax 16; the first question gets one more, 17.
  TimerMax = quizSecondsPerQuestion(storedFloat(prefs, "TimePerQuestion")) + 1;
  TotalQuestionsEnteredByPlayer = quizQuestionCount(storedInt(prefs, "TotalQuestions"), TotalQuestionsAvailable);
  IsGameStarted = false;
  if (ScoreText) ScoreText->text = "Score: 0";
  showProgress();

  if (!bankReady) {
    showQuestionBankError();
    return;
  }
  startRoutine(BeginFirstQuestion());
}

Routine QuizGameSinglePlayer::BeginFirstQuestion() {
  co_await waitSeconds(kFirstQuestionDelay);
  // Question numbers start at 1, so a bank of 50 is drawn with range(1, 51).
  CurrentQuestionIndex = app().random().range(1, TotalQuestionsAvailable + 1);
  // A pointer to the board's own list, not a copy: what OnNextButtonClicked() erases is gone from
  // QuestionList too.
  GameQuestionList = &QuestionList;
  CurrentTime = TimerMax + 1;
  ShowQuestionNumbered(CurrentQuestionIndex, 1);
  // Until this is set, update() leaves CurrentTime alone; it is 0 during the opening wait and
  // would otherwise time out at once.
  IsGameStarted = true;
  // The bar shows the time this question really has: full when it is put up, empty at its time-out.
  if (ProfileTimer) ProfileTimer->beginSeconds(CurrentTime);
  scheduleResultsIfLast();
}

// Must be called after CurrentTime is set and before the question is counted. With 10 questions it
// acts when TotalQuestionsAsked is 9, and at 16 seconds the results come after 17. That is half a
// second before the last move-on (1.5 s after the time-out), which then finds IsGameEnded set.
void QuizGameSinglePlayer::scheduleResultsIfLast() {
  if (TotalQuestionsEnteredByPlayer != TotalQuestionsAsked + 1) return;
  invoke([this] { WaitForLoadWinnerScene(); }, double(CurrentTime) + 1);
}

// On the third of 10 questions this writes 3 and 10 and fills 2/10 of the bar. After the last one
// the left number stays at 10 instead of going to 11.
void QuizGameSinglePlayer::showProgress() {
  if (TotalQuestionsAsked < TotalQuestionsEnteredByPlayer && LeftCircleText)
    LeftCircleText->text = std::to_string(TotalQuestionsAsked + 1);
  if (RightCircleText) RightCircleText->text = std::to_string(TotalQuestionsEnteredByPlayer);
  if (ProgressBar && TotalQuestionsEnteredByPlayer > 0)
    ProgressBar->fill.amount = float(TotalQuestionsAsked) / float(TotalQuestionsEnteredByPlayer);
}

void QuizGameSinglePlayer::update() {
  if (!IsGameStarted || IsGameEnded) return;
  CurrentTime -= float(app().time().deltaTime());
  if (CurrentTime >= 0) return;
  DisplayCorrectOption();
  // Held at 0, the clock drops below zero again on the next frame, so this part repeats until the
  // next question. The two flags below keep the sound, the queued move-on and the disabling to
  // once per question.
  CurrentTime = 0;
  if (!isDelayNextQuestionCalled) {
    isDelayNextQuestionCalled = true;
    if (!CurrentQuestionAnswered)
      if (AudioManager* audio = AudioManager::instance(app())) audio->Play("TimeUp");
    invoke([this] {
      isDelayNextQuestionCalled = false;
      OnNextButtonClicked();
    }, kNextQuestionDelay);
  }
  if (!CurrentQuestionAllOptionsDisabled) {
    CurrentQuestionAllOptionsDisabled = true;
    DisableCurrentQuestionAllOptions();
  }
}

void QuizGameSinglePlayer::OnNextButtonClicked() {
  // Once the score has been handed over the board stays as it is.
  if (IsGameEnded) return;
  EnableCurrentQuestionAllOptions();
  UpdateOptionSpriteToNormal();
  CurrentQuestionAnswered = false;

  // Erased before the next draw, so the question just closed is no longer in the list when
  // GetRandomNumber() runs.
  if (GameQuestionList) GameQuestionList->erase(CurrentQuestionIndex);
  ++TotalQuestionsAsked;
  showProgress();
  if (TotalQuestionsAsked >= TotalQuestionsEnteredByPlayer) return;

  CurrentQuestionIndex = GetRandomNumber(CurrentQuestionIndex);
  CurrentQuestionAllOptionsDisabled = false;
  CurrentTime = TimerMax;
  if (ProfileTimer) ProfileTimer->beginSeconds(CurrentTime);
  ShowQuestionNumbered(CurrentQuestionIndex, TotalQuestionsAsked + 1);
  scheduleResultsIfLast();
}

// start() puts "Score: 0" in the first label alone; from the first call here that label keeps only
// the prefix and the points go to the second.
void QuizGameSinglePlayer::ShowScore() {
  if (ScoreText) ScoreText->text = "Score: ";
  if (Score) Score->text = std::to_string(PlayerScore);
}

// The flag goes up first so that nothing changes the board or the score's question count while the
// results load.
void QuizGameSinglePlayer::WaitForLoadWinnerScene() {
  IsGameEnded = true;
  Prefs& prefs = app().prefs();
  prefs.setInt("PlayerScore", PlayerScore);
  // The results show the score out of "TotalQuestions": keep it equal to the questions really asked.
  if (storedInt(prefs, "TotalQuestions") != TotalQuestionsEnteredByPlayer)
    prefs.setInt("TotalQuestions", TotalQuestionsEnteredByPlayer);
  app().scenes().load(scene::kWinnersSingle);
}

void QuizGameSinglePlayer::showQuestionBankError() {
  // The reason (a file and what is wrong with it) is in the log; the player gets what to do about it.
  if (QuestionBankErrorText) QuestionBankErrorText->text = kQuestionBankAdvice;
  if (QuestionBankErrorPanel) QuestionBankErrorPanel->setActive(true);
  // Nothing counts down behind the message.
  if (ProfileTimer) {
    ProfileTimer->setEnabled(false);
    ProfileTimer->stopAllRoutines();
  }
}

void QuizGameSinglePlayer::OnBackToMenuClicked() {
  if (AudioManager* audio = AudioManager::instance(app())) {
    audio->Play("AllButtonClick");
    dummyOpponent(app()).end();
  }
  app().scenes().load(scene::kMainMenu);
}

}  // namespace zx

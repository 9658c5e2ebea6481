#include "party/quiz/quiz_game_multi_player.h"

#include <algorithm>

#include "online/player_seats.h"
#include "party/quiz/quiz_rules.h"
#include "party/quiz/timer_bar_ui.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
constexpr int kTimerTicks = 100;           // a question's bar: ten seconds of 0.1 s ticks
constexpr float kLongestQuestion = 600;    // a master's time per question beyond this is refused

std::optional<int> storedInt(const Prefs& p, const char* key) {
  return p.typeOf(key) == PrefType::Int ? std::optional<int>(p.getInt(key)) : std::nullopt;
}
std::optional<float> storedFloat(const Prefs& p, const char* key) {
  return p.typeOf(key) == PrefType::Float ? std::optional<float>(p.getFloat(key)) : std::nullopt;
}
}  // namespace

bool QuizGameMultiPlayer::isMaster() const { return app().rooms().isMasterClient(); }

bool QuizGameMultiPlayer::fromMaster(int senderId) const { return senderId == app().rooms().masterActorNumber(); }

// ---- start --------------------------------------------------------------------------------------------

void QuizGameMultiPlayer::start() {
  Prefs& prefs = app().prefs();
  net::RoomClient& rooms = app().rooms();
  prefs.setInt("PlayedQuiz", 1);
  // A bank that cannot be read leaves nothing to play: no fee for it.
  bool bankReady = SetupQuestionList();
  if (bankReady)
    if (auto* profile = PlayerFabManager::instance(app())) profile->deductEntryFreeCoins();
  logAnalyticsEvent(app(), "Quiz_MultiPlayer");
  prefs.setInt("PlayerScore", 0);
  rooms.setPlayerCustomProperties(rooms.localActorNumber(), {{"score", net::Value::int32(0)}});

  if (isMaster()) {
    TimerMax = quizSecondsPerQuestion(storedFloat(prefs, "TimePerQuestion")) + 1;
    CurrentTime = TimerMax;
    TotalQuestionsEnteredByMaster = quizQuestionCount(storedInt(prefs, "TotalQuestions"), TotalQuestionsAvailable);
  }
  IsGameStarted = false;
  if (ScoreText) ScoreText->text = "Score: 0";
  GameQuestionList = &QuestionList;
  CurrentQuestionIndex = app().random().range(1, TotalQuestionsAvailable + 1);
  std::vector<int> actors;
  if (const net::Room* room = rooms.currentRoom())
    for (auto& [actor, p] : room->players()) actors.push_back(actor);
  seatActors_ = seatOrder(actors, rooms.localActorNumber());
  DisableCurrentQuestionAllOptions();
  CurrentQuestionAllOptionsDisabled = true;
  showProgress();
  if (seats) {
    seats->source = [this] { return seatViews(); };
    seats->show(seatViews());
  }
  if (!bankReady) {
    show(QuestionBankErrorPanel, true);
    return;
  }
  startRoutine(StartRoutine());
}

void QuizGameMultiPlayer::onEnable() {
  eventSub_ = app().rooms().eventReceived.connect(
      [this](uint8_t code, const net::Value& content, int sender) { OnEvent(code, content, sender); });
}

void QuizGameMultiPlayer::onDisable() { eventSub_.reset(); }

Routine QuizGameMultiPlayer::StartRoutine() {
  co_await waitSeconds(kStep);  // the bank is loaded
  if (isMaster()) {
    SendTimePerQuestion();
    co_await waitSeconds(kStep);
    SendTotalQuestions();
    co_await waitSeconds(kStep);
    SendCurrentQuestionIndex();
    co_await waitSeconds(kStep);
  } else {
    // One after the other, as the master sends them. A device that becomes master while it waits (the
    // master left) takes its own value for what is missing and sends it to the others.
    co_await waitUntil([this] { return IsCurrentQuestionIndexRcvd || isMaster(); });
    if (IsCurrentQuestionIndexRcvd) CurrentQuestionIndex = CurrentQuestionIndexRcvd;
    else SendCurrentQuestionIndex();
    co_await waitUntil([this] { return IsTimerMaxRcvd || isMaster(); });
    if (IsTimerMaxRcvd) {
      TimerMax = TimerMaxRcvd;
    } else {
      TimerMax = quizSecondsPerQuestion(storedFloat(app().prefs(), "TimePerQuestion")) + 1;
      SendTimePerQuestion();
    }
    co_await waitUntil([this] { return IsTotalQuestionsEnteredByMasterRcvd || isMaster(); });
    if (IsTotalQuestionsEnteredByMasterRcvd) {
      TotalQuestionsEnteredByMaster = TotalQuestionsEnteredByMasterRcvd;
      app().prefs().setInt("TotalQuestions", TotalQuestionsEnteredByMaster);
    } else {
      TotalQuestionsEnteredByMaster =
          quizQuestionCount(storedInt(app().prefs(), "TotalQuestions"), TotalQuestionsAvailable);
      SendTotalQuestions();
    }
  }
  CurrentTime = TimerMax;
  putUp(CurrentQuestionIndex, 1);
  IsCurrentQuestionIndexRcvd = false;
  TotalQuestionsAsked += 1;
  IsGameStarted = true;
  restartTimerBar();
  showProgress();
}

// ---- events -------------------------------------------------------------------------------------------

namespace {
net::RaiseEventOptions toOthers() {
  net::RaiseEventOptions o;
  o.receivers = net::Receivers::Others;
  return o;
}
net::Value one(net::Value v) { return net::Value(net::Array{std::move(v)}); }
}  // namespace

void QuizGameMultiPlayer::SendTotalQuestions() {
  app().rooms().raiseEvent(SEND_TOTAL_QUESTIONS_EVENT, one(net::Value::int32(TotalQuestionsEnteredByMaster)), toOthers());
}
void QuizGameMultiPlayer::SendTimePerQuestion() {
  app().rooms().raiseEvent(SEND_TIME_PER_QUESTION_EVENT, one(net::Value(TimerMax)), toOthers());
}
void QuizGameMultiPlayer::SendCurrentQuestionIndex() {
  app().rooms().raiseEvent(SEND_CURRENT_QUESTION_INDEX_EVENT, one(net::Value::int32(CurrentQuestionIndex)), toOthers());
}
void QuizGameMultiPlayer::SendCurrentQuestionAnswered() {
  app().rooms().raiseEvent(SEND_CURRENT_QUESTION_ANSWERED_EVENT, one(net::Value(CurrentQuestionAnswered)), toOthers());
}
void QuizGameMultiPlayer::SendOnNextButtonClicked() {
  app().rooms().raiseEvent(SEND_NEXT_BUTTON_CLICKED_EVENT, one(net::Value(IsNextButtonClicked)), toOthers());
}
void QuizGameMultiPlayer::SendIsCurrentAnswerCorrect() {
  app().rooms().raiseEvent(SEND_IS_CURRENT_ANSWER_CORRECT_EVENT, one(net::Value(IsCurrentAnswerCorrect)), toOthers());
}

void QuizGameMultiPlayer::OnEvent(uint8_t eventCode, const net::Value& content, int senderId) {
  if (eventCode > SEND_IS_CURRENT_ANSWER_CORRECT_EVENT) return;
  const net::Value& v = content.isArray() && content.size() == 1 ? content[size_t(0)] : net::Value::null();
  // What shapes the game comes from the master alone; a results screen's score (a name and a number)
  // from a player who got there first is none of these.
  bool masters = eventCode <= SEND_CURRENT_QUESTION_INDEX_EVENT || eventCode == SEND_NEXT_BUTTON_CLICKED_EVENT;
  if (masters && !fromMaster(senderId)) {
    logWarning("quiz: event " + std::to_string(eventCode) + " not from the master was dropped");
    return;
  }
  switch (eventCode) {
    case SEND_TOTAL_QUESTIONS_EVENT:
      if (!v.isInteger()) break;
      TotalQuestionsEnteredByMasterRcvd = quizQuestionCount(int(v.toInteger().value_or(0)), TotalQuestionsAvailable);
      IsTotalQuestionsEnteredByMasterRcvd = true;
      return;
    case SEND_TIME_PER_QUESTION_EVENT: {
      auto seconds = v.toNumber();
      if (!seconds || !(*seconds > 0) || *seconds > kLongestQuestion) break;
      TimerMaxRcvd = float(*seconds);
      IsTimerMaxRcvd = true;
      return;
    }
    case SEND_CURRENT_QUESTION_INDEX_EVENT: {
      int n = v.isInteger() ? int(v.toInteger().value_or(0)) : 0;
      if (n < 1 || n > TotalQuestionsAvailable) break;
      CurrentQuestionIndexRcvd = n;
      IsCurrentQuestionIndexRcvd = true;
      return;
    }
    case SEND_CURRENT_QUESTION_ANSWERED_EVENT:
      if (!v.isBool()) break;
      ++TotalPlayersAnsweredCurrentQuestion;
      CurrentQuestionAnsweredRcvd = v.asBool();
      answered_.insert(senderId);
      return;
    case SEND_NEXT_BUTTON_CLICKED_EVENT:
      if (!v.isBool()) break;
      IsNextButtonClickedRcvd = v.asBool();
      return;
    case SEND_IS_CURRENT_ANSWER_CORRECT_EVENT:
      if (!v.isBool()) break;
      if (v.asBool()) IsCurrectAnswerCorrectByOtherUsers = true;
      return;
    default:
      return;
  }
  logWarning("quiz: a malformed event " + std::to_string(eventCode) + " was dropped");
}

// ---- the board ----------------------------------------------------------------------------------------

void QuizGameMultiPlayer::OnOptionClicked(int OptionIndex) {
  if (!IsGameStarted || IsGameEnded || CurrentQuestionAllOptionsDisabled) return;
  int before = PlayerScore;
  QuizBoard::OnOptionClicked(OptionIndex);
  IsCurrentAnswerCorrect = PlayerScore > before;
  app().prefs().setInt("PlayerScore", PlayerScore);
  answered_.insert(app().rooms().localActorNumber());
  SendIsCurrentAnswerCorrect();
  SendCurrentQuestionAnswered();
}

void QuizGameMultiPlayer::ShowScore() {
  if (ScoreText) ScoreText->text = "Score: " + std::to_string(PlayerScore);
}

void QuizGameMultiPlayer::putUp(int number, int runningNumber) {
  CurrentQuestionIndex = number;
  Exclude.insert(number);  // so a master who takes over never asks it again
  ShowQuestionNumbered(number, runningNumber);
  UpdateOptionSpriteToNormal();
  // The options open with the texts they stand for.
  EnableCurrentQuestionAllOptions();
  CurrentQuestionAllOptionsDisabled = false;
  answered_.clear();
  showProgress();
}

void QuizGameMultiPlayer::restartTimerBar() {
  if (!ProfileTimer) return;
  // One countdown at a time: a second tick routine would drain the bar twice as fast.
  ProfileTimer->stopAllRoutines();
  ProfileTimer->Begain(kTimerTicks);
}

void QuizGameMultiPlayer::resetForNextQuestion() {
  restartTimerBar();
  UpdateOptionSpriteToNormal();
  TotalPlayersAnsweredCurrentQuestion = 0;
  IsCurrentAnswerCorrect = false;
  IsCurrectAnswerCorrectByOtherUsers = false;
  IsPopUpDisplayed = false;
  CurrentQuestionAnswered = false;
  answered_.clear();
}

void QuizGameMultiPlayer::MasterOnNextButtonClicked() {
  resetForNextQuestion();
  IsNextButtonClicked = true;
  SendOnNextButtonClicked();
  if (GameQuestionList) GameQuestionList->erase(CurrentQuestionIndex);
  ++TotalQuestionsAsked;
  showProgress();
  if (TotalQuestionsAsked > TotalQuestionsEnteredByMaster) return;  // the last one is done: the game ends
  CurrentQuestionIndex = GetRandomNumber(CurrentQuestionIndex);
  CurrentTime = TimerMax;
  IsNextButtonClicked_New = false;
  SendCurrentQuestionIndex();
  startRoutine(ShowQuestionAfterDelay(CurrentQuestionIndex, TotalQuestionsAsked));
}

Routine QuizGameMultiPlayer::ShowQuestionAfterDelay(int number, int runningNumber) {
  co_await waitSeconds(kShowDelay);
  if (IsGameEnded) co_return;
  putUp(number, runningNumber);
  IsCurrentQuestionIndexRcvd = false;
}

void QuizGameMultiPlayer::NotMasterOnNextButtonClicked() {
  resetForNextQuestion();
  CurrentTime = TimerMax;
  if (GameQuestionList) GameQuestionList->erase(CurrentQuestionIndex);
  ++TotalQuestionsAsked;
  awaitingQuestion_ = TotalQuestionsAsked <= TotalQuestionsEnteredByMaster;
  showProgress();
}

void QuizGameMultiPlayer::NotMasterOnCurrentQuestionRecieved() {
  if (!awaitingQuestion_) return;  // a number for a question already up
  awaitingQuestion_ = false;
  putUp(CurrentQuestionIndexRcvd, TotalQuestionsAsked);
}

void QuizGameMultiPlayer::publishScore() {
  net::RoomClient& rooms = app().rooms();
  const net::Player* me = rooms.localPlayer();
  if (!me) return;
  auto it = me->properties.find("score");
  if (it != me->properties.end() && it->second.toInteger().value_or(-1) == PlayerScore) return;
  rooms.setPlayerCustomProperties(me->actorNumber, {{"score", net::Value::int32(PlayerScore)}});
}

// ---- every frame --------------------------------------------------------------------------------------

void QuizGameMultiPlayer::update() {
  bool offline = !app().internetReachable();
  if (offline && !internetWasMissing_) logLine("Error. Check internet connection!");
  internetWasMissing_ = offline;
  show(InternetIssue, offline);

  bool alone = departures && departures->leftAlone();
  if (IsGameStarted && !IsGameEnded && !alone) {
    CurrentTime -= float(app().time().deltaTime());
    if (CurrentTime < 0) {
      DisplayCorrectOption();
      CurrentTime = 0;
      if (!CurrentQuestionAllOptionsDisabled) {
        DisableCurrentQuestionAllOptions();
        CurrentQuestionAllOptionsDisabled = true;
      }
      // The points of a closed question are everybody's to see.
      publishScore();
      if (isMaster() && !IsNextButtonClicked_New) {
        IsNextButtonClicked_New = true;
        MasterOnNextButtonClicked();
      }
    }
    if (!isMaster()) {
      // The move on first, then the new number: the number prefix counts right when both came at once.
      if (IsNextButtonClickedRcvd) {
        IsNextButtonClickedRcvd = false;
        NotMasterOnNextButtonClicked();
      }
      if (IsCurrentQuestionIndexRcvd) {
        IsCurrentQuestionIndexRcvd = false;
        NotMasterOnCurrentQuestionRecieved();
      }
    }
  }
  if (IsGameStarted && !ending_ && TotalQuestionsAsked > TotalQuestionsEnteredByMaster) {
    ending_ = true;
    startRoutine(EndGame());
  }

  show(WaitingPanel, !IsGameStarted && !alone);
  if (WaitingText && !IsGameStarted) {
    const net::Room* room = app().rooms().currentRoom();
    const net::Player* master = room ? room->player(room->masterActorNumber()) : nullptr;
    std::string text = isMaster() || !master ? "Choosing the questions…" : master->nickname + " picks the questions…";
    if (WaitingText->text != text) WaitingText->text = text;
  }
  if (app().input().getKeyDown(Key::Escape) && LeaveDialog) LeaveDialog->setActive(!LeaveDialog->activeSelf());
}

Routine QuizGameMultiPlayer::EndGame() {
  IsGameEnded = true;
  DisableCurrentQuestionAllOptions();
  CurrentQuestionAllOptionsDisabled = true;
  app().prefs().setInt("PlayerScore", PlayerScore);
  publishScore();
  co_await waitSeconds(kResultsDelay);
  // The master takes the room along; the others follow it, or take the room themselves once the
  // service makes one of them master.
  co_await waitUntil([this] { return isMaster(); });
  if (departures) departures->gameOver();
  loadedResults_ = true;
  app().rooms().loadLevel(scene::kWinnersMulti);
}

void QuizGameMultiPlayer::showProgress() {
  int total = isMaster() || IsTotalQuestionsEnteredByMasterRcvd || IsGameStarted ? TotalQuestionsEnteredByMaster
                                                                                 : kQuizDefaultQuestions;
  if (LeftCircleText) LeftCircleText->text = std::to_string(std::clamp(TotalQuestionsAsked, 1, std::max(total, 1)));
  if (RightCircleText) RightCircleText->text = std::to_string(total);
  if (ProgressBar && total > 0)
    ProgressBar->fill.amount = std::clamp(float(std::max(TotalQuestionsAsked - 1, 0)) / float(total), 0.0f, 1.0f);
}

std::vector<SeatView> QuizGameMultiPlayer::seatViews() {
  const Ref<ui::Text>* labels[] = {&Player_text, &Player1_text, &Player2_text, &Player3_text};
  const net::Room* room = app().rooms().currentRoom();
  int local = app().rooms().localActorNumber();
  std::vector<SeatView> views;
  for (size_t i = 0; i < seatActors_.size() && i < 4; ++i) {
    int actor = seatActors_[i];
    const net::Player* p = room ? room->player(actor) : nullptr;
    SeatView v;
    v.name = p ? p->nickname : departures ? departures->nameOf(actor) : "";
    v.local = actor == local;
    if (v.local) {
      v.score = PlayerScore;
    } else if (p) {
      auto it = p->properties.find("score");
      if (it != p->properties.end()) v.score = int(it->second.toInteger().value_or(0));
    }
    v.gone = departures && departures->isGone(actor);
    if (IsGameStarted && !IsGameEnded && answered_.count(actor)) v.status = "Answered";
    else if (p && p->inactive) v.status = "Away";
    views.push_back(v);
    if (*labels[i]) (*labels[i])->text = v.name;
  }
  return views;
}

// ---- departures ---------------------------------------------------------------------------------------

void QuizGameMultiPlayer::OnMasterDutiesTakenOver() {
  if (!IsGameStarted) return;  // the start routine sends what is missing
  // What the old master sent last is taken first, as the frame would have.
  if (IsNextButtonClickedRcvd) {
    IsNextButtonClickedRcvd = false;
    NotMasterOnNextButtonClicked();
  }
  if (IsCurrentQuestionIndexRcvd) {
    IsCurrentQuestionIndexRcvd = false;
    NotMasterOnCurrentQuestionRecieved();
  }
  if (awaitingQuestion_) {
    // The old master moved on without naming the next question: this device names it.
    awaitingQuestion_ = false;
    CurrentQuestionIndex = GetRandomNumber(CurrentQuestionIndex);
    SendCurrentQuestionIndex();
    putUp(CurrentQuestionIndex, TotalQuestionsAsked);
    logLine("quiz: the new master puts up question " + std::to_string(CurrentQuestionIndex));
  }
  IsNextButtonClicked_New = false;
}

void QuizGameMultiPlayer::OnLeftAlone() {
  stopAllRoutines();
  IsGameEnded = true;
  DisableCurrentQuestionAllOptions();
  CurrentQuestionAllOptionsDisabled = true;
  if (ProfileTimer) ProfileTimer->stopAllRoutines();
}

void QuizGameMultiPlayer::OnLeaveGameClicked() {
  if (departures) departures->ClickOnMenuButton();
}

}  // namespace zx

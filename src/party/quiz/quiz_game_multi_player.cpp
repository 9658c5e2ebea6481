/*
 * Runs a quiz round that several devices play in step, with the room's master deciding time, count
 * and questions. The master sends its decisions as events; OnEvent stores them in the "Rcvd"
 * fields, and StartRoutine and update act on them later. The master also writes the state into the
 * room properties "quizSetup" and "quizQuestion", from which a device that missed events, or takes
 * over as master, catches up. When the clock runs out the question closes and the master moves on,
 * until TotalQuestionsAsked exceeds TotalQuestionsEnteredByMaster and EndGame leads to the
 * results.
 */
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
  // A key holding another type counts as not set, so the rule functions receive "no value" instead
  // of a misread one.
  return p.typeOf(key) == PrefType::Int ? std::optional<int>(p.getInt(key)) : std::nullopt;
}
std::optional<float> storedFloat(const Prefs& p, const char* key) {
  return p.typeOf(key) == PrefType::Float ? std::optional<float>(p.getFloat(key)) : std::nullopt;
}
}  // namespace

bool QuizGameMultiPlayer::isMaster() const { return app().rooms().isMasterClient(); }

// Compared with the master at the moment the event is handled: what a former master sent is
// refused once the role has passed on.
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
  // A fresh record in the room (a rematch plays in the same room).
  if (isMaster())
    if (net::Room* room = rooms.currentRoom())
      room->setCustomProperties({{"quizSetup", net::Value()}, {"quizQuestion", net::Value()}});

  if (isMaster()) {
    // TimerMax is the chosen time plus one second, and this sum is what gets sent: 10 seconds
    // become 11 here and arrive as 11, so a receiver must not add the second again.
    TimerMax = quizSecondsPerQuestion(storedFloat(prefs, "TimePerQuestion")) + 1;
    CurrentTime = TimerMax;
    TotalQuestionsEnteredByMaster = quizQuestionCount(storedInt(prefs, "TotalQuestions"), TotalQuestionsAvailable);
  }
  IsGameStarted = false;
  if (ScoreText) ScoreText->text = "Score: 0";
  GameQuestionList = &QuestionList;
  // Each device draws a first question. A device that is not the master replaces its draw with the
  // number received, and uses its own just when it becomes master before one has come.
  CurrentQuestionIndex = app().random().range(1, TotalQuestionsAvailable + 1);
  std::vector<int> actors;
  if (const net::Room* room = rooms.currentRoom())
    for (auto& [actor, p] : room->players()) actors.push_back(actor);
  // The seats are settled once, at the start. A player who leaves later keeps the seat, and
  // seatViews marks it as gone.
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
  starting_ = startRoutine(StartRoutine());
}

void QuizGameMultiPlayer::onEnable() {
  net::RoomClient& rooms = app().rooms();
  // Both handlers capture this, so the subscriptions are members that onDisable resets; otherwise
  // the room could call into a component no longer in use.
  eventSub_ = rooms.eventReceived.connect(
      [this](uint8_t code, const net::Value& content, int sender) { OnEvent(code, content, sender); });
  propsSub_ = rooms.roomPropertiesUpdated.connect([this](const net::Table& changed) { onRoomProperties(changed); });
}

void QuizGameMultiPlayer::onDisable() {
  eventSub_.reset();
  propsSub_.reset();
}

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
    // The "Rcvd" flags stay set until they are used, so the waits need not follow the order of
    // sending. The master sends the index last, and a time and a count that came before it are
    // picked up here without further waiting.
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
  // From here on both roles do the same: the clock starts full and the first question goes up with
  // running number 1. The received flag is cleared because its number is now used.
  CurrentTime = TimerMax;
  putUp(CurrentQuestionIndex, 1);
  IsCurrentQuestionIndexRcvd = false;
  TotalQuestionsAsked += 1;
  IsGameStarted = true;
  restartTimerBar();
  showProgress();
  if (isMaster()) {
    // The setup has to be in the room before the question. The others react to a change of
    // "quizQuestion", and startFromRoom gives up when it finds no valid "quizSetup".
    if (net::Room* room = app().rooms().currentRoom())
      room->setCustomProperties(
          {{"quizSetup", net::Value(net::Array{net::Value(TimerMax), net::Value::int32(TotalQuestionsEnteredByMaster)})}});
    writeQuestion(TotalQuestionsAsked);
  }
}

// ---- events -------------------------------------------------------------------------------------------

namespace {
net::RaiseEventOptions toOthers() {
  // The sender does not get its own event back, so a sending method's caller must also carry out
  // the step on its own device.
  net::RaiseEventOptions o;
  o.receivers = net::Receivers::Others;
  return o;
}
// Each event carries its value in an array of one element, the shape that OnEvent unpacks.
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
  // Content of another shape becomes null, which fails the type tests below and ends in the log
  // line for malformed events.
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
      // Written as "not greater than zero" so that NaN is refused too, as its comparisons are
      // false. A value of exactly 600 still passes.
      if (!seconds || !(*seconds > 0) || *seconds > kLongestQuestion) break;
      TimerMaxRcvd = float(*seconds);
      IsTimerMaxRcvd = true;
      return;
    }
    case SEND_CURRENT_QUESTION_INDEX_EVENT: {
      // A value that is not an integer turns into 0 and fails the range test. With 71 questions, 1
      // to 71 are accepted.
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
      // A wrong answer does not clear the flag, so one correct answer from another player holds
      // until resetForNextQuestion.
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
  // The base method returns nothing, so a correct answer is recognised by the score having grown.
  int before = PlayerScore;
  QuizBoard::OnOptionClicked(OptionIndex);
  IsCurrentAnswerCorrect = PlayerScore > before;
  app().prefs().setInt("PlayerScore", PlayerScore);
  net::RoomClient& rooms = app().rooms();
  answered_.insert(rooms.localActorNumber());
  SendIsCurrentAnswerCorrect();
  SendCurrentQuestionAnswered();
  // The events above reach the devices connected now. This property stays with the player and
  // names the question answered, so that answeredFromRoom can show it on a device that was away.
  rooms.setPlayerCustomProperties(rooms.localActorNumber(), {{"quizAnswered", net::Value::int32(CurrentQuestionIndex)}});
}

void QuizGameMultiPlayer::ShowScore() {
  if (ScoreText) ScoreText->text = "Score: " + std::to_string(PlayerScore);
}

void QuizGameMultiPlayer::putUp(int number, int runningNumber) {
  CurrentQuestionIndex = number;
  shownQuestion_ = number;
  // The master has already added the number in MasterOnNextButtonClicked. If 12 was added there,
  // the last entry is 12 when the delayed putUp(12) runs, and it is not listed twice.
  if (askedNumbers_.empty() || askedNumbers_.back() != number) askedNumbers_.push_back(number);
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
  // Clears what belonged to the closed question. The options are deliberately not opened here:
  // they stay closed until putUp shows the new texts, so a tap in between cannot be judged against
  // the wrong question.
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
  // The move has to go out before the new number: receivers raise awaitingQuestion_ on the move
  // and ignore a number while it is down.
  SendOnNextButtonClicked();
  if (GameQuestionList) GameQuestionList->erase(CurrentQuestionIndex);
  ++TotalQuestionsAsked;
  showProgress();
  // With 10 questions the count reaches 11 here. Returning early leaves IsNextButtonClicked_New
  // set, so update does not move on a second time while the clock stands at zero.
  if (TotalQuestionsAsked > TotalQuestionsEnteredByMaster) {
    writeQuestion(TotalQuestionsAsked);  // the last one is done: the game ends
    return;
  }
  CurrentQuestionIndex = GetRandomNumber(CurrentQuestionIndex);
  CurrentTime = TimerMax;
  IsNextButtonClicked_New = false;
  SendCurrentQuestionIndex();
  // The number must be in the list before writeQuestion runs, because readers of the record take
  // its last entry as the question now up.
  askedNumbers_.push_back(CurrentQuestionIndex);
  writeQuestion(TotalQuestionsAsked);
  startRoutine(ShowQuestionAfterDelay(CurrentQuestionIndex, TotalQuestionsAsked));
}

Routine QuizGameMultiPlayer::ShowQuestionAfterDelay(int number, int runningNumber) {
  // The clock was refilled before this routine started and already runs during the delay. Number
  // and running number are passed in, so they stay those of the move that started it.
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
  // True while another question is due: moving to number 10 of 10 still waits for one, moving to
  // 11 does not, and update then starts the ending.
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
  // update calls this in each frame that finds the clock run out, so a score already stored is not
  // sent again. A stored value that is no integer reads as -1 and is replaced.
  if (it != me->properties.end() && it->second.toInteger().value_or(-1) == PlayerScore) return;
  rooms.setPlayerCustomProperties(me->actorNumber, {{"score", net::Value::int32(PlayerScore)}});
}

// ---- every frame --------------------------------------------------------------------------------------

void QuizGameMultiPlayer::update() {
  // While the connection is lost the clock stands and the screen stays as it was, under the cover.
  if (departures && (departures->reconnecting() || departures->connectionGivenUp())) return;
  bool offline = !app().internetReachable();
  // Logged when the connection goes missing, not in every frame while it stays away.
  if (offline && !internetWasMissing_) logLine("Error. Check internet connection!");
  internetWasMissing_ = offline;
  show(InternetIssue, offline);

  bool alone = departures && departures->leftAlone();
  if (IsGameStarted && !IsGameEnded && !alone) {
    CurrentTime -= float(app().time().deltaTime());
    if (CurrentTime < 0) {
      DisplayCorrectOption();
      // Set back to zero, the clock drops below it again in the next frame. On a device waiting
      // for the master this block therefore repeats, and its steps have to bear repetition.
      CurrentTime = 0;
      if (!CurrentQuestionAllOptionsDisabled) {
        DisableCurrentQuestionAllOptions();
        CurrentQuestionAllOptionsDisabled = true;
      }
      // The points of a closed question are everybody's to see.
      publishScore();
      if (isMaster() && !IsNextButtonClicked_New) {
        // The latch is set before the call because MasterOnNextButtonClicked clears it again once
        // a new question has been drawn.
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
    // The condition stays true from now on, so this flag keeps EndGame from starting anew in each
    // frame. OnConnectionLost clears it, as it stops the routine.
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
  // Set before the waits below so that update stops the clock and taps are refused. The score is
  // published before the delay too, giving it time to reach the others before the results appear.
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
  // Until the master's count is known, a waiting device shows the default number.
  int total = isMaster() || IsTotalQuestionsEnteredByMasterRcvd || IsGameStarted ? TotalQuestionsEnteredByMaster
                                                                                 : kQuizDefaultQuestions;
  // On question 3 of 10 this shows 3 and 10 with the bar at 0.2, since two questions are done.
  // After the last one the count is 11: the text is held at 10 and the bar is full.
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
  // Limited to four by the labels above. A player no longer in the room keeps a name through
  // departures.
  for (size_t i = 0; i < seatActors_.size() && i < 4; ++i) {
    int actor = seatActors_[i];
    const net::Player* p = room ? room->player(actor) : nullptr;
    SeatView v;
    v.name = p ? p->nickname : departures ? departures->nameOf(actor) : "";
    v.local = actor == local;
    if (v.local) {
      // The player's own score is read directly and so changes at once; the others' come from
      // their "score" property, which is published when a question closes.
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
  // The room's record is consulted after the pending events, so it is used just when it is further
  // on than they led. Taking it also clears awaitingQuestion_, and the block below then draws
  // nothing.
  if (auto q = roomQuestion(); q && q->running > TotalQuestionsAsked) takeQuestionFromRoom(*q);
  if (awaitingQuestion_) {
    // The old master moved on without naming the next question: this device names it.
    awaitingQuestion_ = false;
    CurrentQuestionIndex = GetRandomNumber(CurrentQuestionIndex);
    SendCurrentQuestionIndex();
    putUp(CurrentQuestionIndex, TotalQuestionsAsked);
    CurrentTime = TimerMax;
    // Written after putUp, which adds the new number to askedNumbers_; the record would otherwise
    // end with the previous question.
    writeQuestion(TotalQuestionsAsked);
    logLine("quiz: the new master puts up question " + std::to_string(CurrentQuestionIndex));
  }
  // With the latch open, update lets this device move the game on when its clock runs out, or in
  // the next frames if it already has.
  IsNextButtonClicked_New = false;
}

void QuizGameMultiPlayer::stop() {
  // Also stops a running EndGame, so a game halted here does not go on to load the results.
  stopAllRoutines();
  IsGameEnded = true;
  DisableCurrentQuestionAllOptions();
  CurrentQuestionAllOptionsDisabled = true;
  if (ProfileTimer) ProfileTimer->stopAllRoutines();
}

void QuizGameMultiPlayer::OnLeftAlone() { stop(); }
void QuizGameMultiPlayer::OnConnectionGivenUp() { stop(); }

void QuizGameMultiPlayer::OnConnectionLost() {
  // The clock stands (update) and nothing is sent; the start, the next question's texts and the move to
  // the results are taken up again from the room on coming back.
  stopAllRoutines();
  // The stopped EndGame has not finished its work, so update must be able to start it again after
  // the return.
  ending_ = false;
  if (ProfileTimer) ProfileTimer->stopAllRoutines();
}

void QuizGameMultiPlayer::OnRejoined() {
  publishScore();
  if (!IsGameStarted) {
    // If the room holds no complete record of a running game, the start sequence is played from
    // its beginning.
    if (!startFromRoom()) starting_ = startRoutine(StartRoutine());
    return;
  }
  if (auto q = roomQuestion()) {
    if (q->running > TotalQuestionsAsked) {
      logLine("quiz: question " + std::to_string(q->running) + " taken from the room");
      takeQuestionFromRoom(*q);
    } else if (q->running == TotalQuestionsAsked && !IsGameEnded) {
      // The same question: the time that passed meanwhile is gone from it.
      questionStartedAtMs_ = q->startedAtMs;
      double left = TimerMax - double(app().rooms().serverTimeMs() - q->startedAtMs) / 1000.0;
      // With 11 seconds per question and a start 4 seconds ago, 7 are left. Taking the smaller
      // value means that a lost connection gives no time back. A negative result closes the
      // question in the next update.
      CurrentTime = std::min(CurrentTime, float(left));
      if (CurrentTime > 0) showTimeLeft();
    }
  }
  answeredFromRoom();
  // The master's next question whose texts were to come up as the connection went comes up now.
  if (!IsGameEnded && !awaitingQuestion_ && TotalQuestionsAsked <= TotalQuestionsEnteredByMaster &&
      shownQuestion_ != CurrentQuestionIndex)
    putUp(CurrentQuestionIndex, TotalQuestionsAsked);
}

bool QuizGameMultiPlayer::startFromRoom() {
  auto q = roomQuestion();
  // Both records are needed. On false a start routine still waiting for events is left to go on.
  if (!q || !takeSetupFromRoom()) return false;
  // The game began without this device's start: the master's events were lost to it.
  stopRoutine(starting_);
  TimerMax = TimerMaxRcvd;
  TotalQuestionsEnteredByMaster = TotalQuestionsEnteredByMasterRcvd;
  app().prefs().setInt("TotalQuestions", TotalQuestionsEnteredByMaster);
  logLine("quiz: the game taken from the room at question " + std::to_string(q->running));
  takeQuestionFromRoom(*q);
  return true;
}

void QuizGameMultiPlayer::showTimeLeft() {
  if (!ProfileTimer) return;
  ProfileTimer->stopAllRoutines();
  // Scales the time left to bar ticks, rounded: 5.5 of 11 seconds give 50 of 100. At least one
  // tick is passed, and the divisor is held at 1 or more.
  ProfileTimer->Begain(std::max(1, int(kTimerTicks * CurrentTime / std::max(TimerMax, 1.0f) + 0.5f)));
}

std::optional<QuizGameMultiPlayer::RoomQuestion> QuizGameMultiPlayer::roomQuestion() const {
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return std::nullopt;
  auto it = room->customProperties().find("quizQuestion");
  if (it == room->customProperties().end()) return std::nullopt;
  const net::Value& v = it->second;
  // The record is an array of running number, start time in server milliseconds, then the numbers
  // asked in order. [3, t, 12, 40, 7] means that question 7 is up as the third.
  if (!v.isArray() || v.size() < 2 || !v[size_t(0)].isInteger() || !v[size_t(1)].isInteger()) return std::nullopt;
  RoomQuestion q;
  q.running = int(v[size_t(0)].toInteger().value_or(0));
  q.startedAtMs = v[size_t(1)].toInteger().value_or(0);
  for (size_t i = 2; i < v.size(); ++i) {
    int n = int(v[i].toInteger().value_or(0));
    // One number out of range discards the whole record, so callers can use the numbers without
    // checking them again.
    if (n < 1 || n > TotalQuestionsAvailable) return std::nullopt;
    q.asked.push_back(n);
  }
  if (q.running < 1 || q.asked.empty()) return std::nullopt;
  return q;
}

bool QuizGameMultiPlayer::takeSetupFromRoom() {
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return false;
  auto it = room->customProperties().find("quizSetup");
  if (it == room->customProperties().end()) return false;
  const net::Value& v = it->second;
  if (!v.isArray() || v.size() != 2) return false;
  auto seconds = v[size_t(0)].toNumber();
  auto count = v[size_t(1)].toInteger();
  if (!seconds || !(*seconds > 0) || *seconds > kLongestQuestion || !count) return false;
  // Stored after all tests have passed, so a bad record changes nothing. The values go into the
  // "Rcvd" fields, like those from events, and startFromRoom copies them into use.
  TimerMaxRcvd = float(*seconds);
  IsTimerMaxRcvd = true;
  TotalQuestionsEnteredByMasterRcvd = quizQuestionCount(int(*count), TotalQuestionsAvailable);
  IsTotalQuestionsEnteredByMasterRcvd = true;
  return true;
}

void QuizGameMultiPlayer::writeQuestion(int running) {
  if (departures && departures->halted()) return;
  net::Room* room = app().rooms().currentRoom();
  if (!room || askedNumbers_.empty()) return;
  // The closing record, with a running number beyond the count, keeps the last question's start
  // time, as no new question begins.
  if (running <= TotalQuestionsEnteredByMaster) questionStartedAtMs_ = app().rooms().serverTimeMs();
  net::Array a{net::Value::int32(running), net::Value::int64(questionStartedAtMs_)};
  // The full list is written at each move, so whoever takes over as master can rebuild Exclude
  // from this one record.
  for (int n : askedNumbers_) a.push_back(net::Value::int32(n));
  room->setCustomProperties({{"quizQuestion", net::Value(std::move(a))}});
}

void QuizGameMultiPlayer::takeQuestionFromRoom(const RoomQuestion& q) {
  // What was on its way from the master is in the room's record already.
  IsNextButtonClickedRcvd = false;
  IsCurrentQuestionIndexRcvd = false;
  awaitingQuestion_ = false;
  // roomQuestion refuses an empty list, so there is a last entry. That question stays in the map,
  // where the board looks up its texts and its answer.
  const int current = q.asked.back();
  for (int n : q.asked) {
    Exclude.insert(n);
    if (GameQuestionList && n != current) GameQuestionList->erase(n);
  }
  askedNumbers_ = q.asked;
  questionStartedAtMs_ = q.startedAtMs;
  const bool moved = q.running != TotalQuestionsAsked;
  // Skipped when the question is the one already counted here, so the player's own answer to it
  // stays recorded.
  if (moved) resetForNextQuestion();
  TotalQuestionsAsked = q.running;
  IsGameStarted = true;
  if (q.running > TotalQuestionsEnteredByMaster) {
    // The last question closed meanwhile: the game goes on to its results.
    CurrentQuestionIndex = current;
    // The options are closed and the clock is empty; the count beyond the total makes update start
    // EndGame.
    CurrentTime = 0;
    DisableCurrentQuestionAllOptions();
    CurrentQuestionAllOptionsDisabled = true;
    showProgress();
    return;
  }
  // A question already on screen is not put up again, because putUp would reopen its options after
  // an answer.
  if (moved || shownQuestion_ != current) putUp(current, q.running);
  double left = TimerMax - double(app().rooms().serverTimeMs() - q.startedAtMs) / 1000.0;
  // The clamp keeps the clock between zero and a full question, even if the server time reads
  // earlier than the recorded start.
  CurrentTime = float(std::clamp(left, 0.0, double(TimerMax)));
  IsNextButtonClicked_New = false;
  showTimeLeft();
  answeredFromRoom();
  showProgress();
}

void QuizGameMultiPlayer::answeredFromRoom() {
  // The answers the others gave to the question up while this device was away.
  const net::Room* room = app().rooms().currentRoom();
  if (!room || !IsGameStarted) return;
  for (auto& [actor, p] : room->players()) {
    auto it = p.properties.find("quizAnswered");
    // The property holds a question number, so an answer to an earlier question does not match the
    // current one. CurrentQuestionIndex must therefore be up to date before this call.
    if (it != p.properties.end() && it->second.toInteger().value_or(0) == CurrentQuestionIndex) answered_.insert(actor);
  }
}

void QuizGameMultiPlayer::onRoomProperties(const net::Table& changed) {
  // The master wrote this record itself and has nothing to learn from it.
  if (!changed.count("quizQuestion") || isMaster() || (departures && departures->halted())) return;
  if (!IsGameStarted) {
    startFromRoom();
    return;
  }
  // A move on this device did not hear of (its events were lost): the room's record says where the game is.
  auto q = roomQuestion();
  // A move that has arrived but not been handled counts as one step. At question 3 with such a
  // move waiting, a record of 4 is left to update and a record of 5 is taken; with none waiting, 4
  // is taken at once.
  if (q && q->running > TotalQuestionsAsked + (IsNextButtonClickedRcvd ? 1 : 0)) takeQuestionFromRoom(*q);
}

void QuizGameMultiPlayer::OnLeaveGameClicked() {
  if (departures) departures->ClickOnMenuButton();
}

}  // namespace zx

#include "party/bingo/bingo_game_multi_player.h"

#include <algorithm>

#include "online/player_seats.h"
#include "party/bingo/bingo_board.h"
#include "party/bingo/shuffle_list.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
bool flag(const net::Player& p, const char* key) {
  auto it = p.properties.find(key);
  return it != p.properties.end() && it->second.asBool(false);
}
int intProperty(const net::Player& p, const char* key) {
  auto it = p.properties.find(key);
  return it == p.properties.end() ? 0 : int(it->second.toInteger().value_or(0));
}
}  // namespace

// ---- who calls ----------------------------------------------------------------------------------------

bool BingoGameMultiPlayer::isDone(int actor) const {
  const net::Room* room = app().rooms().currentRoom();
  const net::Player* p = room ? room->player(actor) : nullptr;
  return p && flag(*p, "done");
}

int BingoGameMultiPlayer::callerActor() const {
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return 0;
  int master = room->masterActorNumber();
  if (room->player(master) && !isDone(master)) return master;
  // A player whose connection is lost for now is passed over while another can call.
  for (auto& [actor, p] : room->players())
    if (!flag(p, "done") && !p.inactive) return actor;
  for (auto& [actor, p] : room->players())
    if (!flag(p, "done")) return actor;
  return 0;
}

bool BingoGameMultiPlayer::isCaller() const {
  int caller = callerActor();
  return caller != 0 && caller == app().rooms().localActorNumber();
}

// ---- start --------------------------------------------------------------------------------------------

void BingoGameMultiPlayer::start() {
  net::RoomClient& rooms = app().rooms();
  Prefs& prefs = app().prefs();
  prefs.setInt("PlayedBingo", 1);
  if (auto* profile = PlayerFabManager::instance(app())) profile->deductEntryFreeCoins();
  logAnalyticsEvent(app(), "Bingo_MultiPlayer");
  show(bingoCanvas, true);
  show(bingoUI, true);
  // What the results get if the master's line takes the room there before this game ends.
  prefs.setInt("PlayerScore", 0);
  publishScore(false);
  // A fresh list of calls in the room (a rematch plays in the same room).
  if (rooms.isMasterClient())
    if (net::Room* room = rooms.currentRoom()) room->setCustomProperties({{"bingoCalls", net::Value()}});

  std::vector<int> actors;
  if (const net::Room* room = rooms.currentRoom())
    for (auto& [actor, p] : room->players()) actors.push_back(actor);
  seatActors_ = seatOrder(actors, rooms.localActorNumber());

  dealCard();
  showScore();
  startRoutine(CallNumbers(false));
  if (seats) {
    seats->source = [this] { return seatViews(); };
    seats->show(seatViews());
  }
}

void BingoGameMultiPlayer::onEnable() {
  net::RoomClient& rooms = app().rooms();
  eventSub_ = rooms.eventReceived.connect(
      [this](uint8_t code, const net::Value& content, int sender) { OnEvent(code, content, sender); });
  propsSub_ = rooms.roomPropertiesUpdated.connect([this](const net::Table& changed) { onRoomProperties(changed); });
}

void BingoGameMultiPlayer::onDisable() {
  eventSub_.reset();
  propsSub_.reset();
}

// ---- calls --------------------------------------------------------------------------------------------

void BingoGameMultiPlayer::SendRandomNumberToAll() {
  // To everybody still playing: a player who finished is on the results screen, where a call means nothing.
  net::RaiseEventOptions o;
  o.receivers = net::Receivers::Actors;
  net::RoomClient& rooms = app().rooms();
  if (const net::Room* room = rooms.currentRoom())
    for (auto& [actor, p] : room->players())
      if (actor != rooms.localActorNumber() && !flag(p, "done")) o.targetActors.push_back(actor);
  if (o.targetActors.empty()) return;
  rooms.raiseEvent(SEND_RANDOM_NUMBER_EVENT, net::Value(net::Array{net::Value::int32(RandomNumber)}), o);
}

void BingoGameMultiPlayer::OnEvent(uint8_t eventCode, const net::Value& content, int senderId) {
  if (eventCode != SEND_RANDOM_NUMBER_EVENT) return;
  // A call is one whole number from the caller. A score from a player who got to the results first (a
  // name and a number) is no call.
  if (!content.isArray() || content.size() != 1 || !content[size_t(0)].isInteger()) {
    if (!(content.isArray() && content.size() == 2 && content[size_t(0)].isString()))
      logWarning("bingo: a call that is not a number was dropped");
    return;
  }
  int number = int(content[size_t(0)].toInteger().value_or(0));
  if (senderId != callerActor() && senderId != app().rooms().masterActorNumber()) {
    logWarning("bingo: a call from actor " + std::to_string(senderId) + ", who does not call, was dropped");
    return;
  }
  bool known = std::find(calledNumbers.begin(), calledNumbers.end(), number) != calledNumbers.end() ||
               std::find(received_.begin(), received_.end(), number) != received_.end();
  if (number < 1 || number > 75 || known) {
    logWarning("bingo: call " + std::to_string(number) + " is no number or was called already; dropped");
    return;
  }
  RandomNumberRcvd = number;
  IsRandomNumberRcvd = true;
  received_.push_back(number);
}

int BingoGameMultiPlayer::drawCall(std::vector<int>& remaining) {
  if (remaining.empty()) return 0;
  return remaining[size_t(app().random().range(0, int(remaining.size())))];
}

void BingoGameMultiPlayer::takeCall(int number, std::vector<int>& remaining) {
  RandomNumber = number;
  // Every device strikes the number from its pool, so whoever calls next never calls it again.
  remaining.erase(std::remove(remaining.begin(), remaining.end(), number), remaining.end());
  calledNumbers.push_back(number);
  ++callsMade;
  showCall(number, callsMade);
  lastCallAt_ = app().time().time();
}

Routine BingoGameMultiPlayer::CallNumbers(bool resume) {
  std::vector<int>& remaining = remaining_;
  if (!resume) {
    randomGeneratedNum.clear();
    for (int n = 1; n <= 75; ++n) randomGeneratedNum.push_back(n);
    remaining = ShuffleList::ShuffleListItems(randomGeneratedNum, app().random());
    callsMade = 0;
    IsRandomNumberRcvd = false;
    lastCallAt_ = app().time().time();
    if (callerView) callerView->countDown(kCallSeconds);
    co_await waitSeconds(kCallSeconds);
  } else if (isCaller()) {
    // A call's time after the last one this device saw.
    co_await waitUntil([this] { return !received_.empty() || app().time().time() >= lastCallAt_ + kCallSeconds; });
  }
  while (!gameEnded() && callsMade < kTotalCalls) {
    int pick = drawCall(remaining);
    if (isCaller() && !received_.empty()) {
      // Calls this device missed, from the room, before its own.
      int number = received_.front();
      received_.pop_front();
      takeCall(number, remaining);
    } else if (isCaller()) {
      takeCall(pick, remaining);
      SendRandomNumberToAll();
      writeCalls();
    } else {
      // The caller's number, as soon as it is here; a device that becomes the caller meanwhile calls
      // itself, a call's time after the last one.
      co_await waitUntil([this] {
        return !received_.empty() || (isCaller() && app().time().time() >= lastCallAt_ + kCallSeconds);
      });
      if (!received_.empty()) {
        int number = received_.front();
        received_.pop_front();
        takeCall(number, remaining);
      } else {
        logLine("bingo: this device calls the numbers now");
        takeCall(drawCall(remaining), remaining);
        SendRandomNumberToAll();
        writeCalls();
      }
    }
    IsRandomNumberRcvd = !received_.empty();
    if (callsMade >= kTotalCalls) {
      endGame(false);
      co_return;
    }
    if (callerView) callerView->countDown(kCallSeconds);
    if (isCaller() && received_.empty()) co_await waitSeconds(kCallSeconds);
  }
}

// ---- the end ------------------------------------------------------------------------------------------

void BingoGameMultiPlayer::publishScore(bool done) {
  net::RoomClient& rooms = app().rooms();
  publishedScore_ = score;
  app().prefs().setInt("PlayerScore", score);
  rooms.setPlayerCustomProperties(rooms.localActorNumber(),
                                  {{"score", net::Value::int32(score)}, {"done", net::Value(done)}});
}

void BingoGameMultiPlayer::onGameOver(bool byLine) {
  publishScore(true);
  if (callerView) callerView->finish(byLine ? "Bingo!" : "All 20 called");
  if (cardView) {
    bool everyone = app().rooms().isMasterClient();
    if (byLine)
      cardView->showBanner("BINGO!", everyone ? "Line complete: +100 points. Game over!" : "Line complete: +100 points");
    else
      cardView->showBanner("Time's up!", "20 numbers called");
  }
  startRoutine(GameOver());
}

Routine BingoGameMultiPlayer::GameOver() {
  co_await waitSeconds(kResultsDelaySeconds);
  if (departures) departures->gameOver();
  // The master takes the whole room along; anyone else goes alone, the others play on.
  app().rooms().loadLevel(scene::kWinnersMulti);
}

// ---- departures ---------------------------------------------------------------------------------------

void BingoGameMultiPlayer::OnMasterDutiesTakenOver() {
  logLine(isCaller() ? "bingo: calling the numbers as the new master" : "bingo: the new master has finished; another player calls");
}

void BingoGameMultiPlayer::stop() {
  stopAllRoutines();
  for (auto& b : allMatrixButton)
    if (b) b->interactable = false;
  if (callerView) callerView->finish("Game stopped");
}

void BingoGameMultiPlayer::OnLeftAlone() { stop(); }
void BingoGameMultiPlayer::OnConnectionGivenUp() { stop(); }

void BingoGameMultiPlayer::OnConnectionLost() {
  // No calls are made or taken while the room cannot be read; the calls and the way to the results go
  // on from the room on coming back.
  stopAllRoutines();
}

void BingoGameMultiPlayer::OnRejoined() {
  // The score (and a game over) sent as the connection went may never have arrived.
  publishScore(gameEnded());
  if (gameEnded()) {
    startRoutine(GameOver());
    return;
  }
  takeCallsFromRoom(true);
  lastCallAt_ = app().time().time();
  startRoutine(CallNumbers(true));
}

std::vector<int> BingoGameMultiPlayer::roomCalls() const {
  std::vector<int> out;
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return out;
  auto it = room->customProperties().find("bingoCalls");
  if (it == room->customProperties().end() || !it->second.isArray()) return out;
  for (size_t i = 0; i < it->second.size() && i < size_t(kTotalCalls); ++i) {
    int n = int(it->second[i].toInteger().value_or(0));
    if (n < 1 || n > 75 || std::find(out.begin(), out.end(), n) != out.end()) {
      logWarning("bingo: the room's calls hold " + std::to_string(n) + ", no call or one made twice; the rest is ignored");
      break;
    }
    out.push_back(n);
  }
  return out;
}

void BingoGameMultiPlayer::writeCalls() {
  if (departures && departures->halted()) return;
  net::Array a;
  for (int n : calledNumbers) a.push_back(net::Value::int32(n));
  if (net::Room* room = app().rooms().currentRoom()) room->setCustomProperties({{"bingoCalls", net::Value(std::move(a))}});
}

void BingoGameMultiPlayer::takeCallsFromRoom(bool rejoined) {
  const std::vector<int> room = roomCalls();
  size_t same = 0;
  while (same < room.size() && same < calledNumbers.size() && room[same] == calledNumbers[same]) ++same;
  if (same == room.size() && calledNumbers.size() > room.size()) {
    if (!rejoined) return;  // the room has not caught up with the caller's writes yet
    // Calls of this device's that never got to the room: the others get them now.
    logLine("bingo: " + std::to_string(calledNumbers.size() - room.size()) + " calls given to the room again");
    writeCalls();
    for (size_t i = room.size(); i < calledNumbers.size(); ++i) {
      RandomNumber = calledNumbers[i];
      SendRandomNumberToAll();
    }
    RandomNumber = calledNumbers.empty() ? 0 : calledNumbers.back();
    return;
  }
  if (same < calledNumbers.size()) {
    if (!rejoined) return;
    // The room went on with other calls while this device's last ones were lost: the room's stand.
    logWarning("bingo: " + std::to_string(calledNumbers.size() - same) +
               " calls shown here never reached the room; its calls stand");
    for (size_t i = same; i < calledNumbers.size(); ++i) remaining_.push_back(calledNumbers[i]);
    calledNumbers.resize(same);
    callsMade = int(same);
    received_.clear();
  }
  // The calls this device missed are taken in the room's order, as if they had come.
  for (size_t i = calledNumbers.size(); i < room.size(); ++i)
    if (std::find(received_.begin(), received_.end(), room[i]) == received_.end()) received_.push_back(room[i]);
  IsRandomNumberRcvd = !received_.empty();
}

void BingoGameMultiPlayer::onRoomProperties(const net::Table& changed) {
  if (!changed.count("bingoCalls") || gameEnded() || (departures && departures->halted())) return;
  takeCallsFromRoom(false);
}

void BingoGameMultiPlayer::OnLeaveGameClicked() {
  if (departures) departures->ClickOnMenuButton();
}

// ---- every frame --------------------------------------------------------------------------------------

void BingoGameMultiPlayer::update() {
  // While the connection is lost the screen stays as it was, under the departures cover.
  if (departures && (departures->reconnecting() || departures->connectionGivenUp())) return;
  bool offline = !app().internetReachable();
  if (offline && !internetWasMissing_) logLine("Error. Check internet connection!");
  internetWasMissing_ = offline;
  show(InternetIssue, offline);
  // A mark changed the score: the others see it, and the results get it whenever the room moves on.
  if (score != publishedScore_ && !gameEnded()) publishScore(false);
  if (app().input().getKeyDown(Key::Escape) && LeaveDialog) LeaveDialog->setActive(!LeaveDialog->activeSelf());
}

std::vector<SeatView> BingoGameMultiPlayer::seatViews() {
  const Ref<ui::Text>* labels[] = {&Player_text, &Player1_text, &Player2_text, &Player3_text};
  const net::Room* room = app().rooms().currentRoom();
  int local = app().rooms().localActorNumber();
  int caller = callerActor();
  std::vector<SeatView> views;
  for (size_t i = 0; i < seatActors_.size() && i < 4; ++i) {
    int actor = seatActors_[i];
    const net::Player* p = room ? room->player(actor) : nullptr;
    SeatView v;
    v.name = p ? p->nickname : departures ? departures->nameOf(actor) : "";
    v.local = actor == local;
    v.score = v.local ? score : p ? intProperty(*p, "score") : 0;
    v.gone = departures && departures->isGone(actor);
    if (p && flag(*p, "done")) v.status = "Finished";
    else if (p && p->inactive) v.status = "Away";
    else if (actor == caller) v.status = "Calling";
    views.push_back(v);
    if (*labels[i]) (*labels[i])->text = v.name;
  }
  return views;
}

}  // namespace zx

#include "party/rps/turn_manager.h"

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"

namespace zx {

int TurnManager::Turn() const {
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return 0;
  auto it = room->customProperties().find("Turn");
  return it == room->customProperties().end() ? 0 : int(it->second.toInteger().value_or(0));
}

int TurnManager::GameNumber() const {
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return 0;
  auto it = room->customProperties().find("Game");
  return it == room->customProperties().end() ? 0 : int(it->second.toInteger().value_or(0));
}

void TurnManager::BeginGame() {
  net::Room* room = app().rooms().currentRoom();
  if (room && room->setCustomProperties({{"Turn", net::Value::int32(0)}, {"Game", net::Value::int32(GameNumber() + 1)}}))
    reportTurn(0);
}

const net::Value* TurnManager::FinalMove(int turn, int actorNumber) const {
  auto t = finalMoves_.find(turn);
  if (t == finalMoves_.end()) return nullptr;
  auto m = t->second.find(actorNumber);
  return m == t->second.end() ? nullptr : &m->second;
}

bool TurnManager::BeginTurn() {
  net::Room* room = app().rooms().currentRoom();
  if (!room) return false;
  int next = Turn() + 1;
  if (!room->setCustomProperties({{"Turn", net::Value::int32(next)},
                                  {"TStart", net::Value::int32(app().rooms().serverTimestamp())}}))
    return false;
  // The turn begins here at once: a pick made before the service's notice comes back belongs to it.
  reportTurn(next);
  return true;
}

void TurnManager::Rejoined() {
  finishedPlayers_.clear();
  reportTurn(Turn());
}

void TurnManager::reportTurn(int turn) {
  // Turns only go up within a game (a rematch is a new scene): a notice of a turn already reported is
  // the service telling this device's own change back, or the reset to 0 that came before turn 1.
  if (turn <= lastReportedTurn_) return;
  lastReportedTurn_ = turn;
  finishedPlayers_.clear();
  timeoutHandled_ = false;
  // Turn 0 is the reset before the first turn: nothing to play yet.
  if (turn > 0 && TurnManagerListener) TurnManagerListener->OnTurnBegins(turn);
}

float TurnManager::RemainingSecondsInTurn() const {
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return 0;
  auto it = room->customProperties().find("TStart");
  if (it == room->customProperties().end()) return TurnDuration;
  int32_t start = int32_t(it->second.toInteger().value_or(0));
  int32_t elapsed = net::RoomClient::elapsedMs(app().rooms().serverTimestamp(), start);
  return std::max(0.0f, TurnDuration - float(elapsed) / 1000.0f);
}

bool TurnManager::IsCompletedByAll() const {
  const net::Room* room = app().rooms().currentRoom();
  if (!room || Turn() <= 0) return false;
  int finished = 0;  // of the players still in the room
  for (int actor : finishedPlayers_)
    if (room->player(actor)) ++finished;
  return finished == room->playerCount();
}

void TurnManager::CheckCompletion() {
  if (IsCompletedByAll() && TurnManagerListener) TurnManagerListener->OnTurnCompleted(Turn());
}

bool TurnManager::IsFinishedByMe() const { return GetPlayerFinished(app().rooms().localActorNumber()); }

void TurnManager::SendMove(const net::Value& move, bool finished) {
  if (IsFinishedByMe()) {
    logWarning("Can't SendMove. Turn is finished by this player.");
    return;
  }
  net::RoomClient& rooms = app().rooms();
  int turn = Turn();
  net::Table content{{"turn", net::Value::int32(turn)}, {"move", move}, {"game", net::Value::int32(GameNumber())}};
  if (finished)
    if (net::Room* room = rooms.currentRoom())
      room->setCustomProperties({{"FToA" + std::to_string(rooms.localActorNumber()), net::Value::int32(turn)}});
  net::RaiseEventOptions options;
  options.receivers = net::Receivers::Others;
  options.cacheInRoom = true;
  uint8_t code = finished ? kEvFinalMove : kEvMove;
  rooms.raiseEvent(code, net::Value(content), options);
  handleEvent(code, net::Value(content), rooms.localActorNumber());
}

void TurnManager::handleEvent(uint8_t code, const net::Value& content, int sender) {
  if (code != kEvMove && code != kEvFinalMove) return;
  if (!content.isTable()) {
    logError("a turn event without its table was dropped");
    return;
  }
  int turn = int(content["turn"].toInteger().value_or(-1));
  const net::Value& move = content["move"];
  if (code == kEvMove) {
    if (TurnManagerListener) TurnManagerListener->OnPlayerMove(sender, turn, move);
    return;
  }
  // A move without its game number belongs to the game being played.
  if (content["game"].toInteger().value_or(GameNumber()) != GameNumber()) return;  // of an earlier game here
  finalMoves_[turn][sender] = move;
  if (turn != Turn()) return;  // a final move of another turn
  finishedPlayers_.insert(sender);
  if (TurnManagerListener) TurnManagerListener->OnPlayerFinished(sender, turn, move);
  if (IsCompletedByAll() && TurnManagerListener) TurnManagerListener->OnTurnCompleted(turn);
}

void TurnManager::onRoomProperties(const net::Table& changed) {
  auto it = changed.find("Turn");
  if (it == changed.end()) return;
  // Each turn is reported once: a second report of turn 1 would reopen it after a pick.
  reportTurn(int(it->second.toInteger().value_or(0)));
}

void TurnManager::onEnable() {
  net::RoomClient& rooms = app().rooms();
  eventSub_ = rooms.eventReceived.connect(
      [this](uint8_t code, const net::Value& content, int sender) { handleEvent(code, content, sender); });
  propsSub_ = rooms.roomPropertiesUpdated.connect([this](const net::Table& t) { onRoomProperties(t); });
}

void TurnManager::onDisable() {
  eventSub_.reset();
  propsSub_.reset();
}

void TurnManager::update() {
  if (timeoutHandled_ || Turn() <= 0 || RemainingSecondsInTurn() > 0) return;
  timeoutHandled_ = true;
  if (TurnManagerListener) TurnManagerListener->OnTurnTimeEnds(Turn());
}

}  // namespace zx

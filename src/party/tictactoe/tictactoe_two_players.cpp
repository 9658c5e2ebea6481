/*
 * Plays tic-tac-toe between two devices in a room. A tap marks the cell here, writes the whole
 * board to the room's properties, sends the move as an event and, a second later, an event naming
 * the next player. The other device can learn of a move from the property or from the event: the
 * first to arrive places it, and the second finds it there. After new marks checkLines(),
 * CheckDraw() and startEndRoutine() run in that order. After a lost connection the room's board
 * decides, and the turn is worked out from its marks.
 */
#include "party/tictactoe/tictactoe_two_players.h"

#include "party/tictactoe/outcome_flags.h"
#include "party/tictactoe/tictactoe_online_board.h"
#include "party/tictactoe/tictactoe_rules.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

TicTacToeTwoPlayerOutcome& TicTacToegametwoplayers::outcome() const { return ticTacToeTwoPlayerOutcome(app()); }

bool TicTacToegametwoplayers::myTurn() const {
  // Actor numbers decide when known, since two players can have the same nickname; names are
  // compared while currentActor_ is 0.
  return currentActor_ ? currentActor_ == localActor_ : currentturn == LocalPlayerName;
}

// Gives the actor a turn event means, or 0 when the name fits neither player. If both share the
// name, it is taken to mean the one who did not send the event, as a player passes the turn after
// their own move: sent by actor 1, it means actor 2.
int TicTacToegametwoplayers::actorNamed(const std::string& name, int sender) const {
  int named = 0, count = 0;
  for (int actor : {localActor_, remoteActor_}) {
    bool match = actor == localActor_ ? name == LocalPlayerName : name == RemotePlayerName;
    if (!match) continue;
    ++count;
    named = actor;
  }
  if (count == 2) return sender == localActor_ ? remoteActor_ : localActor_;
  return named;
}

void TicTacToegametwoplayers::start() {
  net::RoomClient& rooms = app().rooms();
  const net::Room* room = rooms.currentRoom();
  localActor_ = rooms.localActorNumber();
  masterActor_ = rooms.masterActorNumber();
  const net::Player* master = room ? room->player(masterActor_) : nullptr;
  currentturn = master ? master->nickname : "";
  currentActor_ = masterActor_;
  LocalPlayerName = rooms.nickname();
  if (const net::Player* next = rooms.nextPlayer(localActor_); next && next->actorNumber != localActor_) {
    RemotePlayerName = next->nickname;
    remoteActor_ = next->actorNumber;
  }
  if (LocalPlayerNameText) LocalPlayerNameText->text = LocalPlayerName;
  if (RemotePlayerNameText) RemotePlayerNameText->text = RemotePlayerName;

  Gameend = false;
  // Comes before localPlayedCrosses is set below, because this clears the whole record.
  outcome() = {};
  if (auto* p = PlayerFabManager::instance(app())) p->deductEntryFreeCoins();
  logAnalyticsEvent(app(), "TTT_MultiPlayer");

  // The master plays crosses and has the first move, in step with currentActor_ above.
  localCrosses_ = rooms.isMasterClient();
  outcome().localPlayedCrosses = localCrosses_;
  if (LocalPlayerElementImage) LocalPlayerElementImage->sprite = localCrosses_ ? CrossSprite : CircleSprite;
  if (RemotePlayerElementImage) RemotePlayerElementImage->sprite = localCrosses_ ? CircleSprite : CrossSprite;
  // A fresh board in the room (a rematch plays in the same room), before the first move.
  if (localCrosses_ && room) rooms.currentRoom()->setCustomProperties({{ttt::kBoardProperty, net::Value::int32(0)}});
}

void TicTacToegametwoplayers::onEnable() {
  net::RoomClient& rooms = app().rooms();
  // The handlers capture this, so the connections are kept as members for onDisable() to drop.
  eventSub_ = rooms.eventReceived.connect(
      [this](uint8_t code, const net::Value& content, int sender) { OnEvent(code, content, sender); });
  propsSub_ = rooms.roomPropertiesUpdated.connect([this](const net::Table& changed) { onRoomProperties(changed); });
}

void TicTacToegametwoplayers::onDisable() {
  eventSub_.reset();
  propsSub_.reset();
}

namespace {
// The room's board; an empty board before the first move, nothing (and a log line) for a value that is
// no board.
std::optional<ttt::Marks> roomBoard(App& app) {
  const net::Room* room = app.rooms().currentRoom();
  if (!room) return std::nullopt;
  auto it = room->customProperties().find(ttt::kBoardProperty);
  if (it == room->customProperties().end()) return ttt::Marks{};
  // A value that is no integer becomes -1 and so goes through the same check as a bad number.
  std::optional<ttt::Marks> m = ttt::unpackBoard(it->second.toInteger().value_or(-1));
  if (!m) logError("the room's tic-tac-toe board is no board a game can reach; this device keeps its own");
  return m;
}
}  // namespace

void TicTacToegametwoplayers::writeBoard() {
  if (net::Room* room = app().rooms().currentRoom())
    room->setCustomProperties({{ttt::kBoardProperty, net::Value::int32(ttt::packBoard({crosses_, circles_}))}});
}

void TicTacToegametwoplayers::onRoomProperties(const net::Table& changed) {
  if (changed.count(ttt::kBoardProperty)) addMarksFromRoom();
}

// Adds marks that the room has and this device lacks; it removes none and does not change the
// turn. If nothing is new, as when the move event came first, it stops before the end checks.
void TicTacToegametwoplayers::addMarksFromRoom() {
  std::optional<ttt::Marks> m = roomBoard(app());
  if (!m || Gameend) return;
  bool added = false;
  for (int cell = 0; cell < ttt::kCells; ++cell)
    for (bool cross : {true, false}) {
      if (!((cross ? m->crosses : m->circles) & ttt::bit(cell)) || !cellFree(cell)) continue;
      place(cell, cross);
      added = true;
    }
  if (!added) return;
  checkLines();
  CheckDraw();
  startEndRoutine();
}

void TicTacToegametwoplayers::setTurn(int actor) {
  // Number and name change together: myTurn() goes by the number, the texts by the name.
  currentActor_ = actor;
  currentturn = actor == localActor_ ? LocalPlayerName : RemotePlayerName;
}

// Makes this board equal to the room's, removing marks as well, and takes the turn from the marks.
// Without a room or a valid board nothing changes.
void TicTacToegametwoplayers::takeBoardFromRoom() {
  std::optional<ttt::Marks> m = roomBoard(app());
  if (!m) return;
  const ttt::Marks here{crosses_, circles_};
  if (*m == here) {
    // The marks agree, but the turn may be out of date, since a turn event still waiting is
    // cancelled when the connection is lost.
    if (!Gameend) setTurn(actorOf(ttt::crossesToMove(here)));
    return;
  }
  // The room's board is the one both devices play on: a move shown here that never reached it goes.
  logLine("tic-tac-toe board taken from the room");
  crosses_ = circles_ = 0;
  Gameend = false;
  ending_ = false;
  outcome() = {};
  outcome().localPlayedCrosses = localCrosses_;
  for (int cell = 0; cell < ttt::kCells; ++cell) {
    for (auto* pictures : {&CrossPictures, &CirclePictures})
      if (auto& picture = (*pictures)[size_t(cell)]) picture->gameObject().setActive(false);
    // place() closes the used cells again below. CheckDraw() counts closed buttons, so one left
    // closed from the old board would be counted as a mark.
    if (clickbutton[size_t(cell)]) clickbutton[size_t(cell)]->interactable = true;
  }
  for (auto* lines : {&Corss_winLine, &Circle_winLine})
    for (auto& line : *lines)
      if (line) line->gameObject().setActive(false);
  for (int cell = 0; cell < ttt::kCells; ++cell) {
    if (m->crosses & ttt::bit(cell)) place(cell, true);
    if (m->circles & ttt::bit(cell)) place(cell, false);
  }
  setTurn(actorOf(ttt::crossesToMove(*m)));
  checkLines();
  CheckDraw();
  startEndRoutine();
}

bool TicTacToegametwoplayers::cellFree(int cell) const {
  return cell >= 0 && cell < ttt::kCells && !((crosses_ | circles_) & ttt::bit(cell));
}

// Does no checking: callers make sure that the cell is on the board and free. The button closes
// along with the mark because CheckDraw() counts closed buttons, not marks.
void TicTacToegametwoplayers::place(int cell, bool cross) {
  (cross ? crosses_ : circles_) |= ttt::bit(cell);
  if (auto& picture = (cross ? CrossPictures : CirclePictures)[size_t(cell)]) picture->gameObject().setActive(true);
  if (clickbutton[size_t(cell)]) clickbutton[size_t(cell)]->interactable = false;
}

void TicTacToegametwoplayers::clickedbutton(int n) {
  if (!myTurn() || (departures && departures->leftAlone())) return;
  if (!Gameend) {
    if (!cellFree(n)) return;  // a used cell takes no tap
    place(n, localCrosses_);
    // The room's board first: whoever gets the move has the board with it.
    writeBoard();
    Sendplayermove(n);
  }
  // The turn passes at once here, and to the other device a second later.
  currentturn = RemotePlayerName;
  // From here myTurn() is false, so a second tap before the turn event goes out is refused.
  currentActor_ = remoteActor_;
  startRoutine(SendTurnAfterASecond(RemotePlayerName));
  checkLines();
  CheckDraw();
  startEndRoutine();
}

// Takes a move of the other player. n must already be in range, as bit(n) is used before
// cellFree() tests it. The move is placed while it is their turn and the game runs; otherwise just
// the end checks are repeated.
void TicTacToegametwoplayers::PrintRecievedButton(int n) {
  if (!myTurn() && !Gameend) {
    const uint16_t theirs = localCrosses_ ? circles_ : crosses_;
    if (theirs & ttt::bit(n)) {
      // Shown already: the room's board brought the move first.
    } else if (!cellFree(n)) {
      logWarning("a tic-tac-toe move onto cell " + std::to_string(n) + ", which is not free, was dropped");
      return;
    } else {
      place(n, !localCrosses_);
    }
  }
  checkLines();
  CheckDraw();
  startEndRoutine();
}

// The name is taken by value: the routine lives on across the wait, when a reference to the
// caller's string could dangle.
Routine TicTacToegametwoplayers::SendTurnAfterASecond(std::string name) {
  co_await waitSeconds(1);
  SendCurrentTurn(name);
}

void TicTacToegametwoplayers::SendCurrentTurn(const std::string& currentTurnName) {
  net::RaiseEventOptions o;
  // The sender is included, so its own OnEvent() sets the turn by the same path as on the other
  // device.
  o.receivers = net::Receivers::All;
  app().rooms().raiseEvent(SEND_CURRENT_TURN_EVENT, net::Value(net::Array{net::Value(currentTurnName)}), o);
}

void TicTacToegametwoplayers::Sendplayermove(int celnumber) {
  net::RaiseEventOptions o;
  o.receivers = net::Receivers::Others;
  app().rooms().raiseEvent(SEND_PLAYER_MOVE_EVENT, net::Value(net::Array{net::Value::int32(celnumber)}), o);
}

void TicTacToegametwoplayers::OnEvent(uint8_t eventCode, const net::Value& content, int senderId) {
  if (eventCode != SEND_CURRENT_TURN_EVENT && eventCode != SEND_PLAYER_MOVE_EVENT) return;
  if (!content.isArray() || content.size() < 1) {
    logError("a tic-tac-toe event without its content was dropped");
    return;
  }
  const net::Value& v = content[size_t(0)];
  if (eventCode == SEND_CURRENT_TURN_EVENT) {
    if (!v.isString()) {
      logError("a turn event that names nobody was dropped");
      return;
    }
    int named = actorNamed(v.asString(), senderId);
    // While the game runs, the player named must be the one the marks give the move to, so a late
    // event cannot turn the game back.
    int byBoard = actorOf(ttt::crossesToMove({crosses_, circles_}));
    if (!Gameend && named != byBoard) {
      // Sent before the board was taken from the room again: the board says whose turn it is.
      logWarning("a turn event naming actor " + std::to_string(named) + " while the board gives the turn to actor " +
                 std::to_string(byBoard) + " was dropped");
      return;
    }
    currentturn = v.asString();
    currentActor_ = named;
    return;
  }
  // The move will be placed with the opponent's mark, so it has to come from the opponent's actor
  // number.
  if (senderId != remoteActor_ || !v.isInteger()) {
    logError("a tic-tac-toe move from actor " + std::to_string(senderId) + " that is not the other player's was dropped");
    return;
  }
  int64_t cell = v.toInteger().value_or(-1);
  // Checked in 64 bits before the cast: 4294967296 cut to a 32 bit int would become cell 0.
  if (cell < 0 || cell >= ttt::kCells) {
    logError("a tic-tac-toe move onto cell " + std::to_string(cell) + " was dropped");
    return;
  }
  PrintRecievedButton(int(cell));
}

void TicTacToegametwoplayers::checkLines() {
  TicTacToeTwoPlayerOutcome& o = outcome();
  for (bool cross : {true, false}) {
    uint8_t lines = ttt::pictureLines(cross ? crosses_ : circles_);
    for (int k = 0; k < 8; ++k) {
      if (!(lines & (1u << k))) continue;
      if (auto& line = (cross ? Corss_winLine : Circle_winLine)[size_t(k)]) line->gameObject().setActive(true);
      Gameend = true;
      (cross ? o.firstplayerwin : o.secondplayerwin) = true;
    }
  }
}

// Must follow checkLines(): a last mark that completes a line has set Gameend by then and is not
// taken for a draw.
void TicTacToegametwoplayers::CheckDraw() {
  Countsteps = 0;
  for (auto& b : clickbutton)
    if (b && !b->interactable) ++Countsteps;
  if (Gameend) return;
  if (Countsteps == ttt::kCells) Gameend = true;  // a full board without a line: a draw
  else Countsteps = 0;
}

void TicTacToegametwoplayers::startEndRoutine() {
  // ending_ keeps the results from being started twice, as several paths can call this for the
  // same finished game.
  if (!Gameend || ending_) return;
  ending_ = true;
  // From here the results are on their way: a player leaving now is the results screen's business.
  if (departures) departures->gameOver();
  startRoutine(EndRoutine());
}

Routine TicTacToegametwoplayers::EndRoutine() {
  // The cells close one by one 0.1 s apart, and the results load as the first of these waits ends.
  for (auto& b : clickbutton)
    if (b) b->interactable = false;
  co_await waitSeconds(0.1);
  app().rooms().loadLevel(scene::kWinnersMulti);
}

void TicTacToegametwoplayers::HomeButtonclicked() {
  net::RoomClient& rooms = app().rooms();
  if (rooms.inRoom()) rooms.leaveRoom();
  if (rooms.isConnected()) rooms.disconnect();
  app().scenes().load(scene::kMainMenuShort);
}

// Cancels a waiting turn event and waiting results, and then closes the cells to taps.
void TicTacToegametwoplayers::stop() {
  stopAllRoutines();
  for (auto& b : clickbutton)
    if (b) b->interactable = false;
}

void TicTacToegametwoplayers::OnLeftAlone() { stop(); }
void TicTacToegametwoplayers::OnConnectionGivenUp() { stop(); }

void TicTacToegametwoplayers::OnConnectionLost() {
  // The turn a second after a move, and the results after the last, wait for the room.
  stopAllRoutines();
  // With the flag left set, startEndRoutine() would take the stopped routine for a running one,
  // and the results would not load after a rejoin.
  ending_ = false;
}

void TicTacToegametwoplayers::OnRejoined() {
  takeBoardFromRoom();
  startEndRoutine();  // a game that ended here before the loss goes on to its results
}

void TicTacToegametwoplayers::OnPlayerBack(const net::Player&) {
  // What the other device missed meanwhile is in the room's board; both take it, and the turn with it.
  takeBoardFromRoom();
}

void TicTacToegametwoplayers::update() {
  if (!Gameend) {
    if (turntxt) turntxt->text = currentturn + " turn";
    if (CurrentTurnText) CurrentTurnText->text = "Current Turn : " + currentturn;
    return;
  }
  TicTacToeTwoPlayerOutcome& o = outcome();
  std::string text;
  if (o.firstplayerwin && !o.secondplayerwin) {
    // firstplayerwin means that crosses won, so the player of crosses reads it as a win and the
    // player of circles as a loss.
    text = localCrosses_ ? "You Won" : "You Lost";
  } else if (o.secondplayerwin && !o.firstplayerwin) {
    text = localCrosses_ ? "You Lost" : "You Won";
  } else if (!o.firstplayerwin && !o.secondplayerwin) {
    text = "Draw";
    // CheckDraw() just ends the game; the draw itself is recorded here, from the first update()
    // after the end.
    o.Draw = true;
  }
  if (turntxt && !text.empty()) turntxt->text = text;
}

}  // namespace zx

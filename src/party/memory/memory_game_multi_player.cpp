#include "party/memory/memory_game_multi_player.h"

#include <algorithm>
#include <optional>

#include "online/player_seats.h"
#include "party/memory/memory_board.h"
#include "party/memory/memory_card.h"
#include "party/memory/memory_effects.h"
#include "party/memory/memory_online_rules.h"
#include "party/memory/memory_rules.h"
#include "party/memory/score_management.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
constexpr double kStep = 0.3;           // each step of the picker's match check
constexpr double kReceivedBack = 0.5;   // another player's missed pair stays open this long
constexpr double kMissCleared = 0.6;    // after a miss turned back, until the picker's cards are free
constexpr double kResultsDelay = 0.3;   // from the last pair to the results screen

net::RaiseEventOptions to(net::Receivers r) {
  net::RaiseEventOptions o;
  o.receivers = r;
  return o;
}
}  // namespace

// ---- state read by the screen -------------------------------------------------------------------------

bool MemoryGameMultiPlayer::isMyTurn() const { return turnActor_ != 0 && turnActor_ == LocalPlayer; }

MemoryGameMultiPlayer::Tally& MemoryGameMultiPlayer::tally(int actor) { return tallies_[actor]; }

int MemoryGameMultiPlayer::pairsOf(int actor) const {
  auto it = tallies_.find(actor);
  return it == tallies_.end() ? 0 : it->second.pairs;
}

int MemoryGameMultiPlayer::pointsOf(int actor) const {
  auto it = tallies_.find(actor);
  return it == tallies_.end() ? 0 : memory::handedOverScore(it->second.points);
}

std::vector<int> MemoryGameMultiPlayer::presentActors() const {
  std::vector<int> out;
  if (const net::Room* room = app().rooms().currentRoom())
    for (auto& [actor, p] : room->players()) out.push_back(actor);
  return out;
}

// ---- start --------------------------------------------------------------------------------------------

void MemoryGameMultiPlayer::start() {
  net::RoomClient& rooms = app().rooms();
  if (auto* profile = PlayerFabManager::instance(app())) profile->deductEntryFreeCoins();
  CanStartMemoryGame = false;
  logAnalyticsEvent(app(), "Memory_MultiPlayer");
  Prefs& prefs = app().prefs();
  prefs.setInt("PlayedMemory", 1);
  // What the results get if the room moves on before this device counted the last pair.
  prefs.setInt("PlayerScore", 0);
  show(Player, true);
  ScoreManagement::scorevalue(app()) = 0;

  // A fresh deal and board in the room (a rematch plays in the same room), before the deal goes out.
  if (rooms.isMasterClient())
    if (net::Room* room = rooms.currentRoom())
      room->setCustomProperties({{memory::kDealProperty, net::Value()}, {memory::kBoardProperty, net::Value()}});
  LocalPlayer = rooms.localActorNumber();
  const net::Player* next = rooms.nextPlayer(LocalPlayer);
  RemotePlayer = next ? next->actorNumber : 0;
  seatActors_ = seatOrder(presentActors(), LocalPlayer);
  for (int a : seatActors_) tally(a);

  currentGameStatus = IDLE;
  currentGameStatusRcvd = IN_PROCESS;  // no picks until the deal is agreed
  IsLetterSequenceRcvd = false;
  TotalPlayersRcvdLetterSequence = 0;
  letterSeqReceivedString.clear();
  letterSeqSentString.clear();

  memoryReference = memory;
  btns = collectCardButtons(world());
  for (int k = 0; k < int(btns.size()); ++k) {
    if (!btns[size_t(k)]) continue;
    showFace(k, bgImg);
    GameObject* o = &btns[size_t(k)]->gameObject();
    btns[size_t(k)]->onClick.subscribe([this, o] { OnCardClicked(o->name()); });
  }
  // Every device deals; only the master's deal is played.
  memory::DealResult dealt = memory::deal(memory, app().random());
  if (!dealt.error.empty()) {
    logError(dealt.error);
  } else {
    gameMemory = std::move(dealt.cards);
    memory::shuffle(gameMemory, app().random());
  }
  gameGuess = int(gameMemory.size()) / 2;

  startRoutine(DealAgreement());
  startRoutine(StartDelay());

  if (const net::Room* room = rooms.currentRoom())
    if (const net::Player* master = room->player(room->masterActorNumber())) {
      currentTurn = master->nickname;
      turnActor_ = master->actorNumber;
    }
  SendCurrentTurn();
  if (seats) {
    seats->source = [this] { return seatViews(); };
    seats->show(seatViews());
  }
}

void MemoryGameMultiPlayer::onEnable() {
  net::RoomClient& rooms = app().rooms();
  eventSub_ = rooms.eventReceived.connect(
      [this](uint8_t code, const net::Value& content, int sender) { OnEvent(code, content, sender); });
  propsSub_ = rooms.roomPropertiesUpdated.connect([this](const net::Table& changed) { onRoomProperties(changed); });
}

void MemoryGameMultiPlayer::onDisable() {
  eventSub_.reset();
  propsSub_.reset();
}

Routine MemoryGameMultiPlayer::StartDelay() {
  co_await waitSeconds(kStartDelay);
  CanStartMemoryGame = true;
}

Routine MemoryGameMultiPlayer::DealAgreement() {
  net::RoomClient& rooms = app().rooms();
  if (rooms.isMasterClient() && !dealSent_) co_await waitSeconds(kDealDelay);
  // A device that becomes master before any deal came (the master left) deals itself.
  co_await waitUntil([this] { return IsLetterSequenceRcvd || dealSent_ || app().rooms().isMasterClient(); });
  if (dealSent_ || !IsLetterSequenceRcvd) {
    if (!dealSent_) {
      letterSeqSentString = ConvertGameMemoryToLetterSequenceString();
      // The room keeps the deal for a player who misses it (a lost connection).
      if (net::Room* room = rooms.currentRoom())
        room->setCustomProperties({{memory::kDealProperty, net::Value(letterSeqSentString)}});
      SendLetterSequence();
      dealSent_ = true;
    }
    co_await waitSeconds(kStep);
    // Every other player still here has acknowledged the deal (by event, or in their property when the
    // event was lost to this device).
    co_await waitUntil([this] {
      for (int a : presentActors())
        if (a != LocalPlayer && !acknowledged(a)) return false;
      return true;
    });
  } else {
    ConvertLetterSequenceStringToGameMemory();
  }
  dealt_ = true;
  currentGameStatusRcvd = IDLE;
  logLine("memory: the deal is agreed");
  // A device that comes back after the game began finds the board in the room.
  if (const net::Room* room = rooms.currentRoom()) {
    auto it = room->customProperties().find(memory::kBoardProperty);
    if (it != room->customProperties().end())
      if (auto record = memory::boardRecordFrom(it->second, int(gameMemory.size())); record && record->picks > picks_)
        takeBoard(*record);
  }
}

// ---- events -------------------------------------------------------------------------------------------

void MemoryGameMultiPlayer::SendLetterSequence() {
  app().rooms().raiseEvent(SEND_LETTER_SEQUENCE_EVENT, net::Value(net::Array{net::Value(letterSeqSentString)}),
                           to(net::Receivers::All));
}

void MemoryGameMultiPlayer::SendLetterSequenceReceivedAck() {
  app().rooms().raiseEvent(SEND_LETTER_SEQUENCE_RCVD_ACK_EVENT, net::Value(net::Array{net::Value::byte(1)}),
                           to(net::Receivers::All));
}

void MemoryGameMultiPlayer::SendFirstGuessIndex(int guessIndex) {
  app().rooms().raiseEvent(SEND_FIRST_GUESS_INDEX_EVENT, net::Value(net::Array{net::Value::int32(guessIndex)}),
                           to(net::Receivers::All));
}

void MemoryGameMultiPlayer::SendSecondGuessIndex(int guessIndex) {
  app().rooms().raiseEvent(SEND_SECOND_GUESS_INDEX_EVENT, net::Value(net::Array{net::Value::int32(guessIndex)}),
                           to(net::Receivers::Others));
}

void MemoryGameMultiPlayer::SendGameStatus(uint8_t gameStatus) {
  app().rooms().raiseEvent(SEND_GAME_STATUS_EVENT, net::Value(net::Array{net::Value::byte(gameStatus)}),
                           to(net::Receivers::Others));
}

void MemoryGameMultiPlayer::SendCurrentTurn() {
  app().rooms().raiseEvent(SEND_CURRENT_TURN_EVENT, net::Value(net::Array{net::Value(currentTurn)}),
                           to(net::Receivers::All));
}

std::string MemoryGameMultiPlayer::ConvertGameMemoryToLetterSequenceString() const {
  return memory::toLetterSequence(gameMemory);
}

bool MemoryGameMultiPlayer::ConvertLetterSequenceStringToGameMemory() {
  auto board = memory::fromLetterSequence(letterSeqReceivedString, memoryReference, memory::kCards);
  if (!board) return false;
  gameMemory = std::move(*board);
  gameGuess = int(gameMemory.size()) / 2;
  return true;
}

void MemoryGameMultiPlayer::OnEvent(uint8_t eventCode, const net::Value& content, int senderId) {
  if (eventCode > SEND_CURRENT_TURN_EVENT) return;
  if (finished_ || (departures && departures->leftAlone())) return;
  net::RoomClient& rooms = app().rooms();
  const net::Value& value = content.isArray() && content.size() == 1 ? content[size_t(0)] : net::Value::null();
  auto cardOf = [&](const net::Value& v) -> int {
    int k = v.isInteger() ? int(v.toInteger().value_or(-1)) : -1;
    return k >= 0 && k < int(gameMemory.size()) ? k : -1;
  };
  switch (eventCode) {
    case SEND_LETTER_SEQUENCE_EVENT: {
      // Only the master deals, once; a results screen's score (a name and a number) is no deal.
      if (!value.isString() || senderId != rooms.masterActorNumber()) {
        logWarning("memory: a deal not from the master, or not a letter sequence, was dropped");
        return;
      }
      if (IsLetterSequenceRcvd) return;
      letterSeqReceivedString = value.asString();
      if (letterSeqReceivedString.empty()) return;
      if (!memory::fromLetterSequence(letterSeqReceivedString, memoryReference, memory::kCards)) {
        logError("memory: the master's deal \"" + letterSeqReceivedString + "\" is not fifteen pairs; waiting for another");
        return;
      }
      IsLetterSequenceRcvd = true;
      if (!rooms.isMasterClient()) acknowledgeDeal();
      return;
    }
    case SEND_LETTER_SEQUENCE_RCVD_ACK_EVENT:
      ++TotalPlayersRcvdLetterSequence;
      if (value.toInteger().value_or(0) == 1) {
        letterSeqReceivedStringAck = true;
        acked_.insert(senderId);
      }
      return;
    case SEND_FIRST_GUESS_INDEX_EVENT: {
      if (senderId == LocalPlayer) return;  // shown when it was picked
      int k = cardOf(value);
      if (k < 0 || senderId != turnActor_ || !dealt_) {
        logWarning("memory: a first pick out of turn, or of no card, was dropped");
        return;
      }
      if (k == firstGuessIndexRcvd) return;  // the room's board brought it first
      // A first card shown for a turn whose picks were lost with a connection turns back.
      if (firstGuessIndexRcvd >= 0 && !matched_.count(firstGuessIndexRcvd)) showFace(firstGuessIndexRcvd, bgImg);
      ++picks_;
      ++turnSerial_;
      firstGuessIndexRcvd = k;
      firstGuessMemory = gameMemory[size_t(k)];
      showFace(k, gameMemory[size_t(k)]);
      pendingBack_.erase(k);
      return;
    }
    case SEND_SECOND_GUESS_INDEX_EVENT: {
      int k = cardOf(value);
      if (k < 0 || senderId != turnActor_ || firstGuessIndexRcvd < 0) {
        logWarning("memory: a second pick out of turn, or of no card, was dropped");
        return;
      }
      secondGuessIndexRcvd = k;
      secondGuessMemory = gameMemory[size_t(k)];
      showFace(k, gameMemory[size_t(k)]);
      ++picks_;
      ++turnsPassed_;
      const int a = firstGuessIndexRcvd, b = secondGuessIndexRcvd;
      firstGuessIndexRcvd = -1;
      Tally& t = tally(senderId);
      if (a == b) {
        showFace(a, bgImg);
      } else if (firstGuessMemory == secondGuessMemory) {
        t.points += memory::pairWorth(t.misses);
        ++t.pairs;
        for (int c : {a, b}) {
          matched_.insert(c);
          pendingBack_.erase(c);
          if (btns[size_t(c)]) btns[size_t(c)]->setInteractable(false);
        }
        if (btns[size_t(a)] && btns[size_t(b)])
          showPairFound(effects.get(), btns[size_t(a)]->gameObject(), btns[size_t(b)]->gameObject(),
                        memory::pairWorth(t.misses));
        EndCheck();
      } else {
        ++t.misses;
        pendingBack_.insert(a);
        pendingBack_.insert(b);
        if (auto* c = cardView(a)) c->shake();
        if (auto* c = cardView(b)) c->shake();
        startRoutine(TurnBackReceived(a, b));
      }
      firstGuess = false;
      secondGuess = false;
      // The turn passes with the second pick, to the next player in the room's order; the picker's turn
      // event that follows says the same.
      setTurn(memory::nextActorAfter(presentActors(), senderId));
      currentGameStatusRcvd = IDLE;
      return;
    }
    case SEND_GAME_STATUS_EVENT: {
      auto status = value.toInteger();
      if (senderId != turnActor_ || !status || (*status != IDLE && *status != IN_PROCESS)) return;
      currentGameStatusRcvd = uint8_t(*status);
      return;
    }
    case SEND_CURRENT_TURN_EVENT: {
      if (senderId == LocalPlayer || !value.isString()) return;  // our own turn change is already taken
      // The turn came with the second pick already.
      if (turnsPassed_ > 0 && senderId != turnActor_ && value.asString() == currentTurn) return;
      const net::Room* room = rooms.currentRoom();
      if (!room) return;
      std::vector<memory::Seat> players;
      for (auto& [actor, p] : room->players()) players.push_back({actor, p.nickname});
      int actor = memory::turnActorNamed(value.asString(), players, senderId, room->masterActorNumber(),
                                         turnsPassed_ > 0 ? turnActor_ : 0);
      if (!actor) {
        logWarning("memory: a turn for \"" + value.asString() + "\", who is not in the room, was dropped");
        return;
      }
      currentTurn = value.asString();
      turnActor_ = actor;
      return;
    }
    default:
      return;
  }
}

// ---- picking ------------------------------------------------------------------------------------------

void MemoryGameMultiPlayer::OnCardClicked(const std::string& buttonName) {
  if (auto* audio = AudioManager::instance(app())) audio->Play("MemoryAlphabetTap");
  if (auto k = memory::cardIndex(buttonName)) PickCard(*k);
}

bool MemoryGameMultiPlayer::faceDown(int k) const {
  return !matched_.count(k) && !pendingBack_.count(k) && !(firstGuess && firstGuessIndex == k);
}

void MemoryGameMultiPlayer::PickCard(int k) {
  if (k < 0 || k >= int(gameMemory.size()) || k >= int(btns.size())) return;
  bool mayPick = dealt_ && currentGameStatusRcvd == IDLE && isMyTurn() && CanStartMemoryGame && !finished_ &&
                 !(departures && departures->halted());
  if (!mayPick) return;
  if (!firstGuess) {
    if (!faceDown(k)) return;  // a card still open from the last turn, or found already
    ownTurnSerial_ = ++turnSerial_;
    ++picks_;
    currentGameStatus = IN_PROCESS;
    SendGameStatus(IN_PROCESS);
    firstGuess = true;
    firstGuessIndex = k;
    firstGuessMemory = gameMemory[size_t(k)];
    showFace(k, gameMemory[size_t(k)]);
    SendFirstGuessIndex(k);
    writeBoard();
    return;
  }
  if (secondGuess) return;
  if (k != firstGuessIndex && !faceDown(k)) return;
  secondGuess = true;
  secondGuessIndex = k;
  secondGuessMemory = gameMemory[size_t(k)];
  showFace(k, gameMemory[size_t(k)]);
  SendSecondGuessIndex(k);
  ++picks_;
  ++turnsPassed_;
  if (k != firstGuessIndex) {
    startRoutine(MatchCheck(ownTurnSerial_));
  } else {
    pendingBack_.insert(k);
    startRoutine(TurnBackSameCard(k, ownTurnSerial_));
  }
  // The turn passes with the second pick on every device.
  passTurn();
  writeBoard();
}

void MemoryGameMultiPlayer::passTurn() {
  currentGameStatus = IDLE;
  SendGameStatus(IDLE);
  const net::Player* next = app().rooms().nextPlayer(LocalPlayer);
  if (!next) return;
  setTurn(next->actorNumber);
  SendCurrentTurn();
}

void MemoryGameMultiPlayer::setTurn(int actor) {
  turnActor_ = actor;
  std::string name = departures ? departures->nameOf(actor) : "";
  if (const net::Room* room = app().rooms().currentRoom())
    if (const net::Player* p = room->player(actor)) name = p->nickname;
  currentTurn = name;
}

Routine MemoryGameMultiPlayer::TurnBackSameCard(int k, int turn) {
  // The open card picked again: it turns back and nobody scores (the turn has passed already).
  co_await waitSeconds(kStep);
  if (pendingBack_.erase(k)) showFace(k, bgImg);
  if (turn == ownTurnSerial_) firstGuess = secondGuess = false;
}

Routine MemoryGameMultiPlayer::MatchCheck(int turn) {
  const int a = firstGuessIndex, b = secondGuessIndex;
  Tally& mine = tally(LocalPlayer);
  if (firstGuessMemory == secondGuessMemory) {
    int worth = memory::pairWorth(countGuess);
    int& running = ScoreManagement::scorevalue(app());
    running += worth;
    score = memory::handedOverScore(running);
    mine.points = running;
    ++mine.pairs;
    app().prefs().setInt("PlayerScore", score);
    matched_.insert(a);
    matched_.insert(b);
    if (btns[size_t(a)] && btns[size_t(b)])
      showPairFound(effects.get(), btns[size_t(a)]->gameObject(), btns[size_t(b)]->gameObject(), worth);
    co_await waitSeconds(kStep);
    for (int c : {a, b})
      if (btns[size_t(c)]) btns[size_t(c)]->setInteractable(false);
    EndCheck();
    co_await waitSeconds(kStep);
  } else {
    ++countGuess;
    mine.misses = countGuess;
    pendingBack_.insert(a);
    pendingBack_.insert(b);
    if (auto* c = cardView(a)) c->shake();
    if (auto* c = cardView(b)) c->shake();
    co_await waitSeconds(kStep);
    for (int c : {a, b})
      if (pendingBack_.erase(c)) showFace(c, bgImg);
    co_await waitSeconds(kMissCleared);
  }
  // A new turn of this device's may have begun meanwhile (the others were quick): its picks stay.
  if (turn == ownTurnSerial_) firstGuess = secondGuess = false;
}

Routine MemoryGameMultiPlayer::TurnBackReceived(int a, int b) {
  co_await waitSeconds(kReceivedBack);
  // A card picked again in the meantime stays open.
  for (int c : {a, b})
    if (pendingBack_.erase(c)) showFace(c, bgImg);
}

void MemoryGameMultiPlayer::EndCheck() {
  ++countCorrectGuess;
  if (countCorrectGuess != gameGuess) return;
  finished_ = true;
  app().prefs().setInt("PlayerScore", score);
  if (departures) departures->gameOver();
  startRoutine(FinishGame());
}

Routine MemoryGameMultiPlayer::FinishGame() {
  if (finalScoreText) finalScoreText->text = std::to_string(score);
  show(AllPairsPanel, true);
  co_await waitSeconds(kResultsDelay);
  app().rooms().loadLevel(scene::kWinnersMulti);
}

// ---- departures ---------------------------------------------------------------------------------------

void MemoryGameMultiPlayer::OnPlayerGone(const net::Player& player) {
  if (finished_ || player.actorNumber != turnActor_) return;
  // The turn rested with them: whatever they had open turns back, and the next player still here plays.
  // Every device sees the same departure and the same room, so each decides this alone.
  if (firstGuessIndexRcvd >= 0 && !matched_.count(firstGuessIndexRcvd)) showFace(firstGuessIndexRcvd, bgImg);
  firstGuessIndexRcvd = -1;
  firstGuess = secondGuess = false;
  ++turnSerial_;
  ++turnsPassed_;
  if (dealt_) currentGameStatusRcvd = IDLE;
  setTurn(memory::nextActorAfter(presentActors(), player.actorNumber));
  logLine("memory: " + player.nickname + " left on turn; the turn passes to " + currentTurn);
}

void MemoryGameMultiPlayer::OnMasterDutiesTakenOver() {
  // The master's one duty is the deal: the agreement routine deals when none came.
  logLine(IsLetterSequenceRcvd ? "memory: the deal stands; nothing to take over" : "memory: dealing as the new master");
}

void MemoryGameMultiPlayer::stop() {
  stopAllRoutines();
  for (auto& b : btns)
    if (b) b->setInteractable(false);
  show(DealingPanel, false);
}

void MemoryGameMultiPlayer::OnLeftAlone() { stop(); }
void MemoryGameMultiPlayer::OnConnectionGivenUp() { stop(); }

void MemoryGameMultiPlayer::OnConnectionLost() {
  // Nothing is sent while the room cannot be read: the deal agreement and the delayed steps of a turn
  // stop here and are taken up again from the room on coming back.
  stopAllRoutines();
}

void MemoryGameMultiPlayer::OnRejoined() {
  net::RoomClient& rooms = app().rooms();
  if (finished_) {
    // The last pair was found here: on to the results (the room may be there already).
    startRoutine(FinishGame());
    return;
  }
  takeDealFromRoom();
  if (IsLetterSequenceRcvd && !dealSent_ && !rooms.isMasterClient()) acknowledgeDeal();  // it may have been lost
  if (!CanStartMemoryGame) startRoutine(StartDelay());
  if (!dealt_) {
    startRoutine(DealAgreement());  // it takes the room's board once the deal is agreed
    return;
  }
  const net::Room* room = rooms.currentRoom();
  std::optional<memory::BoardRecord> theirs;
  if (room) {
    auto it = room->customProperties().find(memory::kBoardProperty);
    if (it != room->customProperties().end()) theirs = memory::boardRecordFrom(it->second, int(gameMemory.size()));
  }
  if (theirs && theirs->picks > picks_) {
    logLine("memory: the board taken from the room after " + std::to_string(theirs->picks - picks_) + " missed picks");
    takeBoard(*theirs);
    return;
  }
  // The room has this device's board, or less of it (its last pick never got there): the others take
  // it from the room. The steps of a turn stopped with the connection are done at once.
  if (!theirs || theirs->picks < picks_) writeBoard();
  takeBoard(boardRecord());
}

void MemoryGameMultiPlayer::onRoomProperties(const net::Table& changed) {
  auto it = changed.find(memory::kBoardProperty);
  if (it == changed.end() || !dealt_ || finished_ || (departures && departures->halted())) return;
  // Picks this device never heard of (a player who was away wrote their board on coming back).
  if (auto record = memory::boardRecordFrom(it->second, int(gameMemory.size())); record && record->picks > picks_) {
    logLine("memory: the board taken from the room");
    takeBoard(*record);
  }
}

bool MemoryGameMultiPlayer::takeDealFromRoom() {
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return false;
  auto it = room->customProperties().find(memory::kDealProperty);
  if (it == room->customProperties().end() || !it->second.isString() || it->second.asString().empty()) return false;
  const std::string& deal = it->second.asString();
  const std::string& mine = dealSent_ ? letterSeqSentString : letterSeqReceivedString;
  if (IsLetterSequenceRcvd || dealSent_)
    if (deal == mine) return false;
  if (dealt_) {
    logWarning("memory: the room holds another deal than the one played here; this device keeps its own");
    return false;
  }
  if (!memory::fromLetterSequence(deal, memoryReference, memory::kCards)) {
    logError("memory: the room's deal \"" + deal + "\" is not fifteen pairs");
    return false;
  }
  // This device missed the deal, or dealt one nobody got while a new master dealt another.
  letterSeqReceivedString = deal;
  IsLetterSequenceRcvd = true;
  dealSent_ = false;
  logLine("memory: the deal taken from the room");
  return true;
}

void MemoryGameMultiPlayer::acknowledgeDeal() {
  net::RoomClient& rooms = app().rooms();
  SendLetterSequenceReceivedAck();
  rooms.setPlayerCustomProperties(LocalPlayer, {{"memDealt", net::Value(letterSeqReceivedString)}});
}

bool MemoryGameMultiPlayer::acknowledged(int actor) const {
  if (acked_.count(actor)) return true;
  const net::Room* room = app().rooms().currentRoom();
  const net::Player* p = room ? room->player(actor) : nullptr;
  if (!p) return false;
  auto it = p->properties.find("memDealt");
  return it != p->properties.end() && it->second.isString() && it->second.asString() == letterSeqSentString;
}

memory::BoardRecord MemoryGameMultiPlayer::boardRecord() const {
  memory::BoardRecord r;
  r.picks = picks_;
  r.turn = turnActor_;
  r.turnsPassed = turnsPassed_;
  r.open = turnActor_ == LocalPlayer && firstGuess && !secondGuess ? firstGuessIndex : firstGuessIndexRcvd;
  if (r.open >= 0 && matched_.count(r.open)) r.open = -1;
  for (int k : matched_) r.found |= uint32_t(1) << k;
  for (auto& [actor, t] : tallies_) r.tallies.push_back({actor, t.misses, t.pairs, t.points});
  return r;
}

void MemoryGameMultiPlayer::writeBoard() {
  if (departures && departures->halted()) return;
  if (net::Room* room = app().rooms().currentRoom())
    room->setCustomProperties({{memory::kBoardProperty, memory::toValue(boardRecord())}});
}

void MemoryGameMultiPlayer::takeBoard(const memory::BoardRecord& record) {
  ++turnSerial_;  // the delayed steps of the last turn are over
  picks_ = record.picks;
  turnsPassed_ = record.turnsPassed;
  matched_.clear();
  pendingBack_.clear();
  for (int k = 0; k < int(gameMemory.size()); ++k)
    if ((record.found >> k) & 1u) matched_.insert(k);
  for (int k = 0; k < int(gameMemory.size()); ++k) {
    bool found = matched_.count(k) > 0;
    showFace(k, found ? gameMemory[size_t(k)] : bgImg);
    if (k < int(btns.size()) && btns[size_t(k)]) btns[size_t(k)]->setInteractable(!found);
  }
  for (const memory::PlayerTally& t : record.tallies) tallies_[t.actor] = Tally{t.misses, t.pairs, t.points};
  const Tally& mine = tally(LocalPlayer);
  ScoreManagement::scorevalue(app()) = mine.points;
  countGuess = mine.misses;
  score = memory::handedOverScore(mine.points);
  app().prefs().setInt("PlayerScore", score);
  countCorrectGuess = int(matched_.size()) / 2;
  firstGuess = secondGuess = false;
  firstGuessIndexRcvd = -1;
  int turn = record.turn, open = record.open;
  std::vector<int> present = presentActors();
  if (std::find(present.begin(), present.end(), turn) == present.end()) {
    // The player on turn is gone: what they had open turns back, and the next player still here plays.
    turn = memory::nextActorAfter(present, turn);
    open = -1;
  }
  setTurn(turn);
  if (open >= 0 && open < int(gameMemory.size())) {
    showFace(open, gameMemory[size_t(open)]);
    if (turn == LocalPlayer) {
      firstGuess = true;
      firstGuessIndex = open;
      firstGuessMemory = gameMemory[size_t(open)];
      ownTurnSerial_ = turnSerial_;
    } else {
      firstGuessIndexRcvd = open;
      firstGuessMemory = gameMemory[size_t(open)];
    }
  }
  currentGameStatus = IDLE;
  if (dealt_) currentGameStatusRcvd = IDLE;
  if (!finished_ && gameGuess > 0 && countCorrectGuess >= gameGuess) {
    finished_ = true;
    if (departures) departures->gameOver();
    startRoutine(FinishGame());
  }
}

void MemoryGameMultiPlayer::OnLeaveGameClicked() {
  if (departures) departures->ClickOnMenuButton();
}

// ---- every frame --------------------------------------------------------------------------------------

void MemoryGameMultiPlayer::update() {
  // While the connection is lost the screen stays as it was, under the departures cover.
  if (departures && (departures->reconnecting() || departures->connectionGivenUp())) return;
  bool german = app().prefs().getInt("lang") == 1;
  if (CurrentTurnText && (currentTurn != shownTurn_ || german != shownGerman_ || CurrentTurnText->text.empty())) {
    shownTurn_ = currentTurn;
    shownGerman_ = german;
    CurrentTurnText->text = (german ? "Am Zug: " : "Current Turn: ") + currentTurn;
  }

  bool offline = !app().internetReachable();
  if (offline && !internetWasMissing_) logLine("Error. Check internet connection!");
  internetWasMissing_ = offline;
  show(InternetIssue, offline);

  bool alone = departures && departures->leftAlone();
  bool waiting = !alone && !(dealt_ && CanStartMemoryGame);
  show(DealingPanel, waiting);
  if (waiting && DealingText) {
    const net::Room* room = app().rooms().currentRoom();
    const net::Player* master = room ? room->player(room->masterActorNumber()) : nullptr;
    std::string text = dealt_                                            ? "Get ready…"
                       : !master || master->actorNumber == LocalPlayer ? "Dealing the cards…"
                                                                       : master->nickname + " deals the cards…";
    if (DealingText->text != text) DealingText->text = text;
  }
  bool myTurnNow = !alone && !finished_ && dealt_ && CanStartMemoryGame && isMyTurn() && !secondGuess;
  show(YourTurnBanner, myTurnNow);
  show(TurnPill, !myTurnNow);
  if (app().input().getKeyDown(Key::Escape) && LeaveDialog) LeaveDialog->setActive(!LeaveDialog->activeSelf());
}

std::vector<SeatView> MemoryGameMultiPlayer::seatViews() {
  const Ref<ui::Text>* labels[] = {&Player_text, &Player1_text, &Player2_text, &Player3_text};
  const net::Room* room = app().rooms().currentRoom();
  std::vector<SeatView> views;
  for (size_t i = 0; i < seatActors_.size() && i < 4; ++i) {
    int actor = seatActors_[i];
    const net::Player* p = room ? room->player(actor) : nullptr;
    SeatView v;
    v.name = p ? p->nickname : departures ? departures->nameOf(actor) : "";
    v.local = actor == LocalPlayer;
    v.score = v.local ? score : pointsOf(actor);
    v.gone = departures && departures->isGone(actor);
    v.onTurn = dealt_ && actor == turnActor_;
    if (v.onTurn) v.status = v.local ? "Your turn" : "Their turn";
    else if (p && p->inactive) v.status = "Away";
    views.push_back(v);
    if (*labels[i]) (*labels[i])->text = v.name;
  }
  return views;
}

void MemoryGameMultiPlayer::showFace(int k, const std::string& face) {
  if (k < 0 || k >= int(btns.size()) || !btns[size_t(k)]) return;
  if (auto* img = btns[size_t(k)]->gameObject().getComponent<ui::Image>()) img->sprite = face;
}

MemoryCard* MemoryGameMultiPlayer::cardView(int k) const {
  if (k < 0 || k >= int(btns.size()) || !btns[size_t(k)]) return nullptr;
  return btns[size_t(k)]->gameObject().getComponent<MemoryCard>();
}

}  // namespace zx

#pragma once
// Turns of an online game on the room's properties and raised events: the master begins a turn by
// writing "Turn" and its start time "TStart"; each player sends the move that finishes their turn as
// event 2 (event 1 for a move that does not); a turn is complete when every player in the room finished
// it, or ends when its time runs out. Players who leave the room no longer count: a turn that everybody
// still in the room has finished is complete; a player whose connection is lost for now still counts, so
// the turn waits for them until its time runs out. The final moves are cached in the room, so a device
// coming back after a lost connection gets them again (Rejoined): those of the current turn finish it for
// their players, and those of earlier turns are kept (FinalMove). A game replayed in the same room (a
// rematch) is told apart by the room's "Game" number, which the master raises when it begins the game
// and every move carries ("game"): the cached moves of an earlier game are ignored. Used by the
// rock-paper-scissors games for two and three players.
#include <map>
#include <set>
#include <string>

#include "platform/core/object.h"
#include "platform/core/signal.h"
#include "platform/net/room_types.h"

namespace zx {

class TurnListener {
 public:
  virtual ~TurnListener() = default;
  virtual void OnTurnBegins(int turn) = 0;
  virtual void OnTurnCompleted(int turn) = 0;
  virtual void OnPlayerMove(int player, int turn, const net::Value& move) = 0;
  virtual void OnPlayerFinished(int player, int turn, const net::Value& move) = 0;
  virtual void OnTurnTimeEnds(int turn) = 0;
};

class TurnManager : public Component {
 public:
  static constexpr uint8_t kEvMove = 1;
  static constexpr uint8_t kEvFinalMove = 2;

  float TurnDuration = 20;
  TurnListener* TurnManagerListener = nullptr;

  int Turn() const;
  // The room's game number (absent reads as 0).
  int GameNumber() const;
  // The master's start of a game in a room that may have seen one: turn 0 of the next game number.
  void BeginGame();
  // False when the change could not be sent (no room, or the connection is lost).
  bool BeginTurn();
  float RemainingSecondsInTurn() const;
  bool IsCompletedByAll() const;
  bool GetPlayerFinished(int actorNumber) const { return finishedPlayers_.count(actorNumber) > 0; }
  // The move with which `actorNumber` finished `turn` of this game, as received; null when none came.
  const net::Value* FinalMove(int turn, int actorNumber) const;
  bool IsFinishedByMe() const;
  void SendMove(const net::Value& move, bool finished);
  // A player left: the turn may now be finished by everybody who remains (OnTurnCompleted follows then).
  void CheckCompletion();
  // Back in the room after a lost connection: the turn as the room holds it now (OnTurnBegins when it
  // moved on meanwhile), with its finished players taken again from the cached final moves that follow.
  void Rejoined();

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // A received turn event (also the device's own, handled at once when sent).
  void handleEvent(uint8_t code, const net::Value& content, int sender);

 private:
  void onRoomProperties(const net::Table& changed);
  void reportTurn(int turn);
  std::set<int> finishedPlayers_;
  std::map<int, std::map<int, net::Value>> finalMoves_;  // by turn, then player
  // A turn already under way when this scene started (a rematch in the same room) has no time-out here.
  bool timeoutHandled_ = true;
  int lastReportedTurn_ = -1;
  Subscription eventSub_, propsSub_;
};

}  // namespace zx

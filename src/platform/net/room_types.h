#pragma once
// What the room client shows the games: players, the current room, and the options of room creation
// and raised events.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/net/wire/protocol.h"
#include "platform/net/wire/value.h"

namespace zx::net {

using wire::Array;
using wire::Bytes;
using wire::Receivers;
using wire::Table;
using wire::Value;

struct Player {
  int actorNumber = 0;
  std::string nickname;
  bool inactive = false;  // the connection was lost; the player may still come back
  Table properties;
  bool isLocal = false;
};

struct RoomOptions {
  int maxPlayers = 0;  // 0: no limit but the server's
  bool visible = true;
  bool open = true;
  Table customProperties;
  std::vector<std::string> propertiesListedInLobby;
  int playerTtlMs = 0;     // a player whose connection is lost stays listed, inactive, this long
  int emptyRoomTtlMs = 0;  // the room outlives its last player this long
};

struct RaiseEventOptions {
  Receivers receivers = Receivers::Others;
  std::vector<int> targetActors;  // with Receivers::Actors
  bool cacheInRoom = false;       // later joiners get it too, until its sender leaves
  bool reliable = true;
};

// Why an operation failed: the service's error code (wire::ErrorCode) and a readable reason.
struct Failure {
  int code = 0;
  std::string reason;
};

class RoomClient;

// The room the client is in. Reads show what this client knows; its own changes show at once and
// reach everybody (itself included) as change notices from the service.
class Room {
 public:
  const std::string& name() const { return name_; }
  int maxPlayers() const { return maxPlayers_; }  // 0: no limit but the server's
  int playerCount() const { return int(players_.size()); }
  // Every player by actor number, inactive ones included.
  const std::map<int, Player>& players() const { return players_; }
  const Player* player(int actorNumber) const;
  // The player with the next higher actor number, after the highest the lowest; null in an empty room.
  const Player* nextPlayer(int actorNumber) const;
  int masterActorNumber() const { return masterActor_; }

  bool isOpen() const { return open_; }
  bool isVisible() const { return visible_; }
  void setOpen(bool open);
  void setVisible(bool visible);

  const Table& customProperties() const { return properties_; }
  // Merges `changes` into the room's properties (a null value removes a key). False when refused
  // (the reason goes to the log and to operationFailed).
  bool setCustomProperties(const Table& changes);
  const std::vector<std::string>& propertiesListedInLobby() const { return lobbyProperties_; }
  int playerTtlMs() const { return playerTtlMs_; }
  int emptyRoomTtlMs() const { return emptyRoomTtlMs_; }
  // The scene the master last loaded for the room (empty if none).
  const std::string& scene() const { return scene_; }

 private:
  friend class RoomClient;
  RoomClient* client_ = nullptr;
  std::string name_;
  int maxPlayers_ = 0;
  bool open_ = true, visible_ = true;
  Table properties_;
  std::vector<std::string> lobbyProperties_;
  int masterActor_ = 0;
  std::string scene_;
  std::map<int, Player> players_;
  int playerTtlMs_ = 0, emptyRoomTtlMs_ = 0;
};

using wire::mergeProperties;

}  // namespace zx::net

#pragma once
// The messages of the room service. Each one travels as a MessagePack array whose first element is
// the message's number (below), followed by its fields in the order declared here. docs/protocol.md
// is the reference for both ends.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/wire/protocol.h"
#include "platform/net/wire/value.h"

namespace zx::wire {

// ---- client to server ----

struct Hello {  // 1
  static constexpr int kOp = 1;
  int32_t protocol = kProtocolVersion;
  std::string appId;
  std::string gameVersion;
  std::string region;  // empty: any
  std::string nickname;
};

struct JoinLobby {  // 2
  static constexpr int kOp = 2;
};

struct RoomOptions {
  int32_t maxPlayers = 0;  // 0: no limit but the server's
  bool visible = true;
  bool open = true;
  Table properties;
  std::vector<std::string> lobbyProperties;  // keys of `properties` that random joins can match
  int32_t playerTtlMs = 0;                   // how long a player whose connection is lost stays inactive
  int32_t emptyRoomTtlMs = 0;                // how long the room outlives its last player
};

struct CreateRoom {  // 3
  static constexpr int kOp = 3;
  std::string name;  // empty: the server picks a unique one
  RoomOptions options;
};

struct JoinRoom {  // 4
  static constexpr int kOp = 4;
  std::string name;
};

struct JoinRandomRoom {  // 5
  static constexpr int kOp = 5;
  Table expectedProperties;
  int32_t expectedMaxPlayers = 0;  // 0: any
};

struct LeaveRoom {  // 6
  static constexpr int kOp = 6;
};

struct SetRoomProperties {  // 7
  static constexpr int kOp = 7;
  Table properties;  // a null value removes the key
};

struct SetRoomFlags {  // 8
  static constexpr int kOp = 8;
  std::optional<bool> open;
  std::optional<bool> visible;
};

struct SetPlayerProperties {  // 9
  static constexpr int kOp = 9;
  int32_t actor = 0;
  Table properties;  // a null value removes the key
};

struct SetNickname {  // 10
  static constexpr int kOp = 10;
  std::string nickname;
};

struct RaiseEvent {  // 11
  static constexpr int kOp = 11;
  uint8_t code = 0;
  Value content;
  Receivers receivers = Receivers::Others;
  std::vector<int32_t> targetActors;  // for Receivers::Actors
  bool cache = false;
  bool reliable = true;
};

struct Ping {  // 12
  static constexpr int kOp = 12;
  int64_t clientTimeMs = 0;
};

struct LoadScene {  // 13
  static constexpr int kOp = 13;
  std::string scene;
};

struct RejoinRoom {  // 14
  static constexpr int kOp = 14;
  std::string name;
  int32_t actor = 0;
  std::string token;
};

using ClientMessage = std::variant<Hello, JoinLobby, CreateRoom, JoinRoom, JoinRandomRoom, LeaveRoom,
                                   SetRoomProperties, SetRoomFlags, SetPlayerProperties, SetNickname,
                                   RaiseEvent, Ping, LoadScene, RejoinRoom>;

// ---- server to client ----

struct Limits {
  int32_t maxMessageBytes = 64 * 1024;
  int32_t maxNameBytes = 64;        // room names, nicknames, scene names, property keys
  int32_t maxRoomPropertyBytes = 16 * 1024;
  int32_t maxPlayerPropertyBytes = 4 * 1024;
  int32_t maxEventBytes = 16 * 1024;
  int32_t messagesPerSecond = 100;
  int32_t messageBurst = 300;
};

struct Welcome {  // 101
  static constexpr int kOp = 101;
  int64_t serverTimeMs = 0;
  std::string region;
  Limits limits;
};

struct JoinedLobby {  // 102
  static constexpr int kOp = 102;
};

struct PlayerInfo {
  int32_t actor = 0;
  std::string nickname;
  bool inactive = false;
  Table properties;
};

struct RoomSnapshot {
  std::string name;
  int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  Table properties;
  std::vector<std::string> lobbyProperties;
  int32_t masterActor = 0;
  std::string scene;  // the scene the master last loaded for the room, empty if none
  std::vector<PlayerInfo> players;  // by actor number
  int32_t playerTtlMs = 0;
  int32_t emptyRoomTtlMs = 0;
};

struct JoinedRoom {  // 103
  static constexpr int kOp = 103;
  RoomSnapshot room;
  int32_t yourActor = 0;
  bool created = false;
  std::string rejoinToken;  // lets this player take its place back after a lost connection
};

struct OperationFailed {  // 104
  static constexpr int kOp = 104;
  int32_t requestOp = 0;  // the number of the client message that failed
  ErrorCode code = ErrorCode::InvalidArgument;
  std::string reason;
};

struct LeftRoom {  // 105
  static constexpr int kOp = 105;
};

struct PlayerJoined {  // 106 (also sent when an inactive player comes back)
  static constexpr int kOp = 106;
  PlayerInfo player;
};

struct PlayerLeft {  // 107
  static constexpr int kOp = 107;
  int32_t actor = 0;
  bool inactive = false;  // true: the connection was lost and the player stays listed as inactive
};

struct MasterChanged {  // 108
  static constexpr int kOp = 108;
  int32_t masterActor = 0;
};

struct RoomPropertiesChanged {  // 109
  static constexpr int kOp = 109;
  Table properties;  // as set; null values were removed
  int32_t senderActor = 0;
};

struct RoomFlagsChanged {  // 110
  static constexpr int kOp = 110;
  bool open = true;
  bool visible = true;
  int32_t senderActor = 0;
};

struct PlayerPropertiesChanged {  // 111
  static constexpr int kOp = 111;
  int32_t actor = 0;
  Table properties;
  int32_t senderActor = 0;
};

struct NicknameChanged {  // 112
  static constexpr int kOp = 112;
  int32_t actor = 0;
  std::string nickname;
};

struct Event {  // 113
  static constexpr int kOp = 113;
  uint8_t code = 0;
  Value content;
  int32_t senderActor = 0;
};

struct Pong {  // 114
  static constexpr int kOp = 114;
  int64_t clientTimeMs = 0;
  int64_t serverTimeMs = 0;
};

struct SceneLoad {  // 115
  static constexpr int kOp = 115;
  std::string scene;
  int32_t senderActor = 0;
};

struct Closing {  // 116: the last message before the server closes the connection
  static constexpr int kOp = 116;
  ErrorCode code = ErrorCode::ServerShutdown;
  std::string reason;
};

using ServerMessage = std::variant<Welcome, JoinedLobby, JoinedRoom, OperationFailed, LeftRoom, PlayerJoined,
                                   PlayerLeft, MasterChanged, RoomPropertiesChanged, RoomFlagsChanged,
                                   PlayerPropertiesChanged, NicknameChanged, Event, Pong, SceneLoad, Closing>;

int opOf(const ClientMessage& m);
int opOf(const ServerMessage& m);
// "raise event", "joined room", …; "message N" for unknown numbers.
const char* opName(int op);

}  // namespace zx::wire

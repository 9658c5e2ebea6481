#pragma once
// The messages of the room service. Each one travels as a MessagePack array whose first element is
// the message's number (kOp), followed by its fields in the order of its `fields()` list, the one place
// that names them: the codec packs and reads from it, and a test holds docs/protocol.md (the reference
// for both ends) to it.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/wire/fields.h"
#include "platform/net/wire/protocol.h"
#include "platform/net/wire/value.h"

namespace zx::wire {

// ---- client to server ----

struct Hello {  // 1
  static constexpr int kOp = 1;
  static constexpr const char* kName = "Hello";
  int32_t protocol = kProtocolVersion;
  std::string appId;
  std::string gameVersion;
  std::string region;  // empty: any
  std::string nickname;
  static constexpr auto fields() {
    return std::tuple{field("protocol", &Hello::protocol), field("appId", &Hello::appId),
                      field("gameVersion", &Hello::gameVersion), field("region", &Hello::region),
                      field("nickname", &Hello::nickname)};
  }
};

struct JoinLobby {  // 2
  static constexpr int kOp = 2;
  static constexpr const char* kName = "JoinLobby";
  static constexpr auto fields() { return std::tuple<>{}; }
};

struct RoomOptions {
  int32_t maxPlayers = 0;  // 0: no limit but the server's
  bool visible = true;
  bool open = true;
  Table properties;
  std::vector<std::string> lobbyProperties;  // keys of `properties` that random joins can match
  int32_t playerTtlMs = 0;                   // how long a player whose connection is lost stays inactive
  int32_t emptyRoomTtlMs = 0;                // how long the room outlives its last player
  static constexpr const char* kRecord = "RoomOptions";
  static constexpr bool kShortIsInvalidArgument = true;  // all seven are required, answered, not closed
  static constexpr auto fields() {
    return std::tuple{field("maxPlayers", &RoomOptions::maxPlayers),
                      field("visible", &RoomOptions::visible),
                      field("open", &RoomOptions::open),
                      field("properties", &RoomOptions::properties),
                      field("lobbyProperties", &RoomOptions::lobbyProperties),
                      field("playerTtlMs", &RoomOptions::playerTtlMs),
                      field("emptyRoomTtlMs", &RoomOptions::emptyRoomTtlMs)};
  }
};

struct CreateRoom {  // 3
  static constexpr int kOp = 3;
  static constexpr const char* kName = "CreateRoom";
  std::string name;  // empty: the server picks a unique one
  RoomOptions options;
  static constexpr auto fields() {
    return std::tuple{field("name", &CreateRoom::name), field("options", &CreateRoom::options)};
  }
};

struct JoinRoom {  // 4
  static constexpr int kOp = 4;
  static constexpr const char* kName = "JoinRoom";
  std::string name;
  static constexpr auto fields() { return std::tuple{field("name", &JoinRoom::name)}; }
};

struct JoinRandomRoom {  // 5
  static constexpr int kOp = 5;
  static constexpr const char* kName = "JoinRandomRoom";
  Table expectedProperties;
  int32_t expectedMaxPlayers = 0;  // 0: any
  static constexpr auto fields() {
    return std::tuple{field("expectedProperties", &JoinRandomRoom::expectedProperties),
                      field("expectedMaxPlayers", &JoinRandomRoom::expectedMaxPlayers)};
  }
};

struct LeaveRoom {  // 6
  static constexpr int kOp = 6;
  static constexpr const char* kName = "LeaveRoom";
  static constexpr auto fields() { return std::tuple<>{}; }
};

struct SetRoomProperties {  // 7
  static constexpr int kOp = 7;
  static constexpr const char* kName = "SetRoomProperties";
  Table properties;  // a null value removes the key
  static constexpr auto fields() { return std::tuple{field("properties", &SetRoomProperties::properties)}; }
};

struct SetRoomFlags {  // 8
  static constexpr int kOp = 8;
  static constexpr const char* kName = "SetRoomFlags";
  std::optional<bool> open;
  std::optional<bool> visible;
  static constexpr auto fields() {
    return std::tuple{field("open", &SetRoomFlags::open), field("visible", &SetRoomFlags::visible)};
  }
};

struct SetPlayerProperties {  // 9
  static constexpr int kOp = 9;
  static constexpr const char* kName = "SetPlayerProperties";
  int32_t actor = 0;
  Table properties;  // a null value removes the key
  static constexpr auto fields() {
    return std::tuple{field("actor", &SetPlayerProperties::actor),
                      field("properties", &SetPlayerProperties::properties)};
  }
};

struct SetNickname {  // 10
  static constexpr int kOp = 10;
  static constexpr const char* kName = "SetNickname";
  std::string nickname;
  static constexpr auto fields() { return std::tuple{field("nickname", &SetNickname::nickname)}; }
};

struct RaiseEvent {  // 11
  static constexpr int kOp = 11;
  static constexpr const char* kName = "RaiseEvent";
  uint8_t code = 0;
  Value content;
  Receivers receivers = Receivers::Others;
  std::vector<int32_t> targetActors;  // for Receivers::Actors
  bool cache = false;
  bool reliable = true;
  static constexpr auto fields() {
    return std::tuple{field("code", &RaiseEvent::code),           field("content", &RaiseEvent::content),
                      field("receivers", &RaiseEvent::receivers), field("targetActors", &RaiseEvent::targetActors),
                      field("cache", &RaiseEvent::cache),         field("reliable", &RaiseEvent::reliable)};
  }
};

struct Ping {  // 12
  static constexpr int kOp = 12;
  static constexpr const char* kName = "Ping";
  int64_t clientTimeMs = 0;
  static constexpr auto fields() { return std::tuple{field("clientTimeMs", &Ping::clientTimeMs)}; }
};

struct LoadScene {  // 13
  static constexpr int kOp = 13;
  static constexpr const char* kName = "LoadScene";
  std::string scene;
  static constexpr auto fields() { return std::tuple{field("scene", &LoadScene::scene)}; }
};

struct RejoinRoom {  // 14
  static constexpr int kOp = 14;
  static constexpr const char* kName = "RejoinRoom";
  std::string name;
  int32_t actor = 0;
  std::string token;
  static constexpr auto fields() {
    return std::tuple{field("name", &RejoinRoom::name), field("actor", &RejoinRoom::actor),
                      field("token", &RejoinRoom::token)};
  }
};

using ClientMessage =
    std::variant<Hello, JoinLobby, CreateRoom, JoinRoom, JoinRandomRoom, LeaveRoom, SetRoomProperties, SetRoomFlags,
                 SetPlayerProperties, SetNickname, RaiseEvent, Ping, LoadScene, RejoinRoom>;

// ---- server to client ----

struct Limits {
  int32_t maxMessageBytes = 64 * 1024;
  int32_t maxNameBytes = 64;  // room names, nicknames, scene names, property keys
  int32_t maxRoomPropertyBytes = 16 * 1024;
  int32_t maxPlayerPropertyBytes = 4 * 1024;
  int32_t maxEventBytes = 16 * 1024;
  int32_t messagesPerSecond = 100;
  int32_t messageBurst = 300;
  int32_t idleTimeoutMs = 30000;  // silence after which the server closes a connection
  int32_t bytesPerSecond = 256 * 1024;  // the rate limit on message bytes, beside the one on messages
  int32_t byteBurst = 1024 * 1024;
  static constexpr const char* kRecord = "Limits";
  static constexpr uint32_t kRequired = 7;  // the last three came later in version 1
  static constexpr auto fields() {
    return std::tuple{field("maxMessageBytes", &Limits::maxMessageBytes),
                      field("maxNameBytes", &Limits::maxNameBytes),
                      field("maxRoomPropertyBytes", &Limits::maxRoomPropertyBytes),
                      field("maxPlayerPropertyBytes", &Limits::maxPlayerPropertyBytes),
                      field("maxEventBytes", &Limits::maxEventBytes),
                      field("messagesPerSecond", &Limits::messagesPerSecond),
                      field("messageBurst", &Limits::messageBurst), field("idleTimeoutMs", &Limits::idleTimeoutMs),
                      field("bytesPerSecond", &Limits::bytesPerSecond), field("byteBurst", &Limits::byteBurst)};
  }
};

struct Welcome {  // 101
  static constexpr int kOp = 101;
  static constexpr const char* kName = "Welcome";
  int64_t serverTimeMs = 0;
  std::string region;
  Limits limits;
  std::string node;  // the cluster node that welcomed the client (empty on a single server)
  static constexpr uint32_t kRequired = 3;  // node came with version 2
  static constexpr auto fields() {
    return std::tuple{field("serverTimeMs", &Welcome::serverTimeMs), field("region", &Welcome::region),
                      field("limits", &Welcome::limits), field("node", &Welcome::node)};
  }
};

struct JoinedLobby {  // 102
  static constexpr int kOp = 102;
  static constexpr const char* kName = "JoinedLobby";
  static constexpr auto fields() { return std::tuple<>{}; }
};

struct PlayerInfo {
  int32_t actor = 0;
  std::string nickname;
  bool inactive = false;
  Table properties;
  static constexpr const char* kRecord = "Player";
  static constexpr auto fields() {
    return std::tuple{field("actor", &PlayerInfo::actor), field("nickname", &PlayerInfo::nickname),
                      field("inactive", &PlayerInfo::inactive), field("properties", &PlayerInfo::properties)};
  }
};

struct RoomSnapshot {
  std::string name;
  int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  Table properties;
  std::vector<std::string> lobbyProperties;
  int32_t masterActor = 0;
  std::string scene;                // the scene the master last loaded for the room, empty if none
  std::vector<PlayerInfo> players;  // by actor number
  int32_t playerTtlMs = 0;
  int32_t emptyRoomTtlMs = 0;
  static constexpr const char* kRecord = "Room";
  static constexpr auto fields() {
    return std::tuple{field("name", &RoomSnapshot::name),
                      field("maxPlayers", &RoomSnapshot::maxPlayers),
                      field("open", &RoomSnapshot::open),
                      field("visible", &RoomSnapshot::visible),
                      field("properties", &RoomSnapshot::properties),
                      field("lobbyProperties", &RoomSnapshot::lobbyProperties),
                      field("masterActor", &RoomSnapshot::masterActor),
                      field("scene", &RoomSnapshot::scene),
                      field("players", &RoomSnapshot::players),
                      field("playerTtlMs", &RoomSnapshot::playerTtlMs),
                      field("emptyRoomTtlMs", &RoomSnapshot::emptyRoomTtlMs)};
  }
};

struct JoinedRoom {  // 103
  static constexpr int kOp = 103;
  static constexpr const char* kName = "JoinedRoom";
  RoomSnapshot room;
  int32_t yourActor = 0;
  bool created = false;
  std::string rejoinToken;  // lets this player take its place back after a lost connection
  static constexpr auto fields() {
    return std::tuple{field("room", &JoinedRoom::room), field("yourActor", &JoinedRoom::yourActor),
                      field("created", &JoinedRoom::created), field("rejoinToken", &JoinedRoom::rejoinToken)};
  }
};

struct OperationFailed {  // 104
  static constexpr int kOp = 104;
  static constexpr const char* kName = "OperationFailed";
  int32_t requestOp = 0;  // the number of the client message that failed
  ErrorCode code = ErrorCode::InvalidArgument;
  std::string reason;
  static constexpr auto fields() {
    return std::tuple{field("requestOp", &OperationFailed::requestOp), field("code", &OperationFailed::code),
                      field("reason", &OperationFailed::reason)};
  }
};

struct LeftRoom {  // 105
  static constexpr int kOp = 105;
  static constexpr const char* kName = "LeftRoom";
  static constexpr auto fields() { return std::tuple<>{}; }
};

struct PlayerJoined {  // 106 (also sent when an inactive player comes back)
  static constexpr int kOp = 106;
  static constexpr const char* kName = "PlayerJoined";
  PlayerInfo player;
  static constexpr auto fields() { return std::tuple{field("player", &PlayerJoined::player)}; }
};

struct PlayerLeft {  // 107
  static constexpr int kOp = 107;
  static constexpr const char* kName = "PlayerLeft";
  int32_t actor = 0;
  bool inactive = false;  // true: the connection was lost and the player stays listed as inactive
  static constexpr auto fields() {
    return std::tuple{field("actor", &PlayerLeft::actor), field("inactive", &PlayerLeft::inactive)};
  }
};

struct MasterChanged {  // 108
  static constexpr int kOp = 108;
  static constexpr const char* kName = "MasterChanged";
  int32_t masterActor = 0;
  static constexpr auto fields() { return std::tuple{field("masterActor", &MasterChanged::masterActor)}; }
};

struct RoomPropertiesChanged {  // 109
  static constexpr int kOp = 109;
  static constexpr const char* kName = "RoomPropertiesChanged";
  Table properties;  // as set; null values were removed
  int32_t senderActor = 0;
  static constexpr auto fields() {
    return std::tuple{field("properties", &RoomPropertiesChanged::properties),
                      field("senderActor", &RoomPropertiesChanged::senderActor)};
  }
};

struct RoomFlagsChanged {  // 110
  static constexpr int kOp = 110;
  static constexpr const char* kName = "RoomFlagsChanged";
  bool open = true;
  bool visible = true;
  int32_t senderActor = 0;
  static constexpr auto fields() {
    return std::tuple{field("open", &RoomFlagsChanged::open), field("visible", &RoomFlagsChanged::visible),
                      field("senderActor", &RoomFlagsChanged::senderActor)};
  }
};

struct PlayerPropertiesChanged {  // 111
  static constexpr int kOp = 111;
  static constexpr const char* kName = "PlayerPropertiesChanged";
  int32_t actor = 0;
  Table properties;
  int32_t senderActor = 0;
  static constexpr auto fields() {
    return std::tuple{field("actor", &PlayerPropertiesChanged::actor),
                      field("properties", &PlayerPropertiesChanged::properties),
                      field("senderActor", &PlayerPropertiesChanged::senderActor)};
  }
};

struct NicknameChanged {  // 112
  static constexpr int kOp = 112;
  static constexpr const char* kName = "NicknameChanged";
  int32_t actor = 0;
  std::string nickname;
  static constexpr auto fields() {
    return std::tuple{field("actor", &NicknameChanged::actor), field("nickname", &NicknameChanged::nickname)};
  }
};

struct Event {  // 113
  static constexpr int kOp = 113;
  static constexpr const char* kName = "Event";
  uint8_t code = 0;
  Value content;
  int32_t senderActor = 0;
  static constexpr auto fields() {
    return std::tuple{field("code", &Event::code), field("content", &Event::content),
                      field("senderActor", &Event::senderActor)};
  }
};

struct Pong {  // 114
  static constexpr int kOp = 114;
  static constexpr const char* kName = "Pong";
  int64_t clientTimeMs = 0;
  int64_t serverTimeMs = 0;
  static constexpr auto fields() {
    return std::tuple{field("clientTimeMs", &Pong::clientTimeMs), field("serverTimeMs", &Pong::serverTimeMs)};
  }
};

struct SceneLoad {  // 115
  static constexpr int kOp = 115;
  static constexpr const char* kName = "SceneLoad";
  std::string scene;
  int32_t senderActor = 0;
  static constexpr auto fields() {
    return std::tuple{field("scene", &SceneLoad::scene), field("senderActor", &SceneLoad::senderActor)};
  }
};

struct Closing {  // 116: the last message before the server closes the connection
  static constexpr int kOp = 116;
  static constexpr const char* kName = "Closing";
  ErrorCode code = ErrorCode::ServerShutdown;
  std::string reason;
  static constexpr auto fields() {
    return std::tuple{field("code", &Closing::code), field("reason", &Closing::reason)};
  }
};

// 117 (version 2): the operation is for another node of the cluster. The client connects to `url`, says
// Hello there and sends the same message again; the connection it has here stays open until it closes it.
struct Redirect {
  static constexpr int kOp = 117;
  static constexpr const char* kName = "Redirect";
  int32_t requestOp = 0;  // the number of the client message to send again there
  std::string url;
  std::string node;
  static constexpr auto fields() {
    return std::tuple{field("requestOp", &Redirect::requestOp), field("url", &Redirect::url),
                      field("node", &Redirect::node)};
  }
};

using ServerMessage = std::variant<Welcome, JoinedLobby, JoinedRoom, OperationFailed, LeftRoom, PlayerJoined,
                                   PlayerLeft, MasterChanged, RoomPropertiesChanged, RoomFlagsChanged,
                                   PlayerPropertiesChanged, NicknameChanged, Event, Pong, SceneLoad, Closing, Redirect>;

int opOf(const ClientMessage& m);
int opOf(const ServerMessage& m);
// "raise event", "joined room", … (the message's name in words); "unknown message" for other numbers.
const char* opName(int op);

// The field lists as the protocol page's tables write them: a message or record's name, and each field's
// name and wire type ("int", "[str]", "Player", …) in order.
struct FieldShape {
  std::string name, type;
};
struct MessageShape {
  int op = 0;  // 0 for a record
  std::string name;
  std::vector<FieldShape> fields;
};
std::vector<MessageShape> clientMessageShapes();
std::vector<MessageShape> serverMessageShapes();
std::vector<MessageShape> recordShapes();

}  // namespace zx::wire

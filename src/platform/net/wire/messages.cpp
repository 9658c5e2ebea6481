#include "platform/net/wire/messages.h"

namespace zx::wire {

int opOf(const ClientMessage& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kOp; }, m);
}

int opOf(const ServerMessage& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kOp; }, m);
}

const char* opName(int op) {
  switch (op) {
    case Hello::kOp: return "hello";
    case JoinLobby::kOp: return "join lobby";
    case CreateRoom::kOp: return "create room";
    case JoinRoom::kOp: return "join room";
    case JoinRandomRoom::kOp: return "join random room";
    case LeaveRoom::kOp: return "leave room";
    case SetRoomProperties::kOp: return "set room properties";
    case SetRoomFlags::kOp: return "set room flags";
    case SetPlayerProperties::kOp: return "set player properties";
    case SetNickname::kOp: return "set nickname";
    case RaiseEvent::kOp: return "raise event";
    case Ping::kOp: return "ping";
    case LoadScene::kOp: return "load scene";
    case RejoinRoom::kOp: return "rejoin room";
    case Welcome::kOp: return "welcome";
    case JoinedLobby::kOp: return "joined lobby";
    case JoinedRoom::kOp: return "joined room";
    case OperationFailed::kOp: return "operation failed";
    case LeftRoom::kOp: return "left room";
    case PlayerJoined::kOp: return "player joined";
    case PlayerLeft::kOp: return "player left";
    case MasterChanged::kOp: return "master changed";
    case RoomPropertiesChanged::kOp: return "room properties changed";
    case RoomFlagsChanged::kOp: return "room flags changed";
    case PlayerPropertiesChanged::kOp: return "player properties changed";
    case NicknameChanged::kOp: return "nickname changed";
    case Event::kOp: return "event";
    case Pong::kOp: return "pong";
    case SceneLoad::kOp: return "scene load";
    case Closing::kOp: return "closing";
  }
  return "unknown message";
}

const char* errorName(ErrorCode code) {
  switch (code) {
    case ErrorCode::NotReady: return "not-ready";
    case ErrorCode::AlreadyInRoom: return "already-in-room";
    case ErrorCode::NotInRoom: return "not-in-room";
    case ErrorCode::RoomNotFound: return "room-not-found";
    case ErrorCode::RoomFull: return "room-full";
    case ErrorCode::RoomClosed: return "room-closed";
    case ErrorCode::RoomNameTaken: return "room-name-taken";
    case ErrorCode::NoMatchingRoom: return "no-matching-room";
    case ErrorCode::InvalidArgument: return "invalid-argument";
    case ErrorCode::NotMaster: return "not-master";
    case ErrorCode::NoSuchPlayer: return "no-such-player";
    case ErrorCode::CacheFull: return "cache-full";
    case ErrorCode::ServerFull: return "server-full";
    case ErrorCode::RejoinRefused: return "rejoin-refused";
    case ErrorCode::ProtocolError: return "protocol-error";
    case ErrorCode::MessageTooLarge: return "message-too-large";
    case ErrorCode::RateLimited: return "rate-limited";
    case ErrorCode::IdleTimeout: return "idle-timeout";
    case ErrorCode::AppIdRefused: return "app-id-refused";
    case ErrorCode::RegionRefused: return "region-refused";
    case ErrorCode::VersionMismatch: return "version-mismatch";
    case ErrorCode::ServerShutdown: return "server-shutdown";
    case ErrorCode::TooSlow: return "too-slow";
    case ErrorCode::ConnectionLimit: return "connection-limit";
  }
  return "unknown";
}

}  // namespace zx::wire

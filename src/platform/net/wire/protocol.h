#pragma once
// Constants both ends of the room service agree on. docs/protocol.md describes the whole protocol.
#include <cstdint>

namespace zx::wire {

// The version this build speaks. A server also serves clients of every version from
// kOldestProtocolVersion on; version 2 added the Redirect message (rooms held by other nodes of a cluster).
inline constexpr int kProtocolVersion = 2;
inline constexpr int kOldestProtocolVersion = 1;
inline constexpr const char* kDefaultAppId = "de.tovar.zarnimix";
inline constexpr const char* kDefaultPath = "/rooms";
inline constexpr uint16_t kDefaultPort = 7750;
inline constexpr const char* kDefaultHost = "127.0.0.1";

// Who receives a raised event.
enum class Receivers : uint8_t { Others = 0, All = 1, MasterClient = 2, Actors = 3 };

// Why an operation failed (OperationFailed.code) or why the server closes a connection (Closing.code).
enum class ErrorCode : int32_t {
  // operation failures: the connection stays open
  NotReady = 1,          // the operation needs a welcomed connection
  AlreadyInRoom = 2,
  NotInRoom = 3,
  RoomNotFound = 4,
  RoomFull = 5,
  RoomClosed = 6,
  RoomNameTaken = 7,
  NoMatchingRoom = 8,
  InvalidArgument = 9,   // a name, key or value breaks a limit or rule
  NotMaster = 10,
  NoSuchPlayer = 11,
  CacheFull = 12,
  ServerFull = 13,       // the room limit of the server is reached
  RejoinRefused = 14,
  DirectoryUnavailable = 15,  // a cluster node cannot reach the room directory shared by the nodes
  // reasons for closing a connection
  ProtocolError = 100,   // malformed message, or a message out of order
  MessageTooLarge = 101,
  RateLimited = 102,
  IdleTimeout = 103,
  AppIdRefused = 104,
  RegionRefused = 105,
  VersionMismatch = 106,  // protocol version
  ServerShutdown = 107,
  TooSlow = 108,          // the connection does not take its messages fast enough
  ConnectionLimit = 109,
  SeatTakenOver = 110,    // a rejoin with the seat's token on another connection took the seat
};

const char* errorName(ErrorCode code);

}  // namespace zx::wire

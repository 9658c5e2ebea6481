/*
 * Derives message numbers, readable names and field tables from the kOp, kName and fields() of the
 * message types, so a message added to either variant is picked up without an edit here. Helper
 * templates expand over a variant's alternatives, one filling the map behind opName and the other
 * building the shapes. The record list and the error names are written by hand and must be
 * extended along with their types.
 */
#include "platform/net/wire/messages.h"

#include <cctype>
#include <map>

namespace zx::wire {

int opOf(const ClientMessage& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kOp; }, m);
}

int opOf(const ServerMessage& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kOp; }, m);
}

namespace {

// "JoinRandomRoom" -> "join random room".
std::string words(const char* name) {
  std::string out;
  for (const char* p = name; *p; ++p) {
    // The cast matters because isupper is undefined for a negative char. Each capital after the
    // first starts a new word, so a run of capitals would be split into single letters.
    if (std::isupper(static_cast<unsigned char>(*p)) && p != name) out += ' ';
    out += char(std::tolower(static_cast<unsigned char>(*p)));
  }
  return out;
}

template <class Variant>
void addNames(std::map<int, std::string>& names) {
  // Client and server names go into the same map, so a number used twice would keep only the name
  // written last.
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((names[std::variant_alternative_t<I, Variant>::kOp] = words(std::variant_alternative_t<I, Variant>::kName)), ...);
  }(std::make_index_sequence<std::variant_size_v<Variant>>());
}

template <class T>
MessageShape shapeOf(int op, const char* name) {
  MessageShape s{op, name, {}};
  // Fields arrive in wire order. JoinRoom, for example, gives number 4 with the single field
  // "name" of type "str".
  forEachField<T>([&](const auto& f) {
    using M = std::remove_cvref_t<decltype(std::declval<T>().*(f.member))>;
    s.fields.push_back({f.name, wireTypeName<M>()});
  });
  return s;
}

template <class Variant>
std::vector<MessageShape> shapes() {
  std::vector<MessageShape> out;
  // The comma fold runs left to right, so the shapes come out in the order the variant lists its
  // types.
  [&]<size_t... I>(std::index_sequence<I...>) {
    (out.push_back(shapeOf<std::variant_alternative_t<I, Variant>>(std::variant_alternative_t<I, Variant>::kOp,
                                                                     std::variant_alternative_t<I, Variant>::kName)),
     ...);
  }(std::make_index_sequence<std::variant_size_v<Variant>>());
  return out;
}

}  // namespace

const char* opName(int op) {
  // Built once on the first call and not changed afterwards, which keeps the returned c_str()
  // pointers valid.
  static const std::map<int, std::string> names = [] {
    std::map<int, std::string> n;
    addNames<ClientMessage>(n);
    addNames<ServerMessage>(n);
    return n;
  }();
  auto it = names.find(op);
  return it == names.end() ? "unknown message" : it->second.c_str();
}

std::vector<MessageShape> clientMessageShapes() { return shapes<ClientMessage>(); }
std::vector<MessageShape> serverMessageShapes() { return shapes<ServerMessage>(); }
// A message's shape shows a nested record only by its kRecord name; the record's own fields are
// listed here.
std::vector<MessageShape> recordShapes() {
  return {shapeOf<RoomOptions>(0, RoomOptions::kRecord), shapeOf<Limits>(0, Limits::kRecord),
          shapeOf<RoomSnapshot>(0, RoomSnapshot::kRecord), shapeOf<PlayerInfo>(0, PlayerInfo::kRecord)};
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
    case ErrorCode::DirectoryUnavailable: return "directory-unavailable";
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
    case ErrorCode::SeatTakenOver: return "seat-taken-over";
  }
  // Reached for a number that matches no enumerator, which can occur because the wire range of
  // ErrorCode is the whole of int32_t.
  return "unknown";
}

}  // namespace zx::wire

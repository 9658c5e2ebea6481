// The room client taking a lost place back: after a connection lost in a room, it reconnects with
// back-off and rejoins while the room's player time to live lasts (see room_client.h).
#include <algorithm>

#include "platform/net/room_client.h"

namespace zx::net {

using namespace wire;

namespace {
// Codes of a service's Closing after which a new connection would be refused again.
bool refusedForGood(ErrorCode code) {
  switch (code) {
    case ErrorCode::ProtocolError:
    case ErrorCode::MessageTooLarge:
    case ErrorCode::RateLimited:
    case ErrorCode::AppIdRefused:
    case ErrorCode::RegionRefused:
    case ErrorCode::VersionMismatch:
    case ErrorCode::SeatTakenOver: return true;  // the seat lives on, on the client's newer connection
    default: return false;
  }
}
}  // namespace

int64_t RoomClient::rejoinTimeLeftMs() const {
  return recovery_.active ? std::max<int64_t>(0, recovery_.deadlineMs - localNow()) : 0;
}

bool RoomClient::recoverable(const std::string&) const { return !(closingCode_ && refusedForGood(*closingCode_)); }

void RoomClient::startRecovery(const std::string& reason, int ttlMs) {
  recovery_ = {};
  recovery_.active = true;
  recovery_.room = rejoin_.room;
  recovery_.ttlMs = ttlMs;
  recovery_.lostAtMs = localNow();
  recovery_.deadlineMs = recovery_.lostAtMs + ttlMs;
  recovery_.nextAttemptMs = recovery_.lostAtMs;  // the first attempt at once
  recovery_.lastReason = reason;
  logLine("room service: connection lost (" + reason + "); reconnecting to take the place in room \"" + recovery_.room +
          "\" back within " + std::to_string(ttlMs / 1000) + " s");
  connectionLost.emit(reason);
}

void RoomClient::driveRecovery() {
  if (!recovery_.active) return;
  bool underWay = phase_ == Phase::Connecting || roomOp_ == RoomOp::Rejoining;
  if (underWay) return;
  int64_t now = localNow();
  if (now >= recovery_.deadlineMs) return failRecovery();
  if (now >= recovery_.nextAttemptMs) attemptRejoin();
}

void RoomClient::attemptRejoin() {
  recovery_.attempts += 1;
  logLine("room service: reconnecting, attempt " + std::to_string(recovery_.attempts));
  if (phase_ == Phase::Welcomed) {
    // Still connected after a refused rejoin: ask again on the same connection.
    roomOp_ = RoomOp::Rejoining;
    roomOpSent_ = RejoinRoom{rejoin_.room, rejoin_.actor, rejoin_.token};
    send(*roomOpSent_);
    return;
  }
  startConnection(gameVersion_, true);
}

void RoomClient::scheduleNextAttempt(const std::string& why) {
  recovery_.lastReason = why;
  const auto& steps = context_.reconnectBackoffMs;
  int64_t wait = steps.empty() ? 1000 : steps[std::min(size_t(recovery_.attempts - 1), steps.size() - 1)];
  recovery_.nextAttemptMs = localNow() + wait;
  logLine("room service: attempt " + std::to_string(recovery_.attempts) + " failed (" + why + "); next in " +
          std::to_string(wait) + " ms");
}

void RoomClient::failRecovery() {
  std::string reason = "the place in room \"" + recovery_.room + "\" could not be taken back within " +
                       std::to_string(recovery_.ttlMs / 1000) + " s (" + recovery_.lastReason + ")";
  endRecovery();
  rejoin_ = {};
  if (phase_ != Phase::Disconnected) {
    retireLink();
    phase_ = Phase::Disconnected;
    roomOp_ = RoomOp::None;
    inLobby_ = false;
  }
  logLine("room service: " + reason);
  rejoinFailed.emit(Failure{int(ErrorCode::RejoinRefused), reason});
  disconnected.emit(reason);
}

void RoomClient::endRecovery() { recovery_ = {}; }

}  // namespace zx::net

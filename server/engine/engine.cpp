// Connections of the room engine: hello, limits, dispatch of messages, time-outs and closing.
#include "server/engine/engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "server/engine/text_checks.h"

namespace zx::server {

using namespace wire;

Engine::Engine(EngineSettings settings, Clock clockMs, std::shared_ptr<spdlog::logger> log)
    : settings_(std::move(settings)), clock_(std::move(clockMs)), log_(std::move(log)), tokenRandom_(std::random_device{}()) {
  decodeLimits_.maxMessageBytes = size_t(std::max(1, settings_.limits.maxMessageBytes));
}

Engine::~Engine() = default;

size_t Engine::playerCount() const {
  size_t n = 0;
  for (auto& [k, r] : rooms_) n += r->members.size();
  return n;
}

Engine::Connection* Engine::connection(ConnectionId id) {
  auto it = connections_.find(id);
  return it == connections_.end() ? nullptr : &it->second;
}

ConnectionId Engine::open(std::shared_ptr<Sink> sink, std::string peer) {
  if (connections_.size() >= settings_.maxConnections) {
    stats_.refusals[ErrorCode::ConnectionLimit]++;
    auto reason = "the server holds its maximum of " + std::to_string(settings_.maxConnections) + " connections";
    auto bytes = std::make_shared<const Bytes>(encode(Closing{ErrorCode::ConnectionLimit, reason}));
    sink->send(bytes, true);
    sink->close(ErrorCode::ConnectionLimit, reason);
    if (log_) log_->warn("event=connection_refused peer={} reason={}", quoted(peer), quoted(reason));
    return 0;
  }
  ConnectionId id = nextConnection_++;
  auto& c = connections_[id];
  c.id = id;
  c.sink = std::move(sink);
  c.peer = std::move(peer);
  c.openedMs = c.lastReceivedMs = c.tokensAtMs = now();
  c.tokens = settings_.limits.messageBurst;
  stats_.connectionsOpened++;
  if (log_) log_->debug("event=connection_opened conn={} peer={}", id, quoted(c.peer));
  return id;
}

void Engine::receive(ConnectionId id, std::span<const uint8_t> message) {
  Connection* c = connection(id);
  if (!c) return;
  stats_.messagesIn++;
  stats_.bytesIn += message.size();
  c->lastReceivedMs = now();
  if (message.size() > size_t(settings_.limits.maxMessageBytes)) {
    closeConnection(id, ErrorCode::MessageTooLarge,
                    "message of " + std::to_string(message.size()) + " bytes is over the limit of " +
                        std::to_string(settings_.limits.maxMessageBytes));
    return;
  }
  if (!takeToken(*c)) {
    closeConnection(id, ErrorCode::RateLimited,
                    "more than " + std::to_string(settings_.limits.messagesPerSecond) + " messages a second");
    return;
  }
  auto decoded = decodeClientMessage(message, decodeLimits_);
  if (!decoded) {
    closeConnection(id, ErrorCode::ProtocolError, "malformed message: " + decoded.error);
    return;
  }
  handle(*c, std::move(*decoded.message));
}

bool Engine::takeToken(Connection& c) {
  int64_t t = now();
  double rate = settings_.limits.messagesPerSecond;
  if (t > c.tokensAtMs) {
    c.tokens = std::min<double>(settings_.limits.messageBurst, c.tokens + double(t - c.tokensAtMs) * rate / 1000.0);
    c.tokensAtMs = t;
  }
  if (c.tokens < 1) return false;
  c.tokens -= 1;
  return true;
}

void Engine::handle(Connection& c, ClientMessage&& m) {
  if (!c.welcomed) {
    if (auto* hello = std::get_if<Hello>(&m)) return onHello(c, *hello);
    return closeConnection(c.id, ErrorCode::ProtocolError,
                           std::string("the first message must be hello, not ") + opName(opOf(m)));
  }
  std::visit(
      [&](auto& msg) {
        using T = std::decay_t<decltype(msg)>;
        if constexpr (std::is_same_v<T, Hello>) closeConnection(c.id, ErrorCode::ProtocolError, "hello sent twice");
        else if constexpr (std::is_same_v<T, JoinLobby>) onJoinLobby(c);
        else if constexpr (std::is_same_v<T, CreateRoom>) onCreateRoom(c, msg);
        else if constexpr (std::is_same_v<T, JoinRoom>) onJoinRoom(c, msg);
        else if constexpr (std::is_same_v<T, JoinRandomRoom>) onJoinRandomRoom(c, msg);
        else if constexpr (std::is_same_v<T, LeaveRoom>) onLeaveRoom(c);
        else if constexpr (std::is_same_v<T, SetRoomProperties>) onSetRoomProperties(c, msg);
        else if constexpr (std::is_same_v<T, SetRoomFlags>) onSetRoomFlags(c, msg);
        else if constexpr (std::is_same_v<T, SetPlayerProperties>) onSetPlayerProperties(c, msg);
        else if constexpr (std::is_same_v<T, SetNickname>) onSetNickname(c, msg);
        else if constexpr (std::is_same_v<T, RaiseEvent>) onRaiseEvent(c, msg);
        else if constexpr (std::is_same_v<T, Ping>) send(c, Pong{msg.clientTimeMs, now()});
        else if constexpr (std::is_same_v<T, LoadScene>) onLoadScene(c, msg);
        else if constexpr (std::is_same_v<T, RejoinRoom>) onRejoinRoom(c, msg);
      },
      m);
}

void Engine::onHello(Connection& c, Hello& m) {
  auto refuse = [&](ErrorCode code, const std::string& reason) { closeConnection(c.id, code, reason); };
  if (m.protocol != kProtocolVersion)
    return refuse(ErrorCode::VersionMismatch, "protocol version " + std::to_string(m.protocol) +
                                                  " is not supported (this server speaks " +
                                                  std::to_string(kProtocolVersion) + ")");
  if (m.appId != settings_.appId)
    return refuse(ErrorCode::AppIdRefused, "application identity " + quoted(m.appId) + " is not served here");
  if (!m.region.empty() && m.region != settings_.region)
    return refuse(ErrorCode::RegionRefused,
                  "this server serves region " + quoted(settings_.region) + ", not " + quoted(m.region));
  auto problem = checkName(m.gameVersion, settings_.maxGameVersionBytes, "game version", true);
  if (problem.empty()) problem = checkName(m.nickname, size_t(settings_.limits.maxNameBytes), "nickname", true);
  if (!problem.empty()) return refuse(ErrorCode::ProtocolError, problem);
  c.welcomed = true;
  c.gameVersion = m.gameVersion;
  c.nickname = m.nickname;
  send(c, Welcome{now(), settings_.region, settings_.limits});
  if (log_)
    log_->debug("event=hello conn={} version={} nickname={}", c.id, quoted(c.gameVersion), quoted(c.nickname));
}

void Engine::lost(ConnectionId id, const std::string& reason) {
  Connection* c = connection(id);
  if (!c) return;
  if (log_) log_->debug("event=connection_lost conn={} reason={}", id, quoted(reason));
  detach(*c, true);
  connections_.erase(id);
}

void Engine::closeConnection(ConnectionId id, ErrorCode code, const std::string& reason) {
  Connection* c = connection(id);
  if (!c) return;
  if (code != ErrorCode::ServerShutdown && log_)
    log_->warn("event=connection_closed conn={} peer={} code={} reason={}", id, quoted(c->peer), errorName(code),
               quoted(reason));
  if (code != ErrorCode::ServerShutdown) stats_.refusals[code]++;
  auto sink = c->sink;
  send(*c, Closing{code, reason});
  detach(*c, true);
  connections_.erase(id);
  sink->close(code, reason);
}

void Engine::detach(Connection& c, bool lostConnection) {
  Room* room = c.room;
  if (!room) return;
  int32_t actor = c.actor;
  c.room = nullptr;
  c.actor = 0;
  auto it = room->members.find(actor);
  if (it == room->members.end()) return;
  if (lostConnection && room->playerTtlMs > 0) {
    it->second.inactive = true;
    it->second.connection = 0;
    it->second.inactiveSinceMs = now();
    roomsWithDeadlines_.insert(room);
    broadcast(*room, PlayerLeft{actor, true});
    if (room->masterActor == actor) electMaster(*room);
    return;
  }
  removeMember(*room, actor);
}

void Engine::sendTo(Connection& c, const SharedBytes& bytes, bool reliable) {
  stats_.messagesOut++;
  stats_.bytesOut += bytes->size();
  c.sink->send(bytes, reliable);
}

void Engine::send(Connection& c, const ServerMessage& m) { sendTo(c, std::make_shared<const Bytes>(encode(m))); }

void Engine::fail(Connection& c, int requestOp, ErrorCode code, const std::string& reason) {
  stats_.operationFailures[code]++;
  send(c, OperationFailed{requestOp, code, reason});
}

void Engine::tick() {
  int64_t t = now();
  tickRooms(t);
  if (t - lastConnectionScanMs_ < 1000) return;
  lastConnectionScanMs_ = t;
  std::vector<std::pair<ConnectionId, std::string>> idle;
  for (auto& [id, c] : connections_) {
    if (!c.welcomed && t - c.openedMs >= settings_.helloTimeoutMs)
      idle.emplace_back(id, "no hello within " + std::to_string(settings_.helloTimeoutMs) + " ms");
    else if (c.welcomed && t - c.lastReceivedMs >= settings_.idleTimeoutMs)
      idle.emplace_back(id, "nothing received for " + std::to_string(settings_.idleTimeoutMs) + " ms");
  }
  for (auto& [id, reason] : idle) closeConnection(id, ErrorCode::IdleTimeout, reason);
}

void Engine::shutdown(const std::string& reason) {
  std::vector<ConnectionId> ids;
  for (auto& [id, c] : connections_) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (auto id : ids) closeConnection(id, ErrorCode::ServerShutdown, reason);
  if (log_) log_->info("event=shutdown connections={} reason={}", ids.size(), quoted(reason));
}

}  // namespace zx::server

// Connections of the room engine: hello, limits, dispatch of messages, hand-over between shards,
// time-outs and closing.
#include "server/engine/engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "server/engine/text_checks.h"

namespace zx::server {

using namespace wire;

// For an engine with a directory of its own, as shard 0. The settings are copied rather than
// moved, because the same argument list also reads the directory's limits from them.
Engine::Engine(EngineSettings settings, Clock clockMs, std::shared_ptr<spdlog::logger> log)
    : Engine(settings, std::move(clockMs), std::move(log),
             std::make_shared<Directory>(settings.maxRooms, settings.maxConnections), 0) {}

Engine::Engine(EngineSettings settings, Clock clockMs, std::shared_ptr<spdlog::logger> log,
               std::shared_ptr<Directory> directory, int shard)
    : settings_(std::move(settings)),
      clock_(std::move(clockMs)),
      log_(std::move(log)),
      directory_(std::move(directory)),
      shard_(shard) {
  decodeLimits_.maxMessageBytes = size_t(std::max(1, settings_.limits.maxMessageBytes));
  // Welcome tells every client the time-out in force, so it can choose its ping interval.
  settings_.limits.idleTimeoutMs = int32_t(std::clamp<int64_t>(settings_.idleTimeoutMs, 0, INT32_MAX));
}

Engine::~Engine() = default;

// Null once the connection was closed, lost or moved to another shard. A reference to a connection
// does not survive those, so code that runs after a handler looks it up again by id.
Engine::Connection* Engine::connection(ConnectionId id) {
  auto it = connections_.find(id);
  return it == connections_.end() ? nullptr : &it->second;
}

// Returns 0 for a refused connection, which no real one has since ids start at 1. The refusal is
// sent straight to the sink, as no Connection exists yet for sendTo() to use.
ConnectionId Engine::open(std::shared_ptr<Sink> sink, std::string peer) {
  if (!directory_->addConnection()) {
    counters_.refusal(ErrorCode::ConnectionLimit);
    auto reason = "the server holds its maximum of " + std::to_string(directory_->maxConnections()) + " connections";
    auto bytes = std::make_shared<const Bytes>(encode(Closing{ErrorCode::ConnectionLimit, reason}));
    sink->send(bytes, true);
    sink->close(ErrorCode::ConnectionLimit, reason);
    if (log_) log_->warn("event=connection_refused peer={} reason={}", quoted(peer), quoted(reason));
    return 0;
  }
  ConnectionId id = directory_->newConnectionId();
  auto& c = connections_[id];
  c.id = id;
  c.sink = std::move(sink);
  c.peer = std::move(peer);
  auto colon = c.peer.rfind(':');
  c.address = colon == std::string::npos ? c.peer : c.peer.substr(0, colon);
  // The buckets start full and their clocks start now, so a new client may use its whole burst at
  // once.
  c.openedMs = c.lastReceivedMs = c.tokensAtMs = c.createTokensAtMs = now();
  c.tokens = settings_.limits.messageBurst;
  c.byteTokens = settings_.limits.byteBurst;
  c.createTokens = settings_.roomCreateBurst;
  connectionGauge_.fetch_add(1, std::memory_order_relaxed);
  counters_.connectionsOpened.add();
  if (log_) log_->debug("event=connection_opened conn={} peer={}", id, quoted(c.peer));
  return id;
}

// The size check comes before the rate check, and both before any decoding. A negative arrivedMs
// means the arrival time is unknown, and the current time stands in. The connection may be gone
// when this returns.
void Engine::receive(ConnectionId id, std::span<const uint8_t> message, int64_t arrivedMs) {
  Connection* c = connection(id);
  if (!c) return;
  counters_.messagesIn.add();
  counters_.bytesIn.add(message.size());
  c->lastReceivedMs = now();
  if (message.size() > size_t(settings_.limits.maxMessageBytes)) {
    closeConnection(id, ErrorCode::MessageTooLarge,
                    "message of " + std::to_string(message.size()) + " bytes is over the limit of " +
                        std::to_string(settings_.limits.maxMessageBytes));
    return;
  }
  auto overRate = takeTokens(*c, message.size(), arrivedMs < 0 ? c->lastReceivedMs : arrivedMs);
  if (!overRate.empty()) return closeConnection(id, ErrorCode::RateLimited, overRate);
  // Counted on arrival, handled in order: behind an answer the connection waits for (the rate limits
  // bound what can wait).
  if (c->waiting || !c->held.empty()) {
    // Copied, because the span belongs to the caller and the message is handled only after this
    // call. A non-empty queue also holds new messages back, so none overtakes an earlier one.
    c->held.emplace_back(message.begin(), message.end());
    return;
  }
  process(*c, message);
}

void Engine::process(Connection& c, std::span<const uint8_t> message) {
  auto decoded = decodeClientMessage(message, decodeLimits_);
  if (!decoded) {
    // A well-formed message with a bad argument fails only that operation and the connection
    // stays. Before hello has been accepted, or when the bytes cannot be decoded otherwise, the
    // connection is closed.
    if (decoded.invalidArgument && c.welcomed)
      return fail(c, decoded.op, ErrorCode::InvalidArgument, std::string(opName(decoded.op)) + ": " + decoded.error);
    closeConnection(c.id, ErrorCode::ProtocolError, "malformed message: " + decoded.error);
    return;
  }
  handle(c, std::move(*decoded.message));
}

// Looks the connection up on each pass, since the message just processed may have closed or moved
// it. It stops as soon as a message makes the connection wait again, leaving the rest in order.
void Engine::replayHeld(ConnectionId id) {
  while (Connection* c = connection(id)) {
    if (c->waiting || c->held.empty()) return;
    // Taken off the queue before processing, so that the message is not handled twice if its
    // handler moves the connection or ends up here again.
    auto bytes = std::move(c->held.front());
    c->held.pop_front();
    process(*c, bytes);
  }
}

void Engine::setCluster(std::shared_ptr<ClusterPort> cluster, std::function<void(std::function<void()>)> post) {
  cluster_ = std::move(cluster);
  post_ = std::move(post);
}

// Two buckets per connection, messages and bytes, filled by the time between arrivals.
std::string Engine::takeTokens(Connection& c, size_t bytes, int64_t at) {
  auto& l = settings_.limits;
  // An arrival time at or before the last one adds nothing, so times out of order cannot drain the
  // buckets or fill them twice.
  if (at > c.tokensAtMs) {
    double seconds = double(at - c.tokensAtMs) / 1000.0;
    // With 50 messages a second and a burst of 100, a bucket at 20 stands at 45 after 500 ms; it
    // never rises above the burst.
    c.tokens = std::min<double>(l.messageBurst, c.tokens + seconds * l.messagesPerSecond);
    c.byteTokens = std::min<double>(l.byteBurst, c.byteTokens + seconds * l.bytesPerSecond);
    c.tokensAtMs = at;
  }
  if (c.tokens < 1) return "more than " + std::to_string(l.messagesPerSecond) + " messages a second";
  // Both checks come before either bucket is charged. As the byte bucket is capped at byteBurst, a
  // message larger than that is refused however long the client was quiet.
  if (c.byteTokens < double(bytes))
    return "more than " + std::to_string(l.bytesPerSecond) + " bytes a second (bursts of " + std::to_string(l.byteBurst) +
           ")";
  c.tokens -= 1;
  c.byteTokens -= double(bytes);
  return "";
}

// A separate bucket for room creation, filled by the engine's clock rather than by arrival times.
// At 30 rooms a minute, 2000 ms add 2000 * 30 / 60000 = 1 token. A refusal takes nothing.
bool Engine::takeRoomToken(Connection& c) {
  int64_t t = now();
  if (t > c.createTokensAtMs) {
    c.createTokens = std::min<double>(settings_.roomCreateBurst,
                                      c.createTokens + double(t - c.createTokensAtMs) * settings_.roomsPerMinute / 60000.0);
    c.createTokensAtMs = t;
  }
  if (c.createTokens < 1) return false;
  c.createTokens -= 1;
  return true;
}

void Engine::handle(Connection& c, ClientMessage&& m) {
  // Until hello is accepted nothing else gets through, so the handlers below can rely on the
  // protocol, game version and nickname being set.
  if (!c.welcomed) {
    if (auto* hello = std::get_if<Hello>(&m)) return onHello(c, *hello);
    return closeConnection(c.id, ErrorCode::ProtocolError,
                           std::string("the first message must be hello, not ") + opName(opOf(m)));
  }
  std::visit(
      [&](auto& msg) {
        using T = std::decay_t<decltype(msg)>;
        // A second hello ends the connection, so the identity accepted first cannot change while
        // the client is in a room.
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
  // Refusing closes and erases the connection, so `c` must not be used afterwards; each check
  // returns at once.
  auto refuse = [&](ErrorCode code, const std::string& reason) { closeConnection(c.id, code, reason); };
  if (m.protocol < kOldestProtocolVersion || m.protocol > kProtocolVersion)
    return refuse(ErrorCode::VersionMismatch, "protocol version " + std::to_string(m.protocol) +
                                                  " is not supported (this server speaks " +
                                                  std::to_string(kOldestProtocolVersion) + " to " +
                                                  std::to_string(kProtocolVersion) + ")");
  if (m.appId != settings_.appId)
    return refuse(ErrorCode::AppIdRefused, "application identity " + quoted(m.appId) + " is not served here");
  // A client that names no region is accepted in whichever one this server serves.
  if (!m.region.empty() && m.region != settings_.region)
    return refuse(ErrorCode::RegionRefused,
                  "this server serves region " + quoted(settings_.region) + ", not " + quoted(m.region));
  auto problem = checkName(m.gameVersion, settings_.maxGameVersionBytes, "game version", true);
  if (problem.empty()) problem = checkName(m.nickname, size_t(settings_.limits.maxNameBytes), "nickname", true);
  if (!problem.empty()) return refuse(ErrorCode::ProtocolError, problem);
  // Set only after every check has passed, and before Welcome goes out. From here tick() applies
  // the idle time-out instead of the hello time-out.
  c.welcomed = true;
  c.protocol = m.protocol;
  c.gameVersion = m.gameVersion;
  c.nickname = m.nickname;
  send(c, Welcome{now(), settings_.region, settings_.limits, cluster_ ? cluster_->nodeId() : ""});
  if (log_)
    log_->debug("event=hello conn={} version={} nickname={}", c.id, quoted(c.gameVersion), quoted(c.nickname));
}

// A message goes through at most nine shards: a random join whose room another joiner took meanwhile
// looks again where the next one is (each lost race means another player was seated, so this ends), and
// players arriving together chase the same oldest rooms.
bool Engine::canMigrate(int shard) const { return shard != shard_ && hops_ < 8; }

// Hands the connection with its pending message to another shard, where adopt() continues. Callers
// must not touch `c` afterwards. The hand-over carries one hop more than the message had, which
// lets canMigrate() end a chain.
void Engine::migrate(Connection& c, int shard, ClientMessage&& m) {
  Handoff h{c, std::move(m), hops_ + 1};
  // Taken out before the erase below destroys the connection, because the sink itself performs the
  // move.
  auto sink = std::move(c.sink);
  if (log_) log_->debug("event=connection_moved conn={} from_shard={} to_shard={}", c.id, shard_, shard);
  connections_.erase(c.id);
  // Only the gauge of this shard drops. The directory's count stays, since the server still holds
  // the connection and adopt() does not count it in again.
  connectionGauge_.fetch_sub(1, std::memory_order_relaxed);
  sink->migrate(shard, std::move(h));
}

void Engine::adopt(std::shared_ptr<Sink> sink, Handoff h) {
  ConnectionId id = h.state.id;
  auto& c = connections_[id];
  // Assigns only the state part that travels; the sink is set separately on the next line. The id
  // is kept, so it stays the same across shards.
  static_cast<ConnectionState&>(c) = std::move(h.state);
  c.sink = std::move(sink);
  connectionGauge_.fetch_add(1, std::memory_order_relaxed);
  // In force only while the moved message is handled, so a further move counts on from here. It is
  // reset afterwards so that other messages start with no hops.
  hops_ = h.hops;
  handle(c, std::move(h.message));
  hops_ = 0;
  // By id, because handling the message may have closed the connection or moved it on. Messages
  // that waited behind the moved one follow now.
  replayHeld(id);
}

// Unlike closeConnection(), this sends no Closing and does not close the sink. An unknown id is
// ignored.
void Engine::lost(ConnectionId id, const std::string& reason) {
  Connection* c = connection(id);
  if (!c) return;
  if (log_) log_->debug("event=connection_lost conn={} reason={}", id, quoted(reason));
  detach(*c, true);
  connections_.erase(id);
  connectionGauge_.fetch_sub(1, std::memory_order_relaxed);
  directory_->removeConnection();
}

void Engine::closeConnection(ConnectionId id, ErrorCode code, const std::string& reason) {
  Connection* c = connection(id);
  if (!c) return;
  if (code != ErrorCode::ServerShutdown && log_)
    log_->warn("event=connection_closed conn={} peer={} code={} reason={}", id, quoted(c->peer), errorName(code),
               quoted(reason));
  // A shutdown is neither logged per connection nor counted as a refusal; shutdown() writes one
  // line instead.
  if (code != ErrorCode::ServerShutdown) counters_.refusal(code);
  // This copy keeps the sink alive past the erase. Closing is sent while the connection still
  // exists, and the sink is closed last, so a call back into lost() for this id would find nothing
  // to do a second time.
  auto sink = c->sink;
  send(*c, Closing{code, reason});
  detach(*c, true);
  connections_.erase(id);
  connectionGauge_.fetch_sub(1, std::memory_order_relaxed);
  directory_->removeConnection();
  sink->close(code, reason);
}

void Engine::detach(Connection& c, bool lostConnection) {
  Room* room = c.room;
  if (!room) return;
  int32_t actor = c.actor;
  // Cleared first, so the connection no longer points at the room while the others are told or the
  // room itself goes.
  c.room = nullptr;
  c.actor = 0;
  auto it = room->members.find(actor);
  if (it == room->members.end()) return;
  // With a player time to live the seat is kept for a lost connection: the member turns inactive
  // and its connection becomes 0, an id no connection has. With playerTtlMs 60000 and a loss at
  // 5000, the deadline falls at 65000. Otherwise, or when the time to live is 0, the member is
  // removed at once.
  if (lostConnection && room->playerTtlMs > 0) {
    it->second.inactive = true;
    it->second.connection = 0;
    it->second.inactiveSinceMs = now();
    addDeadline(*room, now() + room->playerTtlMs);
    broadcast(*room, PlayerLeft{actor, true});
    // The member is already marked inactive here, and the others have heard of the departure
    // before a new master is chosen.
    if (room->masterActor == actor) electMaster(*room);
    return;
  }
  removeMember(*room, actor);
}

// Takes encoded bytes by shared pointer, so one encoding can go to several connections without
// copying. Traffic is counted per recipient.
void Engine::sendTo(Connection& c, const SharedBytes& bytes, bool reliable) {
  counters_.messagesOut.add();
  counters_.bytesOut.add(bytes->size());
  c.sink->send(bytes, reliable);
}

void Engine::send(Connection& c, const ServerMessage& m) { sendTo(c, std::make_shared<const Bytes>(encode(m))); }

// Answers a failed request and leaves the connection open. These are counted as operation
// failures, apart from the refusals that closeConnection() counts.
void Engine::fail(Connection& c, int requestOp, ErrorCode code, const std::string& reason) {
  counters_.operationFailure(code);
  send(c, OperationFailed{requestOp, code, reason});
}

void Engine::tick() {
  int64_t t = now();
  tickRooms(t);
  // Rooms are served on each tick, connections at most once a second, so a time-out can take
  // effect about a second late.
  if (t - lastConnectionScanMs_ < 1000) return;
  lastConnectionScanMs_ = t;
  // Collected first and closed after the loop, since closeConnection() erases from the map being
  // walked.
  std::vector<std::pair<ConnectionId, std::string>> idle;
  for (auto& [id, c] : connections_) {
    // Measured from opening, not from the last message, so a client cannot put off the hello
    // time-out by sending other data.
    if (!c.welcomed && t - c.openedMs >= settings_.helloTimeoutMs)
      idle.emplace_back(id, "no hello within " + std::to_string(settings_.helloTimeoutMs) + " ms");
    else if (c.welcomed && t - c.lastReceivedMs >= settings_.idleTimeoutMs)
      idle.emplace_back(id, "nothing received for " + std::to_string(settings_.idleTimeoutMs) + " ms");
  }
  for (auto& [id, reason] : idle) closeConnection(id, ErrorCode::IdleTimeout, reason);
}

void Engine::shutdown(const std::string& reason) {
  // The ids are copied because closing changes the map, and sorted so that connections close in
  // the order they were opened, whatever the map's order.
  std::vector<ConnectionId> ids;
  for (auto& [id, c] : connections_) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (auto id : ids) closeConnection(id, ErrorCode::ServerShutdown, reason);
  if (log_ && shard_ == 0) log_->info("event=shutdown connections={} reason={}", ids.size(), quoted(reason));
}

}  // namespace zx::server

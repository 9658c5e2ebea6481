#pragma once
// The room engine: connections, the lobby, rooms, properties, events, the master client and the
// time-outs. It knows no sockets: a transport opens a connection with a sink for the engine's
// messages, hands over every message it receives, and reports a lost connection. One engine is not
// thread-safe: a transport runs one engine per event-loop thread (a shard), each holding its rooms and
// the connections of their members, all sharing one Directory. A connection asking for a room held by
// another shard is handed over to it (Sink::migrate), so the members of a room always meet in one
// engine and an event never crosses threads. Its clock is injected, so tests run it on virtual time;
// time-outs and times to live are handled by tick().
//
// In a cluster (setCluster) the engine also asks the room directory shared by the nodes: a room name is
// claimed there before the room is made, and a join, random join or rejoin that finds nothing on this
// node looks there and answers with Redirect to the node holding the room. Those questions are answered
// later on the engine's thread; meanwhile the connection's further messages wait in order.
#include <array>
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <span>
#include <string>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/net/wire/codec.h"
#include "server/engine/cluster_port.h"
#include "server/engine/directory.h"
#include "server/engine/engine_stats.h"
#include "server/engine/room.h"

namespace spdlog {
class logger;
}

namespace zx::server {

using wire::SharedBytes;

// A connection as the engine knows it, apart from its sink: what moves with it to another shard.
struct ConnectionState {
  ConnectionId id = 0;
  std::string peer;     // address:port, for logs
  std::string address;  // the peer's address alone, for the limits per address
  bool welcomed = false;
  std::string gameVersion;
  std::string nickname;
  int protocol = 0;  // the version its Hello spoke
  int64_t openedMs = 0;
  int64_t lastReceivedMs = 0;
  double tokens = 0, byteTokens = 0, createTokens = 0;  // rate limits: messages, bytes, rooms created
  int64_t tokensAtMs = 0, createTokensAtMs = 0;
  // Messages that arrived while the connection waited for the cluster's directory, in order.
  std::deque<std::vector<uint8_t>> held;
};

// A connection on its way to the shard holding the room it asked for, with the message to handle there.
struct Handoff {
  ConnectionState state;
  wire::ClientMessage message;
  int hops = 0;  // shards it went through for this message (a random join may look twice)
};

// What a transport offers the engine for one connection.
class Sink {
 public:
  virtual ~Sink() = default;
  // Queues one encoded message. Unreliable ones may be dropped when the connection falls behind.
  virtual void send(const SharedBytes& message, bool reliable) = 0;
  // Closes the connection once what is queued has gone out. The engine has forgotten it already.
  virtual void close(wire::ErrorCode code, const std::string& reason) = 0;
  // Hands the connection to the engine of `shard`, which is to adopt it and handle the message. The
  // engine has forgotten it already. Only transports with several shards are asked.
  virtual void migrate(int shard, Handoff handoff) {
    (void)shard;
    (void)handoff;
  }
  // The engine handled something outside receive() (an answer of the cluster's directory): a transport
  // carries out a migrate() asked for meanwhile.
  virtual void settle() {}
};

struct EngineSettings {
  std::string appId = wire::kDefaultAppId;
  std::string region = "local";
  wire::Limits limits;  // told to every client in its welcome
  int32_t maxPlayersPerRoom = 64;
  size_t maxRooms = 100000;
  size_t maxConnections = 100000;
  size_t maxLobbyProperties = 16;
  size_t maxCachedEvents = 512;       // per room
  size_t maxCachedBytes = 256 * 1024;  // per room
  int32_t maxPlayerTtlMs = 5 * 60 * 1000;
  int32_t maxEmptyRoomTtlMs = 5 * 60 * 1000;
  size_t maxGameVersionBytes = 32;
  // Rooms one connection may create: a burst, then one every 60 / roomsPerMinute seconds; and rooms
  // created from one address in a minute.
  int roomCreateBurst = 10;
  int roomsPerMinute = 10;
  int roomsPerAddressPerMinute = 600;
  // Empty rooms kept alive by their time to live alone; past it, an emptied room goes at once.
  size_t maxWaitingRooms = 10000;
  // What rooms, their caches, properties and players may hold in all (0: no budget).
  size_t memoryBudgetBytes = 0;
  // Checked once a second, so a silent connection goes up to a second after its time.
  int64_t helloTimeoutMs = 10000;  // a connection must say hello within this time
  int64_t idleTimeoutMs = 30000;   // a connection that sends nothing for this long is closed
};

class Engine {
 public:
  using Clock = std::function<int64_t()>;
  // A lone engine with a directory of its own.
  Engine(EngineSettings settings, Clock clockMs, std::shared_ptr<spdlog::logger> log = nullptr);
  // Shard `shard` of a server whose engines share `directory`.
  Engine(EngineSettings settings, Clock clockMs, std::shared_ptr<spdlog::logger> log,
         std::shared_ptr<Directory> directory, int shard);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // A new transport connection; `peer` names it in logs. Returns 0 when the server is full (the sink
  // has been told why and closed).
  ConnectionId open(std::shared_ptr<Sink> sink, std::string peer);
  // One message from the connection, arrived at `arrivedMs` of the engine's clock (the rate limits
  // count arrivals, so a backlog handled late does not look like a burst); -1: now. Malformed or
  // oversized input, or too many messages or bytes, close it.
  void receive(ConnectionId id, std::span<const uint8_t> message, int64_t arrivedMs = -1);
  // A connection handed over by another shard: takes it and handles its message.
  void adopt(std::shared_ptr<Sink> sink, Handoff handoff);
  // The transport lost the connection (or the client closed it).
  void lost(ConnectionId id, const std::string& reason);
  // Closes the connection for a reason the transport found (a text frame, a connection too slow).
  void close(ConnectionId id, wire::ErrorCode code, const std::string& reason) { closeConnection(id, code, reason); }
  // Time-outs and times to live. The transports call it a few times a second.
  void tick();
  // Makes the engine a node of a cluster: `post` runs a function on the engine's thread.
  void setCluster(std::shared_ptr<ClusterPort> cluster, std::function<void(std::function<void()>)> post);
  // The server is stopping for a restart (Directory::draining is set): this shard's rooms leave the
  // random-join indexes and no new room is made here.
  void startDrain();
  // Tells every connection why and closes it (a graceful stop).
  void shutdown(const std::string& reason);

  int64_t now() const { return clock_(); }
  const EngineSettings& settings() const { return settings_; }
  // A snapshot of the counters (safe from any thread).
  EngineStats stats() const { return counters_.snapshot(); }
  const EngineCounters& counters() const { return counters_; }
  // Connections and players of this engine, rooms of the whole server (safe from any thread).
  size_t connectionCount() const { return connectionGauge_.load(std::memory_order_relaxed); }
  size_t roomCount() const { return directory_->roomCount(); }
  size_t playerCount() const { return playerGauge_.load(std::memory_order_relaxed); }
  int shard() const { return shard_; }
  Directory& directory() { return *directory_; }
  // The room of that game version and name, or null (tests and diagnostics).
  const Room* findRoom(const std::string& gameVersion, const std::string& name) const;

 private:
  struct Connection : ConnectionState {
    std::shared_ptr<Sink> sink;
    Room* room = nullptr;
    int32_t actor = 0;
    bool waiting = false;  // for an answer of the cluster's directory
  };

  // connection handling (engine.cpp)
  void handle(Connection& c, wire::ClientMessage&& m);
  void process(Connection& c, std::span<const uint8_t> message);
  // The messages held while the connection waited, now in order.
  void replayHeld(ConnectionId id);
  void onHello(Connection& c, wire::Hello& m);
  std::string takeTokens(Connection& c, size_t bytes, int64_t at);
  bool takeRoomToken(Connection& c);
  // Whether the message being handled may go on to `shard`; then migrate() hands the connection over.
  bool canMigrate(int shard) const;
  void migrate(Connection& c, int shard, wire::ClientMessage&& m);
  void closeConnection(ConnectionId id, wire::ErrorCode code, const std::string& reason);
  void detach(Connection& c, bool lostConnection);
  void sendTo(Connection& c, const SharedBytes& bytes, bool reliable = true);
  void send(Connection& c, const wire::ServerMessage& m);
  void fail(Connection& c, int requestOp, wire::ErrorCode code, const std::string& reason);
  Connection* connection(ConnectionId id);

  // room operations (rooms.cpp)
  void onJoinLobby(Connection& c);
  void onCreateRoom(Connection& c, wire::CreateRoom& m);
  void onJoinRoom(Connection& c, wire::JoinRoom& m);
  void onJoinRandomRoom(Connection& c, wire::JoinRandomRoom& m);
  void onLeaveRoom(Connection& c);
  void onSetRoomProperties(Connection& c, wire::SetRoomProperties& m);
  void onSetRoomFlags(Connection& c, wire::SetRoomFlags& m);
  void onSetPlayerProperties(Connection& c, wire::SetPlayerProperties& m);
  void onSetNickname(Connection& c, wire::SetNickname& m);
  void onRaiseEvent(Connection& c, wire::RaiseEvent& m);
  void onLoadScene(Connection& c, wire::LoadScene& m);
  void onRejoinRoom(Connection& c, wire::RejoinRoom& m);
  void createClaimed(Connection& c, const std::string& key, const std::string& name, uint64_t serial,
                     wire::RoomOptions& o, size_t propertiesBytes);
  // cluster questions (rooms.cpp): the connection waits; `f(connection or null, answer…)` runs on this
  // thread when the answer comes, then what the connection sent meanwhile.
  template <class F>
  auto later(Connection& c, F f);
  void findOnOtherNodes(Connection& c, int op, const std::string& key, const std::string& name, wire::ClientMessage m);
  // A join or rejoin of a room this loop does not hold goes on to the loop or the node holding it (rooms.cpp);
  // false when nobody holds it.
  template <class Message>
  bool routeToRoomElsewhere(Connection& c, int op, const std::string& key, Message& m);
  void redirect(Connection& c, int op, const NodeAddress& to);
  std::string newRoomName(uint64_t serial) const;
  bool requireRoom(Connection& c, int op);
  bool requireNoRoom(Connection& c, int op);
  std::string checkProperties(const wire::Table& changes, const wire::Table& current, size_t currentBytes,
                              size_t limit, const char* what, size_t& newBytes) const;
  bool charge(Room& room, size_t from, size_t to);
  std::string memoryRefusal() const;
  Room* localRoom(const std::string& key);
  void enterRoom(Connection& c, Room& room, bool created);
  void seat(Connection& c, Room& room, const Member& me, bool created);
  // True when the room went with its last member (it is freed: do not read it afterwards).
  bool removeMember(Room& room, int32_t actor);
  void electMaster(Room& room);
  void broadcast(Room& room, const wire::ServerMessage& m, int32_t exceptActor = 0);
  void destroyRoom(Room& room);
  // Tells the directory whether a random join can take the room now, and with which properties.
  void publish(Room& room);
  void addDeadline(Room& room, int64_t at);
  wire::PlayerInfo playerInfo(const Member& m) const;
  static std::string newToken();
  void tickRooms(int64_t now);

  EngineSettings settings_;
  Clock clock_;
  std::shared_ptr<spdlog::logger> log_;
  wire::DecodeLimits decodeLimits_;
  std::shared_ptr<Directory> directory_;
  std::shared_ptr<ClusterPort> cluster_;
  std::function<void(std::function<void()>)> post_;
  int shard_ = 0;
  int hops_ = 0;  // of the handed-over message being handled
  EngineCounters counters_;
  std::atomic<size_t> connectionGauge_{0}, playerGauge_{0};
  std::unordered_map<ConnectionId, Connection> connections_;
  std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;  // this shard's rooms by key
  // tick() looks at the connections once a second; rooms come due from a heap of deadlines, so its
  // cost does not grow with the rooms waiting. An entry whose room changed since is skipped.
  int64_t lastConnectionScanMs_ = std::numeric_limits<int64_t>::min() / 2;
  struct Deadline {
    int64_t at;
    std::string key;
    bool operator>(const Deadline& o) const { return at > o.at; }
  };
  std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines_;
};

}  // namespace zx::server

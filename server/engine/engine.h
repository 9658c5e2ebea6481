#pragma once
// The room engine: connections, the lobby, rooms, properties, events, the master client and the
// time-outs. It knows no sockets: a transport opens a connection with a sink for the engine's
// messages, hands over every message it receives, and reports a lost connection. The engine is not
// thread-safe; a transport with several threads serialises its calls. Its clock is injected, so tests
// run it on virtual time; time-outs and times to live are handled by tick().
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/net/wire/codec.h"
#include "server/engine/room.h"

namespace spdlog {
class logger;
}

namespace zx::server {

using wire::SharedBytes;

// What a transport offers the engine for one connection.
class Sink {
 public:
  virtual ~Sink() = default;
  // Queues one encoded message. Unreliable ones may be dropped when the connection falls behind.
  virtual void send(const SharedBytes& message, bool reliable) = 0;
  // Closes the connection once what is queued has gone out. The engine has forgotten it already.
  virtual void close(wire::ErrorCode code, const std::string& reason) = 0;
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
  // Checked once a second, so a silent connection goes up to a second after its time.
  int64_t helloTimeoutMs = 10000;  // a connection must say hello within this time
  int64_t idleTimeoutMs = 30000;   // a connection that sends nothing for this long is closed
};

struct EngineStats {
  uint64_t connectionsOpened = 0;
  uint64_t messagesIn = 0, messagesOut = 0;
  uint64_t bytesIn = 0, bytesOut = 0;
  uint64_t roomsCreated = 0;
  uint64_t eventsRaised = 0;
  std::map<wire::ErrorCode, uint64_t> refusals;          // connections refused or closed, by reason
  std::map<wire::ErrorCode, uint64_t> operationFailures;  // operations answered with a failure
};

class Engine {
 public:
  using Clock = std::function<int64_t()>;
  Engine(EngineSettings settings, Clock clockMs, std::shared_ptr<spdlog::logger> log = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // A new transport connection; `peer` names it in logs. Returns 0 when the server is full (the sink
  // has been told why and closed).
  ConnectionId open(std::shared_ptr<Sink> sink, std::string peer);
  // One message from the connection. Malformed or oversized input, or too many messages, close it.
  void receive(ConnectionId id, std::span<const uint8_t> message);
  // The transport lost the connection (or the client closed it).
  void lost(ConnectionId id, const std::string& reason);
  // Closes the connection for a reason the transport found (a text frame, a connection too slow).
  void close(ConnectionId id, wire::ErrorCode code, const std::string& reason) { closeConnection(id, code, reason); }
  // Time-outs and times to live. The transports call it a few times a second.
  void tick();
  // Tells every connection why and closes it (a graceful stop).
  void shutdown(const std::string& reason);

  int64_t now() const { return clock_(); }
  const EngineSettings& settings() const { return settings_; }
  const EngineStats& stats() const { return stats_; }
  size_t connectionCount() const { return connections_.size(); }
  size_t roomCount() const { return rooms_.size(); }
  size_t playerCount() const;
  // The room of that game version and name, or null (tests and diagnostics).
  const Room* findRoom(const std::string& gameVersion, const std::string& name) const;

 private:
  struct Connection {
    ConnectionId id = 0;
    std::shared_ptr<Sink> sink;
    std::string peer;
    bool welcomed = false;
    std::string gameVersion;
    std::string nickname;
    Room* room = nullptr;
    int32_t actor = 0;
    int64_t openedMs = 0;
    int64_t lastReceivedMs = 0;
    double tokens = 0;
    int64_t tokensAtMs = 0;
  };

  // connection handling (engine.cpp)
  void handle(Connection& c, wire::ClientMessage&& m);
  void onHello(Connection& c, wire::Hello& m);
  bool takeToken(Connection& c);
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
  bool requireRoom(Connection& c, int op);
  bool requireNoRoom(Connection& c, int op);
  std::string checkProperties(const wire::Table& changes, const wire::Table& current, size_t limit,
                              const char* what) const;
  void enterRoom(Connection& c, Room& room, bool created);
  void seat(Connection& c, Room& room, const Member& me, bool created);
  // True when the room went with its last member (it is freed: do not read it afterwards).
  bool removeMember(Room& room, int32_t actor);
  void electMaster(Room& room);
  void broadcast(Room& room, const wire::ServerMessage& m, int32_t exceptActor = 0);
  void destroyRoom(Room& room);
  wire::PlayerInfo playerInfo(const Member& m) const;
  std::string newToken();
  void tickRooms(int64_t now);

  EngineSettings settings_;
  Clock clock_;
  std::shared_ptr<spdlog::logger> log_;
  wire::DecodeLimits decodeLimits_;
  EngineStats stats_;
  ConnectionId nextConnection_ = 1;
  uint64_t nextRoomSerial_ = 1;
  std::unordered_map<ConnectionId, Connection> connections_;
  std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
  // Rooms of each game version in creation order, for random joins.
  std::unordered_map<std::string, std::map<uint64_t, Room*>> roomsByVersion_;
  std::mt19937_64 tokenRandom_;
  // tick() looks at the connections once a second, and only at rooms with a time to live running.
  int64_t lastConnectionScanMs_ = std::numeric_limits<int64_t>::min() / 2;
  std::unordered_set<Room*> roomsWithDeadlines_;
};

}  // namespace zx::server

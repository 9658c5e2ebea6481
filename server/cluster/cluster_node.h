#pragma once
// This server as a node of a cluster: the room directory it shares with the other nodes, kept in Redis.
// One thread of its own talks to Redis, so no event loop ever waits for it: it registers the node with
// its public address and renews that with a heartbeat, lists the node's rooms as they change (the
// latest listing of a room wins when several wait), claims room names atomically, answers the engines'
// questions (where is a room, which room may a random join take, which node takes new rooms), and
// sweeps away nodes whose heartbeat ran out, with their rooms. When Redis cannot be reached it says so
// (available() is false), tries again every half second, and on its return registers the node and lists
// every room of the node again (a restarted Redis has forgotten them). A graceful stop removes the node
// and its rooms from the directory.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>

#include "server/cluster/redis_client.h"
#include "server/engine/cluster_port.h"
#include "server/transport/ws_server.h"

namespace spdlog {
class logger;
}

namespace zx::server::cluster {

struct ClusterSettings {
  RedisUrl redis;
  std::string publicUrl;     // where clients reach this node (ws:// or wss://)
  int heartbeatMs = 1000;    // how often the node renews its registration
  int nodeTtlMs = 5000;      // a node silent this long is gone, with its rooms
  int timeoutMs = 500;       // for connecting to Redis and for each of its answers
  std::string prefix = "zx:";
};

// The figures of the directory as this node saw them last (for /metrics).
struct DirectoryFigures {
  bool up = false;
  uint64_t nodes = 0, rooms = 0, players = 0, connections = 0;
  uint64_t questions = 0, listingUpdates = 0, errors = 0, reconnects = 0, nameConflicts = 0, swept = 0;
};

class ClusterNode : public ClusterPort {
 public:
  ClusterNode(ClusterSettings settings, std::shared_ptr<spdlog::logger> log);
  ~ClusterNode() override;
  ClusterNode(const ClusterNode&) = delete;
  ClusterNode& operator=(const ClusterNode&) = delete;

  // What the server holds, for the heartbeat (set before start()).
  void setFigures(std::function<ServerFigures()> figures) { figures_ = std::move(figures); }
  // Connects and registers once (logging why when Redis cannot be reached: the node then serves its
  // own rooms and keeps trying), then starts the thread.
  void start(const std::string& publicUrl);
  // Deregisters the node and its rooms (when Redis answers) and ends the thread. Answers still
  // outstanding are dropped.
  void stop();
  DirectoryFigures figures() const;
  std::string metrics() const;

  // ClusterPort
  const std::string& nodeId() const override { return nodeId_; }
  bool available() const override { return available_.load(std::memory_order_relaxed); }
  void claim(const std::string& key, std::function<void(ClusterAnswer)> done) override;
  void locate(const std::string& key, Found done) override;
  void findRandom(const std::string& gameVersion, const wire::Table& expected, int32_t expectedMaxPlayers,
                  Found done) override;
  void pickNode(Found done) override;
  void publish(ClusterListing listing) override;
  void release(const std::string& key) override;

 private:
  struct Claim {
    std::string key;
    std::function<void(ClusterAnswer)> done;
  };
  struct Question {  // locate, findRandom, pickNode: the script and its arguments after prefix
    const char* script;
    std::vector<std::string> args;
    Found done;
  };
  struct Publish {
    ClusterListing listing;
  };
  struct Release {
    std::string key;
  };
  using Request = std::variant<Claim, Question, Publish, Release>;

  void enqueue(Request r);
  void run();
  bool ensureConnected();
  bool registerNode(bool& wasKnown);
  void relistAll();
  void heartbeat();
  void process(std::deque<Request>& batch);
  void failQuestions(std::deque<Request>& batch);
  void lost(const std::string& why);
  RedisCommand eval(const char* script, std::vector<std::string> args) const;
  RedisCommand listCommand(const ClusterListing& l) const;

  ClusterSettings settings_;
  std::shared_ptr<spdlog::logger> log_;
  std::string nodeId_;
  std::string publicUrl_;
  int64_t startedMs_ = 0;
  std::function<ServerFigures()> figures_;
  std::atomic<bool> available_{false};

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  bool stopping_ = false;
  std::thread thread_;

  // The worker's own: the connection, the scripts' digests, and what the node lists (to list it all
  // again after Redis comes back).
  RedisClient redis_;
  std::unordered_map<std::string, std::string> sha_;  // script text -> digest
  std::unordered_map<std::string, ClusterListing> mine_;
  bool registered_ = false;
  int64_t nextHeartbeatMs_ = 0, nextConnectMs_ = 0;
  std::string lastError_;

  mutable std::mutex figuresMutex_;
  DirectoryFigures figuresSeen_;
  std::atomic<uint64_t> questions_{0}, listingUpdates_{0}, errors_{0}, reconnects_{0}, nameConflicts_{0}, swept_{0};
};

// The canonical group description of a listing (see directory_scripts.h).
std::string groupDescription(const ClusterListing& l);

}  // namespace zx::server::cluster

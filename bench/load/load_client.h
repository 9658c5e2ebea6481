#pragma once
// The load generator's connections: many WebSocket clients on a few threads, each one a small state
// machine (connect, hello, create or join a room, raise events at a rate, measure what arrives).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/load/histogram.h"

namespace zx::load {

struct LoadSettings {
  std::string host = "127.0.0.1";
  uint16_t port = 7750;
  // Nodes of a cluster (ports on host; empty: port alone). Connections go to them in groups of
  // `groupSize` (a room's players together), round the nodes.
  std::vector<uint16_t> ports;
  size_t groupSize = 1;
  std::string path = "/rooms";
  int threads = 8;
  double eventsPerSecond = 3.4;  // per connection while playing
  bool toAll = false;            // receivers: all (the sender's copy too) instead of the others
  int maxConnecting = 256;       // connection attempts in flight at once
};

// What every thread counts. Histograms are per thread and merged by the report.
struct Counters {
  std::atomic<uint64_t> connected{0}, welcomed{0}, inRoom{0}, failures{0}, closed{0};
  std::atomic<uint64_t> eventsSent{0}, deliveries{0};
  // Events of one sender that came after a later one of it, and events of a sender never seen (by
  // the sequence numbers of the events that followed them).
  std::atomic<uint64_t> outOfOrder{0}, missing{0};
};

class LoadPool {
 public:
  explicit LoadPool(LoadSettings settings);
  ~LoadPool();
  // Opens `n` more connections (they say hello and wait), to node `node` (-1: by their group).
  void connect(size_t n, int node = -1);
  size_t size() const;
  // Connection `i` creates room `name` for `maxPlayers`; the time to the answer goes to createTimes.
  void create(size_t i, const std::string& name, int maxPlayers);
  // Connection `i` joins room `name`; the time to the answer goes to joinTimes.
  void join(size_t i, const std::string& name);
  void leave(size_t i);
  // Every connection in a room raises events at the set rate (or stops).
  void play(bool on);
  // Clears the latency figures (after the warm-up).
  void resetFigures();
  void closeAll();

  Counters& counters();
  // Merged figures of all threads (call while the pool is quiet or accept a little blur).
  Histogram eventLatency();
  // The event latencies since the last call.
  Histogram takeWindow();
  Histogram joinTimes();
  Histogram createTimes();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zx::load

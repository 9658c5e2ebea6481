#pragma once
// The server's figures in the Prometheus text format, for GET /metrics.
#include <cstdint>
#include <string>
#include <vector>

#include "server/engine/engine.h"

namespace zx::server {

struct TransportCounters {
  uint64_t httpRequests = 0;
  uint64_t webSocketUpgrades = 0;
  uint64_t droppedUnreliable = 0;  // unreliable messages dropped for connections that fell behind
  uint64_t pendingHandshakes = 0;  // accepted, not yet upgraded (or answered)
  uint64_t memoryAccounted = 0;
};

// The figures of every engine (shard) of the server, summed.
std::string prometheusMetrics(const std::vector<const Engine*>& engines, const TransportCounters& transport,
                              double uptimeSeconds);
// This process's resident memory in bytes (0 when unknown).
uint64_t residentMemoryBytes();

}  // namespace zx::server

#pragma once
// The server's figures in the Prometheus text format, for GET /metrics.
#include <cstdint>
#include <string>

#include "server/engine/engine.h"

namespace zx::server {

struct TransportCounters {
  uint64_t httpRequests = 0;
  uint64_t webSocketUpgrades = 0;
  uint64_t droppedUnreliable = 0;  // unreliable messages dropped for connections that fell behind
};

std::string prometheusMetrics(const Engine& engine, const TransportCounters& transport, double uptimeSeconds);
// This process's resident memory in bytes (0 when unknown).
uint64_t residentMemoryBytes();

}  // namespace zx::server

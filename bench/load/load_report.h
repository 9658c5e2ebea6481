#pragma once
// What the load generator prints, and the server figures it reads from /metrics.
#include <cstdint>
#include <string>

#include "bench/load/histogram.h"

namespace zx::load {

// The server's resident memory from its /metrics page, in bytes (0 when it cannot be read).
uint64_t serverResidentBytes(const std::string& host, uint16_t port);
// "p50 0.21 ms  p90 0.40 ms  p99 1.10 ms  p99.9 2.30 ms  max 4.00 ms  (n 1234)"
std::string describe(const Histogram& h);

}  // namespace zx::load

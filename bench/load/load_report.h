#pragma once
// What the load generator prints, and the server figures it reads from /metrics.
#include <cstdint>
#include <string>

#include "bench/load/histogram.h"

namespace zx::load {

// The server's resident memory from its /metrics page, in bytes (0 when it cannot be read).
uint64_t serverResidentBytes(const std::string& host, uint16_t port);
// Processor time (user + system) the process has used so far, in seconds (-1 when unknown).
double processCpuSeconds(int pid);
// Counts system calls and context switches of a process over `seconds` with perf stat; false when
// perf is not available (then the figures stay 0).
struct SyscallCount {
  bool ok = false;
  uint64_t syscalls = 0, contextSwitches = 0;
};
class SyscallCounter {
 public:
  void start(int pid, double seconds);
  SyscallCount finish();

 private:
  int child_ = 0;
  std::string output_;
};
// Pins the calling process (all its threads made later) to cores such as "4-13" or "0,2,4".
bool pinToCores(const std::string& cores, std::string& error);

// "p50 0.21 ms  p90 0.40 ms  p99 1.10 ms  p99.9 2.30 ms  max 4.00 ms  (n 1234)"
std::string describe(const Histogram& h);

}  // namespace zx::load

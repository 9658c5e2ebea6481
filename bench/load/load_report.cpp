/*
 * Gathers the figures around a load run: a server's resident memory over HTTP, a process's
 * processor time from /proc, and system call and context switch counts from a spawned perf. It
 * also pins the caller to cores and formats latency quantiles. SyscallCounter's start and finish
 * form a pair sharing the child's pid and its output file, and finish blocks until that child
 * exits. The other functions keep no state between calls.
 */
#include "bench/load/load_report.h"

#include "bench/load/core_list.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace zx::load {

uint64_t serverResidentBytes(const std::string& host, uint16_t port) {
  addrinfo hints{}, *res = nullptr;
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0 || !res) return 0;
  int fd = socket(res->ai_family, SOCK_STREAM, 0);
  bool ok = fd >= 0 && connect(fd, res->ai_addr, res->ai_addrlen) == 0;
  // Freed only after connect, which still reads the address out of this list.
  freeaddrinfo(res);
  if (!ok) {
    if (fd >= 0) close(fd);
    return 0;
  }
  // HTTP/1.0 without keep-alive has the server close after its reply, and that close is what ends
  // the read loop.
  std::string req = "GET /metrics HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
  (void)!write(fd, req.data(), req.size());
  std::string page;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) page.append(buf, size_t(n));
  close(fd);
  // The leading newline restricts the match to the start of a line, passing over "# HELP" and "#
  // TYPE" lines. Its 31 characters are the offset skipped below to reach the number.
  auto at = page.find("\nprocess_resident_memory_bytes ");
  if (at == std::string::npos) return 0;
  return std::stoull(page.substr(at + 31));
}

double processCpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name sits in parentheses and may itself hold spaces or ')', so fields are counted
  // from the last one.
  auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // The first field after the name is number 3. With 100 ticks a second, utime 250 and stime 50
  // give 3.0 seconds.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void SyscallCounter::start(int pid, double seconds) {
  // One file per counted process: with a cluster, each node has a counter of its own.
  output_ = "/tmp/zarnimix-load-perf-" + std::to_string(getpid()) + "-" + std::to_string(pid) + ".txt";
  std::vector<std::string> args = {"perf", "stat", "-x", ",", "-o", output_, "-e",
                                   "raw_syscalls:sys_enter,context-switches", "-p", std::to_string(pid), "--",
                                   "sleep", std::to_string(seconds)};
  std::vector<char*> argv;
  // These pointers borrow from args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  if (posix_spawnp(&child, "perf", &actions, nullptr, argv.data(), environ) == 0) child_ = child;
  posix_spawn_file_actions_destroy(&actions);
}

SyscallCount SyscallCounter::finish() {
  SyscallCount out;
  if (!child_) return out;
  int status = 0;
  // Perf has written its whole file once it exits, so reading comes after the wait.
  waitpid(child_, &status, 0);
  std::ifstream in(output_);
  std::string line;
  while (std::getline(in, line)) {
    auto comma = line.find(',');
    if (comma == std::string::npos || comma == 0) continue;
    uint64_t n = 0;
    try {
      // A line starting "1234," gives 1234; "<not counted>" throws and is skipped.
      n = std::stoull(line.substr(0, comma));
    } catch (...) {
      continue;
    }
    if (line.find("raw_syscalls:sys_enter") != std::string::npos) {
      out.syscalls = n;
      out.ok = true;
    } else if (line.find("context-switches") != std::string::npos) {
      out.contextSwitches = n;
    }
  }
  std::remove(output_.c_str());
  return out;
}

bool pinToCores(const std::string& cores, std::string& error) {
  std::vector<int> list;
  if (!parseCores(cores, list, error)) return false;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : list) CPU_SET(c, &set);
  // Pid 0 means the calling thread; threads already running keep their own mask.
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    error = "cannot pin to cores " + cores;
    return false;
  }
  return true;
}

std::string describe(const Histogram& h) {
  char buf[256];
  auto ms = [](int64_t us) { return double(us) / 1000.0; };
  std::snprintf(buf, sizeof buf, "p50 %.2f ms  p90 %.2f ms  p99 %.2f ms  p99.9 %.2f ms  max %.2f ms  (n %llu)",
                ms(h.quantileUs(0.5)), ms(h.quantileUs(0.9)), ms(h.quantileUs(0.99)), ms(h.quantileUs(0.999)),
                ms(h.maxUs()), (unsigned long long)h.count());
  return buf;
}

}  // namespace zx::load

// zarnimix-loopback-floor: what the kernel charges the writing thread for one small message over loopback TCP.
//   zarnimix-loopback-floor --sender-cores 0 --receiver-cores 4-11 --connections 2000 --rate 60000
//   zarnimix-loopback-floor ... --writev-per-socket 2   (two messages a call: what coalescing saves)
//   zarnimix-loopback-floor ... --batch 16              (16 calls to 16 sockets back-to-back each wake-up)
//   zarnimix-loopback-floor ... --rate 0                (as fast as the sender can, no sleeping)
// The room server relays every event as small frames to the other members of the room, each one write on
// its own connection. On loopback that write does the whole delivery in the writer's context: the TCP send,
// the receiving socket's input processing and the wake-up of the thread waiting on it. This program does
// only that, with no framing, rooms or parsing, so its figure is the least processor time a delivery can
// cost the server on this machine.
//
// Setup: a listener on 127.0.0.1 (port 0), N connections to it, each accepted at once; TCP_NODELAY on both
// ends. One sender thread (this one, pinned) writes on the accepted ends, round-robin over the connections,
// paced with absolute deadlines on CLOCK_MONOTONIC so it sleeps between wake-ups like an event loop does.
// Receiver threads, like the load generator's, each own every T-th client end in their own epoll and read
// non-blocking until EAGAIN. The sender's processor time (thread clock, user/system split from getrusage)
// and the receivers' are taken over the measured window, and every byte sent must arrive.
#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/load/core_list.h"

using zx::load::parseCores;

namespace {

struct Options {
  size_t connections = 2000;
  double rate = 60000;  // messages a second over all connections; 0 = as fast as possible
  double seconds = 10;
  double warmup = 1;
  size_t messageBytes = 80;
  int receiverThreads = 10;
  std::string senderCores, receiverCores;
  int batch = 1;      // calls, each on another connection, back-to-back at every wake-up
  int perCall = 1;    // messages in one call on the same connection
  double tickUs = 0;  // fixed wake-up period; 0 = one wake-up per batch
  bool busy = false;  // spin to the deadlines instead of sleeping
  bool level = false; // level-triggered epoll in the receivers (edge-triggered otherwise)
  bool pinEach = false;
  bool receiversSpin = false;  // receivers poll epoll without sleeping, so no write has to wake one
  std::string csv, label;
};

int64_t monoNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
int64_t clockNs(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
int64_t tvNs(const timeval& tv) { return int64_t(tv.tv_sec) * 1000000000 + int64_t(tv.tv_usec) * 1000; }

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "zarnimix-loopback-floor: %s\n", what.c_str());
  std::exit(1);
}
[[noreturn]] void failErrno(const std::string& what) { fail(what + ": " + std::strerror(errno)); }

bool pinThread(pthread_t thread, const std::vector<int>& cores) {
  if (cores.empty()) return true;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cores) CPU_SET(c, &set);
  return pthread_setaffinity_np(thread, sizeof set, &set) == 0;
}

// Jiffies of each core from /proc/stat: user, nice, system, idle, iowait, irq, softirq, steal.
struct CoreTimes {
  uint64_t v[8] = {};
};
std::vector<CoreTimes> readCoreTimes() {
  std::vector<CoreTimes> cores;
  std::ifstream in("/proc/stat");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("cpu", 0) != 0 || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3])))
      continue;
    std::istringstream fields(line.substr(3));
    size_t index;
    fields >> index;
    if (cores.size() <= index) cores.resize(index + 1);
    for (auto& x : cores[index].v) fields >> x;
  }
  return cores;
}
// Busy, softirq and steal seconds of a set of cores between two readings.
struct CoreUse {
  double busy = 0, softirq = 0, steal = 0;
};
CoreUse coreUse(const std::vector<CoreTimes>& a, const std::vector<CoreTimes>& b, const std::vector<int>& cores) {
  CoreUse use;
  double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
  for (int c : cores) {
    if (size_t(c) >= a.size() || size_t(c) >= b.size()) continue;
    auto d = [&](int i) { return double(b[size_t(c)].v[i] - a[size_t(c)].v[i]) * tick; };
    use.busy += d(0) + d(1) + d(2) + d(5) + d(6);
    use.softirq += d(6);
    use.steal += d(7);
  }
  return use;
}

// One receiver thread: its share of the client ends in its own epoll, read as data arrives.
struct alignas(64) Receiver {
  int epoll = -1;
  std::vector<size_t> owned;          // connection indexes
  std::vector<uint64_t> bytesPerConn;  // by position in `owned`, written by this thread only
  std::atomic<uint64_t> bytes{0}, wakeups{0}, reads{0};
  std::thread thread;
  clockid_t clock{};
};

void receive(Receiver& r, const std::vector<int>& clientFds, bool edge, bool spin) {
  std::vector<epoll_event> events(512);
  std::vector<char> buffer(64 * 1024);
  uint64_t bytes = 0, wakeups = 0, reads = 0;
  for (;;) {
    int n = epoll_wait(r.epoll, events.data(), int(events.size()), spin ? 0 : -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      failErrno("epoll_wait");
    }
    if (n == 0) continue;
    wakeups++;
    bool stop = false;
    for (int i = 0; i < n; i++) {
      uint64_t slot = events[size_t(i)].data.u64;
      if (slot == UINT64_MAX) {
        stop = true;
        continue;
      }
      int fd = clientFds[r.owned[slot]];
      for (;;) {
        ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
        reads++;
        if (got > 0) {
          bytes += uint64_t(got);
          r.bytesPerConn[slot] += uint64_t(got);
          if (!edge && size_t(got) < buffer.size()) break;  // level-triggered: epoll says when there is more
          continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        fail(got == 0 ? "a connection closed while receiving" : std::string("recv: ") + std::strerror(errno));
      }
    }
    r.bytes.store(bytes, std::memory_order_relaxed);
    r.wakeups.store(wakeups, std::memory_order_relaxed);
    r.reads.store(reads, std::memory_order_relaxed);
    if (stop) return;
  }
}

// What the sender has done so far; the measured window is the difference of two of these.
struct SenderCounts {
  uint64_t messages = 0, calls = 0, wakeups = 0, blocked = 0, partial = 0, late = 0;  // wake-ups: waits for a tick (slept or spun)
  int64_t inSendNs = 0;  // wall time inside the send calls
};

struct Snapshot {
  int64_t wallNs = 0, cpuNs = 0, userNs = 0, sysNs = 0;
  long voluntary = 0, involuntary = 0;
  SenderCounts counts;
  std::vector<int64_t> receiverCpuNs;
  uint64_t receivedBytes = 0, receiverWakeups = 0, receiverReads = 0;
  std::vector<CoreTimes> cores;
};

class Sender {
 public:
  Sender(const Options& o, const std::vector<int>& fds) : o_(o), fds_(fds) {
    // Every message its own buffer, as the server's queued frames are; the bytes do not matter.
    buffers_.resize(size_t(o.perCall));
    for (auto& b : buffers_) b.assign(o.messageBytes, 'z');
    iov_.resize(size_t(o.perCall));
    for (size_t i = 0; i < iov_.size(); i++) iov_[i] = {buffers_[i].data(), o.messageBytes};
    messagesPerWake_ = uint64_t(o.batch) * uint64_t(o.perCall);
  }

  // Runs the paced loop until `untilNs` (absolute, CLOCK_MONOTONIC); the schedule carries on across calls.
  void run(int64_t untilNs) {
    if (o_.rate <= 0) {
      while (monoNs() < untilNs) sendBatch(uint64_t(o_.batch), untilNs);
      return;
    }
    if (startNs_ == 0) startNs_ = monoNs();
    const double nsPerMessage = 1e9 / o_.rate;
    // Wake-ups every batch's worth of messages, or at the fixed tick when one is given.
    const double periodNs = o_.tickUs > 0 ? o_.tickUs * 1000 : nsPerMessage * double(messagesPerWake_);
    for (;;) {
      int64_t now = monoNs();
      if (now >= untilNs) return;
      int64_t deadline = startNs_ + int64_t(double(tick_ + 1) * periodNs);
      if (deadline >= untilNs) {
        waitUntil(untilNs);
        return;
      }
      if (deadline > now) {
        waitUntil(deadline);
        counts.wakeups++;
      } else {
        counts.late++;  // still sending the last tick's messages when this one came due
      }
      // A sender that fell behind skips the ticks it missed and sends what they were due in one go.
      tick_ = std::max(tick_ + 1, uint64_t(double(monoNs() - startNs_) / periodNs));
      // All messages due by now, in whole batches (whole calls with a fixed tick).
      uint64_t due = uint64_t(double(monoNs() - startNs_) / nsPerMessage);
      due -= due % (o_.tickUs > 0 ? uint64_t(o_.perCall) : messagesPerWake_);
      if (due <= counts.messages) continue;
      sendBatch((due - counts.messages) / uint64_t(o_.perCall), untilNs);
    }
  }

  SenderCounts counts;

 private:
  void waitUntil(int64_t ns) {
    if (o_.busy) {
      while (monoNs() < ns) {
      }
      return;
    }
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
  }

  // `calls` calls, each on the next connection; a sender catching up stops at the end of the period, so
  // the windows stay the length they are meant to be.
  void sendBatch(uint64_t calls, int64_t untilNs) {
    int64_t t0 = monoNs();
    for (uint64_t i = 0; i < calls; i++) {
      if (i % 32 == 31 && monoNs() >= untilNs) break;
      int fd = fds_[next_];
      next_ = next_ + 1 == fds_.size() ? 0 : next_ + 1;
      size_t total = o_.messageBytes * size_t(o_.perCall);
      ssize_t put = o_.perCall == 1 ? send(fd, buffers_[0].data(), o_.messageBytes, MSG_NOSIGNAL)
                                    : writev(fd, iov_.data(), int(iov_.size()));
      counts.calls++;
      if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) failErrno("send");
      if (size_t(std::max<ssize_t>(put, 0)) < total) finish(fd, size_t(std::max<ssize_t>(put, 0)), total);
      counts.messages += uint64_t(o_.perCall);
    }
    counts.inSendNs += monoNs() - t0;
  }

  // The socket's send buffer was full: wait for room and write the rest (counted, as it should not happen
  // when the receivers keep up).
  void finish(int fd, size_t done, size_t total) {
    if (done == 0)
      counts.blocked++;
    else
      counts.partial++;
    std::vector<char> flat;
    for (auto& b : buffers_) flat.insert(flat.end(), b.begin(), b.end());
    while (done < total) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 10000) <= 0) fail("a send stayed blocked for 10 s");
      ssize_t put = send(fd, flat.data() + done, total - done, MSG_NOSIGNAL);
      counts.calls++;
      if (put > 0) done += size_t(put);
      else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) failErrno("send");
    }
  }

  const Options& o_;
  const std::vector<int>& fds_;
  std::vector<std::string> buffers_;
  std::vector<iovec> iov_;
  uint64_t messagesPerWake_ = 1;
  size_t next_ = 0;
  int64_t startNs_ = 0;
  uint64_t tick_ = 0;
};

Snapshot snapshot(const Sender& sender, const std::vector<std::unique_ptr<Receiver>>& receivers) {
  Snapshot s;
  s.cores = readCoreTimes();
  rusage ru{};
  getrusage(RUSAGE_THREAD, &ru);
  s.cpuNs = clockNs(CLOCK_THREAD_CPUTIME_ID);
  s.userNs = tvNs(ru.ru_utime);
  s.sysNs = tvNs(ru.ru_stime);
  s.voluntary = ru.ru_nvcsw;
  s.involuntary = ru.ru_nivcsw;
  s.counts = sender.counts;
  for (auto& r : receivers) {
    s.receiverCpuNs.push_back(clockNs(r->clock));
    s.receivedBytes += r->bytes.load(std::memory_order_relaxed);
    s.receiverWakeups += r->wakeups.load(std::memory_order_relaxed);
    s.receiverReads += r->reads.load(std::memory_order_relaxed);
  }
  s.wallNs = monoNs();
  return s;
}

void setNoDelay(int fd) {
  int one = 1;
  if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0) failErrno("TCP_NODELAY");
}
void setNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) failErrno("O_NONBLOCK");
}
uint16_t portOf(int fd, bool peer) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if ((peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
            : getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len)) != 0)
    failErrno(peer ? "getpeername" : "getsockname");
  return ntohs(a.sin_port);
}

void raiseFileLimit(size_t needed) {
  rlimit lim{};
  if (getrlimit(RLIMIT_NOFILE, &lim) != 0) failErrno("getrlimit");
  lim.rlim_cur = lim.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &lim) != 0) failErrno("setrlimit RLIMIT_NOFILE");
  if (lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < needed)
    fail("needs " + std::to_string(needed) + " open files but the hard limit is " + std::to_string(lim.rlim_cur) +
         " (ulimit -Hn)");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"zarnimix-loopback-floor: the sender's processor time per small message over loopback TCP, one "
               "write per message, with receivers blocked in epoll_wait"};
  app.add_option("--connections", o.connections, "loopback connections")->check(CLI::Range(size_t(1), size_t(1) << 20));
  app.add_option("--rate", o.rate, "messages a second over all connections, paced evenly (0 = as fast as possible)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", o.seconds, "measured time")->check(CLI::PositiveNumber);
  app.add_option("--warmup", o.warmup, "seconds of sending before the measured time")->check(CLI::NonNegativeNumber);
  app.add_option("--message-bytes", o.messageBytes, "bytes of each message")->check(CLI::Range(size_t(1), size_t(1) << 16));
  app.add_option("--receiver-threads", o.receiverThreads, "receiving threads, each with its own epoll")
      ->check(CLI::Range(1, 1024));
  app.add_option("--sender-cores", o.senderCores, "pin the sender thread to these cores (taskset form: 0 or 0-1)");
  app.add_option("--receiver-cores", o.receiverCores, "pin the receiver threads to these cores (taskset form: 4-11)");
  app.add_flag("--pin-each", o.pinEach, "pin receiver thread k to the k-th receiver core alone (they share the set otherwise)");
  app.add_option("--batch", o.batch, "calls, each on another connection, back-to-back at every wake-up")
      ->check(CLI::Range(1, 1 << 20));
  app.add_option("--writev-per-socket", o.perCall, "messages in one call on the same connection (writev when over 1)")
      ->check(CLI::Range(1, IOV_MAX));
  app.add_option("--tick-us", o.tickUs, "wake the sender at this fixed period and send what is due (0 = once a batch)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--busy", o.busy, "spin to each deadline instead of sleeping");
  app.add_flag("--receivers-spin", o.receiversSpin,
               "receivers poll epoll_wait without sleeping (shows what waking them costs the sender)");
  app.add_flag("--level", o.level, "level-triggered epoll in the receivers (edge-triggered otherwise)");
  app.add_option("--csv", o.csv, "append one line of figures to this file (header when new)");
  app.add_option("--label", o.label, "a name for this run in the CSV line");
  CLI11_PARSE(app, argc, argv);

  std::vector<int> senderCores, receiverCores;
  std::string error;
  if (!parseCores(o.senderCores, senderCores, error)) fail("--sender-cores: " + error);
  if (!parseCores(o.receiverCores, receiverCores, error)) fail("--receiver-cores: " + error);
  if (o.pinEach && receiverCores.empty()) fail("--pin-each needs --receiver-cores");
  if (o.connections < size_t(o.receiverThreads)) fail("fewer connections than receiver threads");

  raiseFileLimit(2 * o.connections + size_t(o.receiverThreads) + 16);
  if (!pinThread(pthread_self(), senderCores)) fail("could not pin the sender to --sender-cores " + o.senderCores);
  // Without this the kernel may let each sleep overrun by up to 50 µs, merging short ticks into long ones.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

  // The connections: the client ends are read by the receivers, the accepted ends written by the sender.
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) failErrno("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) failErrno("bind 127.0.0.1:0");
  if (listen(listener, SOMAXCONN) != 0) failErrno("listen");
  addr.sin_port = htons(portOf(listener, false));
  std::vector<int> clientFds(o.connections), serverFds(o.connections);
  for (size_t i = 0; i < o.connections; i++) {
    int c = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (c < 0) failErrno("socket for connection " + std::to_string(i));
    if (connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      failErrno("connect to 127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + " (connection " + std::to_string(i) + ")");
    int s = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (s < 0) failErrno("accept");
    // One connect, one accept: the accepted end must be this client's peer.
    if (portOf(s, true) != portOf(c, false)) fail("accepted connection is not the one just connected");
    setNoDelay(c);
    setNoDelay(s);
    setNonBlocking(c);
    clientFds[i] = c;
    serverFds[i] = s;
  }
  close(listener);

  int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd < 0) failErrno("eventfd");
  std::vector<std::unique_ptr<Receiver>> receivers;
  for (int t = 0; t < o.receiverThreads; t++) {
    auto r = std::make_unique<Receiver>();
    r->epoll = epoll_create1(EPOLL_CLOEXEC);
    if (r->epoll < 0) failErrno("epoll_create1");
    epoll_event stopEvent{EPOLLIN, {}};
    stopEvent.data.u64 = UINT64_MAX;
    if (epoll_ctl(r->epoll, EPOLL_CTL_ADD, stopFd, &stopEvent) != 0) failErrno("epoll_ctl");
    receivers.push_back(std::move(r));
  }
  // Connection i to receiver i mod T, as the load generator deals its connections to its threads.
  for (size_t i = 0; i < o.connections; i++) {
    auto& r = *receivers[i % receivers.size()];
    epoll_event ev{o.level ? uint32_t(EPOLLIN) : uint32_t(EPOLLIN | EPOLLET), {}};
    ev.data.u64 = r.owned.size();
    r.owned.push_back(i);
    if (epoll_ctl(r.epoll, EPOLL_CTL_ADD, clientFds[i], &ev) != 0) failErrno("epoll_ctl");
  }
  for (size_t t = 0; t < receivers.size(); t++) {
    auto& r = *receivers[t];
    r.bytesPerConn.assign(r.owned.size(), 0);
    r.thread = std::thread(receive, std::ref(r), std::cref(clientFds), !o.level, o.receiversSpin);
    std::vector<int> cores = receiverCores;
    if (o.pinEach) cores = {receiverCores[t % receiverCores.size()]};
    if (!pinThread(r.thread.native_handle(), cores)) fail("could not pin a receiver to --receiver-cores " + o.receiverCores);
    if (pthread_getcpuclockid(r.thread.native_handle(), &r.clock) != 0) fail("pthread_getcpuclockid failed");
  }

  std::printf("loopback floor: %zu connections, %zu-byte messages, %s, %d per call, %d call(s) a wake-up%s, "
              "%d receiver threads (%s epoll%s)\n",
              o.connections, o.messageBytes,
              o.rate > 0 ? (std::to_string(int64_t(o.rate)) + " messages/s").c_str() : "as fast as possible",
              o.perCall, o.batch, o.busy ? " (spinning)" : "", o.receiverThreads, o.level ? "level" : "edge",
              o.receiversSpin ? ", spinning" : "");
  std::printf("  sender on cores %s, receivers on %s%s; %.1f s warm-up, %.1f s measured\n",
              o.senderCores.empty() ? "(any)" : o.senderCores.c_str(),
              o.receiverCores.empty() ? "(any)" : o.receiverCores.c_str(), o.pinEach ? " (one each)" : "", o.warmup,
              o.seconds);
  std::fflush(stdout);

  Sender sender(o, serverFds);
  int64_t start = monoNs();
  int64_t measureFrom = start + int64_t(o.warmup * 1e9);
  sender.run(measureFrom);
  Snapshot a = snapshot(sender, receivers);
  sender.run(measureFrom + int64_t(o.seconds * 1e9));
  Snapshot b = snapshot(sender, receivers);

  // Everything sent must arrive; give the receivers a moment for the last messages.
  uint64_t sentBytes = sender.counts.messages * o.messageBytes;
  auto received = [&] {
    uint64_t sum = 0;
    for (auto& r : receivers) sum += r->bytes.load(std::memory_order_relaxed);
    return sum;
  };
  int64_t drainUntil = monoNs() + 10'000'000'000;
  while (received() < sentBytes && monoNs() < drainUntil) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  uint64_t eventValue = 1;
  if (write(stopFd, &eventValue, sizeof eventValue) != ssize_t(sizeof eventValue)) failErrno("eventfd write");
  for (auto& r : receivers) r->thread.join();
  uint64_t receivedBytes = received();
  size_t wrongConns = 0;
  uint64_t extra = (sender.counts.messages / uint64_t(o.perCall)) % o.connections;
  for (auto& r : receivers)
    for (size_t k = 0; k < r->owned.size(); k++) {
      // Calls went round-robin from connection 0, so the first `extra` connections had one call more.
      uint64_t expect = (sender.counts.messages / uint64_t(o.perCall) / o.connections +
                         (r->owned[k] < extra ? 1 : 0)) * o.messageBytes * uint64_t(o.perCall);
      if (r->bytesPerConn[k] != expect) wrongConns++;
    }

  // The window's figures.
  double wall = double(b.wallNs - a.wallNs) / 1e9;
  double messages = double(b.counts.messages - a.counts.messages);
  double calls = double(b.counts.calls - a.counts.calls);
  double wakeups = double(b.counts.wakeups - a.counts.wakeups);
  double cpuUs = double(b.cpuNs - a.cpuNs) / 1e3;
  // getrusage splits the thread's time by the ticks it was charged, so user and system are scaled to the
  // thread clock's total.
  double userUs = double(b.userNs - a.userNs) / 1e3, sysUs = double(b.sysNs - a.sysNs) / 1e3;
  double splitScale = userUs + sysUs > 0 ? cpuUs / (userUs + sysUs) : 0;
  userUs *= splitScale;
  sysUs *= splitScale;
  double inSendUs = double(b.counts.inSendNs - a.counts.inSendNs) / 1e3;
  double receiverUs = 0;
  for (size_t t = 0; t < receivers.size(); t++) receiverUs += double(b.receiverCpuNs[t] - a.receiverCpuNs[t]) / 1e3;
  double receiverWakeups = double(b.receiverWakeups - a.receiverWakeups);
  double receiverReads = double(b.receiverReads - a.receiverReads);
  CoreUse senderCore = coreUse(a.cores, b.cores, senderCores);
  CoreUse receiverCore = coreUse(a.cores, b.cores, receiverCores);
  uint64_t blocked = b.counts.blocked - a.counts.blocked, partial = b.counts.partial - a.counts.partial;
  uint64_t late = b.counts.late - a.counts.late;
  bool delivered = receivedBytes == sentBytes && wrongConns == 0;
  auto per = [](double x, double n) { return n > 0 ? x / n : 0.0; };

  std::printf("sent:      %.0f messages in %.0f calls over %.2f s: %.0f messages/s, %.0f calls/s; %.0f waits for a tick "
              "(%.2f messages a wait); %" PRIu64 " ticks came due while still sending\n",
              messages, calls, wall, messages / wall, calls / wall, wakeups, per(messages, wakeups), late);
  std::printf("delivered: %s (%" PRIu64 " of %" PRIu64 " bytes in all%s)\n", delivered ? "every message" : "NOT ALL",
              receivedBytes, sentBytes,
              wrongConns ? (", " + std::to_string(wrongConns) + " connections wrong").c_str() : "");
  if (blocked || partial)
    std::printf("           %" PRIu64 " calls found the send buffer full, %" PRIu64 " wrote part of it\n", blocked, partial);
  std::printf("sender:    %.3f us CPU per message (user %.3f, system %.3f); %.3f us per call; %.3f us inside the "
              "send calls per call (wall)\n",
              per(cpuUs, messages), per(userUs, messages), per(sysUs, messages), per(cpuUs, calls),
              per(inSendUs, calls));
  std::printf("           %.1f%% of a core; %ld voluntary and %ld forced context switches\n", 100 * cpuUs / 1e6 / wall,
              b.voluntary - a.voluntary, b.involuntary - a.involuntary);
  if (!senderCores.empty())
    std::printf("           its cores by /proc/stat: %.1f%% busy, of it %.1f%% softirq; steal %.1f%%\n",
                100 * senderCore.busy / wall / double(senderCores.size()),
                100 * senderCore.softirq / wall / double(senderCores.size()),
                100 * senderCore.steal / wall / double(senderCores.size()));
  std::printf("receivers: %.3f us CPU per message in all (%.2f cores); %.3f epoll returns with events and %.3f reads per message\n",
              per(receiverUs, messages), receiverUs / 1e6 / wall, per(receiverWakeups, messages),
              per(receiverReads, messages));
  if (!receiverCores.empty())
    std::printf("           their cores by /proc/stat: %.2f cores busy, of it %.2f softirq; steal %.2f\n",
                receiverCore.busy / wall, receiverCore.softirq / wall, receiverCore.steal / wall);

  if (!o.csv.empty()) {
    bool fresh = !std::filesystem::exists(o.csv) || std::filesystem::file_size(o.csv) == 0;
    std::ofstream out(o.csv, std::ios::app);
    if (!out) fail("cannot open " + o.csv);
    if (fresh)
      out << "label,connections,rate,seconds,message_bytes,receiver_threads,batch,per_call,tick_us,busy,level,"
             "receivers_spin,late_ticks,"
             "messages,calls,messages_per_s,calls_per_s,sender_waits,sender_us_per_msg,sender_user_us_per_msg,"
             "sender_sys_us_per_msg,sender_us_per_call,in_send_us_per_call,receivers_us_per_msg,"
             "receiver_wakeups_per_msg,receiver_reads_per_msg,sender_core_softirq_share,blocked_calls,delivered\n";
    char line[1024];
    std::snprintf(line, sizeof line,
                  "%s,%zu,%.0f,%.2f,%zu,%d,%d,%d,%.1f,%d,%d,%d,%" PRIu64 ",%.0f,%.0f,%.1f,%.1f,%.0f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,"
                  "%.4f,%.4f,%.4f,%" PRIu64 ",%d\n",
                  o.label.c_str(), o.connections, o.rate, wall, o.messageBytes, o.receiverThreads, o.batch, o.perCall,
                  o.tickUs, int(o.busy), int(o.level), int(o.receiversSpin), late, messages, calls, messages / wall, calls / wall, wakeups,
                  per(cpuUs, messages), per(userUs, messages), per(sysUs, messages), per(cpuUs, calls),
                  per(inSendUs, calls), per(receiverUs, messages), per(receiverWakeups, messages),
                  per(receiverReads, messages), senderCore.busy > 0 ? senderCore.softirq / senderCore.busy : 0.0,
                  blocked + partial, int(delivered));
    out << line;
  }

  // Reset rather than close gracefully, so no connection lingers in TIME_WAIT holding a port.
  linger abort{1, 0};
  for (size_t i = 0; i < o.connections; i++) {
    setsockopt(serverFds[i], SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    setsockopt(clientFds[i], SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(serverFds[i]);
    close(clientFds[i]);
  }
  if (!delivered) {
    std::fprintf(stderr, "zarnimix-loopback-floor: messages were lost\n");
    return 1;
  }
  return 0;
}

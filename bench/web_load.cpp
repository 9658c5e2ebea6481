// A small HTTP load run against the web service of a zarnimix-server it starts on loopback: advert
// requests (GET /ads/v1/request) and analytics batches (POST /analytics/v1/events), each over keep-alive
// connections, one per client thread. Prints the rate, the latency percentiles and the server's
// processor time per request (from /proc). Run by hand or by scripts/bench.sh:
//
//   bench_web_load [--seconds 5] [--connections 8] [--batch 100] [--server-cpus 0-3] [--client-cpus 4-7]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Starts the server as a child process on its own processors and waits for it to publish its port.
// It then pins itself to other processors and puts two timed loads on the server, one after the
// other. Each load runs one blocking connection per thread; a thread sends its next request only
// after reading the whole previous answer, so the rate follows from the latency and the connection
// count. The child's processor time is read around each load. At the end the server's own metrics
// are fetched, it is stopped, and the files it stored are measured and deleted.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The two default processor ranges do not overlap, so the load threads do not take processor time
// from the server being measured.
struct Options {
  double seconds = 5;
  int connections = 8;
  int batch = 100;
  std::string serverCpus = "0-3", clientCpus = "4-7";
};

int connectTo(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  // Without this, the kernel may hold back a small segment until earlier data is acknowledged, and
  // that wait would show up as server latency.
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Sends the request and reads one whole answer (Content-Length bodies); its status, or -1.
int exchange(int fd, const std::string& request, std::string& buffer) {
  // MSG_NOSIGNAL turns a write to a connection the server has closed into an error; otherwise
  // SIGPIPE would end the whole process. A partial write counts as a failure too.
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return -1;
  buffer.clear();
  size_t headEnd = std::string::npos, need = 0;
  char chunk[16384];
  for (;;) {
    if (headEnd == std::string::npos) {
      headEnd = buffer.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        size_t cl = buffer.find("Content-Length: ");
        if (cl == std::string::npos) cl = buffer.find("content-length: ");
        size_t length = cl == std::string::npos ? 0 : std::stoul(buffer.substr(cl + 16));
        // The answer's full size: with the blank line found at offset 100 and a 20-byte body, 100
        // + 4 + 20 = 124 bytes must arrive. Reading exactly one answer leaves the connection ready
        // for the next request.
        need = headEnd + 4 + length;
      }
    }
    if (headEnd != std::string::npos && buffer.size() >= need) break;
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return -1;
    buffer.append(chunk, size_t(n));
  }
  // The status follows the nine characters of "HTTP/1.1 ".
  return std::atoi(buffer.c_str() + 9);
}

// User plus system time the process has used so far, in seconds, or 0 when it cannot be read. Only
// the difference between two calls is of use here.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself hold spaces or parentheses, so fields
  // are counted from the last one. f[0] is then the state, field 3 of the line, which makes f[11]
  // and f[12] fields 14 and 15: user and system time in clock ticks.
  size_t close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> f;
  size_t at = close + 2;
  while (at < s.size()) {
    size_t sp = s.find(' ', at);
    f.push_back(s.substr(at, sp - at));
    if (sp == std::string::npos) break;
    at = sp + 1;
  }
  if (f.size() < 13) return 0;
  return double(std::stoll(f[11]) + std::stoll(f[12])) / double(sysconf(_SC_CLK_TCK));
}

// Takes a range such as "4-7" or a single processor such as "3". It binds the calling thread, and
// threads created later inherit the binding, so it has to run before the load threads start.
void pinTo(const std::string& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  size_t dash = cpus.find('-');
  int lo = std::stoi(cpus.substr(0, dash)), hi = dash == std::string::npos ? lo : std::stoi(cpus.substr(dash + 1));
  for (int c = lo; c <= hi; ++c) CPU_SET(c, &set);
  sched_setaffinity(0, sizeof set, &set);
}

struct Result {
  uint64_t requests = 0, errors = 0;
  std::vector<double> latencyUs;
};

// The request builder is called from all the client threads at once, so it must not change shared
// state. It gets the thread's number and that thread's own request count, starting at 0.
Result run(uint16_t port, const Options& o, const std::function<std::string(int, uint64_t)>& request) {
  // Each thread writes only its own element and the vector is never resized, so no lock is needed;
  // the elements are read after the joins.
  std::vector<Result> parts(size_t(o.connections));
  std::atomic<bool> go{false}, stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < o.connections; ++t)
    threads.emplace_back([&, t] {
      int fd = connectTo(port);
      Result& r = parts[size_t(t)];
      // Reserved up front so that the vector does not reallocate between requests until a thread
      // passes 400000 samples.
      r.latencyUs.reserve(400000);
      std::string buffer;
      while (!go) std::this_thread::yield();
      uint64_t i = 0;
      while (!stop && fd >= 0) {
        std::string req = request(t, i++);
        auto start = Clock::now();
        int status = exchange(fd, req, buffer);
        r.latencyUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++r.requests;
        if (status != 200) {
          ++r.errors;
          // A negative status means the connection itself failed, so this thread stops; after any
          // other status than 200 it carries on over the same connection.
          if (status < 0) break;
        }
      }
      if (fd >= 0) ::close(fd);
    });
  go = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
  stop = true;
  for (auto& th : threads) th.join();
  Result all;
  for (auto& p : parts) {
    all.requests += p.requests;
    all.errors += p.errors;
    all.latencyUs.insert(all.latencyUs.end(), p.latencyUs.begin(), p.latencyUs.end());
  }
  std::sort(all.latencyUs.begin(), all.latencyUs.end());
  return all;
}

// Expects sorted values. With 10 samples, 0.5 picks index 5 and 0.999 picks index 9; the min keeps
// a p of 1 inside the vector.
double percentile(const std::vector<double>& v, double p) {
  return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// For example, 10000 batches of 100 events in 5 s print as 2000 req/s and 200000 events/s; 0.5 s
// of server time over them is 50 us per request and 0.10 cores.
void report(const char* what, const Result& r, double seconds, double serverCpu, int unitsPerRequest, const char* unit) {
  double rate = double(r.requests) / seconds;
  std::printf("%-18s %9.0f req/s  %10.0f %s/s  p50 %6.0f us  p99 %6.0f us  p99.9 %6.0f us  errors %llu  server cpu %.1f us/req "
              "(%.2f cores)\n",
              what, rate, rate * unitsPerRequest, unit, percentile(r.latencyUs, 0.5), percentile(r.latencyUs, 0.99),
              percentile(r.latencyUs, 0.999), static_cast<unsigned long long>(r.errors),
              r.requests ? serverCpu / double(r.requests) * 1e6 : 0, serverCpu / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Arguments are read in pairs; an unknown name is skipped together with its value, and a last
  // name without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--seconds") o.seconds = std::stod(v);
    else if (k == "--connections") o.connections = std::stoi(v);
    else if (k == "--batch") o.batch = std::stoi(v);
    else if (k == "--server-cpus") o.serverCpus = v;
    else if (k == "--client-cpus") o.clientCpus = v;
  }
  std::string dir = "/tmp/zx-web-load-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::string portFile = dir + "/port";
  std::string server = std::string(ZX_BIN_DIR) + "/zarnimix-server";
  std::string analytics = dir + "/analytics";
  // Port 0 lets the system pick a free port, which the server reports through the port file.
  // taskset replaces itself with the server, so the spawned pid is the server's own, as the
  // processor time readings and the signal need.
  std::vector<std::string> args = {"taskset", "-c", o.serverCpus, server, "--port", "0", "--port-file", portFile,
                                   "--log-level", "warn", "--analytics-dir", analytics, "--threads", "4"};
  std::vector<char*> cargv;
  for (auto& a : args) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "taskset", nullptr, nullptr, cargv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start the server\n");
    return 1;
  }
  uint16_t port = 0;
  // Polls for about 5 s at most; the port stays 0 while the file is absent.
  for (int i = 0; i < 1000 && !port; ++i) {
    std::ifstream in(portFile);
    in >> port;
    if (!port) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!port) return 1;
  pinTo(o.clientCpus);
  std::printf("server on cpus %s, load on cpus %s, %d keep-alive connections, %.0f s per run\n", o.serverCpus.c_str(),
              o.clientCpus.c_str(), o.connections, o.seconds);

  double c0 = cpuSeconds(pid);
  Result ads = run(port, o, [](int t, uint64_t i) {
    return "GET /ads/v1/request?unit=zarnimix-interstitial&format=interstitial&install=load" + std::to_string(t) + "x" +
           std::to_string(i % 1000) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  });
  double c1 = cpuSeconds(pid);
  report("ad requests", ads, o.seconds, c1 - c0, 1, "ads");

  int batch = o.batch;
  Result events = run(port, o, [batch](int t, uint64_t i) {
    std::string body = "{\"installation_id\":\"loadgen-" + std::to_string(t) + "\",\"app_version\":\"0.1\",\"events\":[";
    for (int k = 0; k < batch; ++k) {
      if (k) body += ',';
      // Sequence numbers run on without gaps within a thread: with batches of 100, request 2
      // starts at 2 * 100 + 0 + 1 = 201. Each thread has its own installation id, so the threads'
      // numbers do not collide.
      body += "{\"seq\":" + std::to_string(i * uint64_t(batch) + uint64_t(k) + 1) +
              ",\"name\":\"RPS_SinglePlayer\",\"time_ms\":1798157243747}";
    }
    body += "]}";
    return "POST /analytics/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  });
  double c2 = cpuSeconds(pid);
  report("analytics batches", events, o.seconds, c2 - c1, batch, "events");

  // The store's own account: groups flushed and the time they took.
  {
    int fd = connectTo(port);
    std::string buffer;
    exchange(fd, "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", buffer);
    ::close(fd);
    auto value = [&](const std::string& name) {
      // The leading newline and the trailing space match a whole metric name at the start of a
      // line, not a comment line or a longer name. A metric that is not found counts as 0.
      size_t at = buffer.find("\n" + name + " ");
      return at == std::string::npos ? 0.0 : std::stod(buffer.substr(at + name.size() + 2));
    };
    double syncs = value("zarnimix_analytics_store_syncs_total"), flush = value("zarnimix_analytics_store_flush_seconds_total");
    std::printf("analytics store: %.0f flushed groups, %.1f batches per group, %.2f ms per write and flush\n", syncs,
                syncs > 0 ? double(events.requests) / syncs : 0, syncs > 0 ? flush / syncs * 1000 : 0);
  }
  kill(pid, SIGTERM);
  int status = 0;
  // Waits for the server to exit before its files are measured and the folder is removed.
  waitpid(pid, &status, 0);
  std::error_code ec;
  uintmax_t stored = 0;
  for (auto& f : std::filesystem::directory_iterator(analytics, ec)) stored += f.path().extension() == ".jsonl" ? std::filesystem::file_size(f.path(), ec) : 0;
  std::printf("analytics store: %.1f MB written\n", double(stored) / 1e6);
  std::filesystem::remove_all(dir, ec);
  return 0;
}

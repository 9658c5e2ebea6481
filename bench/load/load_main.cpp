// zarnimix-load: the load generator of the room service.
//   zarnimix-load --spawn --connections 10000 --room-size 4 --rate 3.4 --seconds 20
// opens the connections (each says hello), measures the server's memory per idle connection, fills
// rooms (one creates, the others join by name: the join times), then every player raises events to the
// others at the rate for the given time and the tool reports deliveries a second and their latency.
// While events flow, a few extra connections keep joining and leaving rooms (join times under load).
#include <CLI/CLI.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

#include "bench/load/load_client.h"
#include "bench/load/load_report.h"

extern char** environ;

namespace {

using namespace zx::load;
using namespace std::chrono;

bool waitFor(const std::function<bool()>& done, double seconds) {
  auto deadline = steady_clock::now() + duration<double>(seconds);
  while (!done()) {
    if (steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

// A zarnimix-server of this build on a free port, for --spawn.
struct SpawnedServer {
  pid_t pid = 0;
  uint16_t port = 0;
  std::string portFile;
  bool start(int threads) {
    portFile = (std::filesystem::temp_directory_path() / ("zarnimix-load-port-" + std::to_string(getpid()))).string();
    std::filesystem::remove(portFile);
    std::vector<std::string> args = {std::string(ZX_BIN_DIR) + "/zarnimix-server", "--port", "0", "--port-file",
                                     portFile, "--log-level", "warn", "--threads", std::to_string(threads),
                                     "--messages-per-second", "1000", "--message-burst", "2000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    return waitFor([&] {
      std::ifstream in(portFile);
      return bool(in >> port);
    }, 10);
  }
  ~SpawnedServer() {
    if (!pid) return;
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    std::filesystem::remove(portFile);
  }
};

void raiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zarnimix-load: load generator of the zarnimix room service"};
  LoadSettings s;
  size_t connections = 1000;
  int roomSize = 4, churners = 20, serverThreads = 8;
  double seconds = 20, warmup = 3, joinRate = 2000;
  bool spawn = false, progress = false;
  app.add_option("--host", s.host, "server address")->capture_default_str();
  app.add_option("--port", s.port, "server port")->capture_default_str();
  app.add_option("--path", s.path, "rooms path")->capture_default_str();
  app.add_flag("--spawn", spawn, "start a zarnimix-server of this build on a free port for the run");
  app.add_option("--server-threads", serverThreads, "socket threads of the spawned server")->capture_default_str();
  app.add_option("--connections", connections, "client connections")->capture_default_str();
  app.add_option("--room-size", roomSize, "players per room, 2 to 4")->check(CLI::Range(2, 4))->capture_default_str();
  app.add_option("--rate", s.eventsPerSecond, "events a second per player")->capture_default_str();
  app.add_flag("--to-all", s.toAll, "send events to all (the sender's copy too) instead of the others");
  app.add_option("--seconds", seconds, "measured time of the event phase (0: stop after the joins)")->capture_default_str();
  app.add_option("--warmup", warmup, "seconds of events before measuring")->capture_default_str();
  app.add_option("--join-rate", joinRate, "joins a second while filling the rooms")->capture_default_str();
  app.add_option("--churn", churners, "extra connections joining and leaving during the event phase")->capture_default_str();
  app.add_option("--threads", s.threads, "client threads")->capture_default_str();
  app.add_flag("--progress", progress, "print deliveries and latency every second of the event phase");
  CLI11_PARSE(app, argc, argv);
  raiseFileLimit();

  SpawnedServer server;
  if (spawn) {
    if (!server.start(serverThreads)) {
      std::cerr << "load: could not start zarnimix-server from " << ZX_BIN_DIR << "\n";
      return 1;
    }
    s.host = "127.0.0.1";
    s.port = server.port;
  }
  std::printf("load: %zu connections in rooms of %d, %.2f events/s each to %s, %u cores here\n", connections, roomSize,
              s.eventsPerSecond, s.toAll ? "all" : "the others", std::thread::hardware_concurrency());
  uint64_t rssBefore = serverResidentBytes(s.host, s.port);

  LoadPool pool(s);
  auto& c = pool.counters();
  auto t0 = steady_clock::now();
  pool.connect(connections);
  if (!waitFor([&] { return c.welcomed + c.failures >= connections; }, 120)) {
    std::printf("load: only %llu of %zu connections welcomed\n", (unsigned long long)c.welcomed.load(), connections);
    return 1;
  }
  double connectSeconds = duration<double>(steady_clock::now() - t0).count();
  std::this_thread::sleep_for(milliseconds(500));
  uint64_t rssIdle = serverResidentBytes(s.host, s.port);
  std::printf("connect: %llu welcomed, %llu failed in %.2f s\n", (unsigned long long)c.welcomed.load(),
              (unsigned long long)c.failures.load(), connectSeconds);
  if (rssBefore && rssIdle)
    std::printf("memory: server %.1f MiB before, %.1f MiB with %zu idle connections: %.0f bytes per connection\n",
                double(rssBefore) / 1048576, double(rssIdle) / 1048576, connections,
                double(rssIdle - rssBefore) / double(connections));

  // Rooms: the first of every group creates, the others join by name, paced.
  size_t rooms = connections / size_t(roomSize);
  for (size_t r = 0; r < rooms; ++r) pool.create(r * size_t(roomSize), "load-" + std::to_string(r), roomSize);
  waitFor([&] { return c.inRoom >= rooms; }, 60);
  auto pace = duration<double>(1.0 / std::max(1.0, joinRate));
  auto next = steady_clock::now();
  for (size_t r = 0; r < rooms; ++r)
    for (int k = 1; k < roomSize; ++k) {
      std::this_thread::sleep_until(next);
      next += duration_cast<steady_clock::duration>(pace);
      pool.join(r * size_t(roomSize) + size_t(k), "load-" + std::to_string(r));
    }
  waitFor([&] { return c.inRoom >= rooms * size_t(roomSize); }, 60);
  std::printf("rooms: %zu rooms, %llu players in rooms\n", rooms, (unsigned long long)c.inRoom.load());
  std::printf("create: %s\n", describe(pool.createTimes()).c_str());
  std::printf("join (idle server, %.0f/s): %s\n", joinRate, describe(pool.joinTimes()).c_str());
  if (seconds <= 0) return 0;

  // Churn: extra connections with rooms of their own, each joining another's room and leaving again.
  size_t churnBase = pool.size();
  pool.connect(size_t(churners) * 2);
  waitFor([&] { return c.welcomed + c.failures >= connections + size_t(churners) * 2; }, 30);
  for (int k = 0; k < churners; ++k) pool.create(churnBase + size_t(k), "churn-" + std::to_string(k), 2);
  waitFor([&] { return c.inRoom >= rooms * size_t(roomSize) + size_t(churners); }, 30);

  pool.play(true);
  std::this_thread::sleep_for(duration<double>(warmup));
  pool.resetFigures();
  uint64_t sent0 = c.eventsSent, got0 = c.deliveries;
  auto start = steady_clock::now();
  std::atomic<bool> churning{true};
  std::thread churn([&] {
    int round = 0;
    while (churning) {
      for (int k = 0; k < churners && churning; ++k) pool.join(churnBase + size_t(churners + k), "churn-" + std::to_string(k));
      std::this_thread::sleep_for(milliseconds(100));
      for (int k = 0; k < churners; ++k) pool.leave(churnBase + size_t(churners + k));
      std::this_thread::sleep_for(milliseconds(100));
      ++round;
    }
  });
  pool.takeWindow();
  for (double done = 0; done < seconds; done += 1) {
    uint64_t before = c.deliveries;
    std::this_thread::sleep_for(duration<double>(std::min(1.0, seconds - done)));
    if (progress)
      std::printf("  %3.0f s: %llu deliveries, %s\n", done + 1, (unsigned long long)(c.deliveries - before),
                  describe(pool.takeWindow()).c_str());
  }
  churning = false;
  churn.join();
  double elapsed = duration<double>(steady_clock::now() - start).count();
  uint64_t sent = c.eventsSent - sent0, got = c.deliveries - got0;
  auto latency = pool.eventLatency();
  auto joinsUnderLoad = pool.joinTimes();
  uint64_t rssBusy = serverResidentBytes(s.host, s.port);
  pool.play(false);
  std::printf("events: %.0f raised/s, %.0f deliveries/s over %.1f s\n", double(sent) / elapsed, double(got) / elapsed,
              elapsed);
  std::printf("latency: %s\n", describe(latency).c_str());
  std::printf("join (under load): %s\n", describe(joinsUnderLoad).c_str());
  if (rssBusy) std::printf("memory: server %.1f MiB while playing\n", double(rssBusy) / 1048576);
  std::printf("trouble: %llu failures, %llu connections lost\n", (unsigned long long)c.failures.load(),
              (unsigned long long)c.closed.load());
  pool.closeAll();
  std::this_thread::sleep_for(milliseconds(300));
  return 0;
}

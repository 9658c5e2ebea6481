// zarnimix-load: the load generator of the room service.
//   zarnimix-load --spawn --server-cores 0-3 --cores 4-13 --connections 2000 --rate 10 --csv runs.csv
//   zarnimix-load --spawn --nodes 2 --server-cores 0-3:4-7 ...   (a cluster: redis-server and two nodes,
//                                                                 each room on one node, rooms dealt round)
//   zarnimix-load --spawn --nodes 2 --soak --connections 10000 --seconds 600   (the soak: figures each
//                 minute, memory of each node at the start and end, every event accounted for)
// opens the connections (each says hello), measures the server's memory per idle connection, fills
// rooms (one creates, the others join by name: the join times), then every player raises events to the
// others at the rate for the given time and the tool reports deliveries a second and their latency.
// While events flow, a few extra connections keep joining and leaving rooms (join times under load).
// With the server's process id (its own when spawned) it also reports the server's processor time
// per 1,000 deliveries and, where perf is available, its system calls per delivery.
#include <CLI/CLI.hpp>
#include <fcntl.h>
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
#include <sstream>
#include <thread>

#include "bench/load/load_client.h"
#include "bench/load/load_report.h"

// Handed to posix_spawn, so the spawned processes get this tool's environment.
extern char** environ;

namespace {

using namespace zx::load;
using namespace std::chrono;

constexpr std::chrono::milliseconds kDrainTime{3000};  // for events still on their way when the soak stops

// Polls `done` every 5 ms and tells whether it came true in time. The condition is tested before
// the deadline, so it is tried at least once however short the time.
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
  // 0 until something is spawned. The destructor must not go on with 0, since kill(0, ...) signals
  // the caller's whole process group.
  pid_t pid = 0;
  uint16_t port = 0;
  std::string portFile;
  // Starts the server with port 0 and then reads the port it got from portFile. `extra` goes after
  // the fixed arguments.
  bool start(int threads, const std::string& bin, const std::string& cores, const std::string& extra) {
    // Together with the process id it gives each server of a run, and each run at the same time,
    // its own port file and analytics directory.
    static int spawned = 0;
    portFile = (std::filesystem::temp_directory_path() /
                ("zarnimix-load-port-" + std::to_string(getpid()) + "-" + std::to_string(spawned++)))
                   .string();
    // A file left by an earlier process with the same id would otherwise be read at once as the
    // new server's port.
    std::filesystem::remove(portFile);
    std::vector<std::string> args;
    if (!cores.empty()) args = {"/usr/bin/taskset", "-c", cores};  // taskset runs the server in its own place
    for (auto a : {bin.empty() ? std::string(ZX_BIN_DIR) + "/zarnimix-server" : bin, std::string("--port"),
                   std::string("0"), std::string("--port-file"), portFile, std::string("--log-level"),
                   std::string("warn"), std::string("--threads"), std::to_string(threads),
                   std::string("--messages-per-second"), std::string("1000"), std::string("--message-burst"),
                   std::string("2000"), std::string("--analytics-dir"), portFile + "-analytics"})
      args.push_back(a);
    std::istringstream more(extra);
    // Splits at white space and knows no quotes, so an argument that contains a space cannot be
    // passed this way.
    for (std::string a; more >> a;) args.push_back(a);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete by now: a later
    // push_back could move them.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn does not search PATH, so argv[0] has to be a path. With or without taskset, pid
    // is that of the server itself, which the SIGTERM below and the processor figures in main
    // depend on.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reading fails while the file is absent or still empty, and the poll goes on. If 10 s pass,
    // start returns false but pid stays set, so the destructor still ends the process.
    return waitFor([&] {
      std::ifstream in(portFile);
      return bool(in >> port);
    }, 10);
  }
  ~SpawnedServer() {
    if (!pid) return;
    kill(pid, SIGTERM);
    int status;
    // Waits until the server has exited, so that it no longer writes to the files removed next,
    // and leaves no zombie behind.
    waitpid(pid, &status, 0);
    std::filesystem::remove(portFile);
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(portFile + "-analytics", ec);  // the web service's store, unused here
  }
};

// A redis-server on a free port for a spawned cluster, keeping nothing on disk.
struct SpawnedRedis {
  pid_t pid = 0;
  uint16_t port = 0;
  bool start(const std::string& cores) {
    // Derived from the process id, between 20000 and 39999: process 45123 takes port 25123. Two
    // runs side by side thus usually differ.
    port = uint16_t(20000 + getpid() % 20000);
    std::vector<std::string> args;
    if (!cores.empty()) args = {"/usr/bin/taskset", "-c", cores};
    for (auto a : {"/usr/bin/redis-server", "--bind", "127.0.0.1", "--save", "", "--appendonly", "no", "--loglevel",
                   "warning", "--port"})
      args.push_back(a);
    args.push_back(std::to_string(port));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Sends redis-server's standard output to /dev/null, so its lines do not mix with the report
    // printed there.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    bool ok = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    if (!ok) return false;
    // Ready means that redis-cli gets its answer and exits with 0. This needs redis-cli on the
    // PATH, and each try runs a shell.
    return waitFor([&] { return std::system(("redis-cli -p " + std::to_string(port) + " PING >/dev/null 2>&1").c_str()) == 0; }, 10);
  }
  ~SpawnedRedis() {
    if (!pid) return;
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
  }
};

// "0-3:4-7" -> {"0-3", "4-7"}; one entry is used for every node.
std::vector<std::string> splitCores(const std::string& cores, size_t nodes) {
  std::vector<std::string> out;
  std::stringstream in(cores);
  for (std::string part; std::getline(in, part, ':');) out.push_back(part);
  // Empty text gives one empty entry, which start() takes as no pinning, and the loop below needs
  // a last entry to repeat. For three nodes, "0-3:4-7" becomes 0-3, 4-7 and 4-7.
  if (out.empty()) out.push_back("");
  while (out.size() < nodes) out.push_back(out.back());
  return out;
}

// Each connection takes a file descriptor, and the soft limit is often far below the number wanted
// here. A process may raise it to its hard limit without privileges. Called before anything is
// spawned, since child processes inherit the limit. If it fails, the old limit stays.
void raiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

// Runs the phases in order, each building on the one before: servers, connections, rooms, events,
// report. Returns 2 when pinning fails and 1 when a server does not start or the connections are
// not settled within 120 s. Failures during the run itself show only in the report, not in the
// exit code.
int main(int argc, char** argv) {
  CLI::App app{"zarnimix-load: load generator of the zarnimix room service"};
  LoadSettings s;
  size_t connections = 1000;
  int roomSize = 4, churners = 20, serverThreads = 8;
  double seconds = 20, warmup = 3, joinRate = 2000;
  bool spawn = false, progress = false, soak = false;
  int nodes = 1;
  double reportSeconds = 1;
  std::string serverCores, cores, csv, serverBin, serverArgs, label, redisCores;
  int serverPid = 0;
  app.add_option("--host", s.host, "server address")->capture_default_str();
  app.add_option("--port", s.port, "server port")->capture_default_str();
  app.add_option("--path", s.path, "rooms path")->capture_default_str();
  app.add_flag("--spawn", spawn, "start a zarnimix-server of this build on a free port for the run");
  app.add_option("--server-threads", serverThreads, "socket threads of the spawned server")->capture_default_str();
  app.add_option("--server-cores", serverCores, "pin the spawned server to these cores (taskset form: 0-3)");
  app.add_option("--server-bin", serverBin, "the zarnimix-server to spawn (default: this build's)");
  app.add_option("--server-args", serverArgs, "more arguments for the spawned server, separated by spaces");
  app.add_option("--server-pid", serverPid, "process id of a server started elsewhere, for its processor figures");
  app.add_option("--cores", cores, "pin this load generator to these cores (taskset form: 4-13)");
  app.add_option("--csv", csv, "append one line of figures per run to this file (a header when new)");
  app.add_option("--label", label, "a name for the run in the CSV file")->capture_default_str();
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
  app.add_option("--nodes", nodes, "with --spawn: a cluster of this many nodes and a redis-server")
      ->check(CLI::Range(1, 8))->capture_default_str();
  app.add_option("--redis-cores", redisCores, "pin the spawned redis-server to these cores");
  app.add_flag("--soak", soak,
               "a long run: figures every minute, memory of each node at the start and the end, and every event "
               "accounted for (no churn)");
  app.add_option("--report-seconds", reportSeconds, "with --progress: seconds per line")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  raiseFileLimit();
  if (!cores.empty()) {
    std::string error;
    // Comes before the pool starts its threads, because on Linux threads and processes inherit the
    // affinity of the one that creates them. A spawned server does so too, unless --server-cores
    // sets its own.
    if (!pinToCores(cores, error)) {
      std::cerr << "load: " << error << "\n";
      return 2;
    }
  }

  if (soak) {
    progress = true;
    // The soak expects each event to reach a full room's receivers. Churn rooms, whose second
    // player comes and goes, would upset that sum.
    churners = 0;
    if (reportSeconds < 60) reportSeconds = 60;
  }
  // A room's players have neighbouring indices, so groups of this size put a whole room on one
  // node.
  s.groupSize = size_t(roomSize);
  std::vector<std::unique_ptr<SpawnedServer>> servers;
  SpawnedRedis redis;
  std::vector<int> serverPids;
  if (spawn) {
    std::string clusterArgs;
    if (nodes > 1) {
      if (!redis.start(redisCores)) {
        std::cerr << "load: could not start redis-server\n";
        return 1;
      }
      // Begins with a space because it is appended to serverArgs, and start() splits the result at
      // white space.
      clusterArgs = " --cluster redis://127.0.0.1:" + std::to_string(redis.port) + "/0";
    }
    auto nodeCores = splitCores(serverCores, size_t(nodes));
    for (int n = 0; n < nodes; ++n) {
      servers.push_back(std::make_unique<SpawnedServer>());
      if (!servers.back()->start(serverThreads, serverBin, nodeCores[size_t(n)], serverArgs + clusterArgs)) {
        std::cerr << "load: could not start zarnimix-server from " << ZX_BIN_DIR << "\n";
        return 1;
      }
      s.ports.push_back(servers.back()->port);
      serverPids.push_back(servers.back()->pid);
    }
    // With --spawn, any --host and --port given are replaced by those of the spawned servers.
    s.host = "127.0.0.1";
    s.port = s.ports.front();
  } else if (serverPid) {
    serverPids.push_back(serverPid);
  }
  if (s.ports.empty()) s.ports = {s.port};
  auto memories = [&] {
    std::vector<uint64_t> out;
    for (auto port : s.ports) out.push_back(serverResidentBytes(s.host, port));
    return out;
  };
  // Returns -1 when no process id is known. The difference taken later then stays at -1 as well,
  // which drops the processor line and puts -1 in the CSV file.
  auto cpuSeconds = [&] {
    double total = 0;
    for (int pid : serverPids) total += processCpuSeconds(pid);
    return serverPids.empty() ? -1.0 : total;
  };
  auto mib = [](uint64_t b) { return double(b) / 1048576; };
  std::printf("load: %zu connections in rooms of %d, %.2f events/s each to %s, %u cores here\n", connections, roomSize,
              s.eventsPerSecond, s.toAll ? "all" : "the others", std::thread::hardware_concurrency());
  if (s.ports.size() > 1) std::printf("load: %zu nodes of a cluster, rooms dealt round them\n", s.ports.size());
  uint64_t rssBefore = 0;
  for (auto m : memories()) rssBefore += m;

  // Declared after the servers, so on each return from here on it is destroyed first and the
  // clients are gone before the servers are stopped.
  LoadPool pool(s);
  auto& c = pool.counters();
  auto t0 = steady_clock::now();
  pool.connect(connections);
  // Failures count as settled too; otherwise a single refused connection would hold the run here
  // for the full 120 s.
  if (!waitFor([&] { return c.welcomed + c.failures >= connections; }, 120)) {
    std::printf("load: only %llu of %zu connections welcomed\n", (unsigned long long)c.welcomed.load(), connections);
    return 1;
  }
  double connectSeconds = duration<double>(steady_clock::now() - t0).count();
  std::this_thread::sleep_for(milliseconds(500));
  uint64_t rssIdle = 0;
  for (auto m : memories()) rssIdle += m;
  std::printf("connect: %llu welcomed, %llu failed in %.2f s\n", (unsigned long long)c.welcomed.load(),
              (unsigned long long)c.failures.load(), connectSeconds);
  // Needs both readings to be above 0. A server that grows from 40 to 60 MiB with 2,000
  // connections comes to about 10,486 bytes for each.
  if (rssBefore && rssIdle)
    std::printf("memory: server %.1f MiB before, %.1f MiB with %zu idle connections: %.0f bytes per connection\n",
                double(rssBefore) / 1048576, double(rssIdle) / 1048576, connections,
                double(rssIdle - rssBefore) / double(connections));

  // Rooms: the first of every group creates, the others join by name, paced.
  size_t rooms = connections / size_t(roomSize);
  // Room r owns roomSize connections in a row and its first one creates it: with 4 players, room 2
  // is created by connection 8 and joined by 9 to 11. Connections left over by the division enter
  // no room.
  for (size_t r = 0; r < rooms; ++r) pool.create(r * size_t(roomSize), "load-" + std::to_string(r), roomSize);
  // The joins go by name, so the rooms have to exist first. After a timeout the run goes on with
  // the rooms there are.
  waitFor([&] { return c.inRoom >= rooms; }, 60);
  auto pace = duration<double>(1.0 / std::max(1.0, joinRate));
  auto next = steady_clock::now();
  for (size_t r = 0; r < rooms; ++r)
    for (int k = 1; k < roomSize; ++k) {
      std::this_thread::sleep_until(next);
      // Moves a fixed schedule on, 0.5 ms per join at 2,000 a second. A join that starts late does
      // not push back the ones after it.
      next += duration_cast<steady_clock::duration>(pace);
      pool.join(r * size_t(roomSize) + size_t(k), "load-" + std::to_string(r));
    }
  waitFor([&] { return c.inRoom >= rooms * size_t(roomSize); }, 60);
  std::printf("rooms: %zu rooms, %llu players in rooms\n", rooms, (unsigned long long)c.inRoom.load());
  std::printf("create: %s\n", describe(pool.createTimes()).c_str());
  std::printf("join (idle server, %.0f/s): %s\n", joinRate, describe(pool.joinTimes()).c_str());
  // A run that stops after the joins writes no CSV line.
  if (seconds <= 0) return 0;

  // Churn: extra connections with rooms of their own, each joining another's room and leaving again.
  size_t churnBase = pool.size();
  // The first pass adds the creators, the second the joiners, both with k as the node, so that the
  // two players of a churn room meet on the same one. With 1,000 connections and 20 churners,
  // connection 1005 creates churn-5 and 1025 joins it.
  for (int k = 0; k < churners; ++k) pool.connect(1, k);
  for (int k = 0; k < churners; ++k) pool.connect(1, k);
  waitFor([&] { return c.welcomed + c.failures >= connections + size_t(churners) * 2; }, 30);
  for (int k = 0; k < churners; ++k) pool.create(churnBase + size_t(k), "churn-" + std::to_string(k), 2);
  waitFor([&] { return c.inRoom >= rooms * size_t(roomSize) + size_t(churners); }, 30);

  auto memoryAtStart = memories();
  // Reaches the churn connections too, so their events and deliveries are part of the totals.
  pool.play(true);
  std::this_thread::sleep_for(duration<double>(warmup));
  // Also drops the join times of the filling phase, already printed above, so the later figure
  // holds only joins made under load.
  pool.resetFigures();
  // The counters are never set back. The measured phase is the difference from these values.
  uint64_t sent0 = c.eventsSent, got0 = c.deliveries;
  double cpu0 = cpuSeconds();
  std::vector<SyscallCounter> syscalls(serverPids.size());
  for (size_t k = 0; k < serverPids.size(); ++k) syscalls[k].start(serverPids[k], seconds);
  auto start = steady_clock::now();
  std::atomic<bool> churning{true};
  // Each round joins, waits 100 ms, leaves and waits again, so 20 churners make at most about 100
  // joins a second. A leave that comes before the answer to its join is finished by the connection
  // itself. Once churning is false, the round still does its leaves.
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
  // Thrown away: it empties the window, which resetFigures does not touch, so the first progress
  // line has no warm-up latencies in it.
  pool.takeWindow();
  double step = progress ? std::max(1.0, reportSeconds) : 1.0;
  for (double done = 0; done < seconds; done += step) {
    uint64_t before = c.deliveries;
    // The last part may be shorter: 150 s in steps of 60 gives lines at 60, 120 and 150 s, the
    // last one a rate over 30 s.
    double part = std::min(step, seconds - done);
    std::this_thread::sleep_for(duration<double>(part));
    if (progress) {
      std::string nodeMemory;
      // Two nodes give ", nodes 120 MiB / 130 MiB" at the end of the line.
      if (soak)
        for (auto m : memories()) nodeMemory += (nodeMemory.empty() ? ", nodes " : " / ") + std::to_string(int(mib(m))) + " MiB";
      std::printf("  %5.0f s: %.0f deliveries/s, %s%s\n", done + part, double(c.deliveries - before) / part,
                  describe(pool.takeWindow()).c_str(), nodeMemory.c_str());
      // Output to a file or pipe is buffered in blocks; without this the lines of a long run would
      // show up late.
      std::fflush(stdout);
    }
  }
  churning = false;
  churn.join();
  // Measured rather than taken from `seconds`: events go on while the churn thread finishes its
  // round, and the counts read next include them.
  double elapsed = duration<double>(steady_clock::now() - start).count();
  uint64_t sent = c.eventsSent - sent0, got = c.deliveries - got0;
  double cpu = cpu0 >= 0 ? cpuSeconds() - cpu0 : -1;
  SyscallCount sys;
  // The sums count only if there is a server and each counter worked; one node left out would make
  // the figure per delivery too low.
  sys.ok = !syscalls.empty();
  for (auto& counter : syscalls) {
    auto one = counter.finish();
    sys.ok = sys.ok && one.ok;
    sys.syscalls += one.syscalls;
    sys.contextSwitches += one.contextSwitches;
  }
  auto latency = pool.eventLatency();
  auto joinsUnderLoad = pool.joinTimes();
  auto memoryAtEnd = memories();
  uint64_t rssBusy = 0;
  for (auto m : memoryAtEnd) rssBusy += m;
  pool.play(false);
  if (soak) {
    // What was raised and not yet delivered arrives within the moment; then every event is accounted for.
    std::this_thread::sleep_for(kDrainTime);
    // Both totals run from the start of the program, warm-up included, so the whole of eventsSent
    // is used here. In rooms of 4, 10,000 events make 30,000 deliveries, or 40,000 with --to-all.
    // The difference is printed signed, as it turns negative if more arrive than expected.
    uint64_t expected = c.eventsSent * uint64_t(roomSize - (s.toAll ? 0 : 1));
    std::printf("soak: %llu events raised, %llu deliveries of %llu expected (%lld missing), %llu out of order, "
                "%llu gaps in a sender's sequence\n",
                (unsigned long long)c.eventsSent.load(), (unsigned long long)c.deliveries.load(),
                (unsigned long long)expected, (long long)(expected - c.deliveries.load()),
                (unsigned long long)c.outOfOrder.load(), (unsigned long long)c.missing.load());
    for (size_t n = 0; n < s.ports.size(); ++n)
      std::printf("soak: node %zu memory %.1f MiB at the start, %.1f MiB at the end\n", n + 1, mib(memoryAtStart[n]),
                  mib(memoryAtEnd[n]));
  }
  std::printf("events: %.0f raised/s, %.0f deliveries/s over %.1f s\n", double(sent) / elapsed, double(got) / elapsed,
              elapsed);
  std::printf("latency: %s\n", describe(latency).c_str());
  std::printf("join (under load): %s\n", describe(joinsUnderLoad).c_str());
  if (rssBusy) std::printf("memory: server %.1f MiB while playing\n", double(rssBusy) / 1048576);
  std::printf("trouble: %llu failures, %llu connections lost\n", (unsigned long long)c.failures.load(),
              (unsigned long long)c.closed.load());
  // The deliveries a second if each event reached a full room: 1,000 players at 10 events in rooms
  // of 4 offer 30,000. Churn events are counted at the same room size, so with churn this is
  // approximate.
  double offered = double(sent) * double(roomSize - (s.toAll ? 0 : 1)) / elapsed;
  // Seconds times 1,000 are milliseconds, and dividing by thousands of deliveries gives the other
  // 1,000: 20 s for 400,000 deliveries are 50 ms per 1,000. It is -1 without a process id or
  // without deliveries.
  double cpuPer1000 = cpu >= 0 && got ? cpu * 1e6 / double(got) : -1;
  double syscallsPerDelivery = sys.ok && got ? double(sys.syscalls) / double(got) : -1;
  if (cpu >= 0)
    std::printf("server: %.1f ms of processor time per 1,000 deliveries (%.2f cores busy)\n", cpuPer1000, cpu / elapsed);
  // Context switches are divided by `seconds`, the time the counters were started for, and not by
  // the slightly longer elapsed.
  if (sys.ok)
    std::printf("server: %.2f system calls per delivery, %.0f context switches a second\n", syscallsPerDelivery,
                double(sys.contextSwitches) / seconds);
  if (!csv.empty()) {
    // Asked before the stream is opened, because opening in append mode creates the file and the
    // header would never be written.
    bool fresh = !std::filesystem::exists(csv);
    std::ofstream out(csv, std::ios::app);
    if (fresh)
      out << "label,clients,room_size,rate,offered_per_s,delivered_per_s,p50_ms,p99_ms,p999_ms,max_ms,"
             "server_cpu_ms_per_1000,syscalls_per_delivery,context_switches_per_s,server_rss_mib,failures,lost\n";
    auto ms = [](int64_t us) { return double(us) / 1000.0; };
    char line[512];
    // The values follow the order of the header above, so a new column has to go into both. -1
    // stands for a processor or system call figure that was not measured. The label is written
    // without quotes, so a comma in it would shift the columns.
    std::snprintf(line, sizeof line, "%s,%zu,%d,%.2f,%.0f,%.0f,%.3f,%.3f,%.3f,%.3f,%.2f,%.3f,%.0f,%.1f,%llu,%llu\n",
                  label.c_str(), connections, roomSize, s.eventsPerSecond, offered, double(got) / elapsed,
                  ms(latency.quantileUs(0.5)), ms(latency.quantileUs(0.99)), ms(latency.quantileUs(0.999)),
                  ms(latency.maxUs()), cpuPer1000, syscallsPerDelivery,
                  sys.ok ? double(sys.contextSwitches) / seconds : -1.0, double(rssBusy) / 1048576,
                  (unsigned long long)c.failures.load(), (unsigned long long)c.closed.load());
    out << line;
  }
  pool.closeAll();
  // closeAll only posts the closes to the client threads. The pause gives them time to go out
  // before the pool's destructor stops the io contexts.
  std::this_thread::sleep_for(milliseconds(300));
  return 0;
}

// zarnimix-cluster-bench: figures of the room service as a cluster, by hand (not a test).
//   zarnimix-cluster-bench --node-cores 0-3:4-7 --redis-cores 8 --cores 9-12
// starts a redis-server and two zarnimix-server nodes of this build, then measures
//   1. random joins across nodes: rooms wait on node A; players connected to node B ask for a random
//      join, are sent to A (Redirect), connect there, say hello and ask again: the time from the first
//      ask to JoinedRoom (and to the Redirect alone), one player at a time and eight at once, beside a
//      random join that node A answers itself;
//   2. directory updates: players in rooms of both nodes change a lobby-listed property as fast as
//      the rate limits allow; the room listings written to Redis a second, and Redis's processor time.
#include <CLI/CLI.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "bench/load/histogram.h"
#include "bench/load/load_report.h"
#include "platform/net/wire/codec.h"

// Starts a Redis server and two server nodes as child processes, drives them with blocking
// websocket players, prints the figures and stops the children. Redis comes up first because the
// nodes are given its address, and each node reports its port through a file that is polled before
// any player connects. The join measurements run first: hosts open rooms, then guests ask for them
// from one or more threads. The update phase then keeps its own players in their rooms and
// compares node counters and Redis processor time read before and after it.
extern char** environ;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace zx;
using namespace std::chrono;

// Microseconds on the steady clock, so only differences between two readings mean anything.
int64_t nowUs() { return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count(); }

// Returns the child's pid, or 0 if it could not be started. With cores given, the command is run
// through taskset, which replaces itself with the program, so the pid is still the server's own
// for signals and processor time. posix_spawn does not search PATH, so the first argument has to
// be a full path.
pid_t spawn(std::vector<std::string> args, const std::string& cores) {
  if (!cores.empty()) args.insert(args.begin(), {"/usr/bin/taskset", "-c", cores});
  std::vector<char*> argv;
  // The pointers borrow from args, which is held by value and outlives the spawn call; the closing
  // null ends the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard input is redirected; the child writes its output and errors to the same places
  // as this program.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void stopProcess(pid_t pid) {
  // A pid of 0 stands for a child that never started; passed to kill it would signal this
  // program's whole process group.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status;
  // Blocks until the child has exited, so its files can be removed afterwards.
  waitpid(pid, &status, 0);
}

// A blocking client speaking the room protocol (version 2), for one player.
class Player {
 public:
  Player(asio::io_context& io, uint16_t port) { open(io, port); }
  // A new connection (to the node a Redirect names); the old one is dropped.
  void open(asio::io_context& io, uint16_t port) {
    // Replacing the stream destroys the old one and closes its socket without a websocket close
    // handshake.
    ws_ = std::make_unique<websocket::stream<tcp::socket>>(io);
    tcp::endpoint at(asio::ip::make_address("127.0.0.1"), port);
    ws_->next_layer().connect(at);
    // Sends small messages at once; otherwise the socket could hold them back to fill packets, and
    // that delay would show in the join times.
    ws_->next_layer().set_option(tcp::no_delay(true));
    ws_->handshake("127.0.0.1:" + std::to_string(port), "/rooms");
    ws_->binary(true);
    send(wire::Hello{wire::kProtocolVersion, wire::kDefaultAppId, "bench", "", "bench"});
    expect<wire::Welcome>();
  }
  void send(const wire::ClientMessage& m) {
    auto bytes = wire::encode(m);
    ws_->write(asio::buffer(bytes));
  }
  wire::ServerMessage next() {
    // read appends to the buffer, so the previous message has to be cleared first.
    buffer_.clear();
    ws_->read(buffer_);
    auto data = buffer_.cdata();
    auto d = wire::decodeServerMessage({static_cast<const uint8_t*>(data.data()), data.size()}, {size_t(1) << 22});
    if (!d) throw std::runtime_error("undecodable message: " + d.error);
    return std::move(*d.message);
  }
  // The next message of type T (or a Redirect or OperationFailed, which end the wait too).
  template <class T>
  wire::ServerMessage expect() {
    // Messages of other types are read and dropped. The caller has to check which kind came back,
    // since a Redirect or a failure is returned like the awaited type; a Closing throws unless it
    // is the type asked for.
    while (true) {
      auto m = next();
      if (std::holds_alternative<T>(m) || std::holds_alternative<wire::Redirect>(m) ||
          std::holds_alternative<wire::OperationFailed>(m))
        return m;
      if (auto* c = std::get_if<wire::Closing>(&m)) throw std::runtime_error("closed: " + c->reason);
    }
  }

 private:
  std::unique_ptr<websocket::stream<tcp::socket>> ws_;
  beast::flat_buffer buffer_;
};

uint16_t portOf(const std::string& file) {
  uint16_t port = 0;
  // Tries up to 1000 times, 10 ms apart, so a node has about ten seconds to write its port; 0
  // means none was read.
  for (int i = 0; i < 1000 && !port; ++i) {
    std::ifstream in(file);
    if (!(in >> port)) std::this_thread::sleep_for(milliseconds(10));
  }
  return port;
}

uint64_t metric(uint16_t port, const std::string& name) {
  // The figure from /metrics over a plain socket.
  asio::io_context io;
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  std::string req = "GET /metrics HTTP/1.0\r\n\r\n";
  asio::write(s, asio::buffer(req));
  std::string text;
  beast::error_code ec;
  char buf[8192];
  while (size_t n = s.read_some(asio::buffer(buf), ec)) text.append(buf, n);
  // The newline before and the space after the name make it match a whole unlabelled name at the
  // start of a line, not a longer name or a help line. The two added to the name's length skip
  // those two characters. A missing figure reads as 0.
  auto at = text.find("\n" + name + " ");
  return at == std::string::npos ? 0 : std::stoull(text.substr(at + name.size() + 2));
}

wire::RoomOptions listed(int maxPlayers) {
  wire::RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.properties = {{"gn", "bench"}, {"lvl", 0}};
  // Naming "lvl" here is what makes a change of it a change to the room's listing, which the
  // update phase relies on.
  o.lobbyProperties = {"gn", "lvl"};
  return o;
}

// Random joins from node `from` for rooms waiting on node `to` (the same node: answered there).
void randomJoins(uint16_t from, uint16_t to, int joins, int parallel, const char* what) {
  asio::io_context io;
  // One host per join, each in a room for two, so every room has space for exactly one guest. The
  // hosts stay connected until the function returns, which keeps their rooms waiting.
  std::vector<std::unique_ptr<Player>> hosts, guests;
  for (int i = 0; i < joins; ++i) {
    hosts.push_back(std::make_unique<Player>(io, to));
    hosts.back()->send(wire::CreateRoom{"", listed(2)});
    hosts.back()->expect<wire::JoinedRoom>();
  }
  std::this_thread::sleep_for(milliseconds(300));  // the listings reach the directory
  // Guests connect before the clock starts, so their first connection and hello are not part of a
  // join's time.
  for (int i = 0; i < joins; ++i) guests.push_back(std::make_unique<Player>(io, from));
  load::Histogram total, toRedirect;
  std::mutex mutex;
  std::atomic<int> next{0}, failed{0};
  std::vector<std::thread> threads;
  auto start = steady_clock::now();
  for (int t = 0; t < parallel; ++t)
    threads.emplace_back([&] {
      // The atomic counter gives each index to one thread, so no two threads use the same guest.
      for (int i; (i = next++) < joins;) {
        auto& g = *guests[size_t(i)];
        int64_t t0 = nowUs();
        wire::JoinRandomRoom ask{{{"gn", "bench"}}, 2};
        g.send(ask);
        auto answer = g.expect<wire::JoinedRoom>();
        // Stays -1 when the node answers by itself, which keeps that join out of the Redirect
        // histogram.
        int64_t redirected = -1;
        if (auto* r = std::get_if<wire::Redirect>(&answer)) {
          redirected = nowUs() - t0;
          // Takes the port after the last colon; stoi stops at the first character that is not a
          // digit, so "host:7001/rooms" gives 7001. The host is not used, as open connects to this
          // machine.
          auto colon = r->url.rfind(':');
          // t0 is not reset, so the total includes the new connection, its hello and the second
          // ask.
          g.open(io, uint16_t(std::stoi(r->url.substr(colon + 1))));
          g.send(ask);
          answer = g.expect<wire::JoinedRoom>();
        }
        // Guards the two histograms and the check that prints a reason for the first failure only.
        std::lock_guard lock(mutex);
        if (!std::holds_alternative<wire::JoinedRoom>(answer)) {
          if (auto* f = std::get_if<wire::OperationFailed>(&answer); f && failed == 0)
            std::printf("    a join failed: %s\n", f->reason.c_str());
          if (auto* r = std::get_if<wire::Redirect>(&answer); r && failed == 0)
            std::printf("    a join was sent on twice, to %s\n", r->url.c_str());
          failed++;
          continue;
        }
        total.add(nowUs() - t0);
        if (redirected >= 0) toRedirect.add(redirected);
      }
    });
  for (auto& t : threads) t.join();
  double seconds = duration<double>(steady_clock::now() - start).count();
  std::printf("%s, %d at once: %.0f joins/s; to JoinedRoom %s\n", what, parallel, joins / seconds,
              load::describe(total).c_str());
  if (toRedirect.count()) std::printf("    to the Redirect alone: %s\n", load::describe(toRedirect).c_str());
  if (failed) std::printf("    %d joins failed\n", failed.load());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zarnimix-cluster-bench: random joins across nodes and directory updates of a zarnimix cluster"};
  std::string nodeCores, redisCores, cores;
  int joins = 2000, updaters = 200;
  double updateSeconds = 5;
  app.add_option("--node-cores", nodeCores, "cores of node A and node B (taskset form, A:B)");
  app.add_option("--redis-cores", redisCores, "cores of redis-server");
  app.add_option("--cores", cores, "cores of this program");
  app.add_option("--joins", joins, "random joins per measurement")->capture_default_str();
  app.add_option("--updaters", updaters, "players changing a listed property")->capture_default_str();
  app.add_option("--update-seconds", updateSeconds, "seconds of property changes")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  // Line buffering shows each result as it is printed, even when the output goes to a pipe or a
  // file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // Each player holds a socket: 2000 joins need 2000 hosts and 2000 guests at once. The limit is
  // raised before the servers are spawned because they inherit it.
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  std::string error;
  if (!cores.empty() && !load::pinToCores(cores, error)) {
    std::cerr << "cluster-bench: " << error << "\n";
    return 2;
  }
  // Without a colon both nodes get the same cores; "0-3:4-7" gives A 0-3 and B 4-7. An empty
  // string leaves them unpinned.
  std::string a = nodeCores, b = nodeCores;
  if (auto colon = nodeCores.find(':'); colon != std::string::npos) {
    a = nodeCores.substr(0, colon);
    b = nodeCores.substr(colon + 1);
  }
  // Always between 20000 and 39999: pid 45678 gives 25678.
  uint16_t redisPort = uint16_t(20000 + getpid() % 20000);
  // Snapshots and the append-only file are off, so disk persistence adds nothing to the processor
  // time measured.
  pid_t redis = spawn({"/usr/bin/redis-server", "--bind", "127.0.0.1", "--port", std::to_string(redisPort), "--save", "",
                       "--appendonly", "no"},
                      redisCores);
  std::this_thread::sleep_for(milliseconds(300));
  auto dir = std::filesystem::temp_directory_path();
  std::string fileA = (dir / ("zx-cb-a-" + std::to_string(getpid()))).string();
  std::string fileB = (dir / ("zx-cb-b-" + std::to_string(getpid()))).string();
  auto node = [&](const std::string& portFile, const std::string& nodeCoresOf) {
    // A file left from an earlier run would otherwise be read as this node's port.
    std::filesystem::remove(portFile);
    return spawn({std::string(ZX_BIN_DIR) + "/zarnimix-server", "--port", "0", "--port-file", portFile, "--threads", "4",
                  "--log-level", "warn", "--cluster", "redis://127.0.0.1:" + std::to_string(redisPort) + "/0",
                  "--rooms-per-address-per-minute", "1000000", "--messages-per-second", "1000", "--message-burst",
                  "2000", "--max-connections", "60000", "--analytics-dir", portFile + "-analytics"},
                 nodeCoresOf);
  };
  pid_t nodeA = node(fileA, a), nodeB = node(fileB, b);
  uint16_t portA = portOf(fileA), portB = portOf(fileB);
  if (!redis || !portA || !portB) {
    std::cerr << "cluster-bench: redis-server or the nodes did not start\n";
    stopProcess(nodeA);
    stopProcess(nodeB);
    stopProcess(redis);
    return 1;
  }
  std::printf("cluster-bench: redis-server on %u, node A on %u, node B on %u\n", redisPort, portA, portB);
  try {
    randomJoins(portA, portA, joins, 1, "random join answered by its own node");
    randomJoins(portB, portA, joins, 1, "random join across nodes (B to A)");
    randomJoins(portB, portA, joins, 8, "random join across nodes (B to A)");

    // Directory updates: each updater in a room of its own changes the listed "lvl" as fast as it may.
    asio::io_context io;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < updaters; ++i) {
      players.push_back(std::make_unique<Player>(io, i % 2 ? portB : portA));
      players.back()->send(wire::CreateRoom{"", listed(4)});
      players.back()->expect<wire::JoinedRoom>();
    }
    uint64_t written0 = metric(portA, "zarnimix_cluster_listing_updates_total") +
                        metric(portB, "zarnimix_cluster_listing_updates_total");
    double redisCpu0 = load::processCpuSeconds(redis);
    std::atomic<bool> running{true};
    std::atomic<uint64_t> changes{0};
    std::vector<std::thread> threads;
    // Rounds up so that eight threads cover every updater: 200 gives 25 each.
    int perThread = (updaters + 7) / 8;
    auto start = steady_clock::now();
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&, t] {
        int from = t * perThread, to = std::min(updaters, from + perThread);
        // Rooms start with "lvl" 0 and rounds count from 1, so each message carries a new value.
        for (int round = 1; running; ++round) {
          auto roundStart = steady_clock::now();
          // All of the thread's changes go out before any answer is awaited, so one slow answer
          // does not hold back the other players' sends. Each player is alone in its room, so the
          // change it reads back is its own.
          for (int i = from; i < to; ++i) players[size_t(i)]->send(wire::SetRoomProperties{{{"lvl", round}}});
          for (int i = from; i < to; ++i) players[size_t(i)]->expect<wire::RoomPropertiesChanged>();
          changes += uint64_t(to - from);
          // At most 90 changes a second per player: within the service's rate limit.
          std::this_thread::sleep_until(roundStart + microseconds(11111));
        }
      });
    std::this_thread::sleep_for(duration<double>(updateSeconds));
    running = false;
    for (auto& t : threads) t.join();
    double seconds = duration<double>(steady_clock::now() - start).count();
    // Leaves time for listings still being folded to be written before the counters are read
    // again.
    std::this_thread::sleep_for(milliseconds(500));
    uint64_t written = metric(portA, "zarnimix_cluster_listing_updates_total") +
                       metric(portB, "zarnimix_cluster_listing_updates_total") - written0;
    double redisCpu = load::processCpuSeconds(redis) - redisCpu0;
    // Processor seconds over elapsed seconds: 2.5 s used in 5 s prints as 0.50 cores.
    std::printf("directory updates: %.0f listed-property changes/s by %d players; %.0f listings written to Redis/s "
                "(the rest folded into later ones); redis-server %.2f cores busy\n",
                double(changes) / seconds, updaters, double(written) / seconds, redisCpu / seconds);
  } catch (const std::exception& e) {
    // Catching here lets the children be stopped and the files removed below.
    std::cerr << "cluster-bench: " << e.what() << "\n";
  }
  // The nodes stop before the Redis server they use.
  stopProcess(nodeA);
  stopProcess(nodeB);
  stopProcess(redis);
  std::filesystem::remove(fileA);
  std::filesystem::remove(fileB);
  // With an error code, remove_all reports a failure there instead of throwing.
  std::error_code ec;
  std::filesystem::remove_all(fileA + "-analytics", ec);
  std::filesystem::remove_all(fileB + "-analytics", ec);
  return 0;
}

#pragma once
// The WebSocket transport of the room engine: one port serves the WebSocket upgrade on the rooms path,
// GET /healthz and GET /metrics, and hands every other HTTP request to a pluggable handler; optionally
// with TLS from certificate and key files. Each binary message carries one MessagePack message.
// Each of its event-loop threads runs an engine shard with the rooms it holds and the connections of
// their members: a connection moves to the thread of the room it joins, so the events of a room never
// cross threads or take a lock, and everything a turn of the loop queued for one connection leaves in
// one gathered write.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/engine/engine.h"
#include "server/transport/http_handler.h"

namespace zx::server {

struct WsServerOptions {
  std::string bind = "127.0.0.1";
  uint16_t port = 7750;  // 0: any free port (see port())
  std::string path = "/rooms";
  int threads = 0;  // 0: one per core, at most 8
  std::string tlsCertFile, tlsKeyFile;  // both set: wss
  size_t maxQueuedBytes = 1 << 20;      // a connection that falls further behind is closed
  int tickIntervalMs = 100;
  // A turn of an event loop lasts at least this long (0: a turn per wake-up): what arrives meanwhile is
  // handled in the next turn together and leaves in one write per connection, so a busy server wakes
  // (and wakes its clients) once per batch instead of once per message, at up to this much latency.
  int batchUs = 0;
  // The event loops send and receive through io_uring (a system call a turn instead of one per read
  // and write; epoll where the kernel refuses it) instead of epoll. Off by default: on the machine it
  // was measured on it saved system calls but no processor time, and its latency tail was longer.
  bool ioUring = false;
  int httpTimeoutMs = 10000;
  int shutdownGraceMs = 2000;  // how long a graceful stop waits for clients to take their close
  // Answers the HTTP requests that are not the upgrade, /healthz or /metrics (none: 404).
  std::shared_ptr<HttpHandler> httpHandler;
  // /healthz answers 503 when an event loop has not come round for this long.
  int stallMs = 2000;
  // A node of a cluster: the room directory its engines share with the other nodes (none: one server).
  std::shared_ptr<ClusterPort> cluster;
  // More figures for /metrics (the cluster's), appended as they are.
  std::function<std::string()> moreMetrics;
  // SIGTERM drains first when above 0: no new rooms, and the server stops once its rooms have no
  // players left or this time has passed (a second SIGTERM stops at once).
  int drainTimeoutMs = 0;
};

// The event loops the options give (threads 0: one per core, at most 8), and the descriptors each
// keeps open besides its sockets (its epoll, its wake-up and its io_uring).
int eventLoopCount(const WsServerOptions& options);
constexpr int kDescriptorsPerLoop = 3;

// What the server holds now (safe from any thread).
struct ServerFigures {
  size_t connections = 0, rooms = 0, players = 0;
  bool draining = false;
};

class WsServer {
 public:
  WsServer(WsServerOptions options, EngineSettings engine, std::shared_ptr<spdlog::logger> log = nullptr);
  ~WsServer();  // stops (gracefully) if still running
  WsServer(const WsServer&) = delete;
  WsServer& operator=(const WsServer&) = delete;

  // Binds, listens and starts the threads. False with the reason in `error` (port taken, TLS files).
  bool start(std::string& error);
  uint16_t port() const;
  // SIGTERM and SIGINT stop the server gracefully.
  void stopOnSignals();
  // Tells every client, closes the connections and ends the threads; callable from any thread.
  void requestStop(const std::string& reason);
  // Stops taking new rooms and stops once the rooms have no players left or the drain time-out
  // (WsServerOptions::drainTimeoutMs, here at least 1 ms) has passed; callable from any thread.
  void requestDrain(const std::string& reason);
  ServerFigures figures() const;
  // Blocks until the server has stopped.
  void wait();
  void stop(const std::string& reason = "the server is shutting down") {
    requestStop(reason);
    wait();
  }
  std::string metrics();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zx::server

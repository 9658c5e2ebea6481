// zarnimix-server: the room service. Listens on --bind:--port (default 127.0.0.1:7750), serves the
// WebSocket upgrade on /rooms, /healthz and /metrics, and the maker's web service on the same port; logs
// one key=value line per event on standard error, and stops gracefully on SIGTERM (clients are told,
// then closed).
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <algorithm>

#include "server/app/server_settings.h"
#include "server/cluster/cluster_node.h"
#include "server/transport/ws_server.h"
#include "server/web/web_service.h"

namespace {

// Every connection is a file descriptor: take all the process may have, and keep the connection limit
// below it (with room for the connections still upgrading and for refusing the ones past the limit), so
// a full server answers with Closing connection-limit instead of failing to accept.
void fitToFileLimit(zx::server::ServerSettings& s, spdlog::logger& log) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  // The process's own files, the event loops', and the sockets still upgrading or answered with a refusal.
  size_t reserve = std::min<size_t>(64 + 256, size_t(limit.rlim_cur) / 4) +
                   size_t(zx::server::kDescriptorsPerLoop * zx::server::eventLoopCount(s.transport));
  size_t cap = size_t(limit.rlim_cur) - reserve;
  if (s.engine.maxConnections > cap) {
    log.warn("event=connection_limit_lowered max_connections={} open_file_limit={} was={}", cap, limit.rlim_cur,
             s.engine.maxConnections);
    s.engine.maxConnections = cap;
  }
  log.info("event=file_limit open_file_limit={} max_connections={}", limit.rlim_cur, s.engine.maxConnections);
}

// Half of the machine's memory (or of the cgroup's limit when lower) when no budget is set.
size_t defaultMemoryBudget() {
  long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  size_t total = pages > 0 && page > 0 ? size_t(pages) * size_t(page) : (size_t(1) << 32);
  std::ifstream cg("/sys/fs/cgroup/memory.max");
  std::string v;
  if (cg >> v && v != "max") {
    try {
      total = std::min(total, size_t(std::stoull(v)));
    } catch (...) {
    }
  }
  return total / 2;
}

}  // namespace

int main(int argc, char** argv) {
  zx::server::ServerSettings settings;
  std::string message;
  if (auto code = zx::server::parseServerSettings(argc, argv, settings, message)) {
    std::fputs(message.c_str(), *code == 0 ? stdout : stderr);
    return *code;
  }
  auto log = spdlog::stderr_logger_mt("zarnimix-server");
  log->set_pattern("%Y-%m-%dT%H:%M:%S.%e%z level=%l %v");
  log->set_level(spdlog::level::from_str(settings.logLevel));
  log->flush_on(spdlog::level::info);
  fitToFileLimit(settings, *log);
  if (settings.engine.memoryBudgetBytes == 0) settings.engine.memoryBudgetBytes = defaultMemoryBudget();
  log->info("event=memory_budget mib={}", settings.engine.memoryBudgetBytes >> 20);

  // Cluster mode: the room directory shared with the other nodes, in Redis.
  std::shared_ptr<zx::server::cluster::ClusterNode> cluster;
  if (!settings.cluster.redis.empty()) {
    std::string error;
    auto url = zx::server::cluster::parseRedisUrl(settings.cluster.redis, error);
    if (!url) {
      std::fprintf(stderr, "zarnimix-server: %s\n", error.c_str());
      return 2;
    }
    if (!settings.cluster.passwordEnv.empty()) {
      const char* password = std::getenv(settings.cluster.passwordEnv.c_str());
      if (!password || !*password) {
        std::fprintf(stderr, "zarnimix-server: the environment variable %s (the cluster's Redis password) is not set\n",
                     settings.cluster.passwordEnv.c_str());
        return 2;
      }
      url->password = password;
    }
    zx::server::cluster::ClusterSettings cs;
    cs.redis = *url;
    cs.heartbeatMs = settings.cluster.heartbeatMs;
    cs.nodeTtlMs = settings.cluster.nodeTtlMs;
    cs.timeoutMs = settings.cluster.timeoutMs;
    cluster = std::make_shared<zx::server::cluster::ClusterNode>(cs, log);
    settings.transport.cluster = cluster;
    settings.transport.moreMetrics = [c = cluster.get()] { return c->metrics(); };
  }

  std::shared_ptr<zx::server::WebService> web;
  if (settings.web.enabled) {
    web = std::make_shared<zx::server::WebService>(settings.web, [] {
      using namespace std::chrono;
      return int64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    }, log);
    settings.transport.httpHandler = web;
  }
  zx::server::WsServer server(settings.transport, settings.engine, log);
  std::string error;
  if (!server.start(error)) {
    log->error("event=start_failed reason=\"{}\"", error);
    return 1;
  }
  // The web service's files are opened once the port is ours (until then it answers 503).
  if (web) {
    if (std::string err = web->start(); !err.empty()) {
      log->error("event=start_failed reason=\"{}\"", err);
      server.stop();
      return 1;
    }
  }
  // A node joins the directory once it serves everything it will be asked for.
  if (cluster) {
    std::string publicUrl = settings.cluster.publicUrl;
    if (publicUrl.empty()) {
      bool v6 = settings.transport.bind.find(':') != std::string::npos;
      publicUrl = std::string(settings.transport.tlsCertFile.empty() ? "ws://" : "wss://") +
                  (v6 ? "[" + settings.transport.bind + "]" : settings.transport.bind) + ":" +
                  std::to_string(server.port()) + settings.transport.path;
    }
    cluster->setFigures([&server] { return server.figures(); });
    cluster->start(publicUrl);
  }
  if (!settings.portFile.empty()) {
    // Written whole under a temporary name and renamed, so a reader never sees half a number.
    std::string tmp = settings.portFile + ".tmp";
    std::ofstream(tmp) << server.port() << "\n";
    std::rename(tmp.c_str(), settings.portFile.c_str());
  }
  server.stopOnSignals();
  server.wait();
  if (cluster) cluster->stop();  // leaves the directory; before the engines it answers go
  log->info("event=exit");
  return 0;
}

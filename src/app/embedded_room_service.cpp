/*
 * Runs room servers inside the app's own process and keeps them, keyed by address, in one store
 * created on first use. Web settings handed over earlier sit in the same store and are read when a
 * server starts, so they affect only servers started afterwards. One mutex guards both, and a
 * start holds it to the end. Builds without ZX_HAVE_EMBEDDED_SERVER get a start that fails with a
 * message and a setter that does nothing.
 */
#include "app/embedded_room_service.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#if ZX_HAVE_EMBEDDED_SERVER
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>

#include "server/transport/ws_server.h"
#include "server/web/web_service.h"
#endif

namespace zx {

#if ZX_HAVE_EMBEDDED_SERVER
namespace {
struct Services {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<server::WsServer>> running;  // by host:port
  std::optional<EmbeddedWebService> web;
};
Services& services() {
  static Services s;
  return s;
}
}  // namespace

bool startEmbeddedRoomService(const net::EmbeddedServiceRequest& request, std::string& error) {
  auto& s = services();
  std::lock_guard lock(s.mutex);
  std::string key = request.host + ":" + std::to_string(request.port);
  if (s.running.count(key)) return true;
  server::WsServerOptions transport;
  transport.bind = request.host;
  transport.port = request.port;
  transport.threads = 2;
  server::EngineSettings engine;
  if (!request.appId.empty()) engine.appId = request.appId;
  if (!request.region.empty()) engine.region = request.region;
  // Standard output belongs to the automation protocol: the service logs warnings on standard error.
  auto log = std::make_shared<spdlog::logger>("zarnimix-room-service",
                                              std::make_shared<spdlog::sinks::stderr_sink_mt>());
  log->set_pattern("%Y-%m-%dT%H:%M:%S.%e%z level=%l service=embedded %v");
  log->set_level(spdlog::level::warn);
  // The handler must be in `transport` before the WsServer is built from it. A web service that
  // fails to start is only logged, and the rooms come up without it.
  if (s.web && !s.web->analyticsDir.empty()) {
    server::WebSettings w;
    w.questionBankFile = s.web->questionBankFile;
    w.creativesFile = s.web->creativesFile;
    w.analyticsDir = s.web->analyticsDir;
    w.currentVersion = s.web->currentVersion;
    w.securityKey = s.web->securityKey;
    auto web = std::make_shared<server::WebService>(w, [] {
      using namespace std::chrono;
      return int64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    }, log);
    if (std::string err = web->start(); !err.empty()) log->warn("event=web_unavailable reason=\"{}\"", err);
    else transport.httpHandler = web;
  }
  auto service = std::make_unique<server::WsServer>(transport, engine, log);
  // A server that fails to start is destroyed here and never enters the map, so a later call can
  // try the address again.
  if (!service->start(error)) return false;
  s.running.emplace(key, std::move(service));
  return true;
}
void setEmbeddedWebService(EmbeddedWebService web) {
  auto& s = services();
  std::lock_guard lock(s.mutex);
  s.web = std::move(web);
}
#else
bool startEmbeddedRoomService(const net::EmbeddedServiceRequest&, std::string& error) {
  error = "this build has no embedded room service";
  return false;
}
void setEmbeddedWebService(EmbeddedWebService) {}
#endif

}  // namespace zx

#include "app/embedded_room_service.h"

#include <map>
#include <memory>
#include <mutex>

#if ZX_HAVE_EMBEDDED_SERVER
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "server/transport/ws_server.h"
#endif

namespace zx {

#if ZX_HAVE_EMBEDDED_SERVER
namespace {
struct Services {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<server::WsServer>> running;  // by host:port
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
  auto service = std::make_unique<server::WsServer>(transport, engine, log);
  if (!service->start(error)) return false;
  s.running.emplace(key, std::move(service));
  return true;
}
#else
bool startEmbeddedRoomService(const net::EmbeddedServiceRequest&, std::string& error) {
  error = "this build has no embedded room service";
  return false;
}
#endif

}  // namespace zx

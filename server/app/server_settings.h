#pragma once
// Settings of zarnimix-server: a TOML file (--config) and command-line flags, flags winning.
#include <optional>
#include <string>

#include "server/engine/engine.h"
#include "server/transport/ws_server.h"
#include "server/web/web_settings.h"

namespace zx::server {

// Cluster mode (empty redis: a single server).
struct ClusterOptions {
  std::string redis;      // redis://HOST:PORT/N
  std::string publicUrl;  // how clients reach this node (default: from bind, port, path and TLS)
  std::string passwordEnv;  // names the environment variable holding Redis's password (never the password)
  int heartbeatMs = 1000;
  int nodeTtlMs = 5000;
  int timeoutMs = 500;
};

struct ServerSettings {
  WsServerOptions transport;
  EngineSettings engine;
  ClusterOptions cluster;
  WebSettings web;
  // Where the web service's security key comes from: an environment variable or a file (never the
  // settings file itself).
  std::string webKeyEnv = "ZARNIMIX_WEB_KEY";
  std::string webKeyFile;
  std::string logLevel = "info";
  std::string portFile;  // when set, the bound port is written there once listening
  std::string io = "epoll";  // how the event loops wait, send and receive: epoll or io_uring
};

// Reads the settings; an exit code when the program should end at once (--help: 0, errors: 2), with
// the text to print in `message`.
std::optional<int> parseServerSettings(int argc, char** argv, ServerSettings& settings, std::string& message);

}  // namespace zx::server

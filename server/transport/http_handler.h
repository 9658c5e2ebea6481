#pragma once
// The seam between the server's port and the services that answer plain HTTP requests on it (the
// maker's web service, server/web). The transport keeps the WebSocket upgrade, /healthz and /metrics;
// every other request goes to the handler, which answers through `reply` once, from any thread (an
// answer may wait for a durable write). The handler's figures join /metrics.
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace zx::server {

struct HttpRequest {
  std::string method;  // "GET", "POST", …
  std::string path;    // without the query
  std::string query;   // after '?', undecoded; empty when none
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
  std::string peer;  // address:port of the client
};

struct HttpAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::map<std::string, std::string> headers;  // extra headers
};

class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  virtual void handle(HttpRequest request, std::function<void(HttpAnswer)> reply) = 0;
  // The largest request body it takes; larger ones are refused by the transport with 413.
  virtual size_t maxBodyBytes() const = 0;
  // Prometheus text appended to /metrics.
  virtual std::string metrics() const = 0;
};

}  // namespace zx::server

#include "platform/net/url.h"

#include <charconv>

#include "platform/net/wire/protocol.h"

namespace zx::net {

std::string ServiceUrl::text() const {
  switch (scheme) {
    case Scheme::Memory: return "memory://" + host;
    case Scheme::WebSocket: return "ws://" + host + ":" + std::to_string(port) + path;
    case Scheme::SecureWebSocket: return "wss://" + host + ":" + std::to_string(port) + path;
  }
  return "";
}

std::optional<ServiceUrl> parseServiceUrl(std::string_view text, std::string* error) {
  auto bad = [&](const std::string& why) -> std::optional<ServiceUrl> {
    if (error) *error = "server URL \"" + std::string(text) + "\": " + why;
    return std::nullopt;
  };
  ServiceUrl url;
  auto sep = text.find("://");
  if (sep == std::string_view::npos) return bad("expected ws://, wss:// or memory://");
  auto scheme = text.substr(0, sep);
  auto rest = text.substr(sep + 3);
  if (scheme == "memory") {
    if (rest.empty()) return bad("the in-memory service needs a name");
    url.scheme = ServiceUrl::Scheme::Memory;
    url.host = std::string(rest);
    return url;
  }
  if (scheme == "ws") {
    url.scheme = ServiceUrl::Scheme::WebSocket;
    url.port = 80;
  } else if (scheme == "wss") {
    url.scheme = ServiceUrl::Scheme::SecureWebSocket;
    url.port = 443;
  } else {
    return bad("unsupported scheme \"" + std::string(scheme) + "\" (use ws, wss or memory)");
  }
  auto slash = rest.find('/');
  auto authority = rest.substr(0, slash);
  url.path = slash == std::string_view::npos ? std::string(wire::kDefaultPath) : std::string(rest.substr(slash));
  if (authority.empty()) return bad("no host");
  std::string_view host = authority, port;
  bool hasPort = false;
  // Brackets keep the colons of an IPv6 address apart from the one before the port: here the host
  // is ::1 and the port 7750.
  if (authority.front() == '[') {  // [::1]:7750
    auto close = authority.find(']');
    if (close == std::string_view::npos) return bad("unclosed [ in the host");
    host = authority.substr(1, close - 1);
    auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return bad("unexpected text after the host");
      port = after.substr(1);
      hasPort = true;
    }
  } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    hasPort = true;
  }
  if (host.empty()) return bad("no host");
  if (hasPort) {
    unsigned value = 0;
    auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is not a digit, so "80x" is caught by comparing
    // p with the end. 65536 fits an unsigned and needs the range check.
    if (port.empty() || ec != std::errc() || p != port.data() + port.size() || value == 0 || value > 65535)
      return bad("the port must be a number from 1 to 65535");
    url.port = uint16_t(value);
  }
  url.host = std::string(host);
  return url;
}

}  // namespace zx::net

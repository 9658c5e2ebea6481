#pragma once
// Room service addresses: ws://host:port/path, wss://host:port/path (TLS) and memory://NAME (the
// in-memory transport). A ws or wss URL without a path means /rooms; without a port, 80 or 443.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zx::net {

struct ServiceUrl {
  enum class Scheme { WebSocket, SecureWebSocket, Memory };
  Scheme scheme = Scheme::WebSocket;
  std::string host;  // memory: the endpoint name
  uint16_t port = 0;
  std::string path;
  std::string text() const;
};

// The parsed URL, or an explanation of what is wrong in `error`.
std::optional<ServiceUrl> parseServiceUrl(std::string_view text, std::string* error = nullptr);

}  // namespace zx::net

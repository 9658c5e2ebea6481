#pragma once
// The in-memory transport between a room client and a room service in the same process. The service
// registers an endpoint under a name; a client given the URL memory://NAME connects to it. Everything
// happens on the caller's thread: a message the client sends is processed before send() returns, and
// what the service sends back is handed to the client's peer object at once (the client keeps it in its
// inbox until its next dispatch), so tests with several clients are deterministic.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zx::wire {

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

// The client end: receives what the service sends.
class MemoryPeer {
 public:
  virtual ~MemoryPeer() = default;
  virtual void deliver(SharedBytes message) = 0;
  virtual void closed(const std::string& reason) = 0;  // the service closed the connection
};

// The service end as the client holds it.
class MemoryConnection {
 public:
  virtual ~MemoryConnection() = default;
  virtual void send(std::span<const uint8_t> message) = 0;
  virtual void close() = 0;  // the client goes away; no more calls to the peer
};

class MemoryEndpoint {
 public:
  virtual ~MemoryEndpoint() = default;
  virtual std::unique_ptr<MemoryConnection> connect(std::shared_ptr<MemoryPeer> peer) = 0;
};

// Process-wide registry of endpoints by name. Registering a taken name replaces the old endpoint.
void registerMemoryEndpoint(const std::string& name, std::shared_ptr<MemoryEndpoint> endpoint);
void unregisterMemoryEndpoint(const std::string& name, const MemoryEndpoint* endpoint);
std::shared_ptr<MemoryEndpoint> findMemoryEndpoint(const std::string& name);

}  // namespace zx::wire

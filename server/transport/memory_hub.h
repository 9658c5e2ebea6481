#pragma once
// The in-memory transport of the room engine: registers the engine process-wide under a name, so room
// clients given memory://NAME reach it. Single-threaded and deterministic: a client's message is
// processed before its send returns; what the engine sends waits in the receiving client's inbox.
// Tests drive time through the engine's clock and call tick() (every send ticks the engine as well).
#include <memory>
#include <string>

#include "server/engine/engine.h"

namespace zx::server {

class MemoryHub {
 public:
  MemoryHub(std::string name, Engine& engine);
  ~MemoryHub();  // unregisters; clients still connected are told the service stopped
  MemoryHub(const MemoryHub&) = delete;
  MemoryHub& operator=(const MemoryHub&) = delete;

  const std::string& name() const { return name_; }
  std::string url() const { return "memory://" + name_; }
  void tick();

 private:
  class Endpoint;
  std::string name_;
  std::shared_ptr<Endpoint> endpoint_;
};

}  // namespace zx::server

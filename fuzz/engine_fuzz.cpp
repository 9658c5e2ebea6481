// Fuzz target: the room engine fed arbitrary messages from three connections on a clock the input
// moves. Whatever comes in, the engine must not crash, and everything it sends must be a well-formed
// message.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/seeds.h"
#include "platform/net/wire/codec.h"
#include "server/engine/engine.h"

using namespace zx;

namespace {
struct CheckingSink : server::Sink {
  void send(const server::SharedBytes& m, bool) override {
    if (closed) std::abort();  // nothing after the close
    if (!wire::decodeServerMessage(*m, {size_t(1) << 22})) std::abort();
  }
  void close(wire::ErrorCode, const std::string& reason) override {
    if (reason.empty()) std::abort();
    closed = true;
  }
  bool closed = false;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zx::fuzz::writeSeedsIfAsked(zx::fuzz::engineSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int64_t now = 0;
  server::EngineSettings settings;
  settings.maxCachedEvents = 8;
  server::Engine engine(settings, [&] { return now; });
  server::ConnectionId ids[3];
  for (auto& id : ids) id = engine.open(std::make_shared<CheckingSink>(), "fuzz");
  size_t i = 0;
  while (i + 3 <= size) {
    uint8_t conn = data[i];
    size_t len = (size_t(data[i + 1]) << 8) | data[i + 2];
    i += 3;
    if (conn == 0xff) {  // the clock jumps, then the engine ticks
      now += int64_t(len) * 100;
      engine.tick();
      continue;
    }
    len = std::min(len, size - i);
    if (conn % 4 == 3)
      engine.lost(ids[conn % 3], "fuzz");
    else
      engine.receive(ids[conn % 3], std::span<const uint8_t>(data + i, len));
    i += len;
    now += 7;
  }
  engine.tick();
  return 0;
}

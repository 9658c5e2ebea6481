#pragma once
// The counters of one engine. Each engine is the only writer of its own counters, which others
// (/metrics on another thread) may read at any time: relaxed atomics written without a locked
// instruction, read into a plain snapshot.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>

#include "platform/net/wire/protocol.h"

namespace zx::server {

struct EngineStats {
  uint64_t connectionsOpened = 0;
  uint64_t messagesIn = 0, messagesOut = 0;
  uint64_t bytesIn = 0, bytesOut = 0;
  uint64_t roomsCreated = 0;
  uint64_t eventsRaised = 0;
  uint64_t redirects = 0;  // clients sent to another node of the cluster
  std::map<wire::ErrorCode, uint64_t> refusals;          // connections refused or closed, by reason
  std::map<wire::ErrorCode, uint64_t> operationFailures;  // operations answered with a failure

  EngineStats& operator+=(const EngineStats& o) {
    connectionsOpened += o.connectionsOpened;
    messagesIn += o.messagesIn;
    messagesOut += o.messagesOut;
    bytesIn += o.bytesIn;
    bytesOut += o.bytesOut;
    roomsCreated += o.roomsCreated;
    eventsRaised += o.eventsRaised;
    redirects += o.redirects;
    for (auto& [c, n] : o.refusals) refusals[c] += n;
    for (auto& [c, n] : o.operationFailures) operationFailures[c] += n;
    return *this;
  }
};

// One counter with a single writer.
class Counter {
 public:
  void add(uint64_t n = 1) { v_.store(v_.load(std::memory_order_relaxed) + n, std::memory_order_relaxed); }
  uint64_t get() const { return v_.load(std::memory_order_relaxed); }

 private:
  std::atomic<uint64_t> v_{0};
};

class EngineCounters {
 public:
  Counter connectionsOpened, messagesIn, messagesOut, bytesIn, bytesOut, roomsCreated, eventsRaised, redirects;
  void refusal(wire::ErrorCode c) { refusals_[slot(c)].add(); }
  void operationFailure(wire::ErrorCode c) { failures_[slot(c)].add(); }

  EngineStats snapshot() const {
    EngineStats s;
    s.connectionsOpened = connectionsOpened.get();
    s.messagesIn = messagesIn.get();
    s.messagesOut = messagesOut.get();
    s.bytesIn = bytesIn.get();
    s.bytesOut = bytesOut.get();
    s.roomsCreated = roomsCreated.get();
    s.eventsRaised = eventsRaised.get();
    s.redirects = redirects.get();
    for (size_t i = 0; i < kSlots; ++i) {
      if (auto n = refusals_[i].get()) s.refusals[code(i)] = n;
      if (auto n = failures_[i].get()) s.operationFailures[code(i)] = n;
    }
    return s;
  }

 private:
  // Operation failures are 1..99, reasons for closing 100..199.
  static constexpr size_t kSlots = 200;
  static size_t slot(wire::ErrorCode c) { return size_t(c) < kSlots ? size_t(c) : 0; }
  static wire::ErrorCode code(size_t slot) { return wire::ErrorCode(int32_t(slot)); }
  std::array<Counter, kSlots> refusals_, failures_;
};

}  // namespace zx::server

#pragma once
// Two to four whole apps in one process around one room service on the in-memory transport. The apps run
// in lockstep on their virtual clocks and the service's clock follows them, so online games play out
// deterministically and fast.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/engine/engine.h"
#include "server/transport/memory_hub.h"
#include "support/harness.h"

namespace zx::test {

class OnlineTable {
 public:
  explicit OnlineTable(int players, uint32_t firstSeed = 11);
  ~OnlineTable();

  Harness& operator[](size_t i) { return *players_[i]; }
  size_t size() const { return players_.size(); }
  // Runs frames of 1/60 s on every app, one after another, ticking the service after each round.
  void advance(double seconds);
  // Advances until `done` holds (checked after each round of frames) or `limit` seconds passed.
  bool advanceUntil(const std::function<bool()>& done, double limit);
  // Every app on the menu's online page of `game`, connected.
  void openOnline(const std::string& gameButton, bool friends = false);

  // The service drops player i's connection as it drops a silent one (the player stays in the room,
  // inactive, for its time to live); the app hears of it at its next frame.
  void cut(size_t i);
  // A held app runs no frames (its network and its clock stand still, as on a device gone silent) until
  // it is let go.
  void hold(size_t i, bool held = true);

  server::Engine& engine() { return engine_; }
  int64_t nowMs() const;

 private:
  mutable int64_t lastNowMs_ = 1000;
  server::Engine engine_;
  server::MemoryHub hub_;
  std::vector<std::unique_ptr<Harness>> players_;
  std::vector<bool> held_;
};

}  // namespace zx::test

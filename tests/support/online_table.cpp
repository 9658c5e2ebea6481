#include "support/online_table.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/net/room_client.h"

namespace zx::test {

namespace {
std::string uniqueName() {
  static std::atomic<int> n{0};
  return "table-" + std::to_string(n++);
}
}  // namespace

OnlineTable::OnlineTable(int players, uint32_t firstSeed)
    : engine_(server::EngineSettings{}, [this] { return nowMs(); }), hub_(uniqueName(), engine_) {
  for (int i = 0; i < players; ++i) {
    HarnessOptions o;
    o.seed = firstSeed + uint32_t(i) * 101;
    o.server = hub_.url();
    players_.push_back(std::make_unique<Harness>(o));
    players_.back()->closeRatePanel();
  }
}

OnlineTable::~OnlineTable() {
  // The apps go before the service they are connected to, each out of the list before it is torn down
  // (the service's clock reads the list).
  while (!players_.empty()) {
    auto last = std::move(players_.back());
    players_.pop_back();
    last.reset();
  }
}

int64_t OnlineTable::nowMs() const {
  for (auto& p : players_)
    if (p) lastNowMs_ = std::max(lastNowMs_, p->app().clock().tickCountMs() + 1000);
  return lastNowMs_;
}

void OnlineTable::advance(double seconds) {
  int frames = int(seconds * 60 + 0.5);
  for (int f = 0; f < frames; ++f) {
    for (auto& p : players_) p->app().frame(1.0 / 60.0);
    hub_.tick();
  }
}

bool OnlineTable::advanceUntil(const std::function<bool()>& done, double limit) {
  for (double t = 0; t < limit; t += 1.0 / 60.0) {
    if (done()) return true;
    advance(1.0 / 60.0);
  }
  return done();
}

void OnlineTable::openOnline(const std::string& gameButton, bool friends) {
  for (auto& p : players_) {
    p->tap("SelectYourMood(1)");
    p->tap(gameButton);
    p->tap(friends ? "OnClickPlayWithFriendButton" : "OnClickPlayerWithOnline");
  }
  bool connected = advanceUntil(
      [&] {
        for (auto& p : players_)
          if (!p->app().rooms().isConnectedAndReady()) return false;
        return true;
      },
      5);
  EXPECT_TRUE(connected) << "every player connected to the room service";
}

}  // namespace zx::test

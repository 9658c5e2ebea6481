/*
 * Plays several harnessed apps against one in-process room engine whose time is read from the
 * apps' own clocks through nowMs. The constructor connects the apps to the hub's address; after
 * that, time moves only through advance, which gives a frame to each app not held and then ticks
 * the hub. advanceUntil and openOnline wait by calling it, so their limits are virtual seconds.
 */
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
  // Seeds lie 101 apart, so the apps draw differently yet repeatably: the default 11 gives 11, 112
  // and 213.
  for (int i = 0; i < players; ++i) {
    HarnessOptions o;
    o.seed = firstSeed + uint32_t(i) * 101;
    o.server = hub_.url();
    players_.push_back(std::make_unique<Harness>(o));
    players_.back()->closeRatePanel();
  }
  held_.assign(players_.size(), false);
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

// The service runs one second ahead of the furthest app clock: apps at 500 and 700 ms give 1700.
// lastNowMs_ keeps the time from falling back when the leading app is torn down.
int64_t OnlineTable::nowMs() const {
  for (auto& p : players_)
    if (p) lastNowMs_ = std::max(lastNowMs_, p->app().clock().tickCountMs() + 1000);
  return lastNowMs_;
}

void OnlineTable::advance(double seconds) {
  // Adding 0.5 rounds to the nearest frame, so a step of 1/60 s gives one frame even if the
  // product falls just under 1.
  int frames = int(seconds * 60 + 0.5);
  for (int f = 0; f < frames; ++f) {
    for (size_t i = 0; i < players_.size(); ++i)
      if (!held_[i]) players_[i]->app().frame(1.0 / 60.0);
    hub_.tick();
  }
}

bool OnlineTable::advanceUntil(const std::function<bool()>& done, double limit) {
  for (double t = 0; t < limit; t += 1.0 / 60.0) {
    if (done()) return true;
    advance(1.0 / 60.0);
  }
  // The last frame may have fulfilled the condition after the loop's last check.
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

void OnlineTable::cut(size_t i) {
  net::RoomClient& rooms = players_[i]->app().rooms();
  const net::Room* mine = rooms.currentRoom();
  ASSERT_NE(mine, nullptr) << "player " << i << " is in no room to be cut from";
  // The app knows only its room and actor number; the engine's own record of that member supplies
  // the connection to close.
  const server::Room* room = engine_.findRoom(rooms.gameVersion(), mine->name());
  ASSERT_NE(room, nullptr);
  auto it = room->members.find(rooms.localActorNumber());
  ASSERT_TRUE(it != room->members.end() && it->second.connection != 0);
  engine_.close(it->second.connection, wire::ErrorCode::IdleTimeout, "the connection was cut");
}

void OnlineTable::hold(size_t i, bool held) { held_[i] = held; }

}  // namespace zx::test

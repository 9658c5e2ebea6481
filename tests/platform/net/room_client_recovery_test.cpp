// A connection lost in the middle of a game, against a real zarnimix-server: cut by a proxy, gone silent,
// or the server killed and started again. The client says so at once, reconnects with back-off and takes
// its place back while the room's player time to live lasts, or says clearly that it cannot.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/cutting_proxy.h"
#include "server/room_test_support.h"
#include "server/socket_support.h"

namespace zx::test {
namespace {

// A client with its recorder and its debug log, on the given URL.
struct Device {
  explicit Device(const std::string& url, const std::string& nickname, net::RoomClientContext ctx = {}) {
    ctx.serverUrl = url;
    ctx.log = [this](const std::string& l) { debugLog.push_back(l); };
    client = std::make_unique<RoomClient>(ctx);
    log = std::make_unique<Recorder>(*client);
    client->connectionLost.subscribe([this](const std::string& r) { log->add("lost: " + r); });
    client->rejoined.subscribe([this] { log->add("rejoined as " + std::to_string(client->localActorNumber())); });
    client->rejoinFailed.subscribe([this](const net::Failure& f) { log->add("rejoin failed: " + f.reason); });
    client->setNickname(nickname);
  }
  RoomClient* operator->() { return client.get(); }
  // What the device reported and logged, for a failure message.
  std::string history() const {
    std::string out;
    for (auto& l : log->lines) out += "  reported: " + l + "\n";
    for (auto& l : debugLog) out += "  logged: " + l + "\n";
    return out;
  }
  int attempts() const {
    return int(std::count_if(debugLog.begin(), debugLog.end(),
                             [](const std::string& l) { return l.rfind("room service: reconnecting, attempt", 0) == 0; }));
  }
  std::unique_ptr<RoomClient> client;
  std::unique_ptr<Recorder> log;
  std::vector<std::string> debugLog;
};

// Two devices in room "R" (a game under way): the host and the guest, actors 1 and 2.
void seat(Device& host, Device& guest, int ttlMs) {
  std::vector<RoomClient*> both = {host.client.get(), guest.client.get()};
  host->connect("0.1");
  guest->connect("0.1");
  ASSERT_TRUE(pumpUntil(both, [&] { return host->isConnectedAndReady() && guest->isConnectedAndReady(); }));
  net::RoomOptions o;
  o.maxPlayers = 2;
  o.playerTtlMs = ttlMs;
  host->createRoom("R", o);
  ASSERT_TRUE(pumpUntil(both, [&] { return host->inRoom(); }));
  guest->joinRoom("R");
  ASSERT_TRUE(pumpUntil(both, [&] { return guest->inRoom() && host->currentRoom()->playerCount() == 2; }));
  host.log->take();
  guest.log->take();
}

// Events go both ways again.
void expectTalking(Device& host, Device& guest) {
  std::vector<RoomClient*> both = {host.client.get(), guest.client.get()};
  host->raiseEvent(3, Array{Value("from host")});
  guest->raiseEvent(4, Array{Value("from guest")});
  EXPECT_TRUE(pumpUntil(both, [&] {
    return guest.log->has("event 3 [\"from host\"] from 1") && host.log->has("event 4 [\"from guest\"] from 2");
  }));
}

TEST(RoomClientRecovery, AConnectionCutOrGoneSilentIsTakenUpAgainAndThePlaceTakenBack) {
  struct Case {
    const char* what;
    bool silent;  // else cut
  };
  for (Case c : {Case{"cut", false}, Case{"gone silent", true}}) {
    SCOPED_TRACE(c.what);
    // The server drops a silent connection after 1.5 s; the host pings often enough to stay.
    ServerProcess server({"--idle-timeout-ms", "1500"});
    ASSERT_TRUE(server.running());
    CuttingProxy proxy(server.port());
    net::RoomClientContext hostCtx, guestCtx;
    hostCtx.pingIntervalMs = 300;
    guestCtx.pingIntervalMs = 300;
    guestCtx.silenceTimeoutMs = 1000;
    Device host(server.url(), "Host", hostCtx);
    Device guest(proxy.url(), "Guest", guestCtx);
    seat(host, guest, 20000);
    std::vector<RoomClient*> both = {host.client.get(), guest.client.get()};

    if (c.silent)
      proxy.silence();
    else
      proxy.cut();
    ASSERT_TRUE(pumpUntil(both, [&] { return !guest.log->find("lost: ").empty(); }, 5000)) << guest.history();
    EXPECT_TRUE(guest->isReconnecting());
    EXPECT_EQ(guest->roomBeingRejoined(), "R");
    EXPECT_GT(guest->rejoinTimeLeftMs(), 15000);
    ASSERT_TRUE(pumpUntil(both, [&] { return guest.log->has("rejoined as 2"); }, 10000)) << guest.history() << server.log();
    EXPECT_FALSE(guest->isReconnecting());
    EXPECT_EQ(guest.log->find("disconnected"), "") << "the game never heard of a disconnection";
    EXPECT_EQ(guest.log->find("connected"), "") << "nor of a new start";
    // The host hears of the guest's return in its own time (the service tells it after seating the guest).
    EXPECT_TRUE(pumpUntil(both, [&] { return host.log->has("entered 2"); }, 5000)) << host.history();
    EXPECT_EQ(guest->currentRoom()->playerCount(), 2);
    if (c.silent) {
      // The service still held the silent connection: the rejoin's token took the seat over at once.
      EXPECT_EQ(guest.attempts(), 1) << guest.history();
      EXPECT_FALSE(host.log->has("gone 2 (inactive)"));
    } else {
      EXPECT_TRUE(host.log->has("gone 2 (inactive)"));
    }
    expectTalking(host, guest);
  }
}

TEST(RoomClientRecovery, AServerKilledAndStartedAgainHasLostTheRoomAndThePlayerIsToldSo) {
  uint16_t port = freeLoopbackPort();
  auto server = std::make_unique<ServerProcess>(std::vector<std::string>{"--port", std::to_string(port)});
  ASSERT_TRUE(server->running());
  net::RoomClientContext ctx;
  ctx.reconnectBackoffMs = {200, 400, 800};
  Device host(server->url(), "Host", ctx);
  Device guest(server->url(), "Guest", ctx);
  seat(host, guest, 3000);
  std::vector<RoomClient*> both = {host.client.get(), guest.client.get()};

  server->killNow();
  ASSERT_TRUE(pumpUntil(both, [&] { return !host.log->find("lost: ").empty() && !guest.log->find("lost: ").empty(); }));
  // The server is back on the same port, but the rooms lived in the killed process.
  server = std::make_unique<ServerProcess>(std::vector<std::string>{"--port", std::to_string(port)});
  ASSERT_TRUE(server->running());
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(pumpUntil(both, [&] { return !host.log->find("rejoin failed").empty() && !guest.log->find("rejoin failed").empty(); },
                        10000));
  // The new server answers that the room does not exist, which ends the attempts at once.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000)) << "the time to live was 3 s";
  for (Device* d : {&host, &guest}) {
    EXPECT_NE(d->log->find("rejoin failed: the place in room \"R\" could not be taken back within 3 s"), "") << d->log->find("rejoin");
    EXPECT_NE(d->log->find("disconnected: the place in room \"R\""), "");
    EXPECT_FALSE(d->client->isReconnecting());
    EXPECT_FALSE(d->client->isConnected());
    EXPECT_GE(d->attempts(), 1);
    EXPECT_LE(d->attempts(), 3);
  }
  // The menu can connect again as usual.
  host->connect("0.1");
  EXPECT_TRUE(pumpUntil(both, [&] { return host.log->has("connected"); }));
}

TEST(RoomClientRecovery, NoPlaceToTakeBackMeansAPlainDisconnection) {
  ServerProcess server;
  Device host(server.url(), "Host");
  Device guest(server.url(), "Guest");
  seat(host, guest, 0);  // a room that keeps no place for a lost player
  server.stop();
  std::vector<RoomClient*> both = {host.client.get(), guest.client.get()};
  ASSERT_TRUE(pumpUntil(both, [&] { return !guest.log->find("disconnected").empty(); }));
  EXPECT_EQ(guest.log->find("lost"), "");
  EXPECT_FALSE(guest->isReconnecting());
  EXPECT_NE(guest.log->find("disconnected: the server is shutting down"), "") << guest.log->find("disconnected");
}

}  // namespace
}  // namespace zx::test

// Two or three zarnimix-server nodes sharing a room directory in a redis-server of the test's own:
// players meet whichever node they reach (random joins, joins by name, rejoins, each sent to the node
// holding the room), names are unique across nodes, and the faults: a node killed, Redis restarted or
// not answering, a node draining before a restart.
#include <gtest/gtest.h>

#include "platform/net/cutting_proxy.h"
#include "server/cluster_support.h"
#include "server/socket_players.h"

namespace zx::test {
namespace {

using net::RaiseEventOptions;
using net::Receivers;
using net::RoomOptions;

#define SKIP_WITHOUT_REDIS() \
  if (!RedisProcess::installed()) GTEST_SKIP() << "redis-server is not installed (scripts/setup.sh installs it)"

RoomOptions listedRoom(const std::string& game, int players, int ttlMs = 0) {
  RoomOptions o;
  o.maxPlayers = players;
  o.customProperties = {{"gn", game}, {"tp", players}};
  o.propertiesListedInLobby = {"gn", "tp"};
  o.playerTtlMs = ttlMs;
  return o;
}

// Waits for the answer of a raw client's operation: the first message of type T, if one comes.
template <class T>
std::optional<T> answer(RawClient& c, int ms = 3000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    auto got = c.received<T>();
    if (!got.empty()) return got.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

wire::Hello helloOf(int protocol) { return wire::Hello{protocol, wire::kDefaultAppId, "0.1", "", "raw"}; }

bool waitFor(const std::function<bool()>& done, int ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(ClusterRooms, PlayersReachingEitherNodeMeetInOneRoomAndTakeTheirPlaceBackAfterACut) {
  SKIP_WITHOUT_REDIS();
  RedisProcess redis;
  ASSERT_TRUE(redis.running());
  // Node one is reached through a proxy (its public address), so the test can cut its connections.
  uint16_t onePort = freeLoopbackPort();
  CuttingProxy proxy(onePort);
  ServerProcess one(nodeArgs(redis, {"--port", std::to_string(onePort), "--public-url", proxy.url()}));
  ServerProcess two(nodeArgs(redis));
  ASSERT_TRUE(one.running() && two.running()) << one.log() << two.log();
  net::RoomClientContext quick;
  quick.reconnectBackoffMs = {100, 200};
  SocketPlayer anna(one.url(), "Anna"), ben(two.url(), "Ben", quick), cleo(two.url(), "Cleo");
  std::vector<SocketPlayer*> all = {&anna, &ben, &cleo};
  ASSERT_TRUE(connectAll(all));

  anna->createRoom("Room4242", listedRoom("RPS", 3, 10000));
  ASSERT_TRUE(until(all, [&] { return anna->inRoom(); }));
  // The listing reaches the directory a moment after the room is made.
  ASSERT_TRUE(waitFor([&] { return !redis.cli("KEYS 'zx:group:0.1:*'").empty(); }, 2000));
  ben->joinRandomRoom({{"gn", "RPS"}, {"tp", 3}}, 3);
  ASSERT_TRUE(until(all, [&] { return ben->inRoom() && anna->currentRoom()->playerCount() == 2; })) << two.log();
  EXPECT_EQ(ben->currentRoom()->name(), "Room4242");
  cleo->joinRoom("Room4242");
  ASSERT_TRUE(until(all, [&] { return cleo->inRoom() && anna->currentRoom()->playerCount() == 3; }));
  anna->currentRoom()->setCustomProperties({{"Turn", 7}});
  cleo->raiseEvent(1, Array{Value("from two")}, RaiseEventOptions{Receivers::All});
  ASSERT_TRUE(until(all, [&] {
    return anna.log->has("event 1 [\"from two\"] from 3") && ben.log->has("event 1 [\"from two\"] from 3") &&
           ben.log->has("room props {\"Turn\":7}");
  }));
  // The players never noticed they were sent on.
  for (auto* p : {&ben, &cleo}) {
    EXPECT_EQ(std::count(p->log->lines.begin(), p->log->lines.end(), "connected"), 1);
    EXPECT_EQ(p->log->find("disconnected"), "");
  }

  // Ben's connection is cut: he takes his place back on the room's node by himself.
  ben.client->rejoined.subscribe([&] { ben.log->add("rejoined"); });
  proxy.cut();
  ASSERT_TRUE(until(all, [&] { return ben.log->has("rejoined"); }, 8000)) << one.log();
  EXPECT_EQ(ben->localActorNumber(), 2);
  EXPECT_EQ(ben->currentRoom()->customProperties().at("Turn"), Value(7));
  anna->raiseEvent(2, Array{Value("welcome back")});
  ASSERT_TRUE(until(all, [&] { return ben.log->has("event 2 [\"welcome back\"] from 1"); }));

  // A rejoin on the other node is sent on; a client of protocol version 1 is told where the room is.
  RawClient dora(two.url());
  dora.send(helloOf(2));
  dora.send(wire::RejoinRoom{"Room4242", 9, "00"});
  auto sent = answer<wire::Redirect>(dora);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->requestOp, wire::RejoinRoom::kOp);
  EXPECT_EQ(sent->url, proxy.url());
  RawClient old(two.url());
  old.send(helloOf(1));
  old.send(wire::JoinRoom{"Room4242"});
  auto refused = answer<wire::OperationFailed>(old);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, wire::ErrorCode::RoomNotFound);
  EXPECT_NE(refused->reason.find("held by another server of the cluster"), std::string::npos) << refused->reason;
  EXPECT_EQ(metricOf(two.port(), "zarnimix_cluster_nodes"), "2");
  EXPECT_GE(std::stoi(metricOf(two.port(), "zarnimix_redirects_total")), 3);
}

// Both nodes are asked for the same names at the same moment: each name ends up with one room.
TEST(ClusterRooms, NamesClaimedAtOnceOnTwoNodesGoToOneRoomEach) {
  SKIP_WITHOUT_REDIS();
  std::vector<std::unique_ptr<RawClient>> clients;  // they go after the servers, which close them
  RedisProcess redis;
  ASSERT_TRUE(redis.running());
  ServerProcess one(nodeArgs(redis)), two(nodeArgs(redis));
  ASSERT_TRUE(one.running() && two.running());
  constexpr int kNames = 12;
  for (int i = 0; i < 2 * kNames; ++i) {
    clients.push_back(std::make_unique<RawClient>(i % 2 ? two.url() : one.url()));
    clients.back()->hello();
  }
  for (auto& c : clients) ASSERT_TRUE(answer<wire::Welcome>(*c));
  for (int i = 0; i < 2 * kNames; ++i)
    clients[size_t(i)]->send(wire::CreateRoom{"Race" + std::to_string(i / 2), wire::RoomOptions{}});
  for (int n = 0; n < kNames; ++n) {
    int created = 0, taken = 0;
    for (int side = 0; side < 2; ++side) {
      auto& c = *clients[size_t(2 * n + side)];
      ASSERT_TRUE(waitFor([&] { return !c.received<wire::JoinedRoom>().empty() || !c.received<wire::OperationFailed>().empty(); }, 3000));
      created += int(c.received<wire::JoinedRoom>().size());
      for (auto& f : c.received<wire::OperationFailed>()) taken += f.code == wire::ErrorCode::RoomNameTaken;
    }
    EXPECT_EQ(created, 1) << "Race" << n;
    EXPECT_EQ(taken, 1) << "Race" << n;
  }
}

TEST(ClusterFaults, ANodeKilledTakesItsRoomsWithItWhileTheOtherNodePlaysOn) {
  SKIP_WITHOUT_REDIS();
  RedisProcess redis;
  ASSERT_TRUE(redis.running());
  ServerProcess one(nodeArgs(redis)), two(nodeArgs(redis)), three(nodeArgs(redis));
  ASSERT_TRUE(one.running() && two.running() && three.running());
  SocketPlayer a(one.url(), "a"), b(one.url(), "b"), c(two.url(), "c"), d(two.url(), "d");
  std::vector<SocketPlayer*> all = {&a, &b, &c, &d};
  ASSERT_TRUE(connectAll(all));
  a->createRoom("Safe");
  c->createRoom("Doomed", listedRoom("Quiz", 4));
  ASSERT_TRUE(until(all, [&] { return a->inRoom() && c->inRoom(); }));
  b->joinRoom("Safe");
  d->joinRoom("Doomed");
  ASSERT_TRUE(until(all, [&] { return b->inRoom() && d->inRoom(); }));

  // All three are in the directory before one of them dies (so the count of two below means it left).
  ASSERT_TRUE(waitFor([&] { return metricOf(one.port(), "zarnimix_cluster_nodes") == "3"; }, 3000))
      << metricOf(one.port(), "zarnimix_cluster_nodes");
  two.killNow();
  ASSERT_TRUE(until(all, [&] { return !c->isConnected() && !d->isConnected(); }));
  a->raiseEvent(1, Array{Value("still here")});
  ASSERT_TRUE(until(all, [&] { return b.log->has("event 1 [\"still here\"] from 1"); }));
  // Within the heartbeat's time the dead node and its room leave the directory.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(waitFor([&] { return metricOf(one.port(), "zarnimix_cluster_nodes") == "2"; }, 3000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  RawClient late(three.url());
  late.hello();
  late.send(wire::JoinRoom{"Doomed"});
  auto gone = answer<wire::OperationFailed>(late);
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->code, wire::ErrorCode::RoomNotFound);
  RawClient seeker(three.url());
  seeker.hello();
  seeker.send(wire::JoinRandomRoom{{{"gn", "Quiz"}}, 0});
  auto none = answer<wire::OperationFailed>(seeker);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->code, wire::ErrorCode::NoMatchingRoom);
  EXPECT_EQ(redis.cli("SCARD zx:nodes"), "2");
}

// Redis restarted (it forgets everything) or stopped in its tracks (connections taken, nothing answered):
// the nodes serve their rooms, refuse what needs the directory with a reason, and come back by themselves.
TEST(ClusterFaults, RedisAwayLeavesTheRoomsPlayingAndTheNodesRegisterAgain) {
  SKIP_WITHOUT_REDIS();
  for (bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "restarted" : "not answering");
    RedisProcess redis;
    ASSERT_TRUE(redis.running());
    ServerProcess one(nodeArgs(redis)), two(nodeArgs(redis));
    ASSERT_TRUE(one.running() && two.running());
    SocketPlayer a(one.url(), "a"), b(one.url(), "b"), c(two.url(), "c");
    std::vector<SocketPlayer*> all = {&a, &b, &c};
    ASSERT_TRUE(connectAll(all));
    a->createRoom("Held", listedRoom("Bingo", 4));
    ASSERT_TRUE(until(all, [&] { return a->inRoom(); }));
    b->joinRoom("Held");
    ASSERT_TRUE(until(all, [&] { return b->inRoom(); }));

    if (restart)
      redis.stop();
    else
      redis.pause();
    ASSERT_TRUE(waitFor([&] { return metricOf(two.port(), "zarnimix_cluster_up") == "0"; }, 3000));
    a->raiseEvent(1, Array{Value("no directory needed")});
    ASSERT_TRUE(until(all, [&] { return b.log->has("event 1 [\"no directory needed\"] from 1"); }));
    c->joinRoom("Held");
    ASSERT_TRUE(until(all, [&] { return !c.log->find("join failed").empty(); }));
    EXPECT_NE(c.log->find("join failed").find("cannot be reached"), std::string::npos) << c.log->find("join failed");
    c->createRoom("New");
    ASSERT_TRUE(until(all, [&] { return !c.log->find("create failed").empty(); }));
    EXPECT_NE(c.log->find("create failed").find("no room can be made while"), std::string::npos);

    if (restart)
      ASSERT_TRUE(redis.start());
    else
      redis.resume();
    ASSERT_TRUE(waitFor([&] {
      return metricOf(one.port(), "zarnimix_cluster_up") == "1" && metricOf(two.port(), "zarnimix_cluster_up") == "1";
    }, 5000));
    c->joinRandomRoom({{"gn", "Bingo"}});
    ASSERT_TRUE(until(all, [&] { return c->inRoom(); })) << two.log();
    EXPECT_EQ(c->currentRoom()->name(), "Held");
    EXPECT_TRUE(until(all, [&] { return a->currentRoom()->playerCount() == 3; })) << "the others hear of the join";
  }
}

TEST(ClusterNodes, ADrainingNodeSendsNewRoomsElsewhereAndStopsWhenItsLastGameEnds) {
  SKIP_WITHOUT_REDIS();
  RedisProcess redis;
  ASSERT_TRUE(redis.running());
  ServerProcess one(nodeArgs(redis)), two(nodeArgs(redis, {"--drain-timeout-ms", "20000"}));
  ASSERT_TRUE(one.running() && two.running());
  SocketPlayer a(two.url(), "a"), b(two.url(), "b"), newcomer(two.url(), "new");
  std::vector<SocketPlayer*> all = {&a, &b, &newcomer};
  ASSERT_TRUE(connectAll(all));
  a->createRoom("Running", listedRoom("Memory", 2));
  ASSERT_TRUE(until(all, [&] { return a->inRoom(); }));
  b->joinRoom("Running");
  ASSERT_TRUE(until(all, [&] { return b->inRoom(); }));

  two.signal(SIGTERM);
  ASSERT_TRUE(waitFor([&] { return httpGet(two.port(), "/healthz").find("503") != std::string::npos; }, 2000));
  EXPECT_NE(httpGet(two.port(), "/healthz").find("draining"), std::string::npos);
  newcomer->createRoom("Fresh");
  ASSERT_TRUE(until(all, [&] { return newcomer->inRoom(); })) << two.log();
  EXPECT_EQ(metricOf(one.port(), "zarnimix_rooms"), "1") << "the new room went to the other node";
  a->raiseEvent(1, Array{Value("last move")});
  ASSERT_TRUE(until(all, [&] { return b.log->has("event 1 [\"last move\"] from 1"); }));
  EXPECT_FALSE(two.exitsWithin(300)) << "the game is still on";
  a->leaveRoom();
  b->leaveRoom();
  int status = -1;
  ASSERT_TRUE(two.exitsWithin(3000, &status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(redis.cli("SCARD zx:nodes"), "1") << "it left the directory";
}

}  // namespace
}  // namespace zx::test

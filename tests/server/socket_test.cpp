// Room clients against a real zarnimix-server on a loopback port: finding and joining rooms, events,
// properties, the master change, the event cache, refusals, misbehaving clients next to players that
// keep playing, TLS, the embedded default, health, metrics and the graceful stop.
#include <gtest/gtest.h>

#include "app/embedded_room_service.h"
#include "server/room_test_support.h"
#include "server/socket_players.h"
#include "server/socket_support.h"

namespace zx::test {
namespace {

using net::RaiseEventOptions;
using net::Receivers;
using net::RoomOptions;

RoomOptions randomRoom(const std::string& game, int players) {
  RoomOptions o;
  o.maxPlayers = players;
  o.customProperties = {{"gn", game}, {"tp", players}};
  o.propertiesListedInLobby = {"gn", "tp"};
  return o;
}

// The room tests run on both ways an event loop can send and receive.
class SocketRooms : public ::testing::TestWithParam<std::string> {
 protected:
  std::vector<std::string> io(std::vector<std::string> args = {}) const {
    args.push_back("--io");
    args.push_back(GetParam());
    return args;
  }
};
INSTANTIATE_TEST_SUITE_P(Io, SocketRooms, ::testing::Values("io_uring", "epoll"));

TEST_P(SocketRooms, PlayersFindEachOtherAndShareEventsPropertiesAndTheMaster) {
  ServerProcess server(io());
  ASSERT_TRUE(server.running());
  SocketPlayer a(server.url(), "Anna"), b(server.url(), "Ben"), c(server.url(), "Cleo");
  std::vector<SocketPlayer*> all = {&a, &b, &c};
  ASSERT_TRUE(connectAll(all));

  // Nothing to find yet; then Anna's room is found by the same game and count only.
  b->joinRandomRoom({{"gn", "RPS"}, {"tp", 3}}, 3);
  ASSERT_TRUE(until(all, [&] { return !b.log->find("random failed").empty(); }));
  a->createRoom("Room4242", randomRoom("RPS", 3));
  ASSERT_TRUE(until(all, [&] { return a->inRoom(); }));
  b->joinRandomRoom({{"gn", "RPS"}, {"tp", 3}}, 3);
  ASSERT_TRUE(until(all, [&] { return b->inRoom() && a->currentRoom()->playerCount() == 2; }));
  EXPECT_EQ(b->currentRoom()->name(), "Room4242");
  EXPECT_EQ(b->currentRoom()->player(1)->nickname, "Anna");

  // A cached turn event, a room property and a score set for another player.
  RaiseEventOptions cached;
  cached.cacheInRoom = true;
  a->raiseEvent(2, Table{{"turn", 1}, {"move", Value::byte(2)}}, cached);
  a->currentRoom()->setCustomProperties({{"Turn", 1}, {"TStart", a->serverTimestamp()}});
  b->setPlayerCustomProperties(1, {{"score", 100}});
  ASSERT_TRUE(until(all, [&] {
    return b.log->has("event 2 {\"move\":b2,\"turn\":1} from 1") && a.log->find("player 1 props") != "" &&
           b.log->find("player 1 props") != "" && a.log->find("room props") != "" && b.log->find("room props") != "";
  }));
  EXPECT_EQ(a->localPlayer()->properties.at("score"), Value(100));

  // The late joiner gets the cached event; when the master leaves, the lowest active player takes over.
  c->joinRoom("Room4242");
  ASSERT_TRUE(until(all, [&] { return c.log->has("event 2 {\"move\":b2,\"turn\":1} from 1"); }));
  EXPECT_EQ(c->currentRoom()->customProperties().at("Turn"), Value(1));
  a->leaveRoom();
  ASSERT_TRUE(until(all, [&] { return b.log->has("master 2") && c.log->has("master 2") && a.log->has("left"); }));
  EXPECT_TRUE(b->isMasterClient());
  EXPECT_EQ(c->nextPlayer(3)->actorNumber, 2);
  b->raiseEvent(0, Array{Value("Ben"), Value(300)}, RaiseEventOptions{Receivers::All});
  ASSERT_TRUE(until(all, [&] { return b.log->has("event 0 [\"Ben\",300] from 2") && c.log->has("event 0 [\"Ben\",300] from 2"); }));
  // The server's clock, as every device reads it, agrees within the round trip.
  EXPECT_LE(std::abs(b->serverTimeMs() - c->serverTimeMs()), 50);
}

TEST_P(SocketRooms, RefusalsComeWithReasons) {
  ServerProcess server(io());
  ASSERT_TRUE(server.running());
  net::RoomClientContext stranger;
  stranger.appId = "com.example.stranger";
  SocketPlayer a(server.url(), "a"), b(server.url(), "b"), s(server.url(), "s", stranger);
  std::vector<SocketPlayer*> all = {&a, &b, &s};
  s->connect("0.1");
  ASSERT_TRUE(connectAll({&a, &b}));
  ASSERT_TRUE(until(all, [&] { return !s.log->find("disconnected").empty(); }));
  EXPECT_EQ(s.log->find("disconnected"), "disconnected: application identity \"com.example.stranger\" is not served here");

  a->createRoom("1234", RoomOptions{1});
  ASSERT_TRUE(until(all, [&] { return a->inRoom(); }));
  b->createRoom("1234");
  ASSERT_TRUE(until(all, [&] { return !b.log->find("create failed").empty(); }));
  b->joinRoom("1234");
  ASSERT_TRUE(until(all, [&] { return !b.log->find("join failed").empty(); }));
  EXPECT_EQ(b.log->find("create failed"), "create failed: a room named \"1234\" already exists");
  EXPECT_EQ(b.log->find("join failed"), "join failed: room \"1234\" is full");
  EXPECT_TRUE(b->isConnectedAndReady());
}

TEST_P(SocketRooms, GarbageAndFloodsHarmOnlyTheirSender) {
  ServerProcess server(io());
  ASSERT_TRUE(server.running());
  SocketPlayer a(server.url(), "a"), b(server.url(), "b"), flooder(server.url(), "flooder");
  std::vector<SocketPlayer*> all = {&a, &b, &flooder};
  ASSERT_TRUE(connectAll(all));
  a->createRoom("R");
  ASSERT_TRUE(until(all, [&] { return a->inRoom(); }));
  b->joinRoom("R");
  ASSERT_TRUE(until(all, [&] { return b->inRoom(); }));
  flooder->joinRoom("R");
  ASSERT_TRUE(until(all, [&] { return flooder->inRoom(); }));

  RawClient garbage(server.url());
  garbage.hello();
  garbage.send(std::vector<uint8_t>{0x93, 0x0b, 0xc1, 0xff});
  RawClient oversized(server.url());
  oversized.hello();
  oversized.send(std::vector<uint8_t>(100 * 1024, 0xc0));
  RawClient huge(server.url());
  huge.send(std::vector<uint8_t>(300 * 1024, 0xc0));
  for (int i = 0; i < 2000; ++i) flooder->raiseEvent(1, Array{Value(i)});

  ASSERT_TRUE(until(all, [&] {
    return garbage.closed() && oversized.closed() && huge.closed() && !flooder->isConnected() && a.log->has("gone 3");
  })) << server.log();
  EXPECT_EQ(garbage.closingReason().rfind("malformed message: not valid MessagePack", 0), 0u) << garbage.closingReason();
  EXPECT_EQ(oversized.closingReason(), "message of 102400 bytes is over the limit of 65536");
  // Far beyond the limit the transport cuts the connection at once (the client may still be writing).
  EXPECT_EQ(flooder.log->find("disconnected"), "disconnected: more than 100 messages a second");

  a.log->take();
  b.log->take();
  a->raiseEvent(3, Array{Value("still playing")});
  b->currentRoom()->setCustomProperties({{"Turn", 2}});
  ASSERT_TRUE(until({&a, &b}, [&] { return b.log->has("event 3 [\"still playing\"] from 1") && a.log->has("room props {\"Turn\":2}"); }));
  auto metrics = httpGet(server.port(), "/metrics");
  EXPECT_NE(metrics.find("zarnimix_refusals_total{reason=\"rate-limited\"} 1"), std::string::npos) << metrics;
  EXPECT_NE(metrics.find("zarnimix_refusals_total{reason=\"protocol-error\"} 1"), std::string::npos);
  EXPECT_NE(metrics.find("zarnimix_refusals_total{reason=\"message-too-large\"} 2"), std::string::npos);
}

TEST_P(SocketRooms, AConnectionThatStopsReadingIsDroppedAndTheRoomPlaysOn) {
  // The sender may send as fast as it likes here: the receiver that does not read is the one to go.
  ServerProcess server(io({"--messages-per-second", "5000", "--message-burst", "5000", "--bytes-per-second",
                           "100000000", "--byte-burst", "100000000"}));
  ASSERT_TRUE(server.running());
  SocketPlayer a(server.url(), "a"), b(server.url(), "b");
  ASSERT_TRUE(connectAll({&a, &b}));
  a->createRoom("R");
  ASSERT_TRUE(until({&a, &b}, [&] { return a->inRoom(); }));
  b->joinRoom("R");
  ASSERT_TRUE(until({&a, &b}, [&] { return b->inRoom(); }));
  StalledClient stalled(server.port());
  ASSERT_TRUE(stalled.upgraded());
  stalled.send(wire::encode(wire::ClientMessage{wire::Hello{1, wire::kDefaultAppId, "0.1", "", "stalled"}}));
  stalled.send(wire::encode(wire::ClientMessage{wire::JoinRoom{"R"}}));
  ASSERT_TRUE(until({&a, &b}, [&] { return a.log->has("entered 3"); }));
  // Far more than the kernel buffers and the server's queue hold, raised faster than anybody reads.
  std::string chunk(15000, 'x');
  for (int i = 0; i < 600; ++i) a->raiseEvent(1, Array{Value(chunk)}, RaiseEventOptions{Receivers::Actors, {3}});
  ASSERT_TRUE(until({&a, &b}, [&] { return a.log->has("gone 3"); }, 10000));
  a->raiseEvent(2, Array{Value("still here")});
  ASSERT_TRUE(until({&a, &b}, [&] { return b.log->has("event 2 [\"still here\"] from 1"); }));
  auto metrics = httpGet(server.port(), "/metrics");
  EXPECT_NE(metrics.find("zarnimix_refusals_total{reason=\"too-slow\"} 1"), std::string::npos) << metrics;
  EXPECT_TRUE(a->isConnected() && b->isConnected());
}

// A network that fell silent leaves the server holding the old connection until its idle time-out; the
// seat's token takes the seat over at once, and a room that is gone is said to be gone.
TEST_P(SocketRooms, ARejoinTakesTheSeatFromAConnectionStillHeldAndAGoneRoomIsNotFound) {
  ServerProcess server(io());
  ASSERT_TRUE(server.running());
  SocketPlayer host(server.url(), "Host");
  ASSERT_TRUE(connectAll({&host}));
  RoomOptions o;
  o.playerTtlMs = 20000;
  host->createRoom("R", o);
  ASSERT_TRUE(until({&host}, [&] { return host->inRoom(); }));
  auto joined = [&](RawClient& c) { return until({&host}, [&] { return !c.received<wire::JoinedRoom>().empty(); }); };
  auto failure = [&](RawClient& c) {
    until({&host}, [&] { return !c.received<wire::OperationFailed>().empty(); });
    auto f = c.received<wire::OperationFailed>();
    return f.empty() ? wire::ErrorCode::NotReady : f.back().code;
  };

  RawClient old(server.url());
  old.hello();
  old.send(wire::JoinRoom{"R"});
  ASSERT_TRUE(joined(old));
  auto seat = old.received<wire::JoinedRoom>().back();
  ASSERT_EQ(seat.yourActor, 2);

  RawClient back(server.url());
  back.hello();
  back.send(wire::RejoinRoom{"R", 2, seat.rejoinToken});
  ASSERT_TRUE(joined(back)) << server.log();
  auto again = back.received<wire::JoinedRoom>().back();
  EXPECT_EQ(again.yourActor, 2);
  EXPECT_NE(again.rejoinToken, seat.rejoinToken);
  ASSERT_TRUE(until({&host}, [&] { return old.closed(); }));
  EXPECT_EQ(old.closingReason(), "actor 2 of room \"R\" was taken back by a rejoin on another connection");
  EXPECT_FALSE(host.log->has("gone 2 (inactive)")) << "the seat never went";
  host->raiseEvent(5, Array{Value("to the new connection")});
  ASSERT_TRUE(until({&host}, [&] { return !back.received<wire::Event>().empty(); }));

  // The spent token opens nothing; once the room is gone the answer says so, not "refused".
  RawClient thief(server.url());
  thief.hello();
  thief.send(wire::RejoinRoom{"R", 2, seat.rejoinToken});
  EXPECT_EQ(failure(thief), wire::ErrorCode::RejoinRefused);
  host->leaveRoom();
  back.send(wire::LeaveRoom{});
  ASSERT_TRUE(until({&host}, [&] { return host.log->has("left") && !back.received<wire::LeftRoom>().empty(); }));
  RawClient late(server.url());
  late.hello();
  late.send(wire::RejoinRoom{"R", 2, again.rejoinToken});
  EXPECT_EQ(failure(late), wire::ErrorCode::RoomNotFound);
  auto metrics = httpGet(server.port(), "/metrics");
  EXPECT_NE(metrics.find("zarnimix_refusals_total{reason=\"seat-taken-over\"} 1"), std::string::npos) << metrics;
}

TEST(SocketServer, AnswersHealthAndMetricsAndStopsGracefully) {
  ServerProcess server;
  ASSERT_TRUE(server.running());
  EXPECT_NE(httpGet(server.port(), "/healthz").find("200 OK"), std::string::npos);
  EXPECT_NE(httpGet(server.port(), "/nowhere").find("404 Not Found"), std::string::npos);
  SocketPlayer a(server.url(), "a");
  ASSERT_TRUE(connectAll({&a}));
  a->createRoom("R");
  ASSERT_TRUE(until({&a}, [&] { return a->inRoom(); }));
  auto metrics = httpGet(server.port(), "/metrics");
  for (auto line : {"zarnimix_connections 1", "zarnimix_rooms 1", "zarnimix_players 1", "zarnimix_messages_in_total",
                    "zarnimix_messages_out_total", "process_resident_memory_bytes"})
    EXPECT_NE(metrics.find(line), std::string::npos) << line << "\n" << metrics;

  EXPECT_EQ(server.stop(), 0);
  ASSERT_TRUE(until({&a}, [&] { return !a->isConnected(); }));
  EXPECT_EQ(a.log->find("disconnected"), "disconnected: the server is shutting down (signal 15)");
}

TEST(SocketServer, ServesTlsWithTheGivenCertificate) {
  auto dir = makeTempDir("zx-tls-");
  std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
  // On io_uring loops, whose TLS connections go through the loop's epoll beside the ring.
  ServerProcess server({"--tls-cert", cert, "--tls-key", key, "--io", "io_uring"});
  ASSERT_TRUE(server.running()) << server.log();
  net::RoomClientContext trusting;
  trusting.tlsCaFile = cert;
  SocketPlayer a(server.url("wss"), "a", trusting), b(server.url("wss"), "b", trusting);
  SocketPlayer sceptic(server.url("wss"), "sceptic");  // trusts only the system's authorities
  ASSERT_TRUE(connectAll({&a, &b}));
  a->createRoom("R");
  ASSERT_TRUE(until({&a, &b}, [&] { return a->inRoom(); }));
  b->joinRoom("R");
  // The joiner may raise events once its own join is through, not merely when the room saw it enter.
  ASSERT_TRUE(until({&a, &b}, [&] { return a.log->has("entered 2") && b->inRoom(); }));
  b->raiseEvent(1, Array{Value("over TLS")});
  ASSERT_TRUE(until({&a, &b}, [&] { return a.log->has("event 1 [\"over TLS\"] from 2"); }));
  sceptic->connect("0.1");
  ASSERT_TRUE(until({&sceptic}, [&] { return !sceptic.log->lines.empty(); }));
  EXPECT_EQ(sceptic.log->lines.front().rfind("disconnected: TLS handshake with 127.0.0.1 failed", 0), 0u)
      << sceptic.log->lines.front();
  std::filesystem::remove_all(dir);
}

TEST(SocketServer, TheEmbeddedDefaultStartsTheServiceWhenNothingListens) {
  net::RoomClientContext ctx;
  ctx.embeddedUrl = "ws://127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/rooms";
  ctx.startEmbeddedService = startEmbeddedRoomService;
  SocketPlayer a("", "a", ctx), b("", "b", ctx);
  ASSERT_TRUE(connectAll({&a, &b})) << ::testing::PrintToString(a.log->lines);
  a->createRoom("Room1000", randomRoom("Quiz", 2));
  ASSERT_TRUE(until({&a, &b}, [&] { return a->inRoom(); }));
  b->joinRandomRoom({{"gn", "Quiz"}, {"tp", 2}}, 2);
  ASSERT_TRUE(until({&a, &b}, [&] { return a.log->has("entered 2") && b->inRoom(); }));
}

}  // namespace
}  // namespace zx::test

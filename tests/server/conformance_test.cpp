// zarnimix-server against docs/protocol.md: a client that encodes by hand from the page's tables
// (wire_by_hand.h) sends every client message of section 5 and sees every server message of section
// 6, field by field, plus the Closing-then-close rule of section 4 and the corrections a stranger's
// client needed (plain integers for int64 fields, a short options array answered, not cut).
#include <gtest/gtest.h>

#include "server/socket_support.h"
#include "server/wire_by_hand.h"

namespace zx::test {
namespace {

using namespace byhand;

TEST(ProtocolConformance, EveryMessageOfThePageAsAStrangerWritesIt) {
  ServerProcess server;
  ASSERT_TRUE(server.running());
  Socket a(server.port()), b(server.port());
  ASSERT_TRUE(a.upgraded) << a.upgradeAnswer;
  ASSERT_EQ(a.upgradeAnswer.find("Sec-WebSocket-Extensions"), std::string::npos) << "no extension is offered";

  // 1 Hello -> 101 Welcome [serverTimeMs int64, region str, limits Limits, node str]
  a.send(hello("0.1", "Ann"));
  auto w = a.expect(101);
  ASSERT_EQ(w.items.size(), 5u);
  EXPECT_EQ(w[4].s, "") << "a single server is no node of a cluster";
  EXPECT_EQ(w[1].kind, Node::Int);
  EXPECT_EQ(w[2].s, "local");
  ASSERT_GE(w[3].items.size(), 10u);
  EXPECT_EQ(w[3][0].i, 65536);    // maxMessageBytes
  EXPECT_EQ(w[3][5].i, 100);      // messagesPerSecond
  EXPECT_EQ(w[3][7].i, 30000);    // idleTimeoutMs
  b.send(hello("0.1", "Bob"));
  ASSERT_EQ(b.expect(101).kind, Node::Arr);

  // 2 JoinLobby -> 102 JoinedLobby
  a.send(cat({arr(1), integer(2)}));
  EXPECT_EQ(a.expect(102).items.size(), 1u);

  // 3 CreateRoom -> 103 JoinedRoom [room Room, yourActor, created, rejoinToken]
  a.send(createRoom("R", 3, cat({map(1), str("gn"), str("RPS")}), {"gn"}, 60000, 60000));
  auto joined = a.expect(103);
  ASSERT_EQ(joined.items.size(), 5u);
  auto& room = joined[1];
  ASSERT_EQ(room.items.size(), 11u);
  EXPECT_EQ(room[0].s, "R");
  EXPECT_EQ(room[1].i, 3);
  EXPECT_EQ(room[6].i, 1);  // masterActor
  ASSERT_EQ(room[8].items.size(), 1u);
  EXPECT_EQ(room[8][0][1].s, "Ann");  // Player [actor, nickname, inactive, properties]
  EXPECT_EQ(joined[2].i, 1);
  EXPECT_TRUE(joined[3].b);
  std::string token = joined[4].s;
  EXPECT_EQ(token.size(), 32u);

  // 5 JoinRandomRoom [expectedProperties, expectedMaxPlayers] -> JoinedRoom; the others 106 PlayerJoined
  b.send(cat({arr(3), integer(5), map(1), str("gn"), str("RPS"), integer(3)}));
  auto bJoined = b.expect(103);
  ASSERT_EQ(bJoined.items.size(), 5u);
  EXPECT_EQ(bJoined[2].i, 2);
  EXPECT_FALSE(bJoined[3].b);
  auto pj = a.expect(106);
  ASSERT_EQ(pj.items.size(), 2u);
  EXPECT_EQ(pj[1][0].i, 2);
  EXPECT_EQ(pj[1][1].s, "Bob");

  // 7 SetRoomProperties -> 109 RoomPropertiesChanged [properties, senderActor] to every member
  a.send(cat({arr(2), integer(7), map(1), str("Turn"), integer(1)}));
  for (auto* s : {&a, &b}) {
    auto rp = s->expect(109);
    ASSERT_EQ(rp.items.size(), 3u);
    ASSERT_NE(rp[1].get("Turn"), nullptr);
    EXPECT_EQ(rp[1].get("Turn")->i, 1);
    EXPECT_EQ(rp[2].i, 1);
  }

  // 9 SetPlayerProperties [actor, properties] -> 111 PlayerPropertiesChanged [actor, properties, senderActor]
  b.send(cat({arr(3), integer(9), integer(1), map(1), str("score"), integer(100)}));
  auto pp = a.expect(111);
  ASSERT_EQ(pp.items.size(), 4u);
  EXPECT_EQ(pp[1].i, 1);
  EXPECT_EQ(pp[2].get("score")->i, 100);
  EXPECT_EQ(pp[3].i, 2);

  // 10 SetNickname -> 112 NicknameChanged [actor, nickname]
  b.send(cat({arr(2), integer(10), str("Bea")}));
  auto nc = a.expect(112);
  ASSERT_EQ(nc.items.size(), 3u);
  EXPECT_EQ(nc[1].i, 2);
  EXPECT_EQ(nc[2].s, "Bea");

  // 11 RaiseEvent [code, content, receivers, targetActors, cache, reliable] -> 113 Event [code, content, senderActor]
  a.send(cat({arr(7), integer(11), integer(2), map(1), str("move"), byteValue(2), integer(0), arr(0), boolean(false),
              boolean(true)}));
  auto ev = b.expect(113);
  ASSERT_EQ(ev.items.size(), 4u);
  EXPECT_EQ(ev[1].i, 2);
  auto* move = ev[2].get("move");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->kind, Node::Ext);  // the byte keeps its type: ext 2
  EXPECT_EQ(move->extType, 2);
  EXPECT_EQ(ev[3].i, 1);

  // 12 Ping [clientTimeMs int64, a plain integer] -> 114 Pong [clientTimeMs, serverTimeMs]
  a.send(cat({arr(2), integer(12), integer(5000000000LL)}));
  auto pong = a.expect(114);
  ASSERT_EQ(pong.items.size(), 3u);
  EXPECT_EQ(pong[1].i, 5000000000LL);
  EXPECT_EQ(pong[2].kind, Node::Int);

  // 13 LoadScene -> 115 SceneLoad [scene, senderActor] to the others
  a.send(cat({arr(2), integer(13), str("RPSGameTwoPlayer")}));
  auto sl = b.expect(115);
  ASSERT_EQ(sl.items.size(), 3u);
  EXPECT_EQ(sl[1].s, "RPSGameTwoPlayer");
  EXPECT_EQ(sl[2].i, 1);

  // 8 SetRoomFlags [open bool?, visible bool?] -> 110 RoomFlagsChanged [open, visible, senderActor]
  a.send(cat({arr(3), integer(8), boolean(false), nil()}));
  auto rf = b.expect(110);
  ASSERT_EQ(rf.items.size(), 4u);
  EXPECT_FALSE(rf[1].b);
  EXPECT_TRUE(rf[2].b);
  EXPECT_EQ(rf[3].i, 1);

  // 4 JoinRoom while in a room -> 104 OperationFailed [requestOp, code, reason]: already-in-room (2)
  b.send(cat({arr(2), integer(4), str("R")}));
  auto of = b.expect(104);
  ASSERT_EQ(of.items.size(), 4u);
  EXPECT_EQ(of[1].i, 4);
  EXPECT_EQ(of[2].i, 2);
  EXPECT_FALSE(of[3].s.empty());

  // 6 LeaveRoom -> 105 LeftRoom; the others 107 PlayerLeft [actor, inactive]
  b.send(cat({arr(1), integer(6)}));
  EXPECT_EQ(b.expect(105).items.size(), 1u);
  auto pl = a.expect(107);
  ASSERT_EQ(pl.items.size(), 3u);
  EXPECT_EQ(pl[1].i, 2);
  EXPECT_FALSE(pl[2].b);

  // 4 JoinRoom of the closed room: room-closed (6). Then B joins again after A opens it.
  b.send(cat({arr(2), integer(4), str("R")}));
  EXPECT_EQ(b.expect(104)[2].i, 6);
  a.send(cat({arr(3), integer(8), boolean(true), nil()}));
  a.expect(110);
  b.send(cat({arr(2), integer(4), str("R")}));
  ASSERT_EQ(b.expect(103)[2].i, 3);  // actor numbers are never reused

  // A's connection is lost: B hears PlayerLeft (inactive) and 108 MasterChanged [masterActor].
  std::string token1 = token;
  a.sendRaw({0x88, 0x82, 0, 0, 0, 0, 0x03, 0xe8});  // a close frame: A leaves without LeaveRoom
  auto inactive = b.expect(107);
  ASSERT_EQ(inactive.items.size(), 3u);
  EXPECT_EQ(inactive[1].i, 1);
  EXPECT_TRUE(inactive[2].b);
  auto mc = b.expect(108);
  ASSERT_EQ(mc.items.size(), 2u);
  EXPECT_EQ(mc[1].i, 3);

  // 14 RejoinRoom [name, actor, token] on a new connection -> JoinedRoom with the old actor; the token
  // is single-use: the same one again is refused (rejoin-refused, 14).
  Socket back(server.port());
  back.send(hello("0.1", "Ann"));
  back.expect(101);
  back.send(cat({arr(4), integer(14), str("R"), integer(1), str(token1)}));
  auto rejoined = back.expect(103);
  ASSERT_EQ(rejoined.items.size(), 5u);
  EXPECT_EQ(rejoined[2].i, 1);
  EXPECT_NE(rejoined[4].s, token1);
  EXPECT_EQ(b.expect(106)[1][0].i, 1);
  back.sendRaw({0x88, 0x82, 0, 0, 0, 0, 0x03, 0xe8});  // lost again: the seat waits, but not for the old token
  EXPECT_TRUE(b.expect(107)[2].b);
  Socket thief(server.port());
  thief.send(hello());
  thief.expect(101);
  thief.send(cat({arr(4), integer(14), str("R"), integer(1), str(token1)}));
  EXPECT_EQ(thief.expect(104)[2].i, 14);

  // 116 Closing [code, reason] before the close: a malformed message is protocol-error (100), close 1008.
  thief.send({0xc1});
  auto closing = thief.expect(116);
  ASSERT_EQ(closing.items.size(), 3u);
  EXPECT_EQ(closing[1].i, 100);
  EXPECT_EQ(closing[2].s.rfind("malformed message", 0), 0u);
  EXPECT_EQ(thief.closeCodeAfter(), 1008);
}

TEST(ProtocolConformance, TheCorrectionsAStrangersClientNeeded) {
  ServerProcess server;
  ASSERT_TRUE(server.running());
  // A Hello in the same packet as the upgrade is answered.
  Socket eager(server.port(), Socket::frame(hello()));
  ASSERT_TRUE(eager.upgraded);
  EXPECT_EQ(eager.expect(101).kind, Node::Arr);

  // A short options array is an operation failure (invalid-argument, 9), not a cut connection.
  eager.send(cat({arr(3), integer(3), str("R"), arr(3), integer(2), boolean(true), boolean(true)}));
  auto failed = eager.expect(104);
  ASSERT_EQ(failed.items.size(), 4u);
  EXPECT_EQ(failed[1].i, 3);
  EXPECT_EQ(failed[2].i, 9);
  EXPECT_NE(failed[3].s.find("options must have 7 elements"), std::string::npos) << failed[3].s;

  // An int64 field takes a plain integer; the typed-value extension there is a protocol error.
  eager.send(cat({arr(2), integer(12), integer(-7)}));
  EXPECT_EQ(eager.expect(114)[1].i, -7);
  eager.send(cat({arr(2), integer(12), Bytes{0xd7, 0x01, 0, 0, 0, 0, 0, 0, 0, 7}}));
  auto closing = eager.expect(116);
  EXPECT_EQ(closing[1].i, 100);

  // Empty nicknames and game versions are allowed.
  Socket empty(server.port());
  empty.send(hello("", ""));
  EXPECT_EQ(empty.expect(101).kind, Node::Arr);

  // Framing faults get Closing (protocol-error) and then their WebSocket close code.
  struct Fault {
    const char* what;
    Bytes frame;
    int closeCode;
  };
  const Fault faults[] = {
      {"a text message", Socket::frame({'h', 'i'}, 1), 1008},
      {"a text message that is not UTF-8", Socket::frame({0xff, 0xfe}, 1), 1007},
      {"an unmasked frame", Socket::frame(hello(), 2, false), 1002},
      {"a reserved opcode", Socket::frame({1}, 3), 1002},
  };
  for (auto& f : faults) {
    SCOPED_TRACE(f.what);
    Socket s(server.port());
    s.send(hello());
    s.expect(101);
    s.sendRaw(f.frame);
    auto c = s.expect(116);
    ASSERT_EQ(c.items.size(), 3u);
    EXPECT_EQ(c[1].i, 100);
    EXPECT_EQ(s.closeCodeAfter(), f.closeCode);
  }
  auto metrics = httpGet(server.port(), "/metrics");
  EXPECT_NE(metrics.find("zarnimix_refusals_total{reason=\"protocol-error\"} 5"), std::string::npos) << metrics;
}

}  // namespace
}  // namespace zx::test

// What a room carries, through room clients on the in-memory transport: properties and their notices,
// raised events and the event cache, inactive players, the times to live and the server clock.
#include <gtest/gtest.h>

#include "server/room_test_support.h"

namespace zx::test {
namespace {

using net::RaiseEventOptions;
using net::Receivers;
using net::RoomOptions;

TEST(EngineState, PropertyChangesReachEveryMemberTheSenderIncluded) {
  RoomOf r(3);
  r[1]->currentRoom()->setCustomProperties({{"Turn", 1}, {"TStart", 5000}});
  EXPECT_EQ(r[1]->currentRoom()->customProperties().at("Turn"), Value(1)) << "the sender reads its change at once";
  r.w.pump();
  for (int i = 0; i < 3; ++i) {
    // The keys are logged in sorted order, not in the order they were set: "TStart" comes before
    // "Turn" because 'S' sorts before 'u'.
    EXPECT_TRUE(r[i].log->has("room props {\"TStart\":5000,\"Turn\":1}")) << i;
    EXPECT_EQ(r[i]->currentRoom()->customProperties().at("Turn"), Value(1));
  }
  // Every member may set any member's score; a null removes a key.
  r[2]->setPlayerCustomProperties(1, {{"score", 100}});
  // Gives actor 3 two keys, so that removing one of them below can be seen to leave the other
  // alone.
  r[0]->setPlayerCustomProperties(3, {{"score", 0}, {"FToA3", 1}});
  r.w.pump();
  r[0]->setPlayerCustomProperties(3, {{"FToA3", nullptr}});
  r.w.pump();
  for (int i = 0; i < 3; ++i) {
    auto& room = *r[i]->currentRoom();
    EXPECT_EQ(room.player(1)->properties.at("score"), Value(100));
    // Comparing the whole table shows that FToA3 is gone and not stored as null. The notice
    // checked below still carries the null, which is how the other members learn of the removal.
    EXPECT_EQ(room.player(3)->properties, (Table{{"score", 0}})) << i;
    EXPECT_TRUE(r[i].log->has("player 1 props {\"score\":100}"));
    EXPECT_TRUE(r[i].log->has("player 3 props {\"FToA3\":null}"));
  }
}

TEST(EngineState, ConcurrentChangesEndTheSameOnEveryDevice) {
  RoomOf r(2);
  // Both write before either has heard of the other: the service's order decides for everybody.
  r[0]->currentRoom()->setCustomProperties({{"Turn", 1}});
  r[1]->currentRoom()->setCustomProperties({{"Turn", 2}});
  // The service takes 1 and then 2, and sends both changes to both members, their own included. If
  // a sender were left out of its own notice, r[0] would end at 2 but r[1] at 1.
  r.w.pump();
  EXPECT_EQ(r[0]->currentRoom()->customProperties().at("Turn"), Value(2));
  EXPECT_EQ(r[1]->currentRoom()->customProperties().at("Turn"), Value(2));
}

TEST(EngineState, EventsGoToTheChosenReceiversStampedWithTheSender) {
  struct Case {
    const char* what;
    RaiseEventOptions options;
    std::vector<bool> receives;  // members 0..3; member 1 (actor 2) raises
  };
  // others keeps its defaults, so its row also pins down that an event without chosen receivers
  // skips its sender.
  RaiseEventOptions others, all, master, actors;
  all.receivers = Receivers::All;
  master.receivers = Receivers::MasterClient;
  actors.receivers = Receivers::Actors;
  // Actor 4 is named twice, 2 is the raiser itself and 9 doesn't exist. Actors 2 and 4, which are
  // members 1 and 3, must get one copy each.
  actors.targetActors = {4, 2, 4, 9};
  const Case cases[] = {
      {"others", others, {true, false, true, true}},
      {"all, the sender's copy through the service", all, {true, true, true, true}},
      {"the master", master, {true, false, false, false}},
      {"given actors, once each, unknown ones ignored", actors, {false, true, false, true}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoomOf r(4);
    EXPECT_TRUE(r[1]->raiseEvent(7, Array{Value("Guest12"), Value(300)}, c.options));
    r.w.pump();
    for (int i = 0; i < 4; ++i) {
      auto lines = r[i].log->take();
      // Counting the lines, where a plain search would do for presence, also catches an event
      // delivered twice.
      size_t n = std::count(lines.begin(), lines.end(), "event 7 [\"Guest12\",300] from 2");
      EXPECT_EQ(n, c.receives[i] ? 1u : 0u) << "member " << i;
    }
  }
}

TEST(EngineState, EventsOfOneSenderArriveInTheOrderSent) {
  RoomOf r(2);
  for (int i = 0; i < 50; ++i) r[0]->raiseEvent(2, Array{Value(i)});
  r.w.pump();
  auto lines = r[1].log->take();
  // Exactly 50 lines also means that RoomOf hands over its members with empty logs. A leftover
  // "connected" would shift every index in the loop below.
  ASSERT_EQ(lines.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(lines[i], "event 2 [" + std::to_string(i) + "] from 1");
}

TEST(EngineState, ContentKeepsItsTypes) {
  RoomOf r(2);
  Table move{{"turn", 3}, {"move", Value::byte(2)}};
  // One value for each kind that could lose its type on the way: float beside double, an integer
  // too wide for 32 bits, raw bytes and null.
  Array mixed{Value(true), Value(1.5f), Value(2.25), Value::int64(1LL << 40), Value(Bytes{1, 2, 3}), Value()};
  r[0]->raiseEvent(2, move);
  r[0]->raiseEvent(3, mixed);
  std::vector<Value> got;
  // The log keeps only text, so the values themselves are collected here for comparison.
  r[1]->eventReceived.subscribe([&](uint8_t, const Value& v, int) { got.push_back(v); });
  r.w.pump();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], Value(move));
  // Checked apart from the equality above, so a byte that came back as a plain integer 2 fails
  // here whatever == makes of widths.
  EXPECT_EQ(got[0]["move"].type(), Value::Type::Byte);
  EXPECT_EQ(got[1], Value(mixed));
}

TEST(EngineState, CachedEventsReachLaterJoinersUntilTheirSenderLeaves) {
  RoomOf r(2);
  RaiseEventOptions cached;
  cached.cacheInRoom = true;
  r[0]->raiseEvent(2, Table{{"turn", 1}, {"move", Value::byte(1)}}, cached);
  r[1]->raiseEvent(2, Table{{"turn", 1}, {"move", Value::byte(3)}}, cached);
  // Raised without the cache option, so it must be missing from what the late joiner receives.
  r[1]->raiseEvent(5, Array{Value("not kept")});
  r.w.pump();

  auto& late = r.w.add("late");
  late->joinRoom("R");
  r.w.pump();
  auto lines = late.log->take();
  // The whole log is compared, which fixes the order as well: the joiner first learns its own
  // number, then gets the cached events in the order they were raised.
  std::vector<std::string> expected = {"connected", "joined R as 3", "event 2 {\"move\":b1,\"turn\":1} from 1",
                                       "event 2 {\"move\":b3,\"turn\":1} from 2"};
  EXPECT_EQ(lines, expected);

  r[0]->leaveRoom();
  r.w.pump();
  auto& later = r.w.add("later");
  later->joinRoom("R");
  r.w.pump();
  EXPECT_FALSE(later.log->has("event 2 {\"move\":b1,\"turn\":1} from 1")) << "dropped with its sender";
  EXPECT_TRUE(later.log->has("event 2 {\"move\":b3,\"turn\":1} from 2"));
}

TEST(EngineState, TheCacheHasALimitAndOnlyTakesEventsToOthersOrAll) {
  server::EngineSettings s;
  // Events 0, 1 and 2 fill the cache, and the fourth, with content 3, is refused.
  s.maxCachedEvents = 3;
  RoomOf r(2, {}, s);
  RaiseEventOptions cached;
  cached.cacheInRoom = true;
  for (int i = 0; i < 4; ++i) r[0]->raiseEvent(1, Array{Value(i)}, cached);
  RaiseEventOptions toMaster = cached;
  toMaster.receivers = Receivers::MasterClient;
  r[1]->raiseEvent(1, Array{Value(9)}, toMaster);
  r.w.pump();
  // The byte count is read from the engine's room, so the expected text doesn't depend on how
  // large an encoded event is.
  EXPECT_TRUE(r[0].log->has("failed: the event cache of room \"R\" is full (3 events, " +
                            std::to_string(r.w.engine.findRoom("0.1", "R")->cacheBytes) + " bytes)"));
  EXPECT_FALSE(r[1].log->has("event 1 [3] from 1")) << "a refused event is not delivered either";
  EXPECT_TRUE(r[1].log->has("failed: only events to the others or to all can be kept in the room's cache"));
  // A refused event is a failed operation and doesn't cost the sender its connection.
  EXPECT_TRUE(r[0]->isConnected());
}

TEST(EngineState, ALostConnectionLeavesAnInactivePlayerForTheRoomsTimeToLive) {
  RoomOptions o;
  o.playerTtlMs = 10000;
  RoomOf r(3, o);
  r[0]->disconnect();  // the master's connection goes
  r.w.pump();
  for (int i : {1, 2}) {
    EXPECT_TRUE(r[i].log->has("gone 1 (inactive)"));
    EXPECT_TRUE(r[i].log->has("master 2"));
    ASSERT_NE(r[i]->currentRoom()->player(1), nullptr) << "still listed";
    EXPECT_TRUE(r[i]->currentRoom()->player(1)->inactive);
    // An inactive player still counts, so the number stays at 3 until its time runs out.
    EXPECT_EQ(r[i]->currentRoom()->playerCount(), 3);
  }
  // Events to everybody skip the inactive player without harm.
  r[1]->raiseEvent(1, Array{Value(1)}, RaiseEventOptions{Receivers::All});
  // One millisecond short of playerTtlMs the seat is still held. The single millisecond advanced
  // below reaches 10000 exactly and frees it, so the limit itself counts as expired.
  r.w.advance(9999);
  r.w.pump();
  EXPECT_EQ(r[2]->currentRoom()->playerCount(), 3);
  r.w.advance(1);
  r.w.pump();
  EXPECT_TRUE(r[2].log->has("gone 1"));
  EXPECT_EQ(r[2]->currentRoom()->playerCount(), 2);
}

TEST(EngineState, TheLastInactivePlayerRunningOutTakesTheRoomWithIt) {
  RoomOptions o;
  o.playerTtlMs = 10000;  // and no time to live for the empty room
  RoomOf r(1, o);
  r[0]->disconnect();
  r.w.pump();
  ASSERT_NE(r.w.engine.findRoom("0.1", "R"), nullptr) << "kept for the lost player";
  r.w.advance(10000);
  r.w.pump();
  // Removing the last seat leaves the room empty, and with no time to live of its own it goes in
  // the same step.
  EXPECT_EQ(r.w.engine.findRoom("0.1", "R"), nullptr);
  EXPECT_EQ(r.w.engine.roomCount(), 0u);
}

TEST(EngineState, AnInactivePlayerCanTakeItsPlaceBackWithinTheTimeToLive) {
  RoomOptions o;
  o.playerTtlMs = 10000;
  RoomOf r(2, o);
  // Both properties are set before the connection is lost, so finding them after the rejoin shows
  // that the room and the seat kept their state.
  r[1]->currentRoom()->setCustomProperties({{"Turn", 4}});
  r[1]->setPlayerCustomProperties(2, {{"score", 200}});
  r.w.pump();
  r[1]->disconnect();
  r.w.pump();
  r.w.advance(5000);
  r[1].log->take();
  ASSERT_TRUE(r[1]->reconnectAndRejoin());
  r.w.pump(2);  // the welcome, then the answer to the rejoin
  ASSERT_TRUE(r[1].log->has("joined R as 2")) << ::testing::PrintToString(r[1].log->lines);
  EXPECT_EQ(r[1]->currentRoom()->customProperties().at("Turn"), Value(4));
  EXPECT_EQ(r[1]->localPlayer()->properties.at("score"), Value(200));
  EXPECT_TRUE(r[0].log->has("entered 2"));
  // The others see the flag cleared on the same entry; the returning player has kept number 2,
  // where a fresh join would have been given 3.
  EXPECT_FALSE(r[0]->currentRoom()->player(2)->inactive);

  // Too late: the place is gone.
  r[1]->disconnect();
  r.w.pump();
  // r[0] stays in the room, so the room outlives this seat and the refusal speaks of the missing
  // player, not of a missing room.
  r.w.advance(10000);
  r[1].log->take();
  // The result isn't checked, because the refusal comes from the service and arrives only with the
  // pumps that follow.
  r[1]->reconnectAndRejoin();
  r.w.pump(2);
  EXPECT_TRUE(r[1].log->has("join failed: room \"R\" has no player 2 with that token"));
}

TEST(EngineState, WithoutATimeToLiveALostPlayerLeavesAtOnce) {
  RoomOf r(2);
  // Destroys the client without calling leaveRoom(), so r[1] has no client to call from here on.
  r[1].client.reset();  // the app goes away
  r.w.pump();
  EXPECT_TRUE(r[0].log->has("gone 2"));
  EXPECT_EQ(r[0]->currentRoom()->playerCount(), 1);
}

TEST(EngineState, AnEmptyRoomLivesForItsOwnTimeToLive) {
  RoomOptions o;
  o.emptyRoomTtlMs = 3000;
  o.customProperties = {{"gn", "Quiz"}};
  RoomOf r(1, o);
  r[0]->leaveRoom();
  r.w.pump();
  // One millisecond before the limit the empty room must still be there for someone to join.
  r.w.advance(2999);
  ASSERT_NE(r.w.engine.findRoom("0.1", "R"), nullptr);
  auto& back = r.w.add("back");
  back->joinRoom("R");
  r.w.pump();
  // Numbering goes on across the time the room stood empty: actor 1 has left, so the first one
  // back is 2.
  EXPECT_TRUE(back.log->has("joined R as 2"));
  EXPECT_TRUE(back->isMasterClient()) << "the first one back is the master";
  EXPECT_EQ(back->currentRoom()->customProperties().at("gn"), Value("Quiz"));
  back->leaveRoom();
  r.w.pump();
  // The room is empty for a second time, and this time the full 3000 ms pass with nobody joining.
  r.w.advance(3000);
  EXPECT_EQ(r.w.engine.findRoom("0.1", "R"), nullptr);
  EXPECT_EQ(r.w.engine.roomCount(), 0u);
}

TEST(EngineState, RoomWithoutTimeToLiveGoesWithItsLastPlayer) {
  RoomOf r(2);
  r[0]->leaveRoom();
  r[1]->leaveRoom();
  r.w.pump();
  EXPECT_EQ(r.w.engine.roomCount(), 0u);
}

TEST(EngineState, ClientsReadTheServersClock) {
  RoomOf r(2);
  r.w.advance(20000);
  r.w.pump();  // pings go out, answers come back
  r.w.pump();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r[i]->serverTimeMs(), r.w.now) << i;
    // The world's clock moves only through advance(), so a ping and its answer carry the same
    // time.
    EXPECT_EQ(r[i]->roundTripMs(), 0);
  }
  // A turn that began 12.5 s ago on the server's clock, as a 32-bit stamp that may wrap.
  int32_t began = RoomClient::elapsedMs(r[0]->serverTimestamp(), 12500);
  // The start is computed from one client's stamp and read against the other's, so 12500 comes out
  // only if both clocks agree to the millisecond.
  EXPECT_EQ(RoomClient::elapsedMs(r[1]->serverTimestamp(), began), 12500);
  // The later stamp has passed the top of the signed range and is negative as an int32_t. Taken
  // modulo 2^32, 0x80000010 minus 0x7FFFFFF0 is still 0x20, or 32 ms.
  EXPECT_EQ(RoomClient::elapsedMs(int32_t(0x80000010), int32_t(0x7FFFFFF0)), 0x20);
}

}  // namespace
}  // namespace zx::test

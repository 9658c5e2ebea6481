// Room rules of the engine, through room clients on the in-memory transport: creating, joining by name,
// random joins, actor numbers, the master client, identity and game version.
#include <gtest/gtest.h>

#include "server/room_test_support.h"

namespace zx::test {
namespace {

using net::RoomOptions;

// Each case runs in a world of its own, so a room left by one row can't answer the join of the
// next. The owner creates "R" and is pumped through first, because a join sent before the room
// exists would get "does not exist" in every row.
TEST(EngineRooms, JoinByNameFollowsTheRoomsState) {
  struct Case {
    const char* what;
    // The joiner connects with the helper's default version, so an owner at "0.2" lives in a
    // separate set of rooms. The name is then answered exactly like one that was never created.
    std::string ownerVersion;
    RoomOptions options;
    std::string joinName;
    std::string expected;  // the joiner's first line
  };
  RoomOptions closed;
  closed.open = false;
  RoomOptions single;
  // The owner takes a seat too, so with a maximum of 1 the room is full as soon as it is created.
  single.maxPlayers = 1;
  RoomOptions hidden;
  hidden.visible = false;
  const Case cases[] = {
      {"an open room", "0.1", {}, "R", "joined R as 2"},
      {"a room that does not exist", "0.1", {}, "Nope", "join failed: room \"Nope\" does not exist"},
      {"a closed room", "0.1", closed, "R", "join failed: room \"R\" is closed"},
      {"a full room", "0.1", single, "R", "join failed: room \"R\" is full"},
      {"a hidden room, by its name", "0.1", hidden, "R", "joined R as 2"},
      {"a room of another game version", "0.2", {}, "R", "join failed: room \"R\" does not exist"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryWorld w;
    auto& owner = w.add("owner", c.ownerVersion);
    owner->createRoom("R", c.options);
    w.pump();
    ASSERT_TRUE(owner.log->has("joined R as 1"));
    auto& joiner = w.add("joiner");
    // Connecting has already logged "connected". Without emptying the log here, front() below
    // would return that line instead of the answer to the join.
    joiner.log->take();
    joiner->joinRoom(c.joinName);
    w.pump();
    ASSERT_FALSE(joiner.log->lines.empty());
    EXPECT_EQ(joiner.log->lines.front(), c.expected);
    EXPECT_EQ(joiner->isConnectedAndReady(), true) << "a failed or finished join leaves the client ready";
  }
}

TEST(EngineRooms, CreatingATakenNameFailsWithAReason) {
  MemoryWorld w;
  auto& a = w.add("a");
  auto& b = w.add("b");
  a->createRoom("1234");
  w.pump();
  b->createRoom("1234");
  w.pump();
  EXPECT_TRUE(b.log->has("create failed: a room named \"1234\" already exists"));
  EXPECT_FALSE(b->inRoom());
  // A count of 1 shows that the refused creation left no second room behind.
  EXPECT_EQ(w.engine.roomCount(), 1u);
}

TEST(EngineRooms, RandomJoinMatchesOnlyVisibleOpenRoomsWithSpaceAndTheListedProperties) {
  struct Spec {
    std::string name;
    std::string gn;
    int tp;
    // Rows fill these fields by position, so a new field belongs at the end. {"Room1111", "RPS",
    // 2, true, false} keeps listed true and turns off only visible.
    bool listed = true;
    bool visible = true;
    bool open = true;
    // Players joined after the owner, who already holds one seat: tp 2 with 1 extra is full, and
    // so is tp 3 with 2.
    int extraPlayers = 0;
  };
  struct Case {
    const char* what;
    std::vector<Spec> rooms;
    std::string gn;
    int tp;
    std::string expected;  // the room joined, or "" for a failure
  };
  const Case cases[] = {
      {"same game and count", {{"Room1111", "RPS", 2}}, "RPS", 2, "Room1111"},
      {"same game, other count", {{"Room1111", "RPS", 3}}, "RPS", 2, ""},
      {"other game", {{"Room1111", "Quiz", 2}}, "RPS", 2, ""},
      {"friend room that lists nothing", {{"4321", "RPS", 2, false}}, "RPS", 2, ""},
      {"hidden room", {{"Room1111", "RPS", 2, true, false}}, "RPS", 2, ""},
      {"closed room", {{"Room1111", "RPS", 2, true, true, false}}, "RPS", 2, ""},
      {"full room", {{"Room1111", "RPS", 2, true, true, true, 1}}, "RPS", 2, ""},
      {"the older of two matches", {{"Room1111", "Memory", 4}, {"Room2222", "Memory", 4}}, "Memory", 4, "Room1111"},
      {"skips the full one", {{"Room1111", "Bingo", 3, true, true, true, 2}, {"Room2222", "Bingo", 3}}, "Bingo", 3,
       "Room2222"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryWorld w;
    // Rooms are created in list order with a pump after each one. This makes Room1111 the older
    // room in the rows with two rooms, which the row about the older match relies on.
    for (auto& spec : c.rooms) {
      auto& owner = w.add("owner of " + spec.name);
      RoomOptions o;
      // tp serves both as the seat limit and as the "tp" property. The row "same game, other
      // count" therefore differs from the request in both, and doesn't tell which of the two ruled
      // the room out.
      o.maxPlayers = spec.tp;
      o.visible = spec.visible;
      o.open = spec.open;
      o.customProperties = {{"gn", spec.gn}, {"tp", spec.tp}};
      // An unlisted property still exists in the room but takes no part in matching. Room 4321
      // carries the right gn and tp and must still not be found.
      if (spec.listed) o.propertiesListedInLobby = {"gn", "tp"};
      owner->createRoom(spec.name, o);
      w.pump();
      for (int i = 0; i < spec.extraPlayers; ++i) {
        auto& filler = w.add("filler");
        // Fillers join by name, which a closed room refuses, so a row with open set to false can't
        // also be given extra players.
        filler->joinRoom(spec.name);
        w.pump();
      }
    }
    auto& seeker = w.add("seeker");
    seeker.log->take();
    seeker->joinRandomRoom({{"gn", c.gn}, {"tp", c.tp}}, c.tp);
    w.pump();
    if (c.expected.empty()) {
      // rfind with position 0 is a prefix test: it compares only the start of the line and leaves
      // the rest of the reason free.
      EXPECT_EQ(seeker.log->find("random failed").rfind("random failed: no open room matches", 0), 0u)
          << seeker.log->find("");
      EXPECT_FALSE(seeker->inRoom());
    } else {
      ASSERT_TRUE(seeker->inRoom());
      EXPECT_EQ(seeker->currentRoom()->name(), c.expected);
    }
  }
}

TEST(EngineRooms, RandomJoinComparesIntegersOfAnyWidthByValue) {
  MemoryWorld w;
  auto& owner = w.add("owner");
  RoomOptions o;
  o.maxPlayers = 2;
  // The owner stores tp as an int64 while the seeker below asks with a plain 2. Matching that
  // compared the types as well as the numbers would miss this room.
  o.customProperties = {{"gn", "RPS"}, {"tp", Value::int64(2)}};
  o.propertiesListedInLobby = {"gn", "tp"};
  owner->createRoom("Room5555", o);
  w.pump();
  auto& seeker = w.add("seeker");
  seeker->joinRandomRoom({{"gn", "RPS"}, {"tp", 2}}, 2);
  w.pump();
  EXPECT_TRUE(seeker->inRoom());
}

TEST(EngineRooms, ActorNumbersCountFromOneAndAreNeverReused) {
  MemoryWorld w;
  auto& a = w.add("a");
  auto& b = w.add("b");
  a->createRoom("R");
  w.pump();
  b->joinRoom("R");
  w.pump();
  b->leaveRoom();
  w.pump();
  // Actor 2 has already left when c arrives, so only actor 1 is seated. Handing out the lowest
  // free number, or the player count plus one, would give 2 again; a counter that only rises gives
  // 3.
  auto& c = w.add("c");
  c->joinRoom("R");
  w.pump();
  EXPECT_TRUE(b.log->has("left"));
  EXPECT_EQ(a->localActorNumber(), 1);
  EXPECT_EQ(c->localActorNumber(), 3);
  std::vector<int> actors;
  for (auto& [n, p] : a->currentRoom()->players()) actors.push_back(n);
  EXPECT_EQ(actors, (std::vector<int>{1, 3}));
  EXPECT_EQ(c->currentRoom()->player(1)->nickname, "a");
  EXPECT_TRUE(c->currentRoom()->player(3)->isLocal);
}

// RoomOf seats its members in order, so r[0], r[1] and r[2] are actors 1, 2 and 3. When actor 1
// leaves, 2 is the lowest number still there, and both remaining clients must come to the same
// answer.
TEST(EngineRooms, TheMasterIsTheFirstJoinerAndPassesToTheLowestActivePlayer) {
  RoomOf r(3);
  auto& a = r[0];
  auto& b = r[1];
  auto& c = r[2];
  EXPECT_TRUE(a->isMasterClient());
  EXPECT_FALSE(b->isMasterClient());
  EXPECT_EQ(c->masterActorNumber(), 1);
  a->leaveRoom();
  r.w.pump();
  for (auto* p : {&b, &c}) {
    EXPECT_TRUE(p->log->has("gone 1"));
    EXPECT_TRUE(p->log->has("master 2"));
    EXPECT_EQ((*p)->masterActorNumber(), 2);
  }
  EXPECT_TRUE(b->isMasterClient());
}

TEST(EngineRooms, NextPlayerGoesToTheNextHigherActorNumberAndWraps) {
  MemoryWorld w;
  // The pointers are kept while further players are added, so add() must not move the players it
  // already holds.
  std::vector<MemoryWorld::Player*> p;
  for (int i = 0; i < 5; ++i) p.push_back(&w.add("p" + std::to_string(i)));
  (*p[0])->createRoom("R");
  w.pump();
  // One join per pump fixes the numbering: p[i] becomes actor i + 1.
  for (int i = 1; i < 5; ++i) {
    (*p[i])->joinRoom("R");
    w.pump();
  }
  (*p[2])->leaveRoom();  // actor 3
  (*p[3])->leaveRoom();  // actor 4
  w.pump();
  auto& room = *(*p[1])->currentRoom();  // actors 1, 2 and 5
  // With 3 and 4 gone, the next number above 2 is 5. Nothing is above 5, so the turn wraps to 1.
  // The chained call below follows 2 to 5 to 1, which is p0.
  EXPECT_EQ(room.nextPlayer(2)->actorNumber, 5);
  EXPECT_EQ(room.nextPlayer(5)->actorNumber, 1);
  EXPECT_EQ(room.nextPlayer(1)->actorNumber, 2);
  EXPECT_EQ(room.nextPlayer(room.nextPlayer(2)->actorNumber)->nickname, "p0");
}

TEST(EngineRooms, ServiceRefusesAnotherApplicationIdentityOrRegion) {
  struct Case {
    std::string appId, region;
    std::string expected;
  };
  // An empty region asks for none in particular and is accepted by the "eu" server; a region that
  // is given has to match.
  const Case cases[] = {
      {"com.example.other", "", "disconnected: application identity \"com.example.other\" is not served here"},
      {"de.tovar.zarnimix", "us", "disconnected: this server serves region \"eu\", not \"us\""},
      {"de.tovar.zarnimix", "eu", "connected"},
      {"de.tovar.zarnimix", "", "connected"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.appId + " " + c.region);
    server::EngineSettings s;
    s.region = "eu";
    MemoryWorld w(s);
    net::RoomClientContext ctx;
    ctx.appId = c.appId;
    ctx.region = c.region;
    auto& p = w.add("p", "0.1", ctx);
    // There is no pump before this check, so add() itself must carry the connection as far as the
    // welcome or the refusal.
    ASSERT_FALSE(p.log->lines.empty());
    EXPECT_EQ(p.log->lines.front(), c.expected);
    EXPECT_EQ(p->isConnected(), c.expected == "connected");
  }
}

TEST(EngineRooms, LobbyAndRoomOperationsNeedAWelcomedClientOutsideARoom) {
  MemoryWorld w;
  auto& a = w.add("a", "");  // not connected
  // None of these calls returns its error here. Each one reports through its own failure notice,
  // which is why three different prefixes are expected below.
  a->joinRoom("R");
  a->createRoom("R");
  a->joinRandomRoom();
  w.pump();
  EXPECT_TRUE(a.log->has("join failed: joining a room: not connected to the room service"));
  EXPECT_TRUE(a.log->has("create failed: creating a room: not connected to the room service"));
  EXPECT_TRUE(a.log->has("random failed: joining a random room: not connected to the room service"));
  EXPECT_FALSE(a->loadLevel("MainMenu 1"));

  a->connect("0.1");
  w.pump();
  a->joinLobby();
  w.pump();
  EXPECT_TRUE(a->inLobby());
  a->createRoom("R");
  EXPECT_FALSE(a->isConnectedAndReady()) << "not ready while the creation is under way";
  w.pump();
  // A creation already failed earlier in this test, so the log is emptied to tie the next failure
  // to the room "S".
  a.log->take();
  a->createRoom("S");
  w.pump();
  EXPECT_TRUE(a.log->has("create failed: creating a room: already in room \"R\""));
}

}  // namespace
}  // namespace zx::test

// The room client's own behaviour on the in-memory transport: the room-synchronised scene load and the
// messages it holds, leaving during a join, nickname updates, and the reasons it gives.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "server/room_test_support.h"

namespace zx::test {
namespace {

using net::RaiseEventOptions;
using net::Receivers;

struct SyncedRoom {
  SyncedRoom() : master(w.add("m")), follower(w.add("f")), bystander(w.add("b")) {
    master->automaticallySyncScene = true;
    follower->automaticallySyncScene = true;
    master->createRoom("R");
    w.pump();
    follower->joinRoom("R");
    bystander->joinRoom("R");
    w.pump();
    for (auto* p : {&master, &follower, &bystander}) p->log->take();
  }
  MemoryWorld w;
  MemoryWorld::Player& master;
  MemoryWorld::Player& follower;
  MemoryWorld::Player& bystander;  // sync off
};

TEST(RoomClientSceneSync, TheMastersLoadTakesTheMembersThatFollow) {
  SyncedRoom r;
  // The loading bar asks on every physics step until the scene is replaced.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.master->loadLevel("RPSGameTwoPlayer"));
  r.master->raiseEvent(0, Array{Value("first move")}, RaiseEventOptions{Receivers::All});
  r.w.pump();
  EXPECT_EQ(r.follower.scenesLoaded, (std::vector<std::string>{"RPSGameTwoPlayer"}));
  EXPECT_TRUE(r.bystander.scenesLoaded.empty());
  EXPECT_EQ(r.w.engine.findRoom("0.1", "R")->scene, "RPSGameTwoPlayer");
  EXPECT_EQ(r.follower->currentRoom()->scene(), "RPSGameTwoPlayer");
  // The event raised after the load waited while the follower's new scene started.
  EXPECT_FALSE(r.follower.log->has("event 0 [\"first move\"] from 1"));
  EXPECT_FALSE(r.master.log->has("event 0 [\"first move\"] from 1")) << "the master's own dispatch holds too";
  EXPECT_TRUE(r.bystander.log->has("event 0 [\"first move\"] from 1"));
  r.w.pump();
  EXPECT_TRUE(r.follower.log->has("event 0 [\"first move\"] from 1"));
  EXPECT_TRUE(r.master.log->has("event 0 [\"first move\"] from 1"));
}

TEST(RoomClientSceneSync, ALoadFromACallbackHoldsTheRestOfThatDispatch) {
  SyncedRoom r;
  // The master starts the rematch when the other player accepts (event 11).
  r.master->eventReceived.subscribe([&](uint8_t code, const Value&, int) {
    if (code == 11) r.master->loadLevel("RPSGameTwoPlayer");
  });
  r.follower->raiseEvent(11, Array{Value(true)});
  r.follower->raiseEvent(12, Array{Value("after the accept")});
  r.master->dispatch();
  EXPECT_EQ(r.master.scenesLoaded, (std::vector<std::string>{"RPSGameTwoPlayer"}));
  EXPECT_TRUE(r.master.log->has("event 11 [true] from 2"));
  EXPECT_FALSE(r.master.log->has("event 12 [\"after the accept\"] from 2"));
  r.master->dispatch();
  EXPECT_TRUE(r.master.log->has("event 12 [\"after the accept\"] from 2"));
}

TEST(RoomClientSceneSync, EveryDeviceLoadingTheSameSceneLoadsItOnce) {
  SyncedRoom r;
  // Each device asks for the results itself; the follower must not load them a second time.
  r.follower->loadLevel("WinnersMultiPlayer");
  r.master->loadLevel("WinnersMultiPlayer");
  r.w.pump(3);
  EXPECT_EQ(r.follower.scenesLoaded, (std::vector<std::string>{"WinnersMultiPlayer"}));
  EXPECT_EQ(r.master.scenesLoaded, (std::vector<std::string>{"WinnersMultiPlayer"}));
  // A load by a member that is not the master stays on that device.
  r.follower->loadLevel("MainMenu 1");
  r.w.pump(2);
  EXPECT_EQ(r.master.scenesLoaded.back(), "WinnersMultiPlayer");
}

TEST(RoomClientSceneSync, ALateJoinerFollowsTheRoomsSceneAndALoadOutsideARoomIsRefused) {
  SyncedRoom r;
  r.master->loadLevel("QuizGameMultiPlayer");
  r.w.pump();
  std::vector<std::string> log;
  net::RoomClientContext ctx;
  ctx.log = [&](const std::string& l) { log.push_back(l); };
  auto& late = r.w.add("late", "0.1", ctx);
  late->automaticallySyncScene = true;
  EXPECT_FALSE(late->loadLevel("QuizGameMultiPlayer"));
  EXPECT_NE(std::find(log.begin(), log.end(), "room-synchronised load of \"QuizGameMultiPlayer\" refused: not in a room"),
            log.end());
  EXPECT_TRUE(late.scenesLoaded.empty());
  late->joinRoom("R");
  r.w.pump();
  EXPECT_EQ(late.scenesLoaded, (std::vector<std::string>{"QuizGameMultiPlayer"}));
}

TEST(RoomClient, LeavingWhileAJoinIsUnderWayLeavesTheRoomAgain) {
  MemoryWorld w;
  auto& owner = w.add("owner");
  owner->createRoom("R");
  w.pump();
  auto& p = w.add("p");
  p.log->take();
  p->joinRoom("R");
  EXPECT_TRUE(p->leaveRoom());
  w.pump(2);
  EXPECT_EQ(p.log->lines, (std::vector<std::string>{"left"}));
  EXPECT_FALSE(p->inRoom());
  EXPECT_TRUE(p->isConnectedAndReady());
  EXPECT_EQ(w.engine.findRoom("0.1", "R")->members.size(), 1u);
  // And a cancelled search reports no failure the menu would retry on.
  p->joinRandomRoom({{"gn", "RPS"}}, 2);
  p->leaveRoom();
  w.pump();
  EXPECT_EQ(p.log->find("random failed"), "");
}

TEST(RoomClient, LeavingEndsRoomTrafficAtOnce) {
  RoomOf r(2);
  auto& a = r[0];
  auto& b = r[1];
  a->raiseEvent(1, Array{Value(1)});
  b->leaveRoom();
  EXPECT_FALSE(b->inRoom());
  EXPECT_FALSE(b->raiseEvent(1, Array{Value(2)}));
  b.log->take();
  r.w.pump();
  EXPECT_EQ(b.log->lines, (std::vector<std::string>{"left", "failed: raising an event needs a room, and the client is in none"}))
      << "the event raised for b before it left is not delivered";
}

TEST(RoomClient, TheNicknameIsSentOnlyWhenItChanges) {
  MemoryWorld w;
  auto& a = w.add("Guest1");
  auto& b = w.add("b");
  a->createRoom("R");
  w.pump();
  b->joinRoom("R");
  w.pump();
  auto before = w.engine.stats().messagesIn;
  for (int i = 0; i < 100; ++i) a->setNickname("Guest1");  // the lobby sets it every frame
  EXPECT_EQ(w.engine.stats().messagesIn, before);
  a->setNickname("Anna");
  EXPECT_EQ(w.engine.stats().messagesIn, before + 1);
  w.pump();
  EXPECT_EQ(b->currentRoom()->player(1)->nickname, "Anna");
  EXPECT_EQ(a->localPlayer()->nickname, "Anna");

  // A typed name too long for the service is shortened (on a character boundary), not refused, so
  // both devices see the same name; control characters go.
  std::string longName = "Zoë\t" + std::string(70, 'z');
  a->setNickname(longName);
  w.pump();
  std::string expected = "Zoë" + std::string(60, 'z');
  EXPECT_EQ(a->nickname(), expected);
  EXPECT_EQ(b->currentRoom()->player(1)->nickname, expected);
  EXPECT_EQ(a.log->find("failed"), "");
}

TEST(RoomClient, ANicknameThatIsNotUtf8HasEachBadByteShownAsAQuestionMark) {
  // The service refuses a name that is not UTF-8; the client mends it rather than lose the connection.
  struct Case {
    const char* what;
    std::string typed;
    std::string sent;
  };
  const Case cases[] = {
      {"two- and four-byte characters", "\xE2\x82\xAC \xF0\x9F\x8E\xB2", "\xE2\x82\xAC \xF0\x9F\x8E\xB2"},
      {"an overlong form", "a\xC0\x80" "b", "a??b"},
      {"a surrogate", "\xED\xA0\x80", "???"},
      {"beyond Unicode", "\xF4\x90\x80\x80", "????"},
      {"a lead byte above F4", "\xF5\x80\x80\x80", "????"},
      {"a character cut short", "ok\xE2\x82", "ok??"},
      {"a stray continuation byte", "\x80x", "?x"},
      {"the delete character", "x\x7Fy", "xy"},
  };
  MemoryWorld w;
  auto& a = w.add("a", "");
  for (auto& c : cases) {
    a->setNickname(c.typed);
    EXPECT_EQ(a->nickname(), c.sent) << c.what;
  }
}

TEST(RoomClient, EveryDisconnectHasAReason) {
  MemoryWorld w;
  struct Case {
    const char* what;
    std::string url;
    std::string expected;
  };
  const Case cases[] = {
      {"no such in-memory service", "memory://nobody-here",
       "disconnected: no in-memory room service is registered as \"nobody-here\""},
      {"an unusable URL", "http://example.com", "disconnected: server URL \"http://example.com\": unsupported scheme \"http\" (use ws, wss or memory)"},
      {"nothing listens", "ws://127.0.0.1:1/rooms", "disconnected: nothing listens at ws://127.0.0.1:1/rooms (connection refused)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    net::RoomClientContext ctx;
    ctx.serverUrl = c.url;
    RoomClient client(ctx);
    Recorder log(client);
    client.connect("0.1");
    for (int i = 0; i < 500 && log.lines.empty(); ++i) {
      client.dispatch();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{c.expected}));
    EXPECT_FALSE(client.isConnected());
  }

  auto& a = w.add("a");
  EXPECT_FALSE(a->connect("0.1")) << "already connected";
  a->disconnect();
  a->disconnect();
  w.pump(2);
  EXPECT_EQ(a.log->lines.back(), "disconnected: disconnected by the client");
  EXPECT_EQ(std::count(a.log->lines.begin(), a.log->lines.end(), "disconnected: disconnected by the client"), 1);
  a->connect("0.1");
  w.pump();
  EXPECT_EQ(a.log->lines.back(), "connected");
}

TEST(RoomClient, AStoppedServiceDisconnectsItsClients) {
  auto w = std::make_unique<MemoryWorld>();
  net::RoomClientContext ctx;
  ctx.serverUrl = w->hub.url();
  RoomClient client(ctx);
  Recorder log(client);
  client.connect("0.1");
  client.dispatch();
  w.reset();
  client.dispatch();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"connected", "disconnected: the in-memory room service has stopped"}));
}

}  // namespace
}  // namespace zx::test

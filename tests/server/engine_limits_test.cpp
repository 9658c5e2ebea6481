// Trust and limits of the engine: malformed, oversized or out-of-order input closes only the connection
// that sent it, floods are cut by the rate limit, silent connections time out, sizes and names are
// checked, and a client acts only in its own room.
#include <gtest/gtest.h>

#include "server/room_test_support.h"

namespace zx::test {
namespace {

using namespace wire;

// Two well-behaved players in room "R" exchanging events, and a raw client next to them.
struct Bystanders {
  explicit Bystanders(server::EngineSettings s = {}) : w(s), a(w.add("a")), b(w.add("b")) {
    a->createRoom("R");
    w.pump();
    b->joinRoom("R");
    w.pump();
  }
  // The room still works for the two of them.
  void expectStillPlaying() {
    a.log->take();
    b.log->take();
    a->raiseEvent(4, Array{Value("still here")});
    b->currentRoom()->setCustomProperties({{"Turn", 9}});
    w.pump();
    EXPECT_TRUE(b.log->has("event 4 [\"still here\"] from 1"));
    EXPECT_TRUE(a.log->has("room props {\"Turn\":9}"));
    EXPECT_TRUE(a->isConnected() && b->isConnected());
  }
  MemoryWorld w;
  MemoryWorld::Player& a;
  MemoryWorld::Player& b;
};

TEST(EngineLimits, BadInputClosesOnlyTheConnectionThatSentIt) {
  struct Case {
    const char* what;
    bool helloFirst;
    std::vector<uint8_t> bytes;
    std::string reasonStart;
  };
  std::vector<uint8_t> huge(70 * 1024, 0xc0);
  const Case cases[] = {
      {"not MessagePack", true, {0xc1, 0x00}, "malformed message: not valid MessagePack"},
      {"trailing bytes", true, {0x91, 0x02, 0x00}, "malformed message: extra bytes after the message: 1"},
      {"unknown message", true, {0x91, 0x63}, "malformed message: unknown client message number 99"},
      {"a field of the wrong type", true, {0x92, 0x04, 0x05}, "malformed message: join room: name must be a string"},
      {"a truncated message", true, {0x93, 0x0b, 0x01}, "malformed message: message ends in the middle of a value"},
      {"oversized", true, huge, "message of 71680 bytes is over the limit of 65536"},
      {"no hello first", false, encode(ClientMessage{JoinLobby{}}), "the first message must be hello, not join lobby"},
      {"hello twice", true, encode(ClientMessage{Hello{1, kDefaultAppId, "0.1", "", "x"}}), "hello sent twice"},
      {"an old protocol", false, encode(ClientMessage{Hello{0, kDefaultAppId, "0.1", "", "x"}}),
       "protocol version 0 is not supported (this server speaks 1 to 2)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bystanders s;
    RawClient raw(s.w.hub.url());
    if (c.helloFirst) raw.hello();
    raw.send(c.bytes);
    EXPECT_TRUE(raw.closed());
    EXPECT_EQ(raw.closingReason().rfind(c.reasonStart, 0), 0u) << raw.closingReason();
    s.expectStillPlaying();
  }
}

TEST(EngineLimits, AFloodIsCutByTheRateLimitWhileTheRoomPlaysOn) {
  server::EngineSettings settings;
  settings.limits.messagesPerSecond = 20;
  settings.limits.messageBurst = 40;
  Bystanders s(settings);
  auto& flooder = s.w.add("flooder");
  flooder->joinRoom("R");
  s.w.pump();
  // A steady rate within the limit is fine.
  for (int i = 0; i < 30; ++i) {
    flooder->raiseEvent(1, Array{Value(i)});
    s.w.advance(50);
  }
  s.w.pump();
  EXPECT_TRUE(flooder->isConnected());
  // Forty at once on top of that is not.
  for (int i = 0; i < 40; ++i) flooder->raiseEvent(1, Array{Value(i)});
  s.w.pump();
  EXPECT_TRUE(flooder.log->has("disconnected: more than 20 messages a second"));
  EXPECT_TRUE(s.a.log->has("gone 3"));
  s.expectStillPlaying();
  EXPECT_EQ(s.w.engine.stats().refusals.at(ErrorCode::RateLimited), 1u);
}

TEST(EngineLimits, SilentConnectionsTimeOut) {
  server::EngineSettings settings;
  settings.idleTimeoutMs = 5000;
  settings.helloTimeoutMs = 1000;
  Bystanders s(settings);
  RawClient mute(s.w.hub.url());
  s.w.advance(1000);
  EXPECT_EQ(mute.closingReason(), "no hello within 1000 ms");
  // The players keep the connection alive with their pings; one that stops answering is dropped.
  for (int i = 0; i < 10; ++i) {
    s.w.advance(1000);
    s.a->dispatch();
  }
  EXPECT_TRUE(s.a->isConnected());
  s.b->dispatch();
  EXPECT_TRUE(s.b.log->has("disconnected: nothing received for 5000 ms"));
}

TEST(EngineLimits, SizesAndNamesAreChecked) {
  Bystanders s;
  std::string big(17 * 1024, 'x');
  // The client refuses what it knows the service would refuse, so nothing is lost on the way.
  EXPECT_FALSE(s.a->currentRoom()->setCustomProperties({{"big", big}}));
  EXPECT_FALSE(s.a->raiseEvent(1, Array{Value(big)}));
  EXPECT_FALSE(s.a->setPlayerCustomProperties(2, {{std::string(65, 'k'), 1}}));
  s.w.pump();
  EXPECT_EQ(s.a->currentRoom()->customProperties().count("big"), 0u);
  EXPECT_EQ(s.a.log->find("failed: room properties would take").rfind("failed: room properties would take 17", 0), 0u);
  EXPECT_EQ(s.a.log->find("failed: event 1").rfind("failed: event 1: content of", 0), 0u);

  // The service checks the same on its own, for clients that do not.
  RawClient raw(s.w.hub.url());
  raw.hello();
  raw.send(CreateRoom{std::string(65, 'r'), {}});
  raw.send(CreateRoom{"bad\nname", {}});
  RoomOptions tooMany;
  tooMany.maxPlayers = 65;
  raw.send(CreateRoom{"ok", tooMany});
  raw.send(JoinRoom{"R"});
  raw.send(SetRoomProperties{{{"big", big}}});
  raw.send(SetPlayerProperties{1, {{"", 1}}});
  raw.send(SetNickname{std::string(80, 'n')});
  auto failures = raw.received<OperationFailed>();
  std::vector<std::string> reasons;
  for (auto& f : failures) reasons.push_back(f.reason);
  std::vector<std::string> expected = {
      "room name is longer than 64 bytes", "room name contains a control character",
      "maxPlayers must be between 0 and 64",
      "room properties would take " + std::to_string(encodedSize(Table{{"big", big}})) +
          " bytes, over the limit of 16384",
      "property key is empty", "nickname is longer than 64 bytes"};
  EXPECT_EQ(reasons, expected);
  EXPECT_FALSE(raw.closed());
  s.expectStillPlaying();
}

TEST(EngineLimits, AClientActsOnlyInItsOwnRoom) {
  Bystanders s;
  auto& other = s.w.add("other");
  other->createRoom("Elsewhere");
  s.w.pump();
  RawClient raw(s.w.hub.url());
  raw.hello();
  // Outside any room nothing reaches a room.
  raw.send(RaiseEvent{1, Value("hi"), Receivers::All, {}, false, true});
  raw.send(SetRoomProperties{{{"Turn", 1}}});
  raw.send(SetPlayerProperties{1, {{"score", 1}}});
  // Inside one, actor numbers name players of that room only, and only the master loads scenes.
  raw.send(JoinRoom{"R"});
  raw.send(SetPlayerProperties{7, {{"score", 1}}});
  raw.send(RaiseEvent{1, Value("to 1 of R"), Receivers::Actors, {1}, false, true});
  raw.send(LoadScene{"RPSGameTwoPlayer"});
  std::vector<ErrorCode> codes;
  for (auto& f : raw.received<OperationFailed>()) codes.push_back(f.code);
  EXPECT_EQ(codes, (std::vector<ErrorCode>{ErrorCode::NotInRoom, ErrorCode::NotInRoom, ErrorCode::NotInRoom,
                                           ErrorCode::NoSuchPlayer, ErrorCode::NotMaster}));
  s.w.pump();
  EXPECT_TRUE(s.a.log->has("event 1 \"to 1 of R\" from 3")) << "stamped with the sender's own actor number";
  EXPECT_EQ(other.log->lines, (std::vector<std::string>{"connected", "created", "joined Elsewhere as 1"}))
      << "nothing reached the other room";
  EXPECT_EQ(other->currentRoom()->player(1)->properties.size(), 0u);
}

}  // namespace
}  // namespace zx::test

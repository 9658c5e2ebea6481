// The room client against servers that misbehave (a fake server on loopback): one that never welcomes
// it, one that floods it while the app is idle, and one that sends frames no sound server sends. Each ends
// in a clear reason and the ordinary no-connection state, never in a client that waits for good.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/fake_room_server.h"
#include "platform/net/frame_watch.h"
#include "server/room_test_support.h"
#include "server/socket_support.h"

namespace zx::test {
namespace {

using net::FrameWatch;

// A client wired to one fake server, with a recorder of what it reports and the lines it logs. The
// log callback keeps this object's address, so the object must stay where it was built.
struct ClientOf {
  explicit ClientOf(const FakeRoomServer& server, int64_t welcomeTimeoutMs = 0) {
    net::RoomClientContext ctx;
    ctx.serverUrl = server.url();
    ctx.log = [this](const std::string& l) { logLines.push_back(l); };
    // Zero leaves the context's own default in force; only the timeout test passes a value.
    if (welcomeTimeoutMs) ctx.welcomeTimeoutMs = welcomeTimeoutMs;
    client = std::make_unique<RoomClient>(ctx);
    // The recorder is attached before a test can call connect, so no report comes before it
    // listens.
    log = std::make_unique<Recorder>(*client);
  }
  // Pumps the client until the recorder holds a disconnect line; find gives an empty string as
  // long as there is none.
  bool disconnectedWithin(int ms) {
    return pumpUntil({client.get()}, [&] { return !log->find("disconnected").empty(); }, ms);
  }
  std::unique_ptr<RoomClient> client;
  std::unique_ptr<Recorder> log;
  std::vector<std::string> logLines;
};

// The server accepts the upgrade but is never told to send its welcome, so only the client's 400
// ms limit can end the wait.
TEST(RoomClientFaults, AServerThatNeverWelcomesTheClientTimesOut) {
  FakeRoomServer server;
  ClientOf c(server, 400);
  c.client->connect("0.1");
  ASSERT_TRUE(server.acceptUpgrade());
  // The clock starts after the upgrade, so the bound below measures the wait for the welcome and
  // not the connecting.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(c.disconnectedWithin(5000));
  // The pump above would put up with almost 5 s; this tighter bound shows that the short limit was
  // the one applied.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(c.log->find("disconnected"), "disconnected: the room service at " + server.url() +
                                             " took the connection but sent no welcome within 0.4 s");
  EXPECT_FALSE(c.client->isConnected());
  // Seen from the server's end: the socket must really be closed, not just the client's state
  // changed.
  EXPECT_TRUE(server.clientGone(2000)) << "the client hung up";
}

TEST(RoomClientFaults, FramesNoSoundServerSendsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // after the welcome
    std::string reason;          // the end of the disconnect reason
  };
  // The expected reasons follow from the bytes: 0x03E7 is close code 999, and 0x03E9 is 1001. One
  // payload byte cannot hold the two-byte code. In the last case the line break in the reason is
  // reported as a space, which keeps the reason on one line.
  const Case cases[] = {
      {"a header announcing 2^62 bytes", {0x82, 0x7F, 0x40, 0, 0, 0, 0, 0, 0, 0},
       "the room service announced a message of 4611686018427387904 bytes, over the client's limit of 1048576 bytes; "
       "the client closed the connection"},
      {"a close frame with a reason that is not text", {0x88, 0x04, 0x03, 0xE8, 0xFF, 0xFE},
       "the room service closed the connection with a close reason that is not UTF-8 text; the client closed the connection"},
      {"a close frame with a code no one may send", {0x88, 0x02, 0x03, 0xE7},
       "the room service closed the connection with the close code 999, which no endpoint may send; the client closed "
       "the connection"},
      {"a close frame of one byte", {0x88, 0x01, 0x03},
       "the room service closed the connection with a malformed close frame (1 bytes); the client closed the connection"},
      {"a close frame with a readable reason", {0x88, 0x07, 0x03, 0xE9, 'b', 'y', 'e', '\n', '!'},
       "the server closed the connection (code 1001: bye !)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case ends its connection, so the next one needs a fresh server and client.
    FakeRoomServer server;
    ClientOf client(server);
    client.client->connect("0.1");
    ASSERT_TRUE(server.acceptUpgrade());
    server.welcome();
    // Waiting for the connected report puts the bad bytes after the handshake; sent earlier, they
    // could fail as part of it.
    ASSERT_TRUE(pumpUntil({client.client.get()}, [&] { return client.log->has("connected"); }));
    server.sendRaw(c.bytes);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.disconnectedWithin(5000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "a server that does not hang up is cut off";
    EXPECT_EQ(client.log->find("disconnected"), "disconnected: " + c.reason);
    EXPECT_FALSE(client.client->isConnected());
  }
}

TEST(RoomClientFaults, AFloodWhileTheAppIsIdleEndsTheConnectionAtTheQueuesLimit) {
  FakeRoomServer server;
  ClientOf c(server);
  c.client->connect("0.1");
  ASSERT_TRUE(server.acceptUpgrade());
  server.welcome();
  ASSERT_TRUE(pumpUntil({c.client.get()}, [&] { return c.log->has("connected"); }));
  // The app runs no frame (automation waiting for its next command): nothing is dispatched meanwhile.
  server.flood(wire::Pong{1, 2});
  // The deadline keeps the test from hanging if the client never closes; the loop only watches the
  // server and must not dispatch, or the queue would drain.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server.floodEnded() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(server.floodEnded()) << "the client hung up on its own, after " << server.sent() << " messages";
  // The close happened without a dispatch, but the game hears of it only through one, and a single
  // call has to be enough.
  c.client->dispatch();
  EXPECT_EQ(c.log->find("disconnected"),
            "disconnected: the room service floods the client (more than 10000 messages or 1048576 bytes waiting for "
            "the app); the client closed the connection");
  EXPECT_FALSE(c.client->isConnected());
}

TEST(FrameWatch, NamesWhatIsWrongHoweverTheBytesArrive) {
  const std::string upgrade = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n";
  struct Case {
    const char* what;
    std::vector<uint8_t> frames;
    std::string problem;  // empty: nothing wrong
    unsigned closeCode = 0;
  };
  // The limit is 256 bytes for each message: 0x0100 is exactly 256 and passes, even after a 2-byte
  // message, so the count starts anew. In the second case the next header's four bytes fall inside
  // the 200 still owed to the first fragment, so nothing is wrong yet. A close without a code
  // reads as 1005, but 1005 sent on the wire is an error and leaves closeCode at 0.
  const Case cases[] = {
      {"a small message, then one at the limit", {0x82, 0x02, 0x91, 0x01, 0x82, 0x7E, 0x01, 0x00}, ""},
      {"fragments that add up to more than the limit",
       {0x02, 0x7E, 0x00, 0xC8, 0x80, 0x7E, 0x00, 0xC8},  // two frames of 200 bytes, the payload not sent
       ""},
      {"a sound close without a code", {0x88, 0x00}, "", 1005},
      {"a sound close with a reason", {0x88, 0x04, 0x0F, 0xA0, 'o', 'k'}, "", 4000},
      {"close code 1005 sent on the wire", {0x88, 0x02, 0x03, 0xED}, "closed the connection with the close code 1005, which no endpoint may send"},
  };
  for (const Case& c : cases) {
    // A stream may be split anywhere, so a header cut between two feeds must give the same verdict
    // as one that arrives whole.
    for (bool byteByByte : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (byteByByte ? ", byte by byte" : ""));
      FrameWatch w(256);
      // The watch is fed the raw stream from its start, so the HTTP answer comes before the first
      // frame.
      std::vector<uint8_t> all(upgrade.begin(), upgrade.end());
      all.insert(all.end(), c.frames.begin(), c.frames.end());
      if (byteByByte)
        for (uint8_t b : all) w.feed(&b, 1);
      else
        w.feed(all.data(), all.size());
      EXPECT_EQ(w.problem(), c.problem);
      EXPECT_EQ(w.closeCode(), c.closeCode);
    }
  }
  // The payload of the first fragment counts too.
  FrameWatch w(256);
  std::vector<uint8_t> bytes(upgrade.begin(), upgrade.end());
  for (uint8_t b : {0x02, 0x7E, 0x00, 0xC8}) bytes.push_back(b);
  bytes.insert(bytes.end(), 200, 'x');
  // The last fragment's header alone brings the total to 200 + 200 = 400, over 256; its payload is
  // never fed, so the announcement must be enough.
  for (uint8_t b : {0x80, 0x7E, 0x00, 0xC8}) bytes.push_back(b);
  w.feed(bytes.data(), bytes.size());
  EXPECT_EQ(w.problem(), "announced a message of 400 bytes, over the client's limit of 256 bytes");
}

}  // namespace
}  // namespace zx::test

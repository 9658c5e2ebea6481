// One client trying to harm everyone else on a real zarnimix-server, with a steady pair of players
// beside it measuring their own events: cheap random joins over many rooms, filling the room table,
// spending the memory, guessing rejoin tokens, hammering a large property table, flooding a room-mate,
// bytes that are not UTF-8, half-open upgrades, and connections past the file limit.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <chrono>
#include <thread>

#include "server/socket_support.h"
#include "server/wire_by_hand.h"

namespace zx::test {
namespace {

using namespace byhand;
using Clock = std::chrono::steady_clock;

// Two players in their own room raising events to each other; each event's trip is timed.
class SteadyPair {
 public:
  explicit SteadyPair(uint16_t port, const std::string& room = "Pair") : a(port), b(port) {
    a.send(hello("0.1", "steadyA"));
    b.send(hello("0.1", "steadyB"));
    a.expect(101);
    b.expect(101);
    a.send(createRoom(room, 2, map(0), {}));
    a.expect(103);
    b.send(cat({arr(2), integer(4), str(room)}));
    ok = b.expect(103).kind == Node::Arr;
    a.expect(106);
  }
  // `n` events each way; the slowest trip in milliseconds (or 1e9 when one never came).
  double slowestTripMs(int n) {
    double worst = 0;
    for (int i = 0; i < n; ++i) {
      for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        auto t0 = Clock::now();
        from->send(cat({arr(7), integer(11), integer(1), arr(1), integer(i), integer(0), arr(0), boolean(false),
                        boolean(true)}));
        if (to->expect(113).kind != Node::Arr) return 1e9;
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return worst;
  }
  Socket a, b;
  bool ok = false;
};

// A settings file with these [limits] lines.
std::string limitsFile(const std::filesystem::path& dir, const std::string& lines) {
  auto path = (dir / "limits.toml").string();
  std::ofstream(path) << "[limits]\n" << lines;
  return path;
}

TEST(SocketAbuse, RandomJoinsCostTheSameWithTwentyThousandRoomsAndStallNobody) {
  auto dir = makeTempDir("zx-abuse-");
  ServerProcess server({"--config", limitsFile(dir, "room_create_burst = 1000000\nrooms_per_minute = 1000000\n"
                                                    "rooms_per_address_per_minute = 1000000\nmessages_per_second = 1000000\n"
                                                    "message_burst = 1000000\nmax_waiting_rooms = 100000\n")});
  ASSERT_TRUE(server.running());
  // 20,000 rooms that no random join matches, kept by their time to live.
  std::vector<std::thread> fillers;
  for (int f = 0; f < 4; ++f)
    fillers.emplace_back([&, f] {
      Socket s(server.port());
      s.send(hello());
      s.expect(101);
      for (int batch = 0; batch < 50; ++batch) {
        for (int i = batch * 100; i < batch * 100 + 100; ++i) {
          s.send(createRoom("fill-" + std::to_string(f) + "-" + std::to_string(i), 4,
                            cat({map(1), str("gn"), str("Other")}), {"gn"}, 0, 300000));
          s.send(cat({arr(1), integer(6)}));
        }
        for (int i = 0; i < 100; ++i) s.expect(105);
      }
    });
  for (auto& t : fillers) t.join();
  auto filled = httpGet(server.port(), "/metrics");
  EXPECT_NE(filled.find("zarnimix_rooms 20000"), std::string::npos) << filled.substr(filled.find("\nzarnimix_rooms "), 22);

  SteadyPair pair(server.port());
  ASSERT_TRUE(pair.ok);
  std::atomic<bool> attacking{true};
  std::atomic<int> answered{0};
  std::thread attacker([&] {
    Socket s(server.port());
    s.send(hello());
    s.expect(101);
    while (attacking) {
      for (int i = 0; i < 50; ++i) s.send(cat({arr(3), integer(5), map(1), str("gn"), str("RPS"), integer(2)}));
      for (int i = 0; i < 50; ++i)
        if (s.expect(104).kind == Node::Arr) answered++;
    }
  });
  double worst = pair.slowestTripMs(50);
  attacking = false;
  attacker.join();
  EXPECT_LT(worst, 50.0) << "the pair's slowest event";
  EXPECT_GT(answered.load(), 1000) << "random joins answered while the pair played";
  EXPECT_NE(httpGet(server.port(), "/healthz").find("200 OK"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(SocketAbuse, TheRoomTableCannotBeFilledByOneClient) {
  auto dir = makeTempDir("zx-abuse-");
  ServerProcess server({"--config", limitsFile(dir, "max_waiting_rooms = 20\n")});
  ASSERT_TRUE(server.running());
  // One connection creating and leaving rooms with a long time to live: after its burst it is refused.
  Socket attacker(server.port());
  attacker.send(hello());
  attacker.expect(101);
  int created = 0, refused = 0;
  for (int i = 0; i < 30; ++i) {
    attacker.send(createRoom("spam-" + std::to_string(i), 2, map(0), {}, 0, 300000));
    auto m = attacker.next();
    if (m.value.kind == Node::Arr && m.value[0].i == 103) {
      created++;
      attacker.send(cat({arr(1), integer(6)}));
      attacker.expect(105);
    } else if (m.value.kind == Node::Arr && m.value[0].i == 104) {
      refused++;
      EXPECT_NE(m.value[3].s.find("creates rooms too fast"), std::string::npos) << m.value[3].s;
    }
  }
  EXPECT_EQ(created, 10);
  EXPECT_EQ(refused, 20);
  // Many connections together fill at most the waiting-room limit; then an emptied room goes at once.
  for (int c = 0; c < 4; ++c) {
    Socket s(server.port());
    s.send(hello());
    s.expect(101);
    for (int i = 0; i < 10; ++i) {
      s.send(createRoom("more-" + std::to_string(c) + "-" + std::to_string(i), 2, map(0), {}, 0, 300000));
      s.expect(103);
      s.send(cat({arr(1), integer(6)}));
      s.expect(105);
    }
  }
  auto roomsNow = httpGet(server.port(), "/metrics");
  EXPECT_NE(roomsNow.find("zarnimix_rooms 20\n"), std::string::npos) << roomsNow.substr(roomsNow.find("\nzarnimix_rooms "), 30);
  // Every other player still makes its room.
  SteadyPair pair(server.port(), "Room1234");
  EXPECT_TRUE(pair.ok);
  EXPECT_LT(pair.slowestTripMs(5), 50.0);
  std::filesystem::remove_all(dir);
}

TEST(SocketAbuse, AMemoryBudgetRefusesWhatWouldPassItAndTheServerLives) {
  ServerProcess server({"--memory-budget-mb", "16"});
  ASSERT_TRUE(server.running());
  SteadyPair pair(server.port());
  ASSERT_TRUE(pair.ok);
  // Rooms that outlive their members (a lost player is kept for 300 s), each with a full cache of
  // large events, one connection each.
  std::string big(15000, 'x');
  int memoryRefusals = 0;
  for (int c = 0; c < 200 && memoryRefusals == 0; ++c) {
    Socket s(server.port());
    s.send(hello());
    s.expect(101);
    s.send(createRoom("hoard-" + std::to_string(c), 2, map(0), {}, 300000, 300000));
    auto m = s.next();
    if (m.value[0].i == 104) {
      memoryRefusals += m.value[3].s.find("memory budget") != std::string::npos;
      break;
    }
    for (int e = 0; e < 17; ++e)
      s.send(cat({arr(7), integer(11), integer(1), str(big), integer(0), arr(0), boolean(true), boolean(true)}));
    s.send(cat({arr(2), integer(12), integer(1)}));
    for (int k = 0; k < 30; ++k) {
      auto x = s.next();
      if (!x.ok || x.closeCode) break;
      if (x.value[0].i == 104 && x.value[3].s.find("memory budget") != std::string::npos) memoryRefusals++;
      if (x.value[0].i == 114) break;
    }
    s.sendRaw({0x88, 0x82, 0, 0, 0, 0, 0x03, 0xe8});  // gone without leaving: the seat and its cache stay
    s.closeCodeAfter();
  }
  EXPECT_GT(memoryRefusals, 0) << "the budget was never reached";
  EXPECT_LT(pair.slowestTripMs(5), 50.0);
  auto metrics = httpGet(server.port(), "/metrics");
  auto at = metrics.find("\nzarnimix_memory_accounted_bytes ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LE(std::stod(metrics.substr(at + 33)), 17.0 * 1048576);
}

TEST(SocketAbuse, RejoinTokensAreUnguessableAndBoundToTheirSeat) {
  ServerProcess server;
  ASSERT_TRUE(server.running());
  // Tokens of one's own rooms: 128-bit hexadecimal, all different.
  std::set<std::string> tokens;
  Socket s(server.port());
  s.send(hello());
  s.expect(101);
  for (int i = 0; i < 10; ++i) {
    s.send(createRoom("own-" + std::to_string(i), 2, map(0), {}, 60000, 0));
    auto j = s.expect(103);
    ASSERT_EQ(j[4].s.size(), 32u);
    EXPECT_EQ(j[4].s.find_first_not_of("0123456789abcdef"), std::string::npos);
    tokens.insert(j[4].s);
    s.send(cat({arr(1), integer(6)}));
    s.expect(105);
  }
  EXPECT_EQ(tokens.size(), 10u);
  // A victim's seat, kept while its connection is lost: the attacker's own tokens do not open it.
  std::string victimToken;
  {
    Socket victim(server.port());
    victim.send(hello());
    victim.expect(101);
    victim.send(createRoom("Victim", 2, map(0), {}, 60000, 60000));
    victimToken = victim.expect(103)[4].s;
    victim.sendRaw({0x88, 0x82, 0, 0, 0, 0, 0x03, 0xe8});
    victim.closeCodeAfter();
  }
  for (auto& t : tokens) {
    s.send(cat({arr(4), integer(14), str("Victim"), integer(1), str(t)}));
    EXPECT_EQ(s.expect(104)[2].i, 14);
  }
  s.send(cat({arr(4), integer(14), str("Victim"), integer(1), str(victimToken)}));
  EXPECT_EQ(s.expect(103)[2].i, 1) << "the right token still opens the seat";
}

TEST(SocketAbuse, UpdatesOfALargePropertyTableDoNotSlowOthers) {
  ServerProcess server({"--messages-per-second", "1000", "--message-burst", "1000"});
  ASSERT_TRUE(server.running());
  SteadyPair pair(server.port());
  ASSERT_TRUE(pair.ok);
  Socket owner(server.port());
  owner.send(hello());
  owner.expect(101);
  Bytes table = map(1000);
  for (int k = 0; k < 1000; ++k) table = cat({table, str("k" + std::to_string(k)), integer(k)});
  owner.send(createRoom("Big", 0, table, {}));
  ASSERT_EQ(owner.expect(103).kind, Node::Arr);
  std::atomic<bool> attacking{true};
  std::vector<std::thread> attackers;
  for (int t = 0; t < 8; ++t)
    attackers.emplace_back([&, t] {
      Socket s(server.port());
      s.send(hello());
      s.expect(101);
      s.send(cat({arr(2), integer(4), str("Big")}));
      s.expect(103);
      for (int i = 0; attacking; ++i) {
        s.send(cat({arr(2), integer(7), map(1), str("k" + std::to_string((t * 97 + i) % 1000)), integer(i)}));
        if (i % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(40));
      }
    });
  double worst = pair.slowestTripMs(40);
  attacking = false;
  for (auto& t : attackers) t.join();
  EXPECT_LT(worst, 50.0);
}

TEST(SocketAbuse, ARoomMateFloodingLargeEventsIsCutNotItsReceiver) {
  ServerProcess server;
  ASSERT_TRUE(server.running());
  Socket victim(server.port()), flooder(server.port());
  victim.send(hello());
  flooder.send(hello());
  victim.expect(101);
  flooder.expect(101);
  victim.send(createRoom("Shared", 2, map(0), {}));
  victim.expect(103);
  flooder.send(cat({arr(2), integer(4), str("Shared")}));
  flooder.expect(103);
  // 16 KB reliable events far faster than the byte rate: the flooder goes (rate-limited), the victim stays.
  std::string big(15000, 'y');
  for (int i = 0; i < 120; ++i)
    flooder.send(cat({arr(7), integer(11), integer(1), str(big), integer(0), arr(0), boolean(false), boolean(true)}));
  auto closing = flooder.expect(116, 200);
  ASSERT_EQ(closing.kind, Node::Arr);
  EXPECT_EQ(closing[1].i, 102);
  EXPECT_NE(closing[2].s.find("bytes a second"), std::string::npos) << closing[2].s;
  auto left = victim.expect(107, 200);
  ASSERT_EQ(left.kind, Node::Arr);
  victim.send(cat({arr(2), integer(12), integer(7)}));
  EXPECT_EQ(victim.expect(114)[1].i, 7) << "the receiver is still served";
}

TEST(SocketAbuse, AReceiverThatFallsBehindIsToldBeforeItIsClosed) {
  ServerProcess server({"--messages-per-second", "5000", "--message-burst", "5000", "--bytes-per-second", "100000000",
                        "--byte-burst", "100000000"});
  ASSERT_TRUE(server.running());
  Socket sender(server.port()), slow(server.port());
  sender.send(hello());
  slow.send(hello());
  sender.expect(101);
  slow.expect(101);
  sender.send(createRoom("Slow", 2, map(0), {}));
  sender.expect(103);
  slow.send(cat({arr(2), integer(4), str("Slow")}));
  slow.expect(103);
  sender.expect(106);
  // The slow one reads nothing while far more than its queue limit is sent to it.
  std::string big(15000, 'z');
  for (int i = 0; i < 400; ++i)
    sender.send(cat({arr(7), integer(11), integer(1), str(big), integer(0), arr(0), boolean(false), boolean(true)}));
  ASSERT_EQ(sender.expect(107, 1000).kind, Node::Arr) << "the slow receiver is removed";
  auto closing = slow.expect(116, 1000);
  ASSERT_EQ(closing.kind, Node::Arr) << "Closing comes before the close";
  EXPECT_EQ(closing[1].i, 108);
  EXPECT_EQ(slow.closeCodeAfter(), 1013);
}

TEST(SocketAbuse, TextThatIsNotUtf8IsRefusedInEventsAndNestedKeys) {
  ServerProcess server;
  ASSERT_TRUE(server.running());
  SteadyPair pair(server.port());
  ASSERT_TRUE(pair.ok);
  Bytes bad = {0xa2, 0xc3, 0x28};  // a str of two bytes that are not UTF-8
  pair.a.send(cat({arr(7), integer(11), integer(1), arr(1), bad, integer(0), arr(0), boolean(false), boolean(true)}));
  auto f1 = pair.a.expect(104);
  EXPECT_EQ(f1[2].i, 9);
  EXPECT_NE(f1[3].s.find("not valid UTF-8"), std::string::npos);
  pair.a.send(cat({arr(2), integer(7), map(1), str("t"), map(1), bad, integer(1)}));
  auto f2 = pair.a.expect(104);
  EXPECT_EQ(f2[2].i, 9);
  EXPECT_LT(pair.slowestTripMs(3), 50.0);
}

TEST(SocketAbuse, HalfOpenUpgradesShowInTheMetrics) {
  ServerProcess server;
  ASSERT_TRUE(server.running());
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(server.port());
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::string half = "GET /rooms HTTP/1.1\r\nHost: x\r\n";
  (void)!::write(fd, half.data(), half.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto metrics = httpGet(server.port(), "/metrics");
  // The metrics request itself is one handshake under way, the half-open one the other.
  EXPECT_NE(metrics.find("zarnimix_pending_handshakes 2"), std::string::npos) << metrics;
  close(fd);
}

TEST(SocketAbuse, PastTheFileLimitConnectionsAreRefusedWithAReason) {
  // 100 descriptors: a quarter kept for the process's own files, three for each of the two event loops.
  ServerProcess server({"--threads", "2"}, {"/usr/bin/prlimit", "--nofile=100:100"});
  ASSERT_TRUE(server.running()) << server.log();
  EXPECT_NE(server.log().find("max_connections=69"), std::string::npos) << server.log();
  std::vector<std::unique_ptr<Socket>> held;
  for (int i = 0; i < 69; ++i) {
    held.push_back(std::make_unique<Socket>(server.port()));
    held.back()->send(hello());
    ASSERT_EQ(held.back()->expect(101).kind, Node::Arr) << i;
  }
  Socket extra(server.port());
  ASSERT_TRUE(extra.upgraded);
  auto closing = extra.expect(116);
  ASSERT_EQ(closing.kind, Node::Arr);
  EXPECT_EQ(closing[1].i, 109);
  EXPECT_EQ(extra.closeCodeAfter(), 1013);
  held[0]->send(cat({arr(2), integer(12), integer(3)}));
  EXPECT_EQ(held[0]->expect(114)[1].i, 3);
}

}  // namespace
}  // namespace zx::test

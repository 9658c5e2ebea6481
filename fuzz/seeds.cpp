/*
 * Builds the starting inputs for the fuzz targets by running sample messages through the real
 * encoder, so they follow the wire format as the codec changes. One set holds single messages; the
 * other packs several into one input, framed as the engine target unpacks them. Both draw on the
 * same list of client messages. Writing the seeds to disk is a separate step that depends on the
 * environment.
 */
#include "fuzz/seeds.h"

#include <cstdio>
#include <cstdlib>

#include "platform/net/wire/codec.h"

namespace zx::fuzz {

using namespace wire;

namespace {
// The order matters: engineSeeds picks messages by index, 0 for the hello, 2 to 4 for creating and
// joining, and everything from 5 on as play. A new message belongs at the end.
std::vector<ClientMessage> sampleClientMessages() {
  RoomOptions o{2, true, true, {{"gn", "RPS"}, {"tp", 2}}, {"gn", "tp"}, 1000, 1000};
  return {Hello{1, kDefaultAppId, "0.1", "", "Guest1"},
          JoinLobby{},
          CreateRoom{"Room1234", o},
          JoinRoom{"Room1234"},
          JoinRandomRoom{{{"gn", "RPS"}, {"tp", 2}}, 2},
          SetRoomProperties{{{"Turn", 1}, {"TStart", Value::int64(99)}}},
          SetRoomFlags{false, false},
          SetPlayerProperties{1, {{"score", 100}, {"gone", nullptr}}},
          SetNickname{"Anna"},
          RaiseEvent{2, Table{{"turn", 1}, {"move", Value::byte(2)}}, Receivers::Others, {}, true, true},
          RaiseEvent{0, Array{Value("Guest"), Value(1.5f), Value(2.5), Value(Bytes{1, 2})}, Receivers::Actors, {1, 2}, false, false},
          Ping{12345},
          LoadScene{"RPSGameTwoPlayer"},
          RejoinRoom{"Room1234", 1, "0123456789abcdef"},
          LeaveRoom{}};
}
}  // namespace

std::vector<std::vector<uint8_t>> wireSeeds() {
  std::vector<std::vector<uint8_t>> out;
  for (auto& m : sampleClientMessages()) out.push_back(encode(m));
  JoinedRoom j;
  j.room.name = "R";
  j.room.players = {{1, "a", false, {{"score", 1}}}};
  out.push_back(encode(ServerMessage{j}));
  out.push_back(encode(ServerMessage{Event{3, Array{Value::int64(-5)}, 2}}));
  out.push_back(encode(ServerMessage{Closing{ErrorCode::RateLimited, "too fast"}}));
  return out;
}

std::vector<std::vector<uint8_t>> engineSeeds() {
  auto frame = [](std::vector<uint8_t>& out, uint8_t conn, const std::vector<uint8_t>& m) {
    out.push_back(conn);
    out.push_back(uint8_t(m.size() >> 8));
    // The cast keeps the low byte: 300 bytes are written as 1 and 44, since 1 * 256 + 44 = 300.
    // Two bytes limit a message to 65535.
    out.push_back(uint8_t(m.size()));
    out.insert(out.end(), m.begin(), m.end());
  };
  auto msgs = sampleClientMessages();
  std::vector<std::vector<uint8_t>> out;
  // Every connection says hello, one creates the room, the others join and play.
  std::vector<uint8_t> game;
  for (uint8_t c = 0; c < 3; ++c) frame(game, c, encode(msgs[0]));
  frame(game, 0, encode(msgs[2]));
  frame(game, 1, encode(msgs[3]));
  // Spreads the rest over the three connections: message 5 comes from connection 2, 6 from 0, 7
  // from 1.
  for (size_t i = 5; i < msgs.size(); ++i) frame(game, uint8_t(i % 3), encode(msgs[i]));
  out.push_back(game);
  std::vector<uint8_t> random;
  frame(random, 2, encode(msgs[0]));
  frame(random, 2, encode(msgs[4]));
  frame(random, 0xff, {});  // a tick after a jump of the clock
  out.push_back(random);
  return out;
}

// Does nothing when the variable is unset or empty. The folder must already exist; a file that
// cannot be opened is skipped.
void writeSeedsIfAsked(const std::vector<std::vector<uint8_t>>& seeds) {
  const char* dir = std::getenv("ZX_FUZZ_WRITE_SEEDS");
  if (!dir || !*dir) return;
  int n = 0;
  for (auto& s : seeds) {
    std::string path = std::string(dir) + "/seed-" + std::to_string(n++);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(s.data(), 1, s.size(), f);
      std::fclose(f);
    }
  }
}

}  // namespace zx::fuzz

// The wire format: values keep their types through MessagePack, every message survives a round trip,
// and the decoder turns hostile input into an error instead of a crash or a huge allocation.
#include <gtest/gtest.h>

#include <limits>

#include "platform/net/url.h"
#include "platform/net/wire/codec.h"

namespace zx::wire {
namespace {

// Encodes and decodes each value and compares both value and type. The type matters because a
// plain 64-bit integer in the 32-bit range is read as int32 (see the next test), so int64(5) has
// to carry a mark of its own to come back as int64.
TEST(WireValue, EveryTypeSurvivesARoundTripWithItsType) {
  const Value cases[] = {
      Value(),
      Value(true),
      Value(0),
      Value(-1),
      Value(128),
      Value(std::numeric_limits<int32_t>::min()),
      Value(std::numeric_limits<int32_t>::max()),
      Value::int64(5),
      Value::int64(std::numeric_limits<int64_t>::min()),
      Value(1.5f),
      Value(2.0f),  // integral floats stay floats
      Value(-3.0),
      Value(0.0),
      Value(-0.1),
      Value(""),
      Value("Guest1234 ü"),
      Value::byte(0),
      Value::byte(255),
      Value(Bytes{0, 1, 254, 255}),
      Value(Array{}),
      Value(Array{Value("SEND"), Value(3)}),
      Value(Table{{"turn", 2}, {"move", Value::byte(3)}}),
      Value(Table{{"nested", Table{{"list", Array{Value(Table{}), Value(Array{Value()})}}}}}),
  };
  for (auto& v : cases) {
    SCOPED_TRACE(v.toString());
    auto bytes = encodeValue(v);
    // The size worked out in advance must match the bytes really written, for every kind of value.
    EXPECT_EQ(bytes.size(), encodedSize(v));
    auto back = decodeValue(bytes);
    // Stops here on failure, since the lines below read the decoded message.
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.message, v);
    EXPECT_EQ(back.message->type(), v.type());
  }
}

TEST(WireValue, ForeignMessagePackIsReadSensibly) {
  // A plain 64-bit integer beyond the 32-bit range reads as int64; within it as int32.
  auto big = decodeValue(std::vector<uint8_t>{0xcf, 0, 0, 0, 1, 0, 0, 0, 0});
  // The low four bytes are zero and the one above them is 1, which makes 2^32, too big for int32.
  ASSERT_TRUE(big);
  EXPECT_EQ(*big.message, Value::int64(1LL << 32));
  // Seven written in the full eight bytes: the value decides the type, not the width it was sent
  // in.
  auto small = decodeValue(std::vector<uint8_t>{0xd3, 0, 0, 0, 0, 0, 0, 0, 7});
  ASSERT_TRUE(small);
  EXPECT_EQ(*small.message, Value(7));
}

TEST(WireDecoder, HostileInputIsAnError) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string error;
  };
  // The nil that follows completes the innermost array, so the depth is the only thing wrong with
  // this input.
  std::vector<uint8_t> deep(40, 0x91);  // forty nested one-element arrays
  deep.push_back(0xc0);
  // The two huge headers claim 4294967295 and 2147483647 entries with no body. They must fail on
  // the limit and not as a message cut short, which shows that the count is checked before entries
  // are read.
  const Case cases[] = {
      {"empty", {}, "empty message"},
      {"reserved byte", {0xc1}, "not valid MessagePack"},
      {"truncated string", {0xa5, 'a', 'b'}, "message ends in the middle of a value"},
      {"huge array header, no body", {0xdd, 0xff, 0xff, 0xff, 0xff}, "message breaks a size limit"},
      {"huge map header, no body", {0xdf, 0x7f, 0xff, 0xff, 0xff}, "message breaks a size limit"},
      {"nesting too deep", deep, "message breaks a size limit"},
      {"non-string table key", {0x81, 0x01, 0x02}, "table keys must be strings"},
      {"duplicate table key", {0x82, 0xa1, 'k', 0x01, 0xa1, 'k', 0x02}, "duplicate table key \"k\""},
      {"unknown extension", {0xd4, 0x07, 0x00}, "unknown extension type 7 of 1 bytes"},
      {"int64 extension of the wrong size", {0xd5, 0x01, 0x00, 0x00}, "unknown extension type 1 of 2 bytes"},
      {"unsigned beyond int64", {0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "integer above the 64-bit signed range"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = decodeValue(c.bytes);
    EXPECT_FALSE(d);
    // Only the start of the error is compared, so the decoder may add details after it.
    EXPECT_EQ(d.error.rfind(c.error, 0), 0u) << d.error;
  }
  // With a depth limit of 2, four nested arrays are refused and two are still accepted, so the
  // limit itself is allowed.
  DecodeLimits tight;
  tight.maxDepth = 2;
  EXPECT_FALSE(decodeValue(encodeValue(Value(Array{Value(Array{Value(Array{Value(Array{})})})})), tight));
  EXPECT_TRUE(decodeValue(encodeValue(Value(Array{Value(Array{})})), tight));
}

// Declared without a general body: only the two specialisations below exist, and callers must name
// the type because it appears only in the result.
template <class M>
std::vector<M> allMessages();

// One sample for each client message. The round-trip test compares the count with the variant's,
// so a new message type needs a sample here.
template <>
std::vector<ClientMessage> allMessages() {
  RoomOptions o{4, false, true, {{"gn", "Quiz"}, {"tp", 4}}, {"gn", "tp"}, 5000, 60000};
  // Some samples carry values that are easily lost: a null property, a flag left unset, an int64
  // property and a negative ping.
  return {Hello{1, "de.tovar.zarnimix", "0.1", "eu", "Guest7"},
          JoinLobby{},
          CreateRoom{"Room1234", o},
          JoinRoom{"4321"},
          JoinRandomRoom{{{"gn", "RPS"}, {"tp", 2}}, 2},
          LeaveRoom{},
          SetRoomProperties{{{"Turn", 1}, {"TStart", Value::int64(123456789012)}, {"gone", nullptr}}},
          SetRoomFlags{false, std::nullopt},
          SetPlayerProperties{3, {{"score", 100}}},
          SetNickname{"Anna"},
          RaiseEvent{9, Array{Value(true)}, Receivers::Actors, {1, 3}, true, false},
          Ping{-42},
          LoadScene{"WinnersMultiPlayer"},
          RejoinRoom{"R", 2, "abcdef"}};
}

// The same for the server's messages, under the same count check.
template <>
std::vector<ServerMessage> allMessages() {
  // Two players, one with properties and one with an empty table, so both shapes pass through the
  // nested room.
  JoinedRoom j;
  j.room = {"R", 3, false, true, {{"gn", "Bingo"}}, {"gn"}, 2, "BingoGameMultiPlayer",
            {{1, "a", false, {{"score", 5}}}, {2, "b", true, {}}}, 1000, 2000};
  j.yourActor = 2;
  j.created = true;
  j.rejoinToken = "token";
  return {Welcome{99, "eu", Limits{}, "3fa29c1e"},
          JoinedLobby{},
          j,
          OperationFailed{4, ErrorCode::RoomFull, "room \"R\" is full"},
          LeftRoom{},
          PlayerJoined{{5, "e", false, {{"k", Value::byte(1)}}}},
          PlayerLeft{5, true},
          MasterChanged{2},
          RoomPropertiesChanged{{{"Turn", 2}}, 1},
          RoomFlagsChanged{false, false, 2},
          PlayerPropertiesChanged{1, {{"score", 100}}, 2},
          NicknameChanged{1, "z"},
          Event{0, Array{Value("Guest1"), Value(300)}, 2},
          Pong{10, 20},
          SceneLoad{"RPSGameTwoPlayer", 1},
          Closing{ErrorCode::RateLimited, "more than 100 messages a second"},
          Redirect{JoinRoom::kOp, "ws://10.0.0.2:7750/rooms", "3fa29c1e"}};
}

// Takes every sample through encode, decode and encode again, first for the client's messages and
// then for the server's.
TEST(WireMessages, EveryMessageSurvivesARoundTrip) {
  auto client = allMessages<ClientMessage>();
  EXPECT_EQ(client.size(), std::variant_size_v<ClientMessage>);
  for (auto& m : client) {
    SCOPED_TRACE(opName(opOf(m)));
    auto bytes = encode(m);
    auto back = decodeClientMessage(bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.message->index(), m.index());
    // Comparing the second encoding with the first finds a field the decoder dropped or changed
    // without comparing the messages field by field. It relies on the encoder writing equal
    // messages as equal bytes.
    EXPECT_EQ(encode(*back.message), bytes);
  }
  auto server = allMessages<ServerMessage>();
  EXPECT_EQ(server.size(), std::variant_size_v<ServerMessage>);
  for (auto& m : server) {
    SCOPED_TRACE(opName(opOf(m)));
    auto bytes = encode(m);
    auto back = decodeServerMessage(bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.message->index(), m.index());
    EXPECT_EQ(encode(*back.message), bytes);
  }
}

TEST(WireMessages, LaterFieldsAreIgnoredAndMissingOnesNamed) {
  // An array of three: the op, the name "R" and an extra true that a newer client might add.
  auto withExtra = decodeClientMessage(std::vector<uint8_t>{0x93, 0x04, 0xa1, 'R', 0xc3});
  ASSERT_TRUE(withExtra) << withExtra.error;
  EXPECT_EQ(std::get<JoinRoom>(*withExtra.message).name, "R");
  // An array holding nothing but the op; the op is not counted as a field, hence "got 0".
  auto missing = decodeClientMessage(std::vector<uint8_t>{0x91, 0x0b});
  EXPECT_EQ(missing.error, "raise event: expected at least 6 fields, got 0");
  // The cast makes a value outside the enum. The encoder writes it as it is, so the range check
  // under test is the decoder's.
  auto badReceivers = decodeClientMessage(encode(ClientMessage{RaiseEvent{1, Value(), Receivers(7), {}, false, true}}));
  EXPECT_EQ(badReceivers.error, "raise event: receivers must be between 0 and 3");
  // A version 1 server's Welcome has no node yet.
  auto welcome = encode(ServerMessage{Welcome{5, "eu", Limits{}, "gone"}});
  // The header now announces four elements, the op and three fields, instead of five. It has to
  // change together with the cut below, or the message would end in the middle of a value.
  welcome[0] = 0x94;
  // "gone" takes five bytes at the end: one for the length and four letters.
  welcome.resize(welcome.size() - 5);
  auto old = decodeServerMessage(welcome);
  ASSERT_TRUE(old) << old.error;
  // A missing node is no error, unlike the missing fields above; it reads as empty.
  EXPECT_EQ(std::get<Welcome>(*old.message).node, "");
}

TEST(ServiceUrl, ParsesTheThreeKindsAndExplainsTheRest) {
  struct Case {
    std::string text;
    std::string parsed;  // ServiceUrl::text(), or the error
  };
  // What the text leaves out is filled in: port 80 for ws, 443 for wss, and the path /rooms. The
  // brackets around an IPv6 host are dropped, and both 0 and 70000 fall outside the port range.
  const Case cases[] = {
      {"ws://127.0.0.1:7750/rooms", "ws://127.0.0.1:7750/rooms"},
      {"ws://127.0.0.1:7750", "ws://127.0.0.1:7750/rooms"},
      {"ws://example.com", "ws://example.com:80/rooms"},
      {"wss://rooms.example.com/play", "wss://rooms.example.com:443/play"},
      {"ws://[::1]:9000/r", "ws://::1:9000/r"},
      {"memory://match-test", "memory://match-test"},
      {"127.0.0.1:7750", "server URL \"127.0.0.1:7750\": expected ws://, wss:// or memory://"},
      {"ws://host:0/", "server URL \"ws://host:0/\": the port must be a number from 1 to 65535"},
      {"ws://host:70000", "server URL \"ws://host:70000\": the port must be a number from 1 to 65535"},
      {"ws://:7750", "server URL \"ws://:7750\": no host"},
      {"memory://", "server URL \"memory://\": the in-memory service needs a name"},
  };
  for (auto& c : cases) {
    std::string error;
    auto url = net::parseServiceUrl(c.text, &error);
    // A refused URL gives no result and fills in the error, so one column can hold either outcome.
    EXPECT_EQ(url ? url->text() : error, c.parsed) << c.text;
  }
}

}  // namespace
}  // namespace zx::wire

// The only translation unit that includes msgpack: every message and value is packed and unpacked here.
#include "platform/net/wire/codec.h"

#include <msgpack.hpp>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace zx::wire {

namespace {

constexpr int8_t kExtInt64 = 1;
constexpr int8_t kExtByte = 2;

// ---------------------------------------------------------------- encoding

struct ByteSink {
  Bytes& out;
  void write(const char* p, size_t n) { out.insert(out.end(), p, p + n); }
};
struct CountingSink {
  size_t n = 0;
  void write(const char*, size_t len) { n += len; }
};

template <class S>
using Packer = msgpack::packer<S>;

// The packer with the stream it writes to: floats are written by hand, because the packer would turn
// a float with an integral value (2.0) into an integer, and the type must survive.
template <class S>
struct Out {
  S& stream;
  Packer<S> pk;
  explicit Out(S& s) : stream(s), pk(s) {}
};

template <class S>
void packValue(Out<S>& out, const Value& v);

template <class S>
void packString(Packer<S>& pk, const std::string& s) {
  pk.pack_str(uint32_t(s.size()));
  pk.pack_str_body(s.data(), uint32_t(s.size()));
}

template <class S>
void packTable(Out<S>& out, const Table& t) {
  out.pk.pack_map(uint32_t(t.size()));
  for (auto& [k, v] : t) {
    packString(out.pk, k);
    packValue(out, v);
  }
}

template <class S, class Bits>
void writeFloat(S& stream, uint8_t marker, Bits bits) {
  char b[1 + sizeof(Bits)];
  b[0] = char(marker);
  for (size_t i = 0; i < sizeof(Bits); ++i) b[1 + i] = char(bits >> (8 * (sizeof(Bits) - 1 - i)));
  stream.write(b, sizeof b);
}

template <class S>
void packValue(Out<S>& out, const Value& v) {
  auto& pk = out.pk;
  switch (v.type()) {
    case Value::Type::Null: pk.pack_nil(); break;
    case Value::Type::Bool: v.asBool() ? pk.pack_true() : pk.pack_false(); break;
    case Value::Type::Int32: pk.pack_int32(v.asInt32()); break;
    case Value::Type::Int64: {
      uint64_t u = uint64_t(v.asInt64());
      char b[8];
      for (int i = 0; i < 8; ++i) b[i] = char(u >> (56 - 8 * i));
      pk.pack_ext(8, kExtInt64);
      pk.pack_ext_body(b, 8);
      break;
    }
    case Value::Type::Float: {
      float f = v.asFloat();
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      writeFloat(out.stream, 0xca, bits);
      break;
    }
    case Value::Type::Double: {
      double d = v.asDouble();
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      writeFloat(out.stream, 0xcb, bits);
      break;
    }
    case Value::Type::String: packString(pk, v.asString()); break;
    case Value::Type::Byte: {
      char b = char(v.asByte());
      pk.pack_ext(1, kExtByte);
      pk.pack_ext_body(&b, 1);
      break;
    }
    case Value::Type::Bytes: {
      auto& b = v.asBytes();
      pk.pack_bin(uint32_t(b.size()));
      pk.pack_bin_body(reinterpret_cast<const char*>(b.data()), uint32_t(b.size()));
      break;
    }
    case Value::Type::Array:
      pk.pack_array(uint32_t(v.asArray().size()));
      for (auto& e : v.asArray()) packValue(out, e);
      break;
    case Value::Type::Table: packTable(out, v.asTable()); break;
  }
}

template <class S>
void packStrings(Packer<S>& pk, const std::vector<std::string>& list) {
  pk.pack_array(uint32_t(list.size()));
  for (auto& s : list) packString(pk, s);
}

template <class S>
void packPlayer(Out<S>& out, const PlayerInfo& p) {
  auto& pk = out.pk;
  pk.pack_array(4);
  pk.pack_int32(p.actor);
  packString(pk, p.nickname);
  pk.pack(p.inactive);
  packTable(out, p.properties);
}

template <class S>
void packOptionalBool(Packer<S>& pk, const std::optional<bool>& b) {
  if (b)
    pk.pack(*b);
  else
    pk.pack_nil();
}

// Client messages.
template <class S>
struct ClientPacker {
  Out<S>& out;
  Packer<S>& pk = out.pk;
  void operator()(const Hello& m) {
    pk.pack_array(6);
    pk.pack_int(Hello::kOp);
    pk.pack_int32(m.protocol);
    packString(pk, m.appId);
    packString(pk, m.gameVersion);
    packString(pk, m.region);
    packString(pk, m.nickname);
  }
  void operator()(const JoinLobby&) {
    pk.pack_array(1);
    pk.pack_int(JoinLobby::kOp);
  }
  void operator()(const CreateRoom& m) {
    pk.pack_array(3);
    pk.pack_int(CreateRoom::kOp);
    packString(pk, m.name);
    auto& o = m.options;
    pk.pack_array(7);
    pk.pack_int32(o.maxPlayers);
    pk.pack(o.visible);
    pk.pack(o.open);
    packTable(out, o.properties);
    packStrings(pk, o.lobbyProperties);
    pk.pack_int32(o.playerTtlMs);
    pk.pack_int32(o.emptyRoomTtlMs);
  }
  void operator()(const JoinRoom& m) {
    pk.pack_array(2);
    pk.pack_int(JoinRoom::kOp);
    packString(pk, m.name);
  }
  void operator()(const JoinRandomRoom& m) {
    pk.pack_array(3);
    pk.pack_int(JoinRandomRoom::kOp);
    packTable(out, m.expectedProperties);
    pk.pack_int32(m.expectedMaxPlayers);
  }
  void operator()(const LeaveRoom&) {
    pk.pack_array(1);
    pk.pack_int(LeaveRoom::kOp);
  }
  void operator()(const SetRoomProperties& m) {
    pk.pack_array(2);
    pk.pack_int(SetRoomProperties::kOp);
    packTable(out, m.properties);
  }
  void operator()(const SetRoomFlags& m) {
    pk.pack_array(3);
    pk.pack_int(SetRoomFlags::kOp);
    packOptionalBool(pk, m.open);
    packOptionalBool(pk, m.visible);
  }
  void operator()(const SetPlayerProperties& m) {
    pk.pack_array(3);
    pk.pack_int(SetPlayerProperties::kOp);
    pk.pack_int32(m.actor);
    packTable(out, m.properties);
  }
  void operator()(const SetNickname& m) {
    pk.pack_array(2);
    pk.pack_int(SetNickname::kOp);
    packString(pk, m.nickname);
  }
  void operator()(const RaiseEvent& m) {
    pk.pack_array(7);
    pk.pack_int(RaiseEvent::kOp);
    pk.pack_uint8(m.code);
    packValue(out, m.content);
    pk.pack_uint8(uint8_t(m.receivers));
    pk.pack_array(uint32_t(m.targetActors.size()));
    for (auto a : m.targetActors) pk.pack_int32(a);
    pk.pack(m.cache);
    pk.pack(m.reliable);
  }
  void operator()(const Ping& m) {
    pk.pack_array(2);
    pk.pack_int(Ping::kOp);
    pk.pack_int64(m.clientTimeMs);
  }
  void operator()(const LoadScene& m) {
    pk.pack_array(2);
    pk.pack_int(LoadScene::kOp);
    packString(pk, m.scene);
  }
  void operator()(const RejoinRoom& m) {
    pk.pack_array(4);
    pk.pack_int(RejoinRoom::kOp);
    packString(pk, m.name);
    pk.pack_int32(m.actor);
    packString(pk, m.token);
  }
};

// Server messages.
template <class S>
struct ServerPacker {
  Out<S>& out;
  Packer<S>& pk = out.pk;
  void operator()(const Welcome& m) {
    pk.pack_array(4);
    pk.pack_int(Welcome::kOp);
    pk.pack_int64(m.serverTimeMs);
    packString(pk, m.region);
    auto& l = m.limits;
    pk.pack_array(7);
    pk.pack_int32(l.maxMessageBytes);
    pk.pack_int32(l.maxNameBytes);
    pk.pack_int32(l.maxRoomPropertyBytes);
    pk.pack_int32(l.maxPlayerPropertyBytes);
    pk.pack_int32(l.maxEventBytes);
    pk.pack_int32(l.messagesPerSecond);
    pk.pack_int32(l.messageBurst);
  }
  void operator()(const JoinedLobby&) {
    pk.pack_array(1);
    pk.pack_int(JoinedLobby::kOp);
  }
  void operator()(const JoinedRoom& m) {
    pk.pack_array(5);
    pk.pack_int(JoinedRoom::kOp);
    auto& r = m.room;
    pk.pack_array(11);
    packString(pk, r.name);
    pk.pack_int32(r.maxPlayers);
    pk.pack(r.open);
    pk.pack(r.visible);
    packTable(out, r.properties);
    packStrings(pk, r.lobbyProperties);
    pk.pack_int32(r.masterActor);
    packString(pk, r.scene);
    pk.pack_array(uint32_t(r.players.size()));
    for (auto& p : r.players) packPlayer(out, p);
    pk.pack_int32(r.playerTtlMs);
    pk.pack_int32(r.emptyRoomTtlMs);
    pk.pack_int32(m.yourActor);
    pk.pack(m.created);
    packString(pk, m.rejoinToken);
  }
  void operator()(const OperationFailed& m) {
    pk.pack_array(4);
    pk.pack_int(OperationFailed::kOp);
    pk.pack_int32(m.requestOp);
    pk.pack_int32(int32_t(m.code));
    packString(pk, m.reason);
  }
  void operator()(const LeftRoom&) {
    pk.pack_array(1);
    pk.pack_int(LeftRoom::kOp);
  }
  void operator()(const PlayerJoined& m) {
    pk.pack_array(2);
    pk.pack_int(PlayerJoined::kOp);
    packPlayer(out, m.player);
  }
  void operator()(const PlayerLeft& m) {
    pk.pack_array(3);
    pk.pack_int(PlayerLeft::kOp);
    pk.pack_int32(m.actor);
    pk.pack(m.inactive);
  }
  void operator()(const MasterChanged& m) {
    pk.pack_array(2);
    pk.pack_int(MasterChanged::kOp);
    pk.pack_int32(m.masterActor);
  }
  void operator()(const RoomPropertiesChanged& m) {
    pk.pack_array(3);
    pk.pack_int(RoomPropertiesChanged::kOp);
    packTable(out, m.properties);
    pk.pack_int32(m.senderActor);
  }
  void operator()(const RoomFlagsChanged& m) {
    pk.pack_array(4);
    pk.pack_int(RoomFlagsChanged::kOp);
    pk.pack(m.open);
    pk.pack(m.visible);
    pk.pack_int32(m.senderActor);
  }
  void operator()(const PlayerPropertiesChanged& m) {
    pk.pack_array(4);
    pk.pack_int(PlayerPropertiesChanged::kOp);
    pk.pack_int32(m.actor);
    packTable(out, m.properties);
    pk.pack_int32(m.senderActor);
  }
  void operator()(const NicknameChanged& m) {
    pk.pack_array(3);
    pk.pack_int(NicknameChanged::kOp);
    pk.pack_int32(m.actor);
    packString(pk, m.nickname);
  }
  void operator()(const Event& m) {
    pk.pack_array(4);
    pk.pack_int(Event::kOp);
    pk.pack_uint8(m.code);
    packValue(out, m.content);
    pk.pack_int32(m.senderActor);
  }
  void operator()(const Pong& m) {
    pk.pack_array(3);
    pk.pack_int(Pong::kOp);
    pk.pack_int64(m.clientTimeMs);
    pk.pack_int64(m.serverTimeMs);
  }
  void operator()(const SceneLoad& m) {
    pk.pack_array(3);
    pk.pack_int(SceneLoad::kOp);
    packString(pk, m.scene);
    pk.pack_int32(m.senderActor);
  }
  void operator()(const Closing& m) {
    pk.pack_array(3);
    pk.pack_int(Closing::kOp);
    pk.pack_int32(int32_t(m.code));
    packString(pk, m.reason);
  }
};

// ---------------------------------------------------------------- decoding

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& what) { throw DecodeError(what); }

Value toValue(const msgpack::object& o, size_t depth, const DecodeLimits& limits);

Table toTable(const msgpack::object& o, size_t depth, const DecodeLimits& limits) {
  if (o.type != msgpack::type::MAP) fail("expected a table");
  if (depth > limits.maxDepth) fail("values nested deeper than " + std::to_string(limits.maxDepth));
  Table t;
  for (uint32_t i = 0; i < o.via.map.size; ++i) {
    auto& kv = o.via.map.ptr[i];
    if (kv.key.type != msgpack::type::STR) fail("table keys must be strings");
    std::string key(kv.key.via.str.ptr, kv.key.via.str.size);
    auto [it, inserted] = t.emplace(std::move(key), Value());
    if (!inserted) fail("duplicate table key \"" + it->first + "\"");
    it->second = toValue(kv.val, depth + 1, limits);
  }
  return t;
}

Value toValue(const msgpack::object& o, size_t depth, const DecodeLimits& limits) {
  switch (o.type) {
    case msgpack::type::NIL: return Value();
    case msgpack::type::BOOLEAN: return Value(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
      if (o.via.u64 <= uint64_t(std::numeric_limits<int32_t>::max())) return Value::int32(int32_t(o.via.u64));
      if (o.via.u64 <= uint64_t(std::numeric_limits<int64_t>::max())) return Value::int64(int64_t(o.via.u64));
      fail("integer above the 64-bit signed range");
    case msgpack::type::NEGATIVE_INTEGER:
      if (o.via.i64 >= std::numeric_limits<int32_t>::min()) return Value::int32(int32_t(o.via.i64));
      return Value::int64(o.via.i64);
    case msgpack::type::FLOAT32: return Value(float(o.via.f64));
    case msgpack::type::FLOAT64: return Value(o.via.f64);
    case msgpack::type::STR: return Value(std::string(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN: {
      auto p = reinterpret_cast<const uint8_t*>(o.via.bin.ptr);
      return Value(Bytes(p, p + o.via.bin.size));
    }
    case msgpack::type::EXT: {
      auto type = o.via.ext.type();
      auto size = o.via.ext.size;
      auto data = reinterpret_cast<const uint8_t*>(o.via.ext.data());
      if (type == kExtInt64 && size == 8) {
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u = (u << 8) | data[i];
        return Value::int64(int64_t(u));
      }
      if (type == kExtByte && size == 1) return Value::byte(data[0]);
      fail("unknown extension type " + std::to_string(int(type)) + " of " + std::to_string(size) + " bytes");
    }
    case msgpack::type::ARRAY: {
      if (depth > limits.maxDepth) fail("values nested deeper than " + std::to_string(limits.maxDepth));
      Array a;
      a.reserve(o.via.array.size);
      for (uint32_t i = 0; i < o.via.array.size; ++i) a.push_back(toValue(o.via.array.ptr[i], depth + 1, limits));
      return Value(std::move(a));
    }
    case msgpack::type::MAP: return Value(toTable(o, depth, limits));
  }
  fail("unknown MessagePack type");
}

// Reads the fields of one message array, naming the message and the field in every error.
class Fields {
 public:
  Fields(const msgpack::object& array, const char* what, const DecodeLimits& limits)
      : a_(array), what_(what), limits_(limits) {}

  void require(uint32_t count) const {
    if (a_.via.array.size < count)
      fail(std::string(what_) + ": expected at least " + std::to_string(count - 1) + " fields, got " +
           std::to_string(a_.via.array.size - 1));
  }
  const msgpack::object& at(uint32_t i) const { return a_.via.array.ptr[i]; }

  int64_t integer(uint32_t i, int64_t lo, int64_t hi, const char* field) const {
    auto& o = at(i);
    int64_t v;
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
      if (o.via.u64 > uint64_t(std::numeric_limits<int64_t>::max())) bad(field, "is out of range");
      v = int64_t(o.via.u64);
    } else if (o.type == msgpack::type::NEGATIVE_INTEGER) {
      v = o.via.i64;
    } else {
      bad(field, "must be an integer");
    }
    if (v < lo || v > hi) bad(field, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return v;
  }
  int32_t int32(uint32_t i, const char* field) const {
    return int32_t(integer(i, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), field));
  }
  int64_t int64(uint32_t i, const char* field) const {
    return integer(i, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), field);
  }
  bool boolean(uint32_t i, const char* field) const {
    auto& o = at(i);
    if (o.type != msgpack::type::BOOLEAN) bad(field, "must be a boolean");
    return o.via.boolean;
  }
  std::optional<bool> optionalBool(uint32_t i, const char* field) const {
    if (at(i).type == msgpack::type::NIL) return std::nullopt;
    return boolean(i, field);
  }
  std::string string(uint32_t i, const char* field) const {
    auto& o = at(i);
    if (o.type != msgpack::type::STR) bad(field, "must be a string");
    return std::string(o.via.str.ptr, o.via.str.size);
  }
  Table table(uint32_t i, const char* field) const {
    if (at(i).type != msgpack::type::MAP) bad(field, "must be a table");
    return toTable(at(i), 1, limits_);
  }
  Value value(uint32_t i) const { return toValue(at(i), 1, limits_); }
  std::vector<std::string> strings(uint32_t i, const char* field) const {
    auto& o = at(i);
    if (o.type != msgpack::type::ARRAY) bad(field, "must be an array of strings");
    std::vector<std::string> out;
    for (uint32_t k = 0; k < o.via.array.size; ++k) {
      auto& e = o.via.array.ptr[k];
      if (e.type != msgpack::type::STR) bad(field, "must be an array of strings");
      out.emplace_back(e.via.str.ptr, e.via.str.size);
    }
    return out;
  }
  std::vector<int32_t> int32s(uint32_t i, const char* field) const {
    auto& o = at(i);
    if (o.type != msgpack::type::ARRAY) bad(field, "must be an array of integers");
    std::vector<int32_t> out;
    for (uint32_t k = 0; k < o.via.array.size; ++k) {
      Fields inner(o, what_, limits_);
      out.push_back(inner.int32(k, field));
    }
    return out;
  }
  Fields nested(uint32_t i, const char* field, uint32_t count) const {
    auto& o = at(i);
    if (o.type != msgpack::type::ARRAY) bad(field, "must be an array");
    Fields f(o, what_, limits_);
    if (o.via.array.size < count)
      bad(field, "must have at least " + std::to_string(count) + " elements, has " + std::to_string(o.via.array.size));
    return f;
  }
  [[noreturn]] void bad(const char* field, const std::string& problem) const {
    fail(std::string(what_) + ": " + field + " " + problem);
  }

 private:
  const msgpack::object& a_;
  const char* what_;
  const DecodeLimits& limits_;
};

PlayerInfo readPlayer(const Fields& f, uint32_t i) {
  auto p = f.nested(i, "player", 4);
  PlayerInfo out;
  out.actor = p.int32(0, "actor");
  out.nickname = p.string(1, "nickname");
  out.inactive = p.boolean(2, "inactive");
  out.properties = p.table(3, "player properties");
  return out;
}

msgpack::object_handle unpackOne(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  if (bytes.empty()) fail("empty message");
  if (bytes.size() > limits.maxMessageBytes)
    fail("message of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
         std::to_string(limits.maxMessageBytes));
  size_t off = 0;
  msgpack::unpack_limit lim(limits.maxElements, limits.maxEntries, limits.maxMessageBytes, limits.maxMessageBytes, 16,
                            limits.maxDepth + 4);
  msgpack::object_handle oh;
  try {
    oh = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), off, nullptr, nullptr, lim);
  } catch (const msgpack::insufficient_bytes&) {
    fail("message ends in the middle of a value");
  } catch (const msgpack::size_overflow&) {
    fail("message breaks a size limit (elements, entries, length or nesting)");
  } catch (const std::bad_alloc&) {
    fail("message needs too much memory");
  } catch (const std::exception& e) {
    fail(std::string("not valid MessagePack (") + e.what() + ")");
  }
  if (off != bytes.size()) fail("extra bytes after the message: " + std::to_string(bytes.size() - off));
  return oh;
}

int messageOp(const msgpack::object& o) {
  if (o.type != msgpack::type::ARRAY || o.via.array.size == 0)
    fail("a message must be an array starting with its number");
  auto& first = o.via.array.ptr[0];
  if (first.type != msgpack::type::POSITIVE_INTEGER || first.via.u64 > 1000)
    fail("a message must start with its number");
  return int(first.via.u64);
}

ClientMessage readClient(const msgpack::object& o, const DecodeLimits& limits) {
  int op = messageOp(o);
  Fields f(o, opName(op), limits);
  switch (op) {
    case Hello::kOp: {
      f.require(6);
      Hello m;
      m.protocol = f.int32(1, "protocol");
      m.appId = f.string(2, "appId");
      m.gameVersion = f.string(3, "gameVersion");
      m.region = f.string(4, "region");
      m.nickname = f.string(5, "nickname");
      return m;
    }
    case JoinLobby::kOp: return JoinLobby{};
    case CreateRoom::kOp: {
      f.require(3);
      CreateRoom m;
      m.name = f.string(1, "name");
      auto opt = f.nested(2, "options", 7);
      m.options.maxPlayers = opt.int32(0, "maxPlayers");
      m.options.visible = opt.boolean(1, "visible");
      m.options.open = opt.boolean(2, "open");
      m.options.properties = opt.table(3, "properties");
      m.options.lobbyProperties = opt.strings(4, "lobbyProperties");
      m.options.playerTtlMs = opt.int32(5, "playerTtlMs");
      m.options.emptyRoomTtlMs = opt.int32(6, "emptyRoomTtlMs");
      return m;
    }
    case JoinRoom::kOp: {
      f.require(2);
      return JoinRoom{f.string(1, "name")};
    }
    case JoinRandomRoom::kOp: {
      f.require(3);
      JoinRandomRoom m;
      m.expectedProperties = f.table(1, "expectedProperties");
      m.expectedMaxPlayers = f.int32(2, "expectedMaxPlayers");
      return m;
    }
    case LeaveRoom::kOp: return LeaveRoom{};
    case SetRoomProperties::kOp: {
      f.require(2);
      return SetRoomProperties{f.table(1, "properties")};
    }
    case SetRoomFlags::kOp: {
      f.require(3);
      SetRoomFlags m;
      m.open = f.optionalBool(1, "open");
      m.visible = f.optionalBool(2, "visible");
      return m;
    }
    case SetPlayerProperties::kOp: {
      f.require(3);
      SetPlayerProperties m;
      m.actor = f.int32(1, "actor");
      m.properties = f.table(2, "properties");
      return m;
    }
    case SetNickname::kOp: {
      f.require(2);
      return SetNickname{f.string(1, "nickname")};
    }
    case RaiseEvent::kOp: {
      f.require(7);
      RaiseEvent m;
      m.code = uint8_t(f.integer(1, 0, 255, "code"));
      m.content = f.value(2);
      m.receivers = Receivers(f.integer(3, 0, 3, "receivers"));
      m.targetActors = f.int32s(4, "targetActors");
      m.cache = f.boolean(5, "cache");
      m.reliable = f.boolean(6, "reliable");
      return m;
    }
    case Ping::kOp: {
      f.require(2);
      return Ping{f.int64(1, "clientTimeMs")};
    }
    case LoadScene::kOp: {
      f.require(2);
      return LoadScene{f.string(1, "scene")};
    }
    case RejoinRoom::kOp: {
      f.require(4);
      RejoinRoom m;
      m.name = f.string(1, "name");
      m.actor = f.int32(2, "actor");
      m.token = f.string(3, "token");
      return m;
    }
  }
  fail("unknown client message number " + std::to_string(op));
}

ServerMessage readServer(const msgpack::object& o, const DecodeLimits& limits) {
  int op = messageOp(o);
  Fields f(o, opName(op), limits);
  switch (op) {
    case Welcome::kOp: {
      f.require(4);
      Welcome m;
      m.serverTimeMs = f.int64(1, "serverTimeMs");
      m.region = f.string(2, "region");
      auto l = f.nested(3, "limits", 7);
      m.limits.maxMessageBytes = l.int32(0, "maxMessageBytes");
      m.limits.maxNameBytes = l.int32(1, "maxNameBytes");
      m.limits.maxRoomPropertyBytes = l.int32(2, "maxRoomPropertyBytes");
      m.limits.maxPlayerPropertyBytes = l.int32(3, "maxPlayerPropertyBytes");
      m.limits.maxEventBytes = l.int32(4, "maxEventBytes");
      m.limits.messagesPerSecond = l.int32(5, "messagesPerSecond");
      m.limits.messageBurst = l.int32(6, "messageBurst");
      return m;
    }
    case JoinedLobby::kOp: return JoinedLobby{};
    case JoinedRoom::kOp: {
      f.require(5);
      JoinedRoom m;
      auto r = f.nested(1, "room", 11);
      m.room.name = r.string(0, "name");
      m.room.maxPlayers = r.int32(1, "maxPlayers");
      m.room.open = r.boolean(2, "open");
      m.room.visible = r.boolean(3, "visible");
      m.room.properties = r.table(4, "properties");
      m.room.lobbyProperties = r.strings(5, "lobbyProperties");
      m.room.masterActor = r.int32(6, "masterActor");
      m.room.scene = r.string(7, "scene");
      auto& players = r.at(8);
      if (players.type != msgpack::type::ARRAY) r.bad("players", "must be an array");
      Fields pf(players, opName(op), limits);
      for (uint32_t i = 0; i < players.via.array.size; ++i) m.room.players.push_back(readPlayer(pf, i));
      m.room.playerTtlMs = r.int32(9, "playerTtlMs");
      m.room.emptyRoomTtlMs = r.int32(10, "emptyRoomTtlMs");
      m.yourActor = f.int32(2, "yourActor");
      m.created = f.boolean(3, "created");
      m.rejoinToken = f.string(4, "rejoinToken");
      return m;
    }
    case OperationFailed::kOp: {
      f.require(4);
      OperationFailed m;
      m.requestOp = f.int32(1, "requestOp");
      m.code = ErrorCode(f.int32(2, "code"));
      m.reason = f.string(3, "reason");
      return m;
    }
    case LeftRoom::kOp: return LeftRoom{};
    case PlayerJoined::kOp: {
      f.require(2);
      return PlayerJoined{readPlayer(f, 1)};
    }
    case PlayerLeft::kOp: {
      f.require(3);
      return PlayerLeft{f.int32(1, "actor"), f.boolean(2, "inactive")};
    }
    case MasterChanged::kOp: {
      f.require(2);
      return MasterChanged{f.int32(1, "masterActor")};
    }
    case RoomPropertiesChanged::kOp: {
      f.require(3);
      return RoomPropertiesChanged{f.table(1, "properties"), f.int32(2, "senderActor")};
    }
    case RoomFlagsChanged::kOp: {
      f.require(4);
      return RoomFlagsChanged{f.boolean(1, "open"), f.boolean(2, "visible"), f.int32(3, "senderActor")};
    }
    case PlayerPropertiesChanged::kOp: {
      f.require(4);
      return PlayerPropertiesChanged{f.int32(1, "actor"), f.table(2, "properties"), f.int32(3, "senderActor")};
    }
    case NicknameChanged::kOp: {
      f.require(3);
      return NicknameChanged{f.int32(1, "actor"), f.string(2, "nickname")};
    }
    case Event::kOp: {
      f.require(4);
      Event m;
      m.code = uint8_t(f.integer(1, 0, 255, "code"));
      m.content = f.value(2);
      m.senderActor = f.int32(3, "senderActor");
      return m;
    }
    case Pong::kOp: {
      f.require(3);
      return Pong{f.int64(1, "clientTimeMs"), f.int64(2, "serverTimeMs")};
    }
    case SceneLoad::kOp: {
      f.require(3);
      return SceneLoad{f.string(1, "scene"), f.int32(2, "senderActor")};
    }
    case Closing::kOp: {
      f.require(3);
      return Closing{ErrorCode(f.int32(1, "code")), f.string(2, "reason")};
    }
  }
  fail("unknown server message number " + std::to_string(op));
}

template <class T, class Reader>
Decoded<T> decodeWith(std::span<const uint8_t> bytes, const DecodeLimits& limits, Reader read) {
  Decoded<T> out;
  try {
    auto oh = unpackOne(bytes, limits);
    out.message = read(oh.get(), limits);
  } catch (const DecodeError& e) {
    out.error = e.what();
  } catch (const std::bad_alloc&) {
    out.error = "message needs too much memory";
  }
  return out;
}

}  // namespace

Bytes encode(const ClientMessage& m) {
  Bytes bytes;
  ByteSink sink{bytes};
  Out<ByteSink> out(sink);
  std::visit(ClientPacker<ByteSink>{out}, m);
  return bytes;
}

Bytes encode(const ServerMessage& m) {
  Bytes bytes;
  ByteSink sink{bytes};
  Out<ByteSink> out(sink);
  std::visit(ServerPacker<ByteSink>{out}, m);
  return bytes;
}

Decoded<ClientMessage> decodeClientMessage(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  return decodeWith<ClientMessage>(bytes, limits, readClient);
}

Decoded<ServerMessage> decodeServerMessage(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  return decodeWith<ServerMessage>(bytes, limits, readServer);
}

Bytes encodeValue(const Value& v) {
  Bytes bytes;
  ByteSink sink{bytes};
  Out<ByteSink> out(sink);
  packValue(out, v);
  return bytes;
}

Decoded<Value> decodeValue(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  return decodeWith<Value>(bytes, limits, [](const msgpack::object& o, const DecodeLimits& l) {
    return toValue(o, 0, l);
  });
}

size_t encodedSize(const Value& v) {
  CountingSink sink;
  Out<CountingSink> out(sink);
  packValue(out, v);
  return sink.n;
}

size_t encodedSize(const Table& t) {
  CountingSink sink;
  Out<CountingSink> out(sink);
  packTable(out, t);
  return sink.n;
}

}  // namespace zx::wire

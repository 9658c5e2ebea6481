// The only translation unit that includes msgpack: every message and value is packed and unpacked here.
#include "platform/net/wire/codec.h"

#include <msgpack.hpp>

#include <cctype>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace zx::wire {

namespace {

// MessagePack integers carry no width, so an Int64 of 5 sent as a plain integer would come back as
// Int32. These extension types keep Int64 and Byte distinct; both ends must agree on the numbers.
constexpr int8_t kExtInt64 = 1;
constexpr int8_t kExtByte = 2;

// ---------------------------------------------------------------- encoding

struct ByteSink {
  // Refers to the caller's buffer, which has to outlive the sink.
  Bytes& out;
  void write(const char* p, size_t n) { out.insert(out.end(), p, p + n); }
};
// Has the same write() as ByteSink but only adds up lengths, so encodedSize runs the real packing
// code without storing a byte.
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
  // The packer writes straight to this same stream, so bytes written by hand land in the right
  // order between packed ones.
  S& stream;
  Packer<S> pk;
  explicit Out(S& s) : stream(s), pk(s) {}
};

// Declared early because packTable and packValue call each other for nested values.
template <class S>
void packValue(Out<S>& out, const Value& v);

template <class S>
void packString(Packer<S>& pk, const std::string& s) {
  pk.pack_str(uint32_t(s.size()));
  pk.pack_str_body(s.data(), uint32_t(s.size()));
}

// Writes the entry count, then key and value in turn. A Table field and a Table inside a Value
// have the same form.
template <class S>
void packTable(Out<S>& out, const Table& t) {
  out.pk.pack_map(uint32_t(t.size()));
  for (auto& [k, v] : t) {
    packString(out.pk, k);
    packValue(out, v);
  }
}

// Writes the marker byte and then the bits, highest byte first, as MessagePack demands. The float
// 2.0 has the bits 0x40000000 and becomes ca 40 00 00 00.
template <class S, class Bits>
void writeFloat(S& stream, uint8_t marker, Bits bits) {
  char b[1 + sizeof(Bits)];
  b[0] = char(marker);
  // For four bytes the shifts are 24, 16, 8 and 0, whatever the byte order of the machine.
  for (size_t i = 0; i < sizeof(Bits); ++i) b[1 + i] = char(bits >> (8 * (sizeof(Bits) - 1 - i)));
  stream.write(b, sizeof b);
}

// Each type gets a form of its own, so that toValue can restore the exact type and not just the
// number.
template <class S>
void packValue(Out<S>& out, const Value& v) {
  auto& pk = out.pk;
  switch (v.type()) {
    case Value::Type::Null: pk.pack_nil(); break;
    case Value::Type::Bool: v.asBool() ? pk.pack_true() : pk.pack_false(); break;
    case Value::Type::Int32: pk.pack_int32(v.asInt32()); break;
    case Value::Type::Int64: {
      // Unsigned, so that shifting a negative number is plain bit work: -1 becomes eight bytes of
      // ff.
      uint64_t u = uint64_t(v.asInt64());
      char b[8];
      for (int i = 0; i < 8; ++i) b[i] = char(u >> (56 - 8 * i));
      // Takes 10 bytes whatever the value: marker, extension type and eight of data. A small Int32
      // such as 5 takes one.
      pk.pack_ext(8, kExtInt64);
      pk.pack_ext_body(b, 8);
      break;
    }
    case Value::Type::Float: {
      float f = v.asFloat();
      uint32_t bits;
      // Copies the bits; reading the float through an integer pointer would be undefined
      // behaviour.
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
      // Three bytes in all: marker, extension type and the value.
      pk.pack_ext(1, kExtByte);
      pk.pack_ext_body(&b, 1);
      break;
    }
    case Value::Type::Bytes: {
      auto& b = v.asBytes();
      // Packed as binary rather than as a string, so the decoder can tell the two apart.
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

// One field by its member's type (fields.h): integers in the packer's smallest form of their C++ width,
// 64-bit ones as plain integers (only typed values use the int64 extension), nil for an unchanged flag.
template <class S, class M>
void packField(Out<S>& out, const M& v) {
  auto& pk = out.pk;
  // The exact types are tested before IsVector: a list of strings goes to packStrings, while lists
  // of integers or records go element by element through packField.
  if constexpr (std::is_same_v<M, int32_t>) pk.pack_int32(v);
  else if constexpr (std::is_same_v<M, int64_t>) pk.pack_int64(v);
  else if constexpr (std::is_same_v<M, uint8_t>) pk.pack_uint8(v);
  else if constexpr (std::is_same_v<M, Receivers>) pk.pack_uint8(uint8_t(v));
  else if constexpr (std::is_same_v<M, ErrorCode>) pk.pack_int32(int32_t(v));
  else if constexpr (std::is_same_v<M, bool>) pk.pack(v);
  else if constexpr (std::is_same_v<M, std::optional<bool>>) v ? pk.pack(*v) : pk.pack_nil();
  else if constexpr (std::is_same_v<M, std::string>) packString(pk, v);
  else if constexpr (std::is_same_v<M, Value>) packValue(out, v);
  else if constexpr (std::is_same_v<M, Table>) packTable(out, v);
  else if constexpr (std::is_same_v<M, std::vector<std::string>>) packStrings(pk, v);
  else if constexpr (IsVector<M>::value) {
    pk.pack_array(uint32_t(v.size()));
    for (auto& e : v) packField(out, e);
  } else {
    static_assert(Record<M>);
    // A record is an array of values without names, so the order in which forEachField visits the
    // members is part of the wire format.
    pk.pack_array(fieldCount<M>());
    forEachField<M>([&](const auto& f) { packField(out, v.*(f.member)); });
  }
}

// A message: its number, then its fields.
template <class S, class T>
void packMessage(Out<S>& out, const T& m) {
  // The count includes the message number: a message with two fields is an array of three.
  // messageOp reads the number back from the first place.
  out.pk.pack_array(1 + fieldCount<T>());
  out.pk.pack_int(T::kOp);
  forEachField<T>([&](const auto& f) { packField(out, m.*(f.member)); });
}

// ---------------------------------------------------------------- decoding

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A well-formed message with an argument its receiver answers as an operation failure.
struct InvalidArgument : DecodeError {
  using DecodeError::DecodeError;
};

// Joins the field names with commas, for the error that tells a sender which elements a record
// needs.
template <class T>
std::string fieldNames() {
  std::string out;
  forEachField<T>([&](const auto& f) { out += (out.empty() ? "" : ", ") + std::string(f.name); });
  return out;
}

// Being noreturn, it can end a branch or a function that must otherwise return a value.
[[noreturn]] void fail(const std::string& what) { throw DecodeError(what); }

Value toValue(const msgpack::object& o, size_t depth, const DecodeLimits& limits);

// Reads a map whose keys must be distinct strings. Any error inside it throws, so no half-filled
// table gets out.
Table toTable(const msgpack::object& o, size_t depth, const DecodeLimits& limits) {
  if (o.type != msgpack::type::MAP) fail("expected a table");
  // Each table or array inside another adds one to the depth. With a limit of 3, a table field
  // starts at 1 and may hold two more levels; a fourth is refused.
  if (depth > limits.maxDepth) fail("values nested deeper than " + std::to_string(limits.maxDepth));
  Table t;
  for (uint32_t i = 0; i < o.via.map.size; ++i) {
    auto& kv = o.via.map.ptr[i];
    if (kv.key.type != msgpack::type::STR) fail("table keys must be strings");
    std::string key(kv.key.via.str.ptr, kv.key.via.str.size);
    // The key goes in with an empty value first, so a duplicate is noticed before its value is
    // decoded. The message uses it->first because key has been moved from.
    auto [it, inserted] = t.emplace(std::move(key), Value());
    if (!inserted) fail("duplicate table key \"" + it->first + "\"");
    it->second = toValue(kv.val, depth + 1, limits);
  }
  return t;
}

// The reverse of packValue. It also accepts plain integers wider than 32 bits, which packValue
// itself sends as an extension, and picks the type by size.
Value toValue(const msgpack::object& o, size_t depth, const DecodeLimits& limits) {
  switch (o.type) {
    case msgpack::type::NIL: return Value();
    case msgpack::type::BOOLEAN: return Value(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
      // 2147483647 still becomes an Int32; 2147483648 becomes an Int64.
      if (o.via.u64 <= uint64_t(std::numeric_limits<int32_t>::max())) return Value::int32(int32_t(o.via.u64));
      if (o.via.u64 <= uint64_t(std::numeric_limits<int64_t>::max())) return Value::int64(int64_t(o.via.u64));
      fail("integer above the 64-bit signed range");
    case msgpack::type::NEGATIVE_INTEGER:
      if (o.via.i64 >= std::numeric_limits<int32_t>::min()) return Value::int32(int32_t(o.via.i64));
      return Value::int64(o.via.i64);
    // The library keeps both float widths in f64, so casting a FLOAT32 back loses nothing.
    case msgpack::type::FLOAT32: return Value(float(o.via.f64));
    case msgpack::type::FLOAT64: return Value(o.via.f64);
    case msgpack::type::STR: return Value(std::string(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN: {
      // Copied out, because the unpacked object's memory goes away with its handle at the end of
      // decoding.
      auto p = reinterpret_cast<const uint8_t*>(o.via.bin.ptr);
      return Value(Bytes(p, p + o.via.bin.size));
    }
    case msgpack::type::EXT: {
      auto type = o.via.ext.type();
      auto size = o.via.ext.size;
      auto data = reinterpret_cast<const uint8_t*>(o.via.ext.data());
      // The size is checked along with the type, since the loop reads exactly eight bytes.
      if (type == kExtInt64 && size == 8) {
        uint64_t u = 0;
        // Puts the highest byte first, matching the shifts in packValue.
        for (int i = 0; i < 8; ++i) u = (u << 8) | data[i];
        return Value::int64(int64_t(u));
      }
      if (type == kExtByte && size == 1) return Value::byte(data[0]);
      fail("unknown extension type " + std::to_string(int(type)) + " of " + std::to_string(size) + " bytes");
    }
    case msgpack::type::ARRAY: {
      // Only containers check the depth; a plain value one level below the deepest allowed
      // container is accepted.
      if (depth > limits.maxDepth) fail("values nested deeper than " + std::to_string(limits.maxDepth));
      Array a;
      // The count is the sender's, but unpackOne has already held it to maxElements.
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
  // Keeps references only, so the object and the limits must outlive it. It takes for granted that
  // the object is an array: messageOp, list() and nested() check that beforehand.
  Fields(const msgpack::object& array, const char* what, const DecodeLimits& limits)
      : a_(array), what_(what), limits_(limits) {}

  // The count includes the message number, which the text leaves out: require(4) on an array of
  // three reports at least 3 fields expected and 2 received.
  void require(uint32_t count) const {
    if (a_.via.array.size < count)
      fail(std::string(what_) + ": expected at least " + std::to_string(count - 1) + " fields, got " +
           std::to_string(a_.via.array.size - 1));
  }
  // Does not check the index; callers compare it with the size first.
  const msgpack::object& at(uint32_t i) const { return a_.via.array.ptr[i]; }

  // Brings both of MessagePack's integer kinds into one int64_t and checks it against lo and hi,
  // so callers can narrow the result without loss.
  int64_t integer(uint32_t i, int64_t lo, int64_t hi, const char* field) const {
    auto& o = at(i);
    int64_t v;
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
      // Checked before the cast, which would turn a value above the signed range into a negative
      // one.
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
    // Nil means that the sender leaves the flag unchanged, which is not the same as false.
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
  // Has no type check of its own: a Value may be of any kind that toValue knows.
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
      // A view of the inner array, so each element gets the same range check as a single integer
      // and errors carry the outer field's name.
      Fields inner(o, what_, limits_);
      out.push_back(inner.int32(k, field));
    }
    return out;
  }
  // An array whose elements are read as fields of their own (records).
  Fields list(uint32_t i, const char* field) const {
    auto& o = at(i);
    if (o.type != msgpack::type::ARRAY) bad(field, "must be an array");
    return Fields(o, what_, limits_);
  }
  uint32_t size() const { return a_.via.array.size; }
  // Sets a minimum only: longer arrays pass, and the elements beyond the known fields are not
  // read.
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

// Unpacks exactly one object. The total size is checked before any parsing, and every failure of
// the library is turned into a DecodeError.
msgpack::object_handle unpackOne(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  if (bytes.empty()) fail("empty message");
  if (bytes.size() > limits.maxMessageBytes)
    fail("message of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
         std::to_string(limits.maxMessageBytes));
  size_t off = 0;
  // An extension may hold 16 bytes, enough for the eight that an int64 needs. The nesting limit is
  // 4 above that for values, because the message array and the records around a value count here
  // too.
  msgpack::unpack_limit lim(limits.maxElements, limits.maxEntries, limits.maxMessageBytes, limits.maxMessageBytes, 16,
                            limits.maxDepth + 4);
  msgpack::object_handle oh;
  try {
    // The specific exceptions are caught before std::exception, which would otherwise take them
    // all and lose their clearer messages.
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
  // The library stops after one object: if it used 10 of 12 bytes, the other 2 are reported as an
  // error.
  if (off != bytes.size()) fail("extra bytes after the message: " + std::to_string(bytes.size() - off));
  return oh;
}

int messageOp(const msgpack::object& o) {
  if (o.type != msgpack::type::ARRAY || o.via.array.size == 0)
    fail("a message must be an array starting with its number");
  auto& first = o.via.array.ptr[0];
  // The upper bound also makes the cast to int below lossless.
  if (first.type != msgpack::type::POSITIVE_INTEGER || first.via.u64 > 1000)
    fail("a message must start with its number");
  return int(first.via.u64);
}

// One field by its member's type, named in every error as the protocol page names it.
template <class M>
void readField(const Fields& f, uint32_t i, const char* name, M& out) {
  // Mirrors packField: a type added there needs a matching branch here. Exact types come first,
  // and IsVector is left with the lists of records.
  if constexpr (std::is_same_v<M, int32_t>) out = f.int32(i, name);
  else if constexpr (std::is_same_v<M, int64_t>) out = f.int64(i, name);
  else if constexpr (IntegerField<M>) out = M(f.integer(i, IntegerRange<M>::lo, IntegerRange<M>::hi, name));
  else if constexpr (std::is_same_v<M, bool>) out = f.boolean(i, name);
  else if constexpr (std::is_same_v<M, std::optional<bool>>) out = f.optionalBool(i, name);
  else if constexpr (std::is_same_v<M, std::string>) out = f.string(i, name);
  else if constexpr (std::is_same_v<M, Value>) out = f.value(i);
  else if constexpr (std::is_same_v<M, Table>) out = f.table(i, name);
  else if constexpr (std::is_same_v<M, std::vector<std::string>>) out = f.strings(i, name);
  else if constexpr (std::is_same_v<M, std::vector<int32_t>>) out = f.int32s(i, name);
  else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    auto list = f.list(i, name);
    std::string element(E::kRecord);
    // Errors name an element by its record type with a small first letter, so a record called Seat
    // would appear as "seat". The cast is needed because tolower is undefined for negative
    // characters.
    element[0] = char(std::tolower(static_cast<unsigned char>(element[0])));
    out.resize(list.size());
    for (uint32_t k = 0; k < list.size(); ++k) readField(list, k, element.c_str(), out[k]);
  } else {
    static_assert(Record<M>);
    uint32_t required = fieldCount<M>();
    // A record may ask for fewer fields than it has: with five fields and kRequired 3, arrays of
    // three, four or five are accepted.
    if constexpr (requires { M::kRequired; }) required = M::kRequired;
    if constexpr (requires { M::kShortIsInvalidArgument; }) {
      // Must come before nested(), which would throw a plain DecodeError for the same short array.
      // Something that is no array at all still falls through to that error.
      if (f.at(i).type == msgpack::type::ARRAY && f.at(i).via.array.size < required)
        throw InvalidArgument(std::string(name) + " must have " + std::to_string(required) + " elements (" +
                              fieldNames<M>() + "), not " + std::to_string(f.at(i).via.array.size));
    }
    // Members whose fields were left off keep whatever value `out` already had.
    auto r = f.nested(i, name, required);
    uint32_t k = 0;
    forEachField<M>([&](const auto& fd) {
      if (k < r.size()) readField(r, k, fd.name, out.*(fd.member));  // later fields may be left off
      ++k;
    });
  }
}

template <class T>
T readMessage(const Fields& f) {
  // Place 0 holds the message number, hence the 1 added below and fields counted from 1. With
  // three required fields the array needs at least four elements.
  uint32_t required = fieldCount<T>();
  if constexpr (requires { T::kRequired; }) required = T::kRequired;  // fields added later may be left off
  f.require(1 + required);
  T m;
  uint32_t i = 1;
  forEachField<T>([&](const auto& fd) {
    if (i < f.size()) readField(f, i, fd.name, m.*(fd.member));
    ++i;
  });
  return m;
}

// The message of number `op` among the alternatives of Variant.
template <class Variant>
Variant readOneOf(int op, const Fields& f, const char* side) {
  // Starts empty, so that an op matching none of the alternatives can be told from one that was
  // read.
  std::optional<Variant> out;
  // Compares op with the kOp of each alternative in turn and reads the message as the type that
  // matches.
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((std::variant_alternative_t<I, Variant>::kOp == op
          ? void(out.emplace(readMessage<std::variant_alternative_t<I, Variant>>(f)))
          : void()),
     ...);
  }(std::make_index_sequence<std::variant_size_v<Variant>>());
  if (!out) fail(std::string("unknown ") + side + " message number " + std::to_string(op));
  return std::move(*out);
}

ClientMessage readClient(const msgpack::object& o, const DecodeLimits& limits) {
  // Has to run before Fields is built: it proves that o is a non-empty array.
  int op = messageOp(o);
  return readOneOf<ClientMessage>(op, Fields(o, opName(op), limits), "client");
}

// The same steps for the other direction; a client's message number that no server message has is
// refused here.
ServerMessage readServer(const msgpack::object& o, const DecodeLimits& limits) {
  int op = messageOp(o);
  return readOneOf<ServerMessage>(op, Fields(o, opName(op), limits), "server");
}

// Turns the exceptions of decoding into a result: on failure `error` is set and `message` is left
// as it was created.
template <class T, class Reader>
Decoded<T> decodeWith(std::span<const uint8_t> bytes, const DecodeLimits& limits, Reader read) {
  Decoded<T> out;
  try {
    // The handle owns the memory that `o` points into, so it must live until read() has copied
    // everything out.
    auto oh = unpackOne(bytes, limits);
    auto& o = oh.get();
    // The number is noted before the message is read, so a caller still learns which operation a
    // faulty message was for.
    if (o.type == msgpack::type::ARRAY && o.via.array.size > 0 && o.via.array.ptr[0].type == msgpack::type::POSITIVE_INTEGER)
      out.op = int(o.via.array.ptr[0].via.u64);
    out.message = read(o, limits);
  } catch (const InvalidArgument& e) {
    // InvalidArgument derives from DecodeError, so its handler has to stand first or the flag
    // would never be set.
    out.error = e.what();
    out.invalidArgument = true;
  } catch (const DecodeError& e) {
    out.error = e.what();
  } catch (const std::bad_alloc&) {
    out.error = "message needs too much memory";
  }
  return out;
}

}  // namespace

// The packer refers to the sink and the sink to the buffer, so the three are declared in that
// order.
Bytes encode(const ClientMessage& m) {
  Bytes bytes;
  ByteSink sink{bytes};
  Out<ByteSink> out(sink);
  std::visit([&](const auto& x) { packMessage(out, x); }, m);
  return bytes;
}

Bytes encode(const ServerMessage& m) {
  Bytes bytes;
  ByteSink sink{bytes};
  Out<ByteSink> out(sink);
  std::visit([&](const auto& x) { packMessage(out, x); }, m);
  return bytes;
}

Decoded<ClientMessage> decodeClientMessage(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  return decodeWith<ClientMessage>(bytes, limits, readClient);
}

Decoded<ServerMessage> decodeServerMessage(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  return decodeWith<ServerMessage>(bytes, limits, readServer);
}

// Packs a bare value with no message number in front; decodeValue is its counterpart.
Bytes encodeValue(const Value& v) {
  Bytes bytes;
  ByteSink sink{bytes};
  Out<ByteSink> out(sink);
  packValue(out, v);
  return bytes;
}

Decoded<Value> decodeValue(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  return decodeWith<Value>(bytes, limits, [](const msgpack::object& o, const DecodeLimits& l) {
    // Depth starts at 0 here but at 1 for a message field, so a bare value may nest one level
    // deeper under the same limits.
    return toValue(o, 0, l);
  });
}

// Equals the size of encodeValue's result, because the same code does the packing. A table holding
// "a" with the Int32 5 counts 4: one for the map, two for the key, one for the number.
size_t encodedSize(const Value& v) {
  CountingSink sink;
  Out<CountingSink> out(sink);
  packValue(out, v);
  return sink.n;
}

// Gives the same size as for the table wrapped in a Value, since packValue adds nothing around it.
size_t encodedSize(const Table& t) {
  CountingSink sink;
  Out<CountingSink> out(sink);
  packTable(out, t);
  return sink.n;
}

}  // namespace zx::wire

/*
 * Reads, compares, merges and prints the tagged variant behind Value. A typed read accepts exactly
 * one alternative and otherwise hands back the caller's fallback or a shared empty object, so
 * lookups can be chained through absent keys without checks. The converting reads build on the
 * typed ones, and sameContent builds on both. Printing recurses between appendValue and
 * appendTable, which append to one string.
 */
#include "platform/net/wire/value.h"

#include <cmath>
#include <cstdio>

namespace zx::wire {

namespace {
// Reads that return a reference need an object that outlives the call when the type does not
// match; these serve every such mismatch.
const std::string kEmptyString;
const Bytes kEmptyBytes;
const Array kEmptyArray;
const Table kEmptyTable;

void appendQuoted(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

void appendValue(std::string& out, const Value& v);

void appendTable(std::string& out, const Table& t) {
  out += '{';
  bool first = true;
  for (auto& [k, v] : t) {
    if (!first) out += ',';
    first = false;
    appendQuoted(out, k);
    out += ':';
    appendValue(out, v);
  }
  out += '}';
}

// Marks keep most types apart: five prints as 5 for int32, 5L for int64, 5f for float and b5 for
// byte, but a double also prints as 5. %g keeps six significant digits, so 1234567.0 prints as
// 1.23457e+06, and a byte array shows only its length; the text cannot be read back into the same
// value.
void appendValue(std::string& out, const Value& v) {
  char buf[64];
  switch (v.type()) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Bool: out += v.asBool() ? "true" : "false"; break;
    case Value::Type::Int32: out += std::to_string(v.asInt32()); break;
    case Value::Type::Int64: out += std::to_string(v.asInt64()) + "L"; break;
    case Value::Type::Float:
      std::snprintf(buf, sizeof buf, "%gf", double(v.asFloat()));
      out += buf;
      break;
    case Value::Type::Double:
      std::snprintf(buf, sizeof buf, "%g", v.asDouble());
      out += buf;
      break;
    case Value::Type::String: appendQuoted(out, v.asString()); break;
    case Value::Type::Byte: out += "b" + std::to_string(int(v.asByte())); break;
    case Value::Type::Bytes: out += "bytes[" + std::to_string(v.asBytes().size()) + "]"; break;
    case Value::Type::Array: {
      out += '[';
      bool first = true;
      for (auto& e : v.asArray()) {
        if (!first) out += ',';
        first = false;
        appendValue(out, e);
      }
      out += ']';
      break;
    }
    case Value::Type::Table: appendTable(out, v.asTable()); break;
  }
}
}  // namespace

const Value& Value::null() {
  static const Value v;
  return v;
}

bool Value::asBool(bool fallback) const {
  auto* p = std::get_if<bool>(&data_);
  return p ? *p : fallback;
}
// No width conversion: an Int64 holding 5 yields the fallback here. Use toInteger when the
// sender's width is unknown.
int32_t Value::asInt32(int32_t fallback) const {
  auto* p = std::get_if<int32_t>(&data_);
  return p ? *p : fallback;
}
int64_t Value::asInt64(int64_t fallback) const {
  auto* p = std::get_if<int64_t>(&data_);
  return p ? *p : fallback;
}
float Value::asFloat(float fallback) const {
  auto* p = std::get_if<float>(&data_);
  return p ? *p : fallback;
}
double Value::asDouble(double fallback) const {
  auto* p = std::get_if<double>(&data_);
  return p ? *p : fallback;
}
uint8_t Value::asByte(uint8_t fallback) const {
  auto* p = std::get_if<ByteBox>(&data_);
  return p ? p->v : fallback;
}
const std::string& Value::asString() const {
  auto* p = std::get_if<std::string>(&data_);
  return p ? *p : kEmptyString;
}
const Bytes& Value::asBytes() const {
  auto* p = std::get_if<Bytes>(&data_);
  return p ? *p : kEmptyBytes;
}
const Array& Value::asArray() const {
  auto* p = std::get_if<Array>(&data_);
  return p ? *p : kEmptyArray;
}
const Table& Value::asTable() const {
  auto* p = std::get_if<Table>(&data_);
  return p ? *p : kEmptyTable;
}

std::optional<int64_t> Value::toInteger() const {
  switch (type()) {
    case Type::Int32: return asInt32();
    case Type::Int64: return asInt64();
    case Type::Byte: return asByte();
    default: return std::nullopt;
  }
}

std::optional<double> Value::toNumber() const {
  // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
  if (auto i = toInteger()) return double(*i);
  if (type() == Type::Float) return double(asFloat());
  if (type() == Type::Double) return asDouble();
  return std::nullopt;
}

const Value& Value::operator[](std::string_view key) const {
  auto& t = asTable();
  auto it = t.find(key);
  // A stored null and an absent key look the same to the caller.
  return it == t.end() ? null() : it->second;
}

const Value& Value::operator[](size_t index) const {
  auto& a = asArray();
  return index < a.size() ? a[index] : null();
}

size_t Value::size() const {
  switch (type()) {
    case Type::Array: return asArray().size();
    case Type::Table: return asTable().size();
    case Type::Bytes: return asBytes().size();
    case Type::String: return asString().size();
    default: return 0;
  }
}

bool Value::sameContent(const Value& a, const Value& b) {
  // Int32 5 equals Byte 5, since both widen to int64.
  if (a.isInteger() && b.isInteger()) return *a.toInteger() == *b.toInteger();
  bool af = a.type() == Type::Float || a.type() == Type::Double;
  bool bf = b.type() == Type::Float || b.type() == Type::Double;
  // Floats widen exactly, so 0.5f equals 0.5 but 0.1f does not equal 0.1. NaN equals nothing,
  // itself included.
  if (af && bf) return *a.toNumber() == *b.toNumber();
  // An integer never equals a float: Int32 1 and Double 1.0 stop here.
  if (a.type() != b.type()) return false;
  if (a.isArray()) {
    auto& x = a.asArray();
    auto& y = b.asArray();
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (!sameContent(x[i], y[i])) return false;
    return true;
  }
  if (a.isTable()) {
    auto& x = a.asTable();
    auto& y = b.asTable();
    if (x.size() != y.size()) return false;
    // Both maps are sorted by key and equally long, so walking them in step pairs equal keys; the
    // first differing key proves the tables differ.
    for (auto ix = x.begin(), iy = y.begin(); ix != x.end(); ++ix, ++iy)
      if (ix->first != iy->first || !sameContent(ix->second, iy->second)) return false;
    return true;
  }
  return a == b;
}

std::string Value::toString() const {
  std::string out;
  appendValue(out, *this);
  return out;
}

const char* Value::typeName(Type t) {
  switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "bool";
    case Type::Int32: return "int32";
    case Type::Int64: return "int64";
    case Type::Float: return "float";
    case Type::Double: return "double";
    case Type::String: return "string";
    case Type::Byte: return "byte";
    case Type::Bytes: return "bytes";
    case Type::Array: return "array";
    case Type::Table: return "table";
  }
  return "?";
}

std::string toString(const Table& table) {
  std::string out;
  appendTable(out, table);
  return out;
}

// Merges one level deep: a nested table is replaced whole. {"a":1,"b":2} with changes
// {"a":null,"c":3} becomes {"b":2,"c":3}. The arguments must be different tables, because erasing
// would invalidate the loop's iterator.
void mergeProperties(Table& target, const Table& changes) {
  for (auto& [k, v] : changes) {
    if (v.isNull())
      target.erase(k);
    else
      target[k] = v;
  }
}

}  // namespace zx::wire

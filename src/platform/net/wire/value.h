#pragma once
// The value carried by event contents and by room and player properties: null, bool, 32- and 64-bit
// integers, float, double, string, one byte, a byte array, an array of values or a table keyed by
// strings. The type travels with the value, so a byte sent comes back as a byte, not as an int.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zx::wire {

class Value;
using Array = std::vector<Value>;
using Table = std::map<std::string, Value, std::less<>>;
using Bytes = std::vector<uint8_t>;

class Value {
 public:
  enum class Type : uint8_t { Null, Bool, Int32, Int64, Float, Double, String, Byte, Bytes, Array, Table };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  Value(int v) : data_(int32_t(v)) {}
  Value(long v) : data_(int64_t(v)) {}
  Value(long long v) : data_(int64_t(v)) {}
  Value(float v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(unsigned char v) : data_(ByteBox{v}) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(Bytes v) : data_(std::move(v)) {}
  Value(Array v) : data_(std::move(v)) {}
  Value(Table v) : data_(std::move(v)) {}
  // Explicit makers where a literal would pick another type.
  static Value int32(int32_t v) { return Value(int(v)); }
  static Value int64(int64_t v) { return Value(long(v)); }
  static Value byte(uint8_t v) { return Value((unsigned char)v); }

  Type type() const { return Type(data_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isString() const { return type() == Type::String; }
  bool isArray() const { return type() == Type::Array; }
  bool isTable() const { return type() == Type::Table; }
  // Any of the integer types (int32, int64, byte).
  bool isInteger() const { return type() == Type::Int32 || type() == Type::Int64 || type() == Type::Byte; }
  bool isNumber() const { return isInteger() || type() == Type::Float || type() == Type::Double; }

  // Typed reads: the value when it has exactly that type, else the fallback.
  bool asBool(bool fallback = false) const;
  int32_t asInt32(int32_t fallback = 0) const;
  int64_t asInt64(int64_t fallback = 0) const;
  float asFloat(float fallback = 0) const;
  double asDouble(double fallback = 0) const;
  uint8_t asByte(uint8_t fallback = 0) const;
  const std::string& asString() const;  // empty string when not a string
  const Bytes& asBytes() const;
  const Array& asArray() const;
  const Table& asTable() const;

  // Converting reads: any integer type as an integer, any number as a double.
  std::optional<int64_t> toInteger() const;
  std::optional<double> toNumber() const;

  // Table lookup (null when this is not a table or the key is absent) and array element.
  const Value& operator[](std::string_view key) const;
  const Value& operator[](size_t index) const;
  size_t size() const;  // elements of an array, entries of a table, bytes of a byte array or string

  // Same type and value; numbers of different types differ (use sameContent for numeric equality).
  friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }
  // Equal as the matchmaking compares: integers of any width by value, floats by value, else exact.
  static bool sameContent(const Value& a, const Value& b);

  // A short readable form for logs and test messages: {"turn":1,"move":b2}.
  std::string toString() const;
  static const char* typeName(Type t);

  static const Value& null();

 private:
  struct ByteBox {
    uint8_t v;
    friend bool operator==(ByteBox a, ByteBox b) { return a.v == b.v; }
  };
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, ByteBox, Bytes, Array, Table> data_;
};

std::string toString(const Table& table);

// Applies a property change: a null value removes the key.
void mergeProperties(Table& target, const Table& changes);

}  // namespace zx::wire

#pragma once
// How a message lists its fields once: each message and each record nested in one (room options,
// limits, room, player) declares `fields()`, a tuple of (name, member) pairs in wire order. The codec
// packs and reads every message from that list, and the protocol page's tables are checked against it;
// the wire type of a field follows from its member's C++ type (see wireTypeName).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/net/wire/protocol.h"
#include "platform/net/wire/value.h"

namespace zx::wire {

template <class T, class M>
struct Field {
  const char* name;  // as the protocol page names it (and as decoding errors name it)
  M T::*member;
};

template <class T, class M>
constexpr Field<T, M> field(const char* name, M T::*member) {
  return {name, member};
}

// A record: a struct with a field list and a name, travelling as an array of its fields.
template <class T>
concept Record = requires {
  T::fields();
  T::kRecord;
};

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using Element = E;
};

// The integer range a field of integer type accepts on the wire.
template <class M>
struct IntegerRange;
template <>
struct IntegerRange<int32_t> {
  static constexpr int64_t lo = INT32_MIN, hi = INT32_MAX;
};
template <>
struct IntegerRange<int64_t> {
  static constexpr int64_t lo = INT64_MIN, hi = INT64_MAX;
};
template <>
struct IntegerRange<uint8_t> {
  static constexpr int64_t lo = 0, hi = 255;
};
template <>
struct IntegerRange<Receivers> {
  static constexpr int64_t lo = 0, hi = 3;
};
template <>
struct IntegerRange<ErrorCode> : IntegerRange<int32_t> {};

template <class M>
concept IntegerField = requires { IntegerRange<M>::lo; };

// The type as the protocol page's tables write it: int, int64, bool, bool?, str, value, table, [str],
// [int], a record's name, or [Record].
template <class M>
std::string wireTypeName() {
  if constexpr (std::is_same_v<M, int64_t>) return "int64";
  else if constexpr (IntegerField<M>) return "int";
  else if constexpr (std::is_same_v<M, bool>) return "bool";
  else if constexpr (std::is_same_v<M, std::optional<bool>>) return "bool?";
  else if constexpr (std::is_same_v<M, std::string>) return "str";
  else if constexpr (std::is_same_v<M, Value>) return "value";
  else if constexpr (std::is_same_v<M, Table>) return "table";
  else if constexpr (Record<M>) return M::kRecord;
  else if constexpr (IsVector<M>::value) return "[" + wireTypeName<typename IsVector<M>::Element>() + "]";
  else static_assert(sizeof(M) == 0, "a field type the wire has no rule for");
}

// Calls f(field) for every field of T, in wire order.
template <class T, class F>
constexpr void forEachField(F&& f) {
  std::apply([&](const auto&... fs) { (f(fs), ...); }, T::fields());
}

template <class T>
constexpr uint32_t fieldCount() {
  return uint32_t(std::tuple_size_v<decltype(T::fields())>);
}

}  // namespace zx::wire

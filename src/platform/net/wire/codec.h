#pragma once
// MessagePack encoding and decoding of the room service's messages and values. Decoding checks every
// field and every limit and never trusts a length it has not verified; a failure names what was wrong.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/net/wire/messages.h"

namespace zx::wire {

struct DecodeLimits {
  size_t maxMessageBytes = 64 * 1024;
  size_t maxDepth = 16;         // nesting of arrays and tables inside a value
  size_t maxElements = 4096;    // elements of one array
  size_t maxEntries = 1024;     // entries of one table
};

template <class T>
struct Decoded {
  std::optional<T> message;
  std::string error;  // set when message is empty
  int op = 0;         // the message's number, when it has one
  // The message is well formed but an argument breaks a rule its receiver answers with OperationFailed
  // (a short CreateRoom options array) instead of closing.
  bool invalidArgument = false;
  explicit operator bool() const { return message.has_value(); }
};

Bytes encode(const ClientMessage& m);
Bytes encode(const ServerMessage& m);
Decoded<ClientMessage> decodeClientMessage(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
Decoded<ServerMessage> decodeServerMessage(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});

// A single value (tests, size checks).
Bytes encodeValue(const Value& v);
Decoded<Value> decodeValue(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
// Bytes the value takes on the wire.
size_t encodedSize(const Value& v);
size_t encodedSize(const Table& t);

}  // namespace zx::wire

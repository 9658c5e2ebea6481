/*
 * Parses the service's byte stream one piece at a time, however it is cut between calls to feed.
 * The state moves from the upgrade answer to a frame header, then its payload, then the next
 * header. onHeader judges sizes as soon as they are announced, and onClosePayload judges a close
 * frame once it is complete. The first problem or sound close ends the parsing, and later bytes
 * are ignored.
 */
#include "platform/net/frame_watch.h"

#include <algorithm>
#include <string_view>

#include "platform/net/wire/utf8.h"

namespace zx::net {

namespace {
constexpr uint8_t kContinuation = 0x0, kClose = 0x8;

// Close codes an endpoint may send (RFC 6455, 7.4): the defined ones, and those for libraries and
// applications.
bool sendableCloseCode(unsigned code) {
  if (code >= 3000 && code <= 4999) return true;
  return code >= 1000 && code <= 1014 && code != 1004 && code != 1005 && code != 1006;
}
}  // namespace

void FrameWatch::feed(const uint8_t* data, size_t size) {
  while (size > 0 && !ended()) {
    if (inUpgrade_) {
      // A sliding window over the last four bytes finds the empty line even when it is split
      // between two calls.
      lastFour_ = (lastFour_ << 8) | *data++;
      --size;
      inUpgrade_ = lastFour_ != 0x0D0A0D0A;  // "\r\n\r\n"
      continue;
    }
    if (payloadLeft_ > 0) {
      size_t n = size_t(std::min<uint64_t>(payloadLeft_, size));
      // Only a close frame's payload is kept; other payloads are just counted off.
      if (inClose_) closePayload_.insert(closePayload_.end(), data, data + n);
      payloadLeft_ -= n;
      data += n;
      size -= n;
      if (payloadLeft_ == 0 && inClose_) onClosePayload();
      continue;
    }
    header_.push_back(*data++);
    --size;
    if (header_.size() == 2) {
      uint8_t len7 = header_[1] & 0x7F;
      // The second byte tells the full header size: 0xFE means a mask and a 16-bit length, so 2 +
      // 2 + 4 = 8 bytes.
      headerNeed_ = 2 + (len7 == 126 ? 2 : len7 == 127 ? 8 : 0) + ((header_[1] & 0x80) ? 4 : 0);
    }
    if (header_.size() == headerNeed_) onHeader();
  }
}

void FrameWatch::onHeader() {
  uint8_t opcode = header_[0] & 0x0F;
  uint64_t length = header_[1] & 0x7F;
  if (length == 126) length = (uint64_t(header_[2]) << 8) | header_[3];
  if (length == 127) {
    length = 0;
    for (int i = 2; i < 10; ++i) length = (length << 8) | header_[size_t(i)];
  }
  header_.clear();
  headerNeed_ = 2;
  payloadLeft_ = length;
  inClose_ = opcode == kClose;
  if (inClose_) {
    closePayload_.clear();
    if (length == 1 || length > 125)
      problem_ = "closed the connection with a malformed close frame (" + std::to_string(length) + " bytes)";
    else if (length == 0) {
      // feed calls onClosePayload only after consuming payload bytes, so an empty close must be
      // settled here.
      inClose_ = false;
      closeCode_ = 1005;  // "no status": a close without a code
    }
    return;
  }
  // Control frames may come between the fragments of a message, so they must leave messageBytes_
  // alone.
  if (opcode & 0x8) return;  // ping and pong: the library checks their size
  messageBytes_ = opcode == kContinuation ? messageBytes_ + length : length;
  // The separate test of length catches a huge frame whose sum with the earlier fragments would
  // wrap around.
  if (messageBytes_ > maxMessageBytes_ || length > maxMessageBytes_)
    problem_ = "announced a message of " + std::to_string(std::max(messageBytes_, length)) +
               " bytes, over the client's limit of " + std::to_string(maxMessageBytes_) + " bytes";
}

void FrameWatch::onClosePayload() {
  inClose_ = false;
  // onHeader has already dealt with lengths 0 and 1, so two bytes are present. The high byte comes
  // first: 0x03 0xE8 is 1000.
  unsigned code = (unsigned(closePayload_[0]) << 8) | closePayload_[1];
  std::string_view reason(reinterpret_cast<const char*>(closePayload_.data()) + 2, closePayload_.size() - 2);
  if (!sendableCloseCode(code))
    problem_ = "closed the connection with the close code " + std::to_string(code) + ", which no endpoint may send";
  else if (!wire::validUtf8(reason))
    problem_ = "closed the connection with a close reason that is not UTF-8 text";
  else {
    closeCode_ = code;
    closeReason_ = std::string(reason);
  }
}

}  // namespace zx::net

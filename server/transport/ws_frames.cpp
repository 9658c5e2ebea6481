/*
 * Turns client bytes into WebSocket messages and builds the headers and close frames that go back.
 * The reader takes frames in turn from the caller's buffer, hands out control frames at once and
 * gathers the fragments of a data message until the final one. That state lasts across calls, so a
 * reader must serve one connection and see its bytes in order.
 */
#include "server/transport/ws_frames.h"

#include <cstring>

namespace zx::server::ws {

FrameReader::Result FrameReader::next(uint8_t* data, size_t size, size_t& used, Frame& out) {
  used = 0;
  while (true) {
    uint8_t* p = data + used;
    size_t left = size - used;
    // used counts only whole frames already taken. The caller must offer the unfinished frame
    // again from its first byte once more has arrived.
    if (left < 2) return Result::NeedMore;
    bool fin = p[0] & 0x80;
    auto opcode = Opcode(p[0] & 0x0f);
    bool control = uint8_t(opcode) >= 8;
    if (p[0] & 0x70) return fail(kProtocolError, "a frame with reserved bits set (no extension was agreed)");
    if (!(p[1] & 0x80)) return fail(kProtocolError, "an unmasked frame (a client must mask every frame)");
    switch (opcode) {
      case Opcode::Continuation:
      case Opcode::Text:
      case Opcode::Binary:
      case Opcode::Close:
      case Opcode::Ping:
      case Opcode::Pong: break;
      default: return fail(kProtocolError, "a frame with the reserved opcode " + std::to_string(int(opcode)));
    }
    uint64_t length = p[1] & 0x7f;
    size_t head = 2;
    if (length == 126) {
      if (left < 4) return Result::NeedMore;
      length = (uint64_t(p[2]) << 8) | p[3];
      head = 4;
    } else if (length == 127) {
      if (left < 10) return Result::NeedMore;
      length = 0;
      for (int i = 0; i < 8; ++i) length = (length << 8) | p[2 + i];
      head = 10;
    }
    if (control && (!fin || length > 125)) return fail(kProtocolError, "a fragmented or long control frame");
    if (!control) {
      if (opcode == Opcode::Continuation && !fragmented_) return fail(kProtocolError, "a continuation of nothing");
      if (opcode != Opcode::Continuation && fragmented_) return fail(kProtocolError, "a new message inside a fragmented one");
      if (length + fragments_.size() > maxMessage_)
        return fail(kTooBig, "a message over the limit of " + std::to_string(maxMessage_) + " bytes");
    }
    // A partial frame is left masked: the next call parses it from its start again, and a second
    // XOR would undo the first.
    if (left < head + 4 + length) return Result::NeedMore;
    uint8_t mask[4];
    std::memcpy(mask, p + head, 4);
    uint8_t* payload = p + head + 4;
    for (uint64_t i = 0; i < length; ++i) payload[i] ^= mask[i & 3];
    used += head + 4 + size_t(length);
    // fragments_ is untouched here, so a ping between two fragments doesn't disturb the message
    // being gathered.
    if (control) {
      out = Frame{opcode, payload, size_t(length)};
      return Result::Frame;
    }
    if (fin && !fragmented_) {  // the usual case: a whole message in one frame, read where it lies
      out = Frame{opcode, payload, size_t(length)};
      return Result::Frame;
    }
    if (!fragmented_) {
      fragmented_ = true;
      fragmentOpcode_ = opcode;
      fragments_.clear();
    }
    fragments_.insert(fragments_.end(), payload, payload + length);
    if (fin) {
      // out will point into fragments_, so the buffer is cleared only when the next fragmented
      // message starts.
      fragmented_ = false;
      out = Frame{fragmentOpcode_, fragments_.data(), fragments_.size()};
      return Result::Frame;
    }
  }
}

// head needs room for 10 bytes. The shortest length form is chosen: 300 is written as 126, 1, 44,
// and 70000 as 127 and eight big-endian bytes.
size_t writeHeader(uint8_t* head, Opcode opcode, size_t size) {
  head[0] = uint8_t(0x80 | uint8_t(opcode));
  if (size < 126) {
    head[1] = uint8_t(size);
    return 2;
  }
  if (size < 65536) {
    head[1] = 126;
    head[2] = uint8_t(size >> 8);
    head[3] = uint8_t(size);
    return 4;
  }
  head[1] = 127;
  for (int i = 0; i < 8; ++i) head[2 + i] = uint8_t(uint64_t(size) >> (56 - 8 * i));
  return 10;
}

std::vector<uint8_t> closeFrame(uint16_t code, const std::string& reason) {
  // A control payload holds at most 125 bytes, and the code takes two. If a two-byte character
  // lies at bytes 122 and 123, the loop below drops its first half and leaves 122 bytes.
  std::string why = reason.substr(0, 123);
  // Cut on a character boundary: the reason of a close frame must be UTF-8.
  while (!why.empty() && why.size() < reason.size() && (uint8_t(reason[why.size()]) & 0xC0) == 0x80) why.pop_back();
  std::vector<uint8_t> f(2);
  f.resize(2 + 2 + why.size());
  size_t n = writeHeader(f.data(), Opcode::Close, 2 + why.size());
  f.resize(n + 2 + why.size());
  f[n] = uint8_t(code >> 8);
  f[n + 1] = uint8_t(code);
  std::memcpy(f.data() + n + 2, why.data(), why.size());
  return f;
}

}  // namespace zx::server::ws

#pragma once
// WebSocket framing (RFC 6455) as the room service speaks it, without sockets: reading the frames a
// client sends (masked, possibly fragmented, with control frames between), and the headers of the
// frames the server sends (unmasked, one frame per message). No extension is negotiated, so the
// reserved bits must be clear.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zx::server::ws {

enum class Opcode : uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// Close codes of RFC 6455 the server uses.
enum CloseCode : uint16_t {
  kNormal = 1000,
  kGoingAway = 1001,
  kProtocolError = 1002,
  kInvalidPayload = 1007,  // a text message that is not UTF-8
  kPolicy = 1008,
  kTooBig = 1009,
  kTryAgainLater = 1013,
};

// What a chunk of client bytes held.
struct Frame {
  Opcode opcode = Opcode::Binary;  // of the whole message for data (the first fragment's)
  const uint8_t* data = nullptr;   // unmasked payload (valid until the next call)
  size_t size = 0;
};

class FrameReader {
 public:
  explicit FrameReader(size_t maxMessageBytes) : maxMessage_(maxMessageBytes) {}
  enum class Result { Frame, NeedMore, Error };
  // Reads the next complete message or control frame from [data, data + size), unmasking in place.
  // `used` is how many bytes it took (also on NeedMore: fragments are kept inside). On Error, `error`
  // and `closeCode` say why.
  Result next(uint8_t* data, size_t size, size_t& used, Frame& out);
  const std::string& error() const { return error_; }
  uint16_t closeCode() const { return closeCode_; }

 private:
  Result fail(uint16_t code, std::string why) {
    closeCode_ = code;
    error_ = std::move(why);
    return Result::Error;
  }
  size_t maxMessage_;
  bool fragmented_ = false;
  Opcode fragmentOpcode_ = Opcode::Binary;
  std::vector<uint8_t> fragments_;
  std::string error_;
  uint16_t closeCode_ = 0;
};

// The header of an unmasked final frame of `size` bytes; returns its length (2, 4 or 10).
size_t writeHeader(uint8_t* head, Opcode opcode, size_t size);
// A whole close frame with the code and a reason cut to fit.
std::vector<uint8_t> closeFrame(uint16_t code, const std::string& reason);

}  // namespace zx::server::ws

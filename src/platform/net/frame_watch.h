#pragma once
// Reads the WebSocket frames a service sends alongside the WebSocket library, to name exactly what makes
// the client refuse them: a frame header announcing more than the client takes (2^62 bytes, say), or a
// close frame with a code no endpoint may send, a reason that is not UTF-8 text, or a broken size. The
// library refuses the same frames; the watch only supplies the words for the log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zx::net {

class FrameWatch {
 public:
  explicit FrameWatch(uint64_t maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

  // The next bytes of the stream from the service, in order, from the first: the answer to the upgrade
  // (HTTP, up to its empty line), then frames.
  void feed(const uint8_t* data, size_t size);
  // What was wrong, as the end of a sentence beginning "the room service …"; empty while all is well.
  const std::string& problem() const { return problem_; }
  // A sound close frame arrived: its code (1005 when it carried none) and reason.
  bool closeReceived() const { return closeCode_ != 0; }
  unsigned closeCode() const { return closeCode_; }
  const std::string& closeReason() const { return closeReason_; }
  // The service has ended the connection, soundly or not: nothing more is coming.
  bool ended() const { return !problem_.empty() || closeReceived(); }

 private:
  void onHeader();
  void onClosePayload();
  uint64_t maxMessageBytes_;
  bool inUpgrade_ = true;
  uint32_t lastFour_ = 0;  // the last bytes of the upgrade's answer, looking for its end
  std::vector<uint8_t> header_;
  size_t headerNeed_ = 2;
  uint64_t payloadLeft_ = 0;
  bool inClose_ = false;
  std::vector<uint8_t> closePayload_;
  uint64_t messageBytes_ = 0;  // the message so far, over its continuation frames
  std::string problem_;
  unsigned closeCode_ = 0;
  std::string closeReason_;
};

}  // namespace zx::net

#pragma once
// The app's wall clock: the local date and time, and a millisecond tick count. Headless it is virtual:
// it starts at a set local date-time and advances only with the frames the app runs, so a test can play
// a whole day in microseconds. In the window it follows the system clock unless a start time was given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zx {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  // Local date-time as seconds since 1970-01-01T00:00:00 of the local calendar (no zone involved).
  static std::optional<int64_t> parse(std::string_view text);  // "YYYY-MM-DDTHH:MM:SS"
  static int64_t systemLocalSeconds();
  static LocalDateTime toDateTime(int64_t localSeconds);

  // Virtual clock starting at `startLocalSeconds`.
  static Clock virtualFrom(int64_t startLocalSeconds) { return Clock(true, startLocalSeconds); }
  // The system's local time.
  static Clock system() { return Clock(false, 0); }

  bool isVirtual() const { return virtual_; }
  // Called once a frame with the frame's unscaled duration.
  void advance(double seconds) { elapsed_ += seconds; }

  int64_t nowLocalSeconds() const;
  LocalDateTime now() const { return toDateTime(nowLocalSeconds()); }
  // Milliseconds since the app started (wraps like a 32-bit tick counter when narrowed).
  int64_t tickCountMs() const;
  double elapsedSeconds() const { return elapsed_; }

  // Formats with the tokens yyyy, MM, dd, HH, mm, ss (other characters are copied): "MM/dd/yyyy".
  std::string format(std::string_view pattern) const;
  static std::string format(const LocalDateTime& t, std::string_view pattern);

 private:
  Clock(bool isVirtual, int64_t start);
  bool virtual_;
  int64_t start_;
  double elapsed_ = 0;
  int64_t steadyStartMs_;
};

}  // namespace zx

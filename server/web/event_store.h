#pragma once
// The analytics collector's store: an append-only folder of JSON lines. `events.jsonl` takes the new
// lines; past `rotateBytes` it is renamed events-<UTC time>-<n>.jsonl and a fresh one begins. Appends are
// made durable in groups by one writer thread (write, then fdatasync, then every waiting caller is told),
// so many small batches share one disk flush. A line is never torn: at open a partial last line (a crash
// during a write, never acknowledged) is cut off.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace zx::server {

class EventStore {
 public:
  struct Options {
    std::string dir;
    uint64_t rotateBytes = 64ull << 20;
    size_t maxPendingBytes = 64ull << 20;
  };
  explicit EventStore(Options options);
  ~EventStore();  // writes what is waiting, then stops
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Creates the folder if needed, repairs a torn last line and hands every line of the current file
  // to `scan` (the caller rebuilds its state from them). Then starts the writer. Error text or "".
  std::string open(const std::function<void(std::string_view line)>& scan);
  // Queues an append. On the writer thread, in queue order, `prepare` makes the lines (whole lines, each
  // ending in '\n'; may be none) and, once the group they went out with is on disk, done(true) follows,
  // or done(false) if the disk failed (then nothing of that group is kept). Because both run on the one
  // writer thread, a caller can decide in `prepare` what is new against what is already stored. Returns
  // false without calling anything when more than maxPendingBytes (by `sizeHint`) are waiting.
  bool append(size_t sizeHint, std::function<std::string()> prepare, std::function<void(bool)> done);
  // Runs on the writer thread after each rotation and at stop: text kept in `snapshot.json` beside the
  // events (written whole, then renamed), for the caller's state. May be unset.
  std::function<std::string()> snapshot;
  // The snapshot file, read back at start (empty when none).
  std::string readSnapshot() const;

  const std::string& currentPath() const { return current_; }
  std::atomic<uint64_t> bytesWritten{0}, syncs{0}, rotations{0}, failures{0};
  std::atomic<uint64_t> flushMicros{0};  // time spent writing and flushing groups

 private:
  struct Pending {
    size_t size;
    std::function<std::string()> prepare;
    std::function<void(bool)> done;
  };
  void run();
  bool writeAll(const std::string& data);
  void rotate();
  void writeSnapshot();

  Options options_;
  std::string current_;
  int fd_ = -1;
  uint64_t size_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending> pending_;
  size_t pendingBytes_ = 0;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace zx::server

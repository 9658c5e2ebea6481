/*
 * Makes queued appends durable in groups on a single writer thread. Callers only put callbacks in
 * a queue under the mutex; the thread takes the whole queue at once, collects its text, writes and
 * flushes it, and then reports the result to each caller. After open() the descriptor and the file
 * size belong to that thread, so they need no lock. Rotation and the snapshot run there too,
 * between groups, when the caller's state matches the file.
 */
#include "server/web/event_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zx::server {

namespace fs = std::filesystem;

namespace {
// Flushing a file does not make its directory entry durable, so creations and renames need this as
// well. It is best effort: errors are not reported.
void syncDir(const std::string& dir) {
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}
}  // namespace

EventStore::EventStore(Options options) : options_(std::move(options)) {
  current_ = (fs::path(options_.dir) / "events.jsonl").string();
}

// The flag is set under the mutex so the writer cannot miss it between its check and its wait. The
// join comes before the close because the writer still drains the queue.
EventStore::~EventStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (fd_ >= 0) ::close(fd_);
}

std::string EventStore::open(const std::function<void(std::string_view)>& scan) {
  std::error_code ec;
  fs::create_directories(options_.dir, ec);
  if (ec) return "cannot create the analytics folder " + options_.dir + ": " + ec.message();
  // Read the current file; cut a torn last line.
  {
    std::ifstream in(current_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // For "a\nb\nc" the last newline is at 3, so 4 bytes stay and "c" is cut. Without a newline
    // the whole text goes; a missing file reads as empty and needs no repair.
    size_t keep = text.rfind('\n');
    keep = keep == std::string::npos ? 0 : keep + 1;
    if (keep < text.size()) {
      fs::resize_file(current_, keep, ec);
      if (ec) return "cannot repair " + current_ + ": " + ec.message();
    }
    size_t start = 0;
    while (start < keep) {
      size_t end = text.find('\n', start);
      // The view points into `text` and is valid only during the call.
      if (scan && end > start) scan(std::string_view(text).substr(start, end - start));
      start = end + 1;
    }
  }
  // With O_APPEND, a write after run() has truncated the file lands at the new end.
  fd_ = ::open(current_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
  if (fd_ < 0) return "cannot open " + current_ + ": " + std::strerror(errno);
  struct stat st {};
  ::fstat(fd_, &st);
  size_ = uint64_t(st.st_size);
  syncDir(options_.dir);
  writer_ = std::thread([this] { run(); });
  return "";
}

std::string EventStore::readSnapshot() const {
  std::ifstream in(fs::path(options_.dir) / "snapshot.json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool EventStore::append(size_t sizeHint, std::function<std::string()> prepare, std::function<void(bool)> done) {
  {
    std::lock_guard lock(mutex_);
    // An append above the limit still passes when nothing is waiting, or it could never be stored.
    // With a limit of 100 and 80 waiting, 30 more is refused.
    if (pendingBytes_ + sizeHint > options_.maxPendingBytes && !pending_.empty()) return false;
    pendingBytes_ += sizeHint;
    pending_.push_back({sizeHint, std::move(prepare), std::move(done)});
  }
  wake_.notify_one();
  return true;
}

// write() may take only part of the data, so the loop goes on from there. On false, part may
// already be in the file.
bool EventStore::writeAll(const std::string& data) {
  const char* p = data.data();
  size_t n = data.size();
  while (n > 0) {
    ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

void EventStore::run() {
  for (;;) {
    std::deque<Pending> group;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      // Leaves only with an empty queue, so appends accepted before the stop are still handled.
      if (pending_.empty() && stopping_) break;
      // Swapping frees the lock for the slow disk work; appends arriving meanwhile form the next
      // group.
      group.swap(pending_);
      pendingBytes_ = 0;
    }
    std::string data;
    for (auto& p : group)
      if (p.prepare) data += p.prepare();
    bool ok = true;
    // A group that made no lines skips the disk and reports success.
    if (!data.empty()) {
      uint64_t before = size_;
      auto t0 = std::chrono::steady_clock::now();
      ok = fd_ >= 0 && writeAll(data) && ::fdatasync(fd_) == 0;
      flushMicros += uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
      if (ok) {
        size_ += data.size();
        bytesWritten += data.size();
        syncs++;
      } else {
        failures++;
        // Leave no half group behind: what was not acknowledged is not kept.
        if (fd_ >= 0 && ::ftruncate(fd_, off_t(before)) == 0) size_ = before;
      }
    }
    for (auto& p : group)
      if (p.done) p.done(ok);
    // Rotation waits until the callbacks have run, so the snapshot it takes includes this group.
    if (ok && size_ >= options_.rotateBytes) rotate();
  }
  writeSnapshot();
}

void EventStore::rotate() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::string target;
  // The counter separates rotations that fall within the same second.
  for (int n = 1;; ++n) {
    target = (fs::path(options_.dir) / ("events-" + std::string(stamp) + "-" + std::to_string(n) + ".jsonl")).string();
    if (!fs::exists(target)) break;
  }
  // The snapshot first: it must cover every line of the file that is about to stop being read at start.
  writeSnapshot();
  // On failure the file and its size stay as they are, so the next successful group tries again.
  if (::rename(current_.c_str(), target.c_str()) != 0) {
    failures++;
    return;
  }
  ::close(fd_);
  // The old descriptor would follow the renamed file, hence a new one. If this open fails, fd_ is
  // -1 and later groups report failure.
  fd_ = ::open(current_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
  size_ = 0;
  syncDir(options_.dir);
  rotations++;
}

void EventStore::writeSnapshot() {
  if (!snapshot) return;
  std::string text = snapshot();
  std::string path = (fs::path(options_.dir) / "snapshot.json").string();
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0640);
  if (fd < 0) {
    failures++;
    return;
  }
  const char* p = text.data();
  size_t n = text.size();
  bool ok = true;
  while (n > 0 && ok) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    ok = w > 0;
    if (ok) {
      p += w;
      n -= size_t(w);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  ::close(fd);
  // Renamed only after a full write and flush, so a reader finds either the old snapshot or the
  // whole new one.
  if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) syncDir(options_.dir);
  else failures++;
}

}  // namespace zx::server

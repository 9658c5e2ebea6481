#pragma once
// The analytics client of one app: named events kept durably on the device and sent in batches to the
// maker's collector.
//
// - log() on the main thread only hands the event to a worker thread (a few hundred nanoseconds); the
//   worker writes it to a SQLite queue (<data-dir>/analytics.sqlite3, one row per event with its
//   number, time, app version and the installation id) and sends the oldest rows in batches over HTTP.
// - A row leaves the queue only once the collector has acknowledged it (it names the number up to
//   which it has stored the installation's events), so a collector that is down, a network that is
//   off or an app that quits mid-send loses nothing; the collector recognises a batch sent again by the
//   numbers and stores nothing twice.
// - A failed send waits before the next try, twice as long each time up to a limit, with a little
//   jitter; a success sends on at once while rows remain. A batch the collector refuses as malformed
//   (400) is set aside in the queue's "refused" table instead of blocking the rows behind it.
// - At quit the worker stores every event it was handed and stops; a send under way is abandoned (its
//   rows are sent again next time).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zx {

struct AnalyticsOptions {
  std::string dbPath;        // empty: the queue lives in memory only (nothing survives the app)
  std::string collectorUrl;  // empty: nothing is sent (events stay queued)
  std::string installationId;
  std::string appVersion;
  size_t batchSize = 100;
  int retryMinMs = 1000, retryMaxMs = 5 * 60 * 1000;
  long timeoutMs = 15000;
  size_t maxQueuedRows = 1'000'000;  // past this the oldest rows are dropped, with a log line
  std::function<void(const std::string&)> log;  // called on the worker thread
};

class AnalyticsClient {
 public:
  explicit AnalyticsClient(AnalyticsOptions options);
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  // The readiness step: the queue is open (or could not be, see error()). Opened when the client is
  // made, so a continuation runs at once; kept as a step so callers do not depend on that.
  void whenReady(const std::function<void()>& continuation) { continuation(); }
  const std::string& error() const { return error_; }

  // Hands one event to the worker (main thread; cheap).
  void log(std::string name, int64_t timeMs);
  // Whether the device has a network (sending waits while it has none).
  void setOnline(bool online);

  // For tests and tools: blocks until every handed event is in the queue and, if `sent`, until the
  // queue is empty or a send has failed since the call (`timeoutMs` at most). True when reached.
  bool flush(bool sent, int timeoutMs);
  struct Stats {
    uint64_t queued = 0;       // rows in the queue now
    uint64_t stored = 0;       // events written to the queue since start
    uint64_t acknowledged = 0; // rows removed after an acknowledgement
    uint64_t failures = 0;     // failed sends
    uint64_t refused = 0;      // rows set aside as refused
  };
  Stats stats() const;

 private:
  struct Event {
    std::string name;
    int64_t timeMs;
  };
  void run();
  bool openQueue();
  void storePending();
  bool sendOne();  // false when nothing was sent (empty, offline, waiting, failed)

  AnalyticsOptions options_;
  std::string error_;
  struct Db;
  std::unique_ptr<Db> db_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, progress_;
  std::deque<Event> pending_;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false}, online_{true};
  int64_t nextAttemptMs_ = 0;
  int backoffMs_ = 0;
  Stats stats_;
  uint64_t handed_ = 0, written_ = 0;
  std::thread worker_;
};

}  // namespace zx

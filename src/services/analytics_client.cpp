/*
 * Stores analytics events in an SQLite queue and posts them in batches to a collector, deleting
 * rows once they are acknowledged. Callers only append to pending_ under the mutex; one worker
 * thread moves those events into the database, sends the oldest rows and waits between failed
 * attempts. The database belongs to the worker once it has started, while the mutex guards the
 * counters and the retry time shared with callers. wake_ rouses the worker, and progress_ tells
 * flush that the counters have moved.
 */
#include "services/analytics_client.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <random>
#include <vector>

#include "platform/http/blocking_http.h"

namespace zx {

namespace {
int64_t steadyMs() {
  using namespace std::chrono;
  // Retry times use the steady clock, so a change of the device's date neither delays nor hurries
  // a send. The events' own times come from the caller of log.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

struct AnalyticsClient::Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  ~Db() {
    // The statement must be finalized first: sqlite3_close refuses to close a connection that
    // still has one. Both calls accept null, which covers a queue that opened only partly.
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // Gives 0 when the query fails. The table name is pasted into the SQL because a name cannot be a
  // bound parameter.
  int64_t count(const char* table) {
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    int64_t n = 0;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  }
};

AnalyticsClient::AnalyticsClient(AnalyticsOptions options) : options_(std::move(options)) {
  if (!openQueue()) {
    // Without a file the events are still queued (in memory) and sent; only a crash would lose them.
    if (options_.log) options_.log("analytics: " + error_ + "; events are kept in memory only");
    // An empty path makes openQueue choose ":memory:". The second call replaces db_, which closes
    // whatever the first one had opened.
    options_.dbPath.clear();
    openQueue();
  }
  // Started last, so the queue is open and its counters are filled before the worker looks at
  // them.
  worker_ = std::thread([this] { run(); });
}

AnalyticsClient::~AnalyticsClient() {
  {
    // Set under the mutex so the worker cannot check the flag, miss the change and then sleep
    // through the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The request in progress is given this flag, so that the join need not wait for its full
  // timeout.
  cancel_ = true;
  wake_.notify_all();
  worker_.join();
}

bool AnalyticsClient::openQueue() {
  db_ = std::make_unique<Db>();
  std::string path = options_.dbPath.empty() ? ":memory:" : options_.dbPath;
  // NOMUTEX leaves out SQLite's own locking on the connection. That holds because the constructor
  // uses it before the thread exists and only the worker does afterwards; a query from another
  // thread would break this.
  if (sqlite3_open_v2(path.c_str(), &db_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error_ = "cannot open the analytics queue " + path + ": " + sqlite3_errmsg(db_->db);
    return false;
  }
  sqlite3_busy_timeout(db_->db, 2000);
  // AUTOINCREMENT never hands out a seq again, even after its row is deleted, so an acknowledged
  // number cannot come to mean a later event. FULL makes each commit reach the disk before it
  // returns.
  bool ok = db_->exec("PRAGMA journal_mode=WAL") && db_->exec("PRAGMA synchronous=FULL") &&
            db_->exec("CREATE TABLE IF NOT EXISTS events (seq INTEGER PRIMARY KEY AUTOINCREMENT, installation TEXT NOT "
                      "NULL, version TEXT NOT NULL, name TEXT NOT NULL, time_ms INTEGER NOT NULL)") &&
            db_->exec("CREATE TABLE IF NOT EXISTS refused (seq INTEGER PRIMARY KEY, installation TEXT, version TEXT, "
                      "name TEXT, time_ms INTEGER, reason TEXT)") &&
            sqlite3_prepare_v2(db_->db, "INSERT INTO events (installation, version, name, time_ms) VALUES (?,?,?,?)",
                               -1, &db_->insert, nullptr) == SQLITE_OK;
  if (!ok) {
    error_ = "cannot use the analytics queue " + path + ": " + sqlite3_errmsg(db_->db);
    return false;
  }
  // Rows left by an earlier run count as queued from the start, which is what makes the worker
  // send them without a new event.
  stats_.queued = uint64_t(db_->count("events"));
  stats_.refused = uint64_t(db_->count("refused"));
  return true;
}

void AnalyticsClient::log(std::string name, int64_t timeMs) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back({std::move(name), timeMs});
    ++handed_;
  }
  wake_.notify_one();
}

void AnalyticsClient::setOnline(bool online) {
  // Repeating the current state does nothing, so it cannot cut a retry wait short.
  if (online_.exchange(online) == online) return;
  if (online) {
    std::lock_guard lock(mutex_);
    nextAttemptMs_ = 0;  // the network is back: try at once
  }
  wake_.notify_one();
}

AnalyticsClient::Stats AnalyticsClient::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

bool AnalyticsClient::flush(bool sent, int timeoutMs) {
  std::unique_lock lock(mutex_);
  // Only events handed over before this call are waited for. With `sent` the wait also ends at the
  // first new failure, since the retry may be far off. While offline no attempt is made and no
  // failure counted, so a queue with rows in it runs into the timeout and gives false.
  uint64_t target = handed_, failuresBefore = stats_.failures;
  wake_.notify_one();
  return progress_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    if (written_ < target) return false;
    if (!sent) return true;
    return stats_.queued == 0 || stats_.failures > failuresBefore;
  });
}

void AnalyticsClient::storePending() {
  std::deque<Event> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock keeps it short: log never waits for the disk.
    batch.swap(pending_);
  }
  if (batch.empty()) return;
  // One transaction for the batch means one flush to disk instead of one for each event. IMMEDIATE
  // takes the write lock at the start, not at the first insert.
  db_->exec("BEGIN IMMEDIATE");
  for (auto& e : batch) {
    sqlite3_reset(db_->insert);
    sqlite3_bind_text(db_->insert, 1, options_.installationId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(db_->insert, 2, options_.appVersion.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(db_->insert, 3, e.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(db_->insert, 4, e.timeMs);
    sqlite3_step(db_->insert);
  }
  bool committed = db_->exec("COMMIT");
  if (!committed && options_.log) options_.log(std::string("analytics: cannot store events: ") + sqlite3_errmsg(db_->db));
  uint64_t queued;
  {
    std::lock_guard lock(mutex_);
    queued = stats_.queued + (committed ? batch.size() : 0);
  }
  if (queued > options_.maxQueuedRows) {
    // With a limit of 1000 and 1003 rows queued, the three lowest seq go. The count is then read
    // back from the table, not assumed.
    uint64_t drop = queued - options_.maxQueuedRows;
    std::string sql = "DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT " + std::to_string(drop) + ")";
    db_->exec(sql.c_str());
    if (options_.log) options_.log("analytics: the queue is full; dropped the " + std::to_string(drop) + " oldest events");
    queued = uint64_t(db_->count("events"));
  }
  std::lock_guard lock(mutex_);
  // Measured against handed_ by flush, so it advances by the whole batch, and only after the
  // database work is over.
  written_ += batch.size();
  if (committed) stats_.stored += batch.size();
  stats_.queued = queued;
  progress_.notify_all();
}

bool AnalyticsClient::sendOne() {
  // Returns true only when rows left the queue, which tells run to try another batch at once.
  if (options_.collectorUrl.empty() || !online_) return false;
  {
    std::lock_guard lock(mutex_);
    if (steadyMs() < nextAttemptMs_) return false;
  }
  // The oldest rows of one installation and version.
  struct Row {
    int64_t seq;
    std::string installation, version, name;
    int64_t timeMs;
  };
  std::vector<Row> rows;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_->db, "SELECT seq, installation, version, name, time_ms FROM events ORDER BY seq LIMIT ?", -1,
                     &st, nullptr);
  sqlite3_bind_int64(st, 1, int64_t(options_.batchSize));
  while (sqlite3_step(st) == SQLITE_ROW) {
    Row r{sqlite3_column_int64(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
          reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
          reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), sqlite3_column_int64(st, 4)};
    // The body names one installation and one version, so the batch ends where either changes.
    // After an app update, rows of versions A, A, B go out as two requests.
    if (!rows.empty() && (r.installation != rows.front().installation || r.version != rows.front().version)) break;
    rows.push_back(std::move(r));
  }
  sqlite3_finalize(st);
  if (rows.empty()) return false;
  nlohmann::json events = nlohmann::json::array();
  for (auto& r : rows) events.push_back({{"seq", r.seq}, {"name", r.name}, {"time_ms", r.timeMs}});
  nlohmann::json body = {{"installation_id", rows.front().installation},
                         {"app_version", rows.front().version},
                         {"events", std::move(events)}};
  HttpOptions http;
  http.timeoutMs = options_.timeoutMs;
  http.connectTimeoutMs = std::min<long>(5000, options_.timeoutMs);
  http.maxBodyBytes = 64 * 1024;
  HttpResponse res = blockingRequest("POST", options_.collectorUrl,
                                     {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
                                     body.dump(), http, &cancel_);
  int64_t last = rows.back().seq;
  // With exceptions off, a body that is not JSON gives a discarded value, which fails the
  // is_object tests below.
  auto acked = nlohmann::json::parse(res.body, nullptr, false);
  // A 200 without a whole-number acknowledged_through removes nothing and falls through to the
  // retry wait.
  if (res.error.empty() && res.status == 200 && acked.is_object() && acked.contains("acknowledged_through") &&
      acked["acknowledged_through"].is_number_integer()) {
    // Capped at the last row sent, so a larger number cannot delete events the collector has not
    // been given. If rows 1 to 40 went out, an answer of 55 deletes through 40, and an answer of
    // 25 leaves 26 to 40 for the next batch.
    int64_t through = std::min(last, acked["acknowledged_through"].get<int64_t>());
    sqlite3_prepare_v2(db_->db, "DELETE FROM events WHERE seq <= ? AND installation = ?", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, through);
    sqlite3_bind_text(st, 2, rows.front().installation.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    int64_t gone = sqlite3_changes(db_->db);
    if (gone > 0) {
      std::lock_guard lock(mutex_);
      // Progress clears the wait, so the next failure starts again from the shortest one.
      backoffMs_ = 0;
      nextAttemptMs_ = 0;
      stats_.acknowledged += uint64_t(gone);
      stats_.queued -= std::min<uint64_t>(stats_.queued, uint64_t(gone));
      progress_.notify_all();
      return true;
    }
    res.error = "the collector acknowledged none of the batch";  // waits like a failure, never spins
  }
  if (res.error.empty() && res.status == 400) {
    // The collector will never take these rows: keep them aside, so the rows behind them go on.
    std::string reason = acked.is_object() ? acked.value("error", "refused") : "refused";
    // Copy and delete share a transaction, so a stop in between does not leave the rows in both
    // tables.
    db_->exec("BEGIN IMMEDIATE");
    sqlite3_prepare_v2(db_->db,
                       "INSERT OR REPLACE INTO refused SELECT seq, installation, version, name, time_ms, ? FROM events "
                       "WHERE seq BETWEEN ? AND ?",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, reason.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, rows.front().seq);
    sqlite3_bind_int64(st, 3, last);
    sqlite3_step(st);
    sqlite3_finalize(st);
    std::string del = "DELETE FROM events WHERE seq BETWEEN " + std::to_string(rows.front().seq) + " AND " + std::to_string(last);
    db_->exec(del.c_str());
    db_->exec("COMMIT");
    if (options_.log) options_.log("analytics: the collector refused a batch (" + reason + "); kept aside");
    std::lock_guard lock(mutex_);
    stats_.refused += rows.size();
    stats_.queued -= std::min<uint64_t>(stats_.queued, uint64_t(rows.size()));
    progress_.notify_all();
    return true;
  }
  // A request cut off by shutdown is not a failure; the rows stay queued.
  if (cancel_) return false;
  std::lock_guard lock(mutex_);
  ++stats_.failures;
  // Doubles up to the maximum: from a minimum of 1000 ms it goes 1000, 2000, 4000. Up to a fifth
  // is added at random (0 to 200 ms on the first), so that many devices do not retry in step.
  backoffMs_ = backoffMs_ == 0 ? options_.retryMinMs : std::min(options_.retryMaxMs, backoffMs_ * 2);
  thread_local std::mt19937 jitter{std::random_device{}()};
  int wait = backoffMs_ + int(std::uniform_int_distribution<int>(0, std::max(1, backoffMs_ / 5))(jitter));
  nextAttemptMs_ = steadyMs() + wait;
  if (options_.log)
    options_.log("analytics: send failed (" + (res.error.empty() ? "HTTP " + std::to_string(res.status) : res.error) +
                 "); next try in " + std::to_string(wait) + " ms");
  progress_.notify_all();
  return false;
}

void AnalyticsClient::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      auto due = [&] {
        return stopping_ || !pending_.empty() ||
               (stats_.queued > 0 && online_ && !options_.collectorUrl.empty() && steadyMs() >= nextAttemptMs_);
      };
      // A retry time needs a timed wait, because nobody signals when it arrives. The floor of 1 ms
      // covers a time already past. With 0 there is nothing to time, and the worker sleeps until
      // it is woken.
      if (nextAttemptMs_ > 0) {
        wake_.wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(1, nextAttemptMs_ - steadyMs())), due);
      } else {
        wake_.wait(lock, due);
      }
      if (stopping_) break;
    }
    storePending();
    // Send while there is something to send, but store newly handed events between batches.
    for (int i = 0; i < 8 && sendOne(); ++i) storePending();
  }
  // Events handed over just before the stop are still written here, but not sent; in a file queue
  // they wait for the next run.
  storePending();
  std::lock_guard lock(mutex_);
  progress_.notify_all();
}

}  // namespace zx

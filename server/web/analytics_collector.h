#pragma once
// The analytics collector (POST /analytics/v1/events): batches of named events from app installations,
// each event numbered by its installation (seq, rising). Every new event becomes one JSON line in the
// event store; an event whose number the installation already had stored is a duplicate (a batch sent
// again after a lost answer) and is not stored twice. The answer comes once the batch is on disk and
// names the number up to which the installation may forget its events. Thread-safe.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/transport/http_handler.h"
#include "server/web/event_store.h"
#include "server/web/web_settings.h"

namespace zx::server {

// A batch as read from its JSON body (pure, table-tested).
struct AnalyticsEvent {
  int64_t seq = 0;
  std::string name;
  int64_t timeMs = 0;
};
struct AnalyticsBatch {
  std::string installationId;
  std::string appVersion;
  std::vector<AnalyticsEvent> events;
};
// The batch, or the reason it is refused.
struct ParsedBatch {
  AnalyticsBatch batch;
  std::string error;
};
ParsedBatch parseAnalyticsBatch(std::string_view body, size_t maxEvents);

class AnalyticsCollector {
 public:
  using Clock = std::function<int64_t()>;
  AnalyticsCollector(const WebSettings& settings, Clock nowMs);
  ~AnalyticsCollector();

  // Opens the store and rebuilds the installations' numbers from it. Error text or "".
  std::string open();
  void handle(const HttpRequest& request, std::function<void(HttpAnswer)> reply);
  std::string metrics() const;

  std::atomic<uint64_t> eventsStored{0}, duplicates{0}, batchesOk{0}, batchesRefused{0}, batchesBusy{0},
      batchesFailed{0};

 private:
  // Changed on the store's writer thread only (read under the mutex by the snapshot and /metrics).
  struct Installation {
    int64_t reserved = 0;   // highest number in the group being written
    int64_t committed = 0;  // highest number on disk
  };
  void noteLine(std::string_view line);
  std::string snapshotText();

  WebSettings settings_;
  Clock now_;
  std::unique_ptr<EventStore> store_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Installation> installations_;
};

}  // namespace zx::server

/*
 * Checks posted event batches, turns the events not yet stored into JSON lines and answers each
 * sender once the fate of its lines is known. Parsing and refusals happen on the calling thread; a
 * valid batch is queued with two callbacks that the store later runs on its writer thread, one to
 * pick the new events and one to send the answer. Both work on two high-water marks per
 * installation, kept under one mutex. open() must come before the first handle(), because it
 * creates the store and restores those marks.
 */
#include "server/web/analytics_collector.h"

#include <nlohmann/json.hpp>

#include "server/web/web_text.h"

namespace zx::server {

namespace {

// Quotes, backslashes and control characters must stay out of this set: handle() pastes names and
// versions into its JSON lines without escaping them.
bool nameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':' || c == ' ';
}

bool plainText(const std::string& s, size_t maxLen) {
  if (s.empty() || s.size() > maxLen) return false;
  for (char c : s)
    if (!nameChar(c)) return false;
  return true;
}

// Narrower than plainText, with the dash as the only punctuation; the id is pasted unescaped into
// the event lines too.
bool installationText(const std::string& s) {
  if (s.size() < 8 || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

}  // namespace

// The checks run in order and the first failure returns an empty batch with the reason, so one bad
// event refuses the whole batch. An empty error means success.
ParsedBatch parseAnalyticsBatch(std::string_view body, size_t maxEvents) {
  ParsedBatch out;
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object()) return {{}, "the body must be a JSON object"};
  // A missing or non-string field becomes an empty text, which the length checks below then
  // refuse.
  auto str = [&](const char* key) -> std::string {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  out.batch.installationId = str("installation_id");
  out.batch.appVersion = str("app_version");
  if (!installationText(out.batch.installationId))
    return {{}, "installation_id must be 8 to 64 letters, digits or dashes"};
  if (!plainText(out.batch.appVersion, 32)) return {{}, "app_version must be a short plain text"};
  auto it = j.find("events");
  // The list must not be empty, since handle() later reads the last event of the batch without
  // checking.
  if (it == j.end() || !it->is_array() || it->empty()) return {{}, "events must be a list of at least one event"};
  if (it->size() > maxEvents) return {{}, "a batch holds at most " + std::to_string(maxEvents) + " events"};
  int64_t last = 0;
  for (auto& e : *it) {
    if (!e.is_object()) return {{}, "every event must be a JSON object"};
    AnalyticsEvent ev;
    auto seq = e.find("seq");
    auto time = e.find("time_ms");
    auto name = e.find("name");
    // A number too large for int64_t is refused here as well: up to 2^64-1 it converts to a
    // negative value, and beyond that the parser reads it as floating point.
    if (seq == e.end() || !seq->is_number_integer() || seq->get<int64_t>() <= 0)
      return {{}, "every event needs a positive whole number seq"};
    ev.seq = seq->get<int64_t>();
    // Numbers 3, 4, 4 fail at the second 4. The rise also makes the last event's number the
    // highest of the batch, which the acknowledgement in handle() relies on.
    if (ev.seq <= last) return {{}, "the events' seq must rise within a batch"};
    last = ev.seq;
    if (time == e.end() || !time->is_number_integer() || time->get<int64_t>() < 0)
      return {{}, "every event needs a time_ms"};
    ev.timeMs = time->get<int64_t>();
    if (name == e.end() || !name->is_string() || !plainText(name->get<std::string>(), 64))
      return {{}, "every event needs a name of up to 64 letters, digits and _-.: "};
    ev.name = name->get<std::string>();
    out.batch.events.push_back(std::move(ev));
  }
  return out;
}

AnalyticsCollector::AnalyticsCollector(const WebSettings& settings, Clock nowMs) : settings_(settings), now_(std::move(nowMs)) {}

// The store goes first: its writer thread still runs queued callbacks and a last snapshot, which
// use the mutex and the installations. In plain member order those would be destroyed before the
// store.
AnalyticsCollector::~AnalyticsCollector() { store_.reset(); }

// Takes the maximum, so a line older than the snapshot cannot lower a number: with 40 from the
// snapshot, a line with seq 38 leaves 40. Lines that are not JSON objects or have no installation
// are passed over.
void AnalyticsCollector::noteLine(std::string_view line) {
  auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return;
  std::string id = j.value("installation_id", "");
  int64_t seq = j.value("seq", int64_t(0));
  if (id.empty()) return;
  auto& inst = installations_[id];
  inst.committed = std::max(inst.committed, seq);
  inst.reserved = inst.committed;
}

// Saves `committed` and not `reserved`, because a reserved number may still fail to reach the
// disk.
std::string AnalyticsCollector::snapshotText() {
  nlohmann::json j = nlohmann::json::object();
  std::lock_guard lock(mutex_);
  for (auto& [id, inst] : installations_) j[id] = inst.committed;
  return nlohmann::json{{"committed", j}}.dump();
}

std::string AnalyticsCollector::open() {
  EventStore::Options o;
  o.dir = settings_.analyticsDir;
  o.rotateBytes = settings_.rotateBytes;
  o.maxPendingBytes = settings_.maxPendingBytes;
  store_ = std::make_unique<EventStore>(o);
  {
    // The snapshot stands in for rotated files, which are not read again; the scan below then
    // raises its numbers from the current file. A missing snapshot reads as empty text, fails to
    // parse without throwing and is skipped.
    auto snap = nlohmann::json::parse(store_->readSnapshot(), nullptr, false);
    if (snap.is_object() && snap.contains("committed") && snap["committed"].is_object())
      for (auto& [id, seq] : snap["committed"].items())
        if (seq.is_number_integer()) installations_[id] = {seq.get<int64_t>(), seq.get<int64_t>()};
  }
  // Set before open(), which starts the writer thread that calls it.
  store_->snapshot = [this] { return snapshotText(); };
  return store_->open([this](std::string_view line) { noteLine(line); });
}

void AnalyticsCollector::handle(const HttpRequest& request, std::function<void(HttpAnswer)> reply) {
  if (request.method != "POST") {
    batchesRefused++;
    HttpAnswer a = jsonError(405, "send the events with POST");
    a.headers["Allow"] = "POST";
    return reply(std::move(a));
  }
  ParsedBatch parsed = parseAnalyticsBatch(request.body, settings_.maxBatchEvents);
  if (!parsed.error.empty()) {
    batchesRefused++;
    return reply(jsonError(400, parsed.error));
  }
  // Shared, because both callbacks outlive this call; `outcome` carries the count from prepare to
  // done.
  auto batch = std::make_shared<AnalyticsBatch>(std::move(parsed.batch));
  struct Outcome {
    size_t fresh = 0;
    int64_t newMax = 0;
  };
  auto outcome = std::make_shared<Outcome>();
  int64_t received = now_();
  // Decided on the writer thread, against what is stored and what this group already carries.
  auto prepare = [this, batch, outcome, received] {
    std::string lines;
    std::lock_guard lock(mutex_);
    auto& inst = installations_[batch->installationId];
    for (auto& e : batch->events) {
      if (e.seq <= inst.reserved) continue;
      lines += "{\"received_ms\":" + std::to_string(received) + ",\"installation_id\":\"" + batch->installationId +
               "\",\"app_version\":\"" + batch->appVersion + "\",\"seq\":" + std::to_string(e.seq) + ",\"name\":\"" +
               e.name + "\",\"time_ms\":" + std::to_string(e.timeMs) + "}\n";
      ++outcome->fresh;
      outcome->newMax = e.seq;
    }
    if (outcome->fresh) inst.reserved = outcome->newMax;
    return lines;
  };
  // Runs for each batch of the group after the write. In the example the first call already
  // commits 13, the highest number reserved by the group; after a failure the mark falls back to
  // 10, so that a resend counts as new.
  auto done = [this, batch, outcome, reply](bool ok) {
    int64_t batchMax = batch->events.back().seq;
    size_t total = batch->events.size();
    bool acknowledged = false;
    {
      std::lock_guard lock(mutex_);
      auto& inst = installations_[batch->installationId];
      if (ok) inst.committed = std::max(inst.committed, inst.reserved);
      else inst.reserved = inst.committed;  // nothing of the failed group is kept
      acknowledged = ok && inst.committed >= batchMax;
    }
    if (!acknowledged) {
      batchesFailed++;
      return reply(jsonError(503, "the collector could not store the events; send them again later"));
    }
    eventsStored += outcome->fresh;
    duplicates += total - outcome->fresh;
    batchesOk++;
    reply({200, "application/json",
           "{\"accepted\":" + std::to_string(outcome->fresh) + ",\"duplicates\":" + std::to_string(total - outcome->fresh) +
               ",\"acknowledged_through\":" + std::to_string(batchMax) + "}",
           {}});
  };
  // The lines are not made until prepare runs, so twice the body size serves as the estimate. On
  // false neither callback runs, which leaves the one reply to be sent here.
  if (!store_->append(request.body.size() * 2, prepare, done)) {
    batchesBusy++;
    HttpAnswer a = jsonError(503, "the collector is busy; send the events again later");
    a.headers["Retry-After"] = "1";
    reply(std::move(a));
  }
}

std::string AnalyticsCollector::metrics() const {
  std::string out;
  auto metric = [&](const char* name, const char* type, const char* help, uint64_t v) {
    out += std::string("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n' + name + ' ' +
           std::to_string(v) + '\n';
  };
  metric("zarnimix_analytics_events_total", "counter", "Analytics events stored.", eventsStored);
  metric("zarnimix_analytics_duplicate_events_total", "counter", "Events received again and not stored twice.",
         duplicates);
  // Written by hand because the four results share one HELP and TYPE header, which `metric` would
  // repeat for each.
  out += "# HELP zarnimix_analytics_batches_total Event batches by outcome.\n# TYPE zarnimix_analytics_batches_total counter\n";
  out += "zarnimix_analytics_batches_total{result=\"stored\"} " + std::to_string(batchesOk) + "\n";
  out += "zarnimix_analytics_batches_total{result=\"refused\"} " + std::to_string(batchesRefused) + "\n";
  out += "zarnimix_analytics_batches_total{result=\"busy\"} " + std::to_string(batchesBusy) + "\n";
  out += "zarnimix_analytics_batches_total{result=\"failed\"} " + std::to_string(batchesFailed) + "\n";
  // Null until open() has run; the store's figures are left out until then.
  if (store_) {
    metric("zarnimix_analytics_store_bytes_total", "counter", "Bytes written to the event store.", store_->bytesWritten);
    metric("zarnimix_analytics_store_syncs_total", "counter", "Disk flushes of the event store.", store_->syncs);
    metric("zarnimix_analytics_store_rotations_total", "counter", "Event files rotated.", store_->rotations);
    out += "# HELP zarnimix_analytics_store_flush_seconds_total Time spent writing and flushing event groups.\n"
           "# TYPE zarnimix_analytics_store_flush_seconds_total counter\nzarnimix_analytics_store_flush_seconds_total " +
           std::to_string(double(store_->flushMicros.load()) / 1e6) + "\n";
    metric("zarnimix_analytics_store_failures_total", "counter", "Failed writes of the event store.", store_->failures);
  }
  {
    // The writer thread can add installations while the map's size is read.
    std::lock_guard lock(mutex_);
    metric("zarnimix_analytics_installations", "gauge", "Installations the collector has heard from.",
           installations_.size());
  }
  return out;
}

}  // namespace zx::server

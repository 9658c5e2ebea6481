/*
 * Routes each HTTP request by its exact path to the version check, the question bank, the house
 * adverts or the analytics collector, and counts the answer by endpoint and status. start() has to
 * succeed first: until it sets ready_, requests get 503. Answers go out within handle() itself,
 * except on the analytics path, where the collector's callback counts and replies. metrics()
 * prints these counters, then those of the adverts and the collector.
 */
#include "server/web/web_service.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "server/web/analytics_collector.h"
#include "server/web/house_ads.h"
#include "server/web/version_check.h"
#include "server/web/web_text.h"

namespace zx::server {

namespace {

// Indexed by Endpoint, so the order must follow that enum.
constexpr const char* kEndpointNames[] = {"version_check", "question_bank", "ad_request", "ad_report", "analytics",
                                          "unknown"};
// The position here is the index into versionResults_. The texts must equal those checkVersion()
// puts into its result, or that outcome goes uncounted.
constexpr const char* kVersionResults[] = {"ok", "wrong_key", "unknown_app", "bad_request", "no_key_configured"};
constexpr const char* kQuestionBankPath = "/party-game-questions/JSONTextEnglish.txt";

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

HttpAnswer methodNotAllowed(const char* allowed) {
  HttpAnswer a = jsonError(405, std::string("use ") + allowed);
  a.headers["Allow"] = allowed;
  return a;
}

}  // namespace

WebService::WebService(WebSettings settings, Clock nowMs, std::shared_ptr<spdlog::logger> log)
    : settings_(std::move(settings)), now_(std::move(nowMs)), log_(std::move(log)) {
  // Built from the members, since the parameters have been moved from by now.
  ads_ = std::make_unique<HouseAds>(settings_, now_);
  analytics_ = std::make_unique<AnalyticsCollector>(settings_, now_);
}

WebService::~WebService() = default;

std::string WebService::start() {
  if (!settings_.questionBankFile.empty()) {
    haveQuestionBank_ = readFile(settings_.questionBankFile, questionBank_);
    if (!haveQuestionBank_ && log_)
      log_->warn("event=web_setup reason=\"no question bank at {}\"", settings_.questionBankFile);
  }
  if (!settings_.creativesFile.empty()) {
    std::string text;
    if (!readFile(settings_.creativesFile, text)) {
      if (log_) log_->warn("event=web_setup reason=\"no creatives at {}: every advert request is no fill\"",
                           settings_.creativesFile);
    } else if (auto err = ads_->loadCreatives(text); !err.empty()) {
      // Returns with ready_ still false, so the service goes on answering 503. A file that cannot
      // be read is only logged, and start() carries on.
      return "creatives file " + settings_.creativesFile + ": " + err;
    }
  }
  if (settings_.securityKey.empty() && log_)
    log_->warn("event=web_setup reason=\"no security key configured: version checks are refused\"");
  if (auto err = analytics_->open(); !err.empty()) return err;
  // Set last, once the question bank, the creatives and the analytics store are in place, because
  // handle() uses them as soon as it sees this flag.
  ready_ = true;
  if (log_)
    log_->info("event=web_ready creatives={} question_bank={} analytics_dir={}", ads_->creativeCount(),
               haveQuestionBank_, settings_.analyticsDir);
  return "";
}

void WebService::count(Endpoint e, int status, const std::string& peer, const std::string& reason) {
  // Starts at the last slot, the one for other statuses, and moves only on an exact match: 403
  // lands in slot 2, while 302, not being listed, stays in slot 8.
  size_t k = kStatuses.size() - 1;
  for (size_t i = 0; i + 1 < kStatuses.size(); ++i)
    if (kStatuses[i] == status) k = i;
  answers_[size_t(e)][k]++;
  if (status >= 400 && log_)
    log_->info("event=web_refused endpoint={} status={} peer={} reason=\"{}\"", kEndpointNames[e], status, peer, reason);
}

void WebService::handle(HttpRequest r, std::function<void(HttpAnswer)> reply) {
  // Captures by reference, so it may only be called before handle() returns; the analytics
  // callback therefore does its own counting. The status and body are read before the answer is
  // moved into reply.
  auto answer = [&](Endpoint e, HttpAnswer a, const std::string& reason = "") {
    std::string why = reason;
    // A refusal without a reason of its own is logged with its answer's body.
    if (why.empty() && a.status >= 400) why = a.body;
    count(e, a.status, r.peer, why);
    reply(std::move(a));
  };
  const std::string& p = r.path;
  // HEAD is treated as GET here and gets the same answer, body included.
  bool get = r.method == "GET" || r.method == "HEAD";
  if (!ready_) return answer(kUnknown, jsonError(503, "the web service is starting"));
  if (p == "/app_versions/get_version") {
    if (r.method != "POST") return answer(kVersion, methodNotAllowed("POST"));
    VersionCheckOutcome o = checkVersion(settings_, r.body);
    for (size_t i = 0; i < versionResults_.size(); ++i)
      if (o.result == kVersionResults[i]) versionResults_[i]++;
    return answer(kVersion, {o.status, "application/json", o.body, {}}, o.reason);
  }
  if (p == kQuestionBankPath) {
    if (!get) return answer(kQuestions, methodNotAllowed("GET"));
    if (!haveQuestionBank_) return answer(kQuestions, jsonError(404, "no question bank on this server"));
    HttpAnswer a{200, "text/plain; charset=utf-8", questionBank_, {{"Cache-Control", "no-cache"}}};
    return answer(kQuestions, std::move(a));
  }
  if (p == "/ads/v1/request") {
    if (!get) return answer(kAdRequest, methodNotAllowed("GET"));
    return answer(kAdRequest, ads_->request(r.query, r.peer));
  }
  if (p == "/ads/v1/report") {
    if (r.method != "POST") return answer(kAdReport, methodNotAllowed("POST"));
    return answer(kAdReport, ads_->report(r.body));
  }
  if (p == "/analytics/v1/events") {
    // Copied for the callback, which can run after handle() has returned and its request is gone.
    std::string peer = r.peer;
    // Answered once the batch is on disk, from the store's writer thread.
    return analytics_->handle(r, [this, peer, reply](HttpAnswer a) {
      count(kAnalytics, a.status, peer, a.status >= 400 ? a.body : "");
      reply(std::move(a));
    });
  }
  // The path comes from the client, so at most its first 100 characters go into the log.
  answer(kUnknown, jsonError(404, "not found"), "no such path: " + p.substr(0, 100));
}

std::string WebService::metrics() const {
  std::string out =
      "# HELP zarnimix_web_requests_total Requests of the web service by endpoint and answer status.\n"
      "# TYPE zarnimix_web_requests_total counter\n";
  for (size_t e = 0; e < kEndpointCount; ++e)
    for (size_t k = 0; k < kStatuses.size(); ++k) {
      uint64_t v = answers_[e][k];
      // Pairs of endpoint and status not seen yet are left out; the version outcomes below are
      // printed even at zero.
      if (!v) continue;
      out += std::string("zarnimix_web_requests_total{endpoint=\"") + kEndpointNames[e] + "\",status=\"" +
             (kStatuses[k] ? std::to_string(kStatuses[k]) : std::string("other")) + "\"} " + std::to_string(v) + "\n";
    }
  out += "# HELP zarnimix_version_checks_total Version checks by outcome.\n# TYPE zarnimix_version_checks_total counter\n";
  for (size_t i = 0; i < versionResults_.size(); ++i)
    out += std::string("zarnimix_version_checks_total{result=\"") + kVersionResults[i] + "\"} " +
           std::to_string(versionResults_[i].load()) + "\n";
  out += ads_->metrics();
  out += analytics_->metrics();
  return out;
}

}  // namespace zx::server

/*
 * Turns advert requests into a filled advert or an error text, by asking a web service, by taking
 * turns through a list in memory, or by refusing outright. Answers made locally are posted to the
 * main-thread queue instead of being called directly, so a caller can finish its own work before
 * its callback runs. Replies of the web service pass through parseAdAnswer, which checks status,
 * shape, fill and creative in that order and stops at the first that fails. The ad id of a fill
 * ties later reports to it.
 */
#include "platform/ads/ad_network.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "platform/core/main_queue.h"
#include "platform/http/http.h"

namespace zx::ads {

// These strings go to the service as the "event" value, so changing one changes the protocol. The
// return after the switch serves only a value outside the enumerators.
const char* reportName(AdReport r) {
  switch (r) {
    case AdReport::Impression: return "impression";
    case AdReport::Click: return "click";
    case AdReport::Completed: return "completed";
  }
  return "impression";
}

namespace {

class NoAdNetwork : public AdNetwork {
 public:
  NoAdNetwork(MainThreadQueue& queue, std::string reason) : queue_(queue), reason_(std::move(reason)) {}
  std::string name() const override { return "none"; }
  void request(const AdRequest&, std::function<void(AdAnswer)> done) override {
    // The task owns the callback and a copy of the reason, so it does not depend on this object
    // when it runs.
    queue_.post([done = std::move(done), reason = reason_] { done(AdAnswer{std::nullopt, reason}); });
  }
  void report(const AdFill&, AdReport) override {}

 private:
  MainThreadQueue& queue_;
  std::string reason_;
};

// Percent-encodes every byte outside the unreserved set, so an id containing & or = cannot break
// the query apart. A space (0x20) becomes %20, and a two-byte UTF-8 character becomes two such
// groups.
std::string escapeQuery(const std::string& s) {
  std::string out;
  // Bytes are read as unsigned because isalnum must not get a negative value, and c >> 4 must stay
  // within 0 to 15 as an index.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

class HouseAdNetwork : public AdNetwork {
 public:
  // The client is set up from the options_ member, since the parameter has been moved from by
  // then; this needs options_ declared before http_. Trailing slashes are cut off the base so that
  // adding "/ads" gives no double slash.
  HouseAdNetwork(MainThreadQueue& queue, HouseAdOptions options)
      : queue_(queue), options_(std::move(options)), http_(queue, httpOptions(options_)) {
    while (!options_.base.empty() && options_.base.back() == '/') options_.base.pop_back();
  }
  std::string name() const override { return "house"; }

  void request(const AdRequest& r, std::function<void(AdAnswer)> done) override {
    // Without an online callback the request goes ahead.
    if (options_.online && !options_.online()) {
      queue_.post([done = std::move(done)] { done(AdAnswer{std::nullopt, "no network"}); });
      return;
    }
    std::string url = options_.base + "/ads/v1/request?unit=" + escapeQuery(r.unitId) +
                      "&format=" + formatName(r.format) + "&install=" + escapeQuery(r.installationId);
    // Copied out because the request is only a reference and may be gone when the reply arrives.
    AdFormat format = r.format;
    http_.get(url, {{"Accept", "application/json"}}, [done = std::move(done), format](const HttpResponse& res) {
      // Covers a request that got no usable reply; HTTP error statuses are left to parseAdAnswer.
      if (!res.error.empty()) return done(AdAnswer{std::nullopt, "ad service unreachable: " + res.error});
      done(parseAdAnswer(res.status, res.body, format));
    });
  }

  void report(const AdFill& fill, AdReport what) override {
    // A report made offline is dropped, not kept for later.
    if (options_.online && !options_.online()) return;
    nlohmann::json body = {{"ad_id", fill.adId}, {"event", reportName(what)}};
    http_.post(options_.base + "/ads/v1/report", {{"Content-Type", "application/json"}}, body.dump(),
               [](const HttpResponse&) {});
  }

 private:
  static HttpOptions httpOptions(const HouseAdOptions& o) {
    HttpOptions h;
    h.timeoutMs = o.timeoutMs;
    h.connectTimeoutMs = o.connectTimeoutMs;
    h.maxBodyBytes = 256 * 1024;  // a creative is a few hundred bytes
    return h;
  }
  MainThreadQueue& queue_;
  HouseAdOptions options_;
  HttpClient http_;
};

}  // namespace

std::shared_ptr<AdNetwork> makeNoAdNetwork(MainThreadQueue& queue, std::string reason) {
  return std::make_shared<NoAdNetwork>(queue, std::move(reason));
}

std::shared_ptr<AdNetwork> makeHouseAdNetwork(MainThreadQueue& queue, HouseAdOptions options) {
  return std::make_shared<HouseAdNetwork>(queue, std::move(options));
}

LocalAdNetwork::LocalAdNetwork(MainThreadQueue& queue, std::vector<Creative> creatives, Reward reward)
    : queue_(queue), creatives_(std::move(creatives)), reward_(std::move(reward)) {}

void LocalAdNetwork::request(const AdRequest& r, std::function<void(AdAnswer)> done) {
  ++requests_;
  AdAnswer answer;
  if (creatives_.empty()) {
    answer.error = "no fill";
  } else {
    // Takes the creatives in rotation: with three, successive requests get 0, 1, 2, 0. The
    // position moves only on a fill, while requests_ also counts refusals and numbers the ad ids
    // from local-1.
    const Creative& c = creatives_[size_t(next_++) % creatives_.size()];
    AdFill fill{"local-" + std::to_string(requests_), r.unitId, r.format, c, reward_};
    // A rewarded advert without shots gets one made of its headline and picture. Only the copy in
    // the fill changes, not the stored creative.
    if (r.format == AdFormat::Rewarded && fill.creative.shots.empty())
      fill.creative.shots.push_back({c.headline, c.picture, Motion::Float});
    answer.fill = std::move(fill);
  }
  queue_.post([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void LocalAdNetwork::report(const AdFill& fill, AdReport what) { reports_.push_back({fill.adId, fill.unitId, what}); }

AdAnswer parseAdAnswer(int status, const std::string& body, AdFormat format) {
  AdAnswer a;
  // With exceptions off, a malformed body gives a discarded value that is no object, so the checks
  // below turn it into an error. Parsing comes before the status check because a failed reply may
  // explain itself in JSON: 503 with error "busy" ends in "HTTP 503: busy".
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (status != 200) {
    std::string why = j.is_object() && j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>()
                                                                                      : std::string("no details");
    a.error = "ad service answered HTTP " + std::to_string(status) + ": " + why;
    return a;
  }
  if (!j.is_object() || !j.contains("fill") || !j["fill"].is_boolean()) {
    a.error = "the ad service's answer is not an advert";
    return a;
  }
  if (!j["fill"].get<bool>()) {
    std::string reason = j.value("reason", "no_fill");
    // Only the frequency cap is told apart; other reasons become plain "no fill".
    a.error = reason == "frequency_cap" ? "no fill (frequency cap)" : "no fill";
    return a;
  }
  std::string error;
  // A missing creative leaves error empty, which is reported as "none".
  auto creative = j.contains("creative") ? parseCreative(j["creative"], format, &error) : std::nullopt;
  if (!creative) {
    a.error = "the ad service sent a broken creative: " + (error.empty() ? "none" : error);
    return a;
  }
  AdFill fill;
  fill.adId = j.value("ad_id", "");
  fill.unitId = j.value("unit", "");
  // The format is the one asked for, not one read from the reply.
  fill.format = format;
  fill.creative = std::move(*creative);
  if (j.contains("reward") && j["reward"].is_object()) {
    fill.reward.type = j["reward"].value("type", "coins");
    fill.reward.amount = j["reward"].value("amount", 0);
  }
  // Reports quote this id, so an advert without one is refused even if its creative is good.
  if (fill.adId.empty()) {
    a.error = "the ad service's answer has no ad id";
    return a;
  }
  a.fill = std::move(fill);
  return a;
}

}  // namespace zx::ads

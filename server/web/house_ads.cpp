/*
 * Answers advert requests with a weighted random creative and counts what clients later report
 * about each advert. A request passes the unit lookup, the hourly cap and a random fill draw; when
 * filled, it gets a fresh id that is remembered, and a report must name such an id. Caps and
 * outstanding adverts are spread over shards, each with its own mutex, so requests for different
 * keys seldom wait for each other. The units are built in the constructor, and loadCreatives()
 * must have given them creatives before a request can be filled.
 */
#include "server/web/house_ads.h"

#include <nlohmann/json.hpp>

#include <random>

#include "server/web/web_text.h"

namespace zx::server {

namespace {

// The position is the format's number throughout: it indexes a creative's `formats`, and 2 is
// compared directly as the rewarded format. Reordering the list breaks those tests.
constexpr const char* kFormats[] = {"banner", "interstitial", "rewarded"};
// The position is also the report's bit in an advert's `reported` mask and selects its counter.
constexpr const char* kReports[] = {"impression", "click", "completed"};
constexpr int64_t kHourMs = 3600 * 1000;
constexpr size_t kCapEntriesPerShard = 50000;  // past this, windows of earlier hours are swept

int formatIndex(std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == kFormats[i]) return i;
  return -1;
}

// One generator per thread, so drawing needs no lock.
std::mt19937_64& rng() {
  thread_local std::mt19937_64 r{std::random_device{}()};
  return r;
}

// Spells 128 random bits as 32 hex digits, the lowest four bits of each half first: a half of 0x1f
// begins "f1".
std::string newAdId() {
  static const char* hex = "0123456789abcdef";
  std::string id(32, '0');
  uint64_t a = rng()(), b = rng()();
  for (int i = 0; i < 16; ++i) {
    id[size_t(i)] = hex[(a >> (i * 4)) & 15];
    id[size_t(16 + i)] = hex[(b >> (i * 4)) & 15];
  }
  return id;
}

size_t shardOf(const std::string& key, size_t shards) { return std::hash<std::string>{}(key) % shards; }

}  // namespace

// The cap is tested before the draw, and a cap of 0 means none. With a cap of 3, the request after
// three shown adverts is Capped; with a fill rate of 0.8, a draw of 0.79 fills and 0.8 does not.
AdDecision decideAd(const AdUnitSettings& unit, int shownThisHour, double draw) {
  if (unit.capPerHour > 0 && shownThisHour >= unit.capPerHour) return AdDecision::Capped;
  return draw < unit.fillRate ? AdDecision::Fill : AdDecision::NoFill;
}

HouseAds::HouseAds(const WebSettings& settings, Clock nowMs) : settings_(settings), now_(std::move(nowMs)) {
  for (auto& [name, unit] : settings_.adUnits) {
    Unit u;
    u.name = name;
    // An unknown format gives -1 from formatIndex and so becomes 0, a banner.
    u.format = std::max(0, formatIndex(unit.format));
    u.settings = unit;
    // Held by pointer, so the address that counters() hands out does not depend on where the Unit
    // sits in the vector.
    u.counters = std::make_unique<UnitCounters>();
    unitIndex_[name] = units_.size();
    units_.push_back(std::move(u));
  }
}

HouseAds::~HouseAds() = default;

// The new list is built aside, so a refused file leaves the creatives in use untouched. No lock is
// taken here and request() reads the same lists without one, so the two must not overlap.
std::string HouseAds::loadCreatives(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("creatives") || !j["creatives"].is_array())
    return "the creatives file must be a JSON object with a list \"creatives\"";
  std::vector<Creative> list;
  for (auto& c : j["creatives"]) {
    if (!c.is_object()) return "every creative must be a JSON object";
    std::string id = c.value("id", "");
    if (id.empty()) return "a creative has no \"id\"";
    for (const char* key : {"headline", "cta", "picture"})
      if (!c.contains(key) || !c[key].is_string() || c[key].get<std::string>().empty())
        return "creative \"" + id + "\": \"" + key + "\" must be a text";
    Creative out;
    out.id = id;
    if (!c.contains("formats") || !c["formats"].is_array()) return "creative \"" + id + "\": \"formats\" must be a list";
    for (auto& f : c["formats"]) {
      int k = f.is_string() ? formatIndex(f.get<std::string>()) : -1;
      if (k < 0) return "creative \"" + id + "\": unknown format (banner, interstitial or rewarded)";
      out.formats[size_t(k)] = true;
    }
    out.weight = c.value("weight", 1);
    if (out.weight < 1) return "creative \"" + id + "\": \"weight\" must be 1 or more";
    // The client gets every field of the creative except those that only steer the choice.
    // Serialized once here, the text is pasted into each answer.
    nlohmann::json sent = c;
    sent.erase("formats");
    sent.erase("weight");
    out.json = sent.dump();
    list.push_back(std::move(out));
  }
  creatives_ = std::move(list);
  // The units hold positions in creatives_, so replacing that list means rebuilding them all.
  for (auto& u : units_) {
    u.creatives.clear();
    u.totalWeight = 0;
    for (size_t i = 0; i < creatives_.size(); ++i)
      if (creatives_[i].formats[size_t(u.format)]) {
        u.creatives.push_back(i);
        u.totalWeight += creatives_[i].weight;
      }
  }
  return "";
}

// Returns the count before this call and adds one only if `count` is set. Windows are fixed clock
// hours, not the last 60 minutes: 7,500,000 ms falls in the window starting at 7,200,000, and the
// count restarts at 10,800,000.
int HouseAds::shownAndCount(const std::string& key, bool count, int64_t now) {
  int64_t hour = now - now % kHourMs;
  CapShard& shard = caps_[shardOf(key, kShards)];
  std::lock_guard lock(shard.mutex);
  // Entries of the current hour survive the sweep, so a shard can stay above this size until the
  // hour turns.
  if (shard.windows.size() > kCapEntriesPerShard)
    std::erase_if(shard.windows, [hour](const auto& e) { return e.second.first != hour; });
  auto& w = shard.windows[key];
  if (w.first != hour) w = {hour, 0};
  int shown = w.second;
  if (count) ++w.second;
  return shown;
}

// `order` and `ads` hold the same ids and must change together under the lock. When the shard is
// full its oldest advert is dropped, and later reports for it get a 404.
void HouseAds::remember(const std::string& adId, uint32_t unit, int64_t now) {
  AdShard& shard = ads_[shardOf(adId, kShards)];
  size_t capacity = std::max<size_t>(1, settings_.maxOutstandingAds / kShards);
  std::lock_guard lock(shard.mutex);
  while (shard.order.size() >= capacity) {
    shard.ads.erase(shard.order.front());
    shard.order.pop_front();
  }
  shard.ads.emplace(adId, Outstanding{unit, now, 0});
  shard.order.push_back(adId);
}

HttpAnswer HouseAds::request(const std::string& query, const std::string& peer) {
  auto params = parseQuery(query);
  const std::string& unitName = params["unit"];
  auto it = unitIndex_.find(unitName);
  if (it == unitIndex_.end()) {
    refusedRequests++;
    return jsonError(404, unitName.empty() ? "the request names no ad unit" : "unknown ad unit \"" + unitName + "\"");
  }
  Unit& unit = units_[it->second];
  // The format is optional, but one that is unknown or differs from the unit's is refused.
  if (auto f = params.find("format"); f != params.end() && !f->second.empty() && formatIndex(f->second) != unit.format) {
    refusedRequests++;
    return jsonError(400, "ad unit \"" + unitName + "\" serves " + kFormats[unit.format] + " adverts");
  }
  // The cap counts per installation; a request without one counts for its address.
  std::string who = params["install"];
  // Cuts the port, so "host:5000" becomes "peer:host" and new connections share one count. An
  // overlong install value falls back to this too.
  if (who.empty() || who.size() > 64) who = "peer:" + peer.substr(0, peer.rfind(':'));
  int64_t now = now_();
  // Only looks; the advert is counted further down once it is filled, so unfilled requests do not
  // use up the cap.
  int shown = unit.settings.capPerHour > 0 ? shownAndCount(unitName + '\n' + who, false, now) : 0;
  double draw = std::uniform_real_distribution<double>(0, 1)(rng());
  // A unit without creatives must not reach the pick below, whose range would be 0 to -1.
  AdDecision d = unit.creatives.empty() ? AdDecision::NoFill : decideAd(unit.settings, shown, draw);
  if (d != AdDecision::Fill) {
    (d == AdDecision::Capped ? unit.counters->capped : unit.counters->noFills)++;
    return {200, "application/json",
            std::string("{\"fill\":false,\"reason\":\"") + (d == AdDecision::Capped ? "frequency_cap" : "no_fill") + "\"}",
            {}};
  }
  if (unit.settings.capPerHour > 0) shownAndCount(unitName + '\n' + who, true, now);
  // With weights 1, 3 and 2 the draw is 0 to 5. A draw of 4 goes to 3, then 0, then -2, which
  // picks the third. The draw is below the total weight, so one creative is always found.
  int pick = std::uniform_int_distribution<int>(0, unit.totalWeight - 1)(rng());
  const Creative* creative = nullptr;
  for (size_t i : unit.creatives) {
    pick -= creatives_[i].weight;
    if (pick < 0) {
      creative = &creatives_[i];
      break;
    }
  }
  std::string adId = newAdId();
  // Stored before the answer is built, so the id is known by the time a client can report on it.
  remember(adId, uint32_t(it->second), now);
  unit.counters->fills++;
  std::string body;
  body.reserve(creative->json.size() + 160);
  // The unit name goes through the JSON library for quoting; the id is plain hex and the creative
  // is already JSON.
  body += "{\"fill\":true,\"ad_id\":\"" + adId + "\",\"unit\":" + nlohmann::json(unitName).dump() + ",\"format\":\"" +
          kFormats[unit.format] + "\",\"creative\":" + creative->json;
  if (unit.format == 2)
    body += ",\"reward\":{\"type\":\"coins\",\"amount\":" + std::to_string(unit.settings.rewardCoins) + "}";
  body += "}";
  return {200, "application/json", std::move(body), {}};
}

HttpAnswer HouseAds::report(const std::string& body) {
  auto j = nlohmann::json::parse(body, nullptr, false);
  std::string adId = j.is_object() ? j.value("ad_id", "") : "";
  std::string event = j.is_object() ? j.value("event", "") : "";
  int kind = -1;
  for (int i = 0; i < 3; ++i)
    if (event == kReports[i]) kind = i;
  if (adId.empty() || kind < 0) {
    refusedReports++;
    return jsonError(400, "a report names an ad_id and an event (impression, click or completed)");
  }
  int64_t now = now_();
  uint32_t unitIdx;
  {
    // The lock covers both the test and the setting of the bit, so two equal reports arriving
    // together count once.
    AdShard& shard = ads_[shardOf(adId, kShards)];
    std::lock_guard lock(shard.mutex);
    auto it = shard.ads.find(adId);
    // Expired adverts are refused but not removed here; an age of exactly the window still counts.
    if (it == shard.ads.end() || now - it->second.issuedMs > settings_.adReportWindowMs) {
      refusedReports++;
      return jsonError(404, "unknown or expired advert");
    }
    Outstanding& o = it->second;
    unitIdx = o.unit;
    if (kind == 2 && units_[unitIdx].format != 2) {
      refusedReports++;
      return jsonError(400, "only a rewarded advert is completed");
    }
    // Impression, click and completed are bits 1, 2 and 4. After an impression and a click the
    // mask is 3, so a second click is a duplicate while a completion still counts.
    if (o.reported & (1u << kind)) {
      duplicateReports++;
      return {200, "application/json", "{\"counted\":false,\"reason\":\"duplicate\"}", {}};
    }
    o.reported |= uint8_t(1u << kind);
  }
  // Uses the copied unit index, because the advert's entry may be dropped once the lock is
  // released.
  UnitCounters& c = *units_[unitIdx].counters;
  (kind == 0 ? c.impressions : kind == 1 ? c.clicks : c.completions)++;
  return {200, "application/json", "{\"counted\":true}", {}};
}

// Null for an unknown unit.
const HouseAds::UnitCounters* HouseAds::counters(const std::string& unit) const {
  auto it = unitIndex_.find(unit);
  return it == unitIndex_.end() ? nullptr : units_[it->second].counters.get();
}

std::string HouseAds::metrics() const {
  std::string out;
  // Writes the header once and then calls `value` for each unit, since a metric's samples belong
  // together under one header.
  auto family = [&](const char* name, const char* help, auto value) {
    out += std::string("# HELP ") + name + ' ' + help + "\n# TYPE " + name + " counter\n";
    for (auto& u : units_) value(u);
  };
  auto line = [&](const char* name, const Unit& u, const std::string& extra, uint64_t v) {
    out += std::string(name) + "{unit=\"" + u.name + "\"" + extra + "} " + std::to_string(v) + "\n";
  };
  family("zarnimix_ad_requests_total", "Advert requests by unit and answer.", [&](const Unit& u) {
    line("zarnimix_ad_requests_total", u, ",result=\"fill\"", u.counters->fills);
    line("zarnimix_ad_requests_total", u, ",result=\"no_fill\"", u.counters->noFills);
    line("zarnimix_ad_requests_total", u, ",result=\"frequency_cap\"", u.counters->capped);
  });
  family("zarnimix_ad_impressions_total", "Adverts put on screen, by unit.",
         [&](const Unit& u) { line("zarnimix_ad_impressions_total", u, "", u.counters->impressions); });
  family("zarnimix_ad_clicks_total", "Adverts tapped through, by unit.",
         [&](const Unit& u) { line("zarnimix_ad_clicks_total", u, "", u.counters->clicks); });
  family("zarnimix_ad_rewarded_completions_total", "Rewarded videos watched to their end, by unit.",
         [&](const Unit& u) { line("zarnimix_ad_rewarded_completions_total", u, "", u.counters->completions); });
  return out;
}

}  // namespace zx::server

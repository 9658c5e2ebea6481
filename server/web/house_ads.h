#pragma once
// House adverts: the maker's own adverts, served per ad unit (GET /ads/v1/request) with a creative from
// the creatives file, or no fill (the unit's fill rate, or its frequency cap for the installation), and
// the reports of what became of a filled advert (POST /ads/v1/report: impression, click, completed),
// each counted once per advert and unit. Thread-safe; no I/O but reading the creatives at start.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/transport/http_handler.h"
#include "server/web/web_settings.h"

namespace zx::server {

// What an advert request gets, decided from the unit's rules (pure, table-tested).
enum class AdDecision { Fill, NoFill, Capped };
// `shownThisHour`: adverts this installation got from the unit in the current hour; `draw` in [0, 1).
AdDecision decideAd(const AdUnitSettings& unit, int shownThisHour, double draw);

class HouseAds {
 public:
  using Clock = std::function<int64_t()>;
  HouseAds(const WebSettings& settings, Clock nowMs);
  ~HouseAds();

  // Reads the creatives ({"creatives": [...]}, see docs/web-api.md). Returns an error text, "" when fine.
  std::string loadCreatives(const std::string& jsonText);
  size_t creativeCount() const { return creatives_.size(); }

  HttpAnswer request(const std::string& query, const std::string& peer);
  HttpAnswer report(const std::string& body);
  std::string metrics() const;

  struct UnitCounters {
    std::atomic<uint64_t> fills{0}, noFills{0}, capped{0}, impressions{0}, clicks{0}, completions{0};
  };
  const UnitCounters* counters(const std::string& unit) const;
  std::atomic<uint64_t> refusedRequests{0}, refusedReports{0}, duplicateReports{0};

 private:
  struct Creative {
    std::string id;
    std::array<bool, 3> formats{};
    int weight = 1;
    std::string json;  // as sent
  };
  struct Unit {
    std::string name;
    int format = 0;
    AdUnitSettings settings;
    std::vector<size_t> creatives;  // indexes of the creatives of its format
    int totalWeight = 0;
    std::unique_ptr<UnitCounters> counters;
  };
  struct Outstanding {
    uint32_t unit;
    int64_t issuedMs;
    uint8_t reported = 0;  // bit per report kind
  };
  static constexpr size_t kShards = 16;
  struct CapShard {
    std::mutex mutex;
    std::unordered_map<std::string, std::pair<int64_t, int>> windows;  // hour start, adverts
  };
  struct AdShard {
    std::mutex mutex;
    std::unordered_map<std::string, Outstanding> ads;
    std::deque<std::string> order;  // oldest first, for forgetting
  };

  int shownAndCount(const std::string& key, bool count, int64_t now);
  void remember(const std::string& adId, uint32_t unit, int64_t now);

  WebSettings settings_;
  Clock now_;
  std::vector<Creative> creatives_;
  std::vector<Unit> units_;
  std::unordered_map<std::string, size_t> unitIndex_;
  std::array<CapShard, kShards> caps_;
  std::array<AdShard, kShards> ads_;
};

}  // namespace zx::server

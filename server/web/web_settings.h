#pragma once
// Settings of the maker's web service on the server's port (sections [web], [ads] and [analytics] of the
// server's settings file; see docs/web-api.md).
#include <cstdint>
#include <map>
#include <string>

namespace zx::server {

struct AdUnitSettings {
  std::string format;       // "banner", "interstitial" or "rewarded"
  double fillRate = 1.0;    // share of requests answered with an advert, 0..1
  int capPerHour = 0;       // adverts one installation gets from this unit per hour; 0: no cap
  int rewardCoins = 500;    // rewarded units: what the advert says the player earns
};

struct WebSettings {
  bool enabled = true;
  // Version check.
  std::string appCode = "Zarn001";
  std::string currentVersion = "0.1";
  std::string securityKey;  // from the environment or a key file, never from the settings file itself
  // Question bank served to the quiz.
  std::string questionBankFile;
  // House adverts.
  std::string creativesFile;
  std::map<std::string, AdUnitSettings> adUnits = {
      {"zarnimix-banner", {"banner", 1.0, 0, 0}},
      {"zarnimix-interstitial", {"interstitial", 1.0, 0, 0}},
      {"zarnimix-rewarded", {"rewarded", 1.0, 0, 500}},
  };
  size_t maxOutstandingAds = 200000;  // filled adverts remembered for their reports (oldest forgotten first)
  int64_t adReportWindowMs = 3600 * 1000;  // reports are taken this long after the fill
  // Analytics collector.
  std::string analyticsDir = "analytics";  // events-*.jsonl and the installations' sequence numbers
  uint64_t rotateBytes = 64ull << 20;      // the current file is rotated past this size
  size_t maxBatchEvents = 1000;
  size_t maxBodyBytes = 1 << 20;
  size_t maxPendingBytes = 64ull << 20;    // waiting for the disk; beyond, batches are refused for now
};

}  // namespace zx::server

#pragma once
// Where adverts come from. An ad network answers an advert request for a unit id with a filled advert
// (its creative) or a refusal, and takes the reports of what happened to a filled advert. Answers are
// delivered on the app's main thread in a later frame, never inside the request call.
//
// Three networks exist: the house adverts of the maker's web service (HTTP, the default), a local one
// that serves a fixed list of creatives in-process (tools and tests of the games), and none.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/creative.h"

namespace zx {
class MainThreadQueue;
}

namespace zx::ads {

struct AdRequest {
  std::string unitId;
  AdFormat format = AdFormat::Banner;
  std::string installationId;  // lets the service cap how often one device sees adverts
};

struct AdFill {
  std::string adId;  // the service's name of this one advert, quoted in the reports
  std::string unitId;
  AdFormat format = AdFormat::Banner;
  Creative creative;
  Reward reward;  // rewarded videos
};

struct AdAnswer {
  std::optional<AdFill> fill;
  std::string error;  // when not filled: "no fill", "no network", or what went wrong
};

enum class AdReport { Impression, Click, Completed };
const char* reportName(AdReport r);

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual std::string name() const = 0;
  virtual void request(const AdRequest& request, std::function<void(AdAnswer)> done) = 0;
  virtual void report(const AdFill& fill, AdReport what) = 0;
};

// Answers every request with `reason` (default "no ad network configured").
std::shared_ptr<AdNetwork> makeNoAdNetwork(MainThreadQueue& queue, std::string reason = "no ad network configured");

// Serves the creatives in-process: the first creative that suits the format, in turn. Keeps the reports
// it is given (reports()). Without a suitable creative a request gets "no fill".
class LocalAdNetwork : public AdNetwork {
 public:
  LocalAdNetwork(MainThreadQueue& queue, std::vector<Creative> creatives, Reward reward = {"coins", 500});
  std::string name() const override { return "local"; }
  void request(const AdRequest& request, std::function<void(AdAnswer)> done) override;
  void report(const AdFill& fill, AdReport what) override;
  struct Logged {
    std::string adId, unitId;
    AdReport what;
  };
  const std::vector<Logged>& reports() const { return reports_; }
  int requests() const { return requests_; }

 private:
  MainThreadQueue& queue_;
  std::vector<Creative> creatives_;
  Reward reward_;
  std::vector<Logged> reports_;
  int requests_ = 0;
  int next_ = 0;
};

// The maker's house adverts over HTTP: GET {base}/ads/v1/request, POST {base}/ads/v1/report (see
// docs/web-api.md). `timeoutMs` bounds a whole request, so a slow service fails the load instead of
// holding it. Reports that fail are not retried (the count is the service's).
struct HouseAdOptions {
  std::string base;  // http://host:port
  long timeoutMs = 4000;
  long connectTimeoutMs = 2000;
  std::function<bool()> online;  // the device's reachability; none: always
};
std::shared_ptr<AdNetwork> makeHouseAdNetwork(MainThreadQueue& queue, HouseAdOptions options);

// Parses the service's answer to an advert request (pure; the server's tests use it too).
AdAnswer parseAdAnswer(int httpStatus, const std::string& body, AdFormat format);

}  // namespace zx::ads

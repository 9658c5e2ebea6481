#pragma once
// The maker's web service on the server's port: the version check, the question bank, house adverts
// and the analytics collector, behind one router that the transport hands its plain HTTP requests to
// (see server/transport/http_handler.h). It knows no sockets; its clock is injected. Every refusal is
// answered with a reason, logged as event=web_refused and counted in /metrics.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "server/transport/http_handler.h"
#include "server/web/web_settings.h"

namespace spdlog {
class logger;
}

namespace zx::server {

class HouseAds;
class AnalyticsCollector;

class WebService : public HttpHandler {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds since the epoch
  WebService(WebSettings settings, Clock nowMs, std::shared_ptr<spdlog::logger> log = nullptr);
  ~WebService() override;

  // Reads the question bank and the creatives and opens the analytics store. Missing optional files are
  // logged and served as "not here"; an unusable analytics folder or a broken creatives file is an
  // error (text returned, "" when fine).
  std::string start();

  void handle(HttpRequest request, std::function<void(HttpAnswer)> reply) override;
  size_t maxBodyBytes() const override { return settings_.maxBodyBytes; }
  std::string metrics() const override;

  HouseAds& ads() { return *ads_; }
  AnalyticsCollector& analytics() { return *analytics_; }
  const WebSettings& settings() const { return settings_; }

  enum Endpoint { kVersion, kQuestions, kAdRequest, kAdReport, kAnalytics, kUnknown, kEndpointCount };
  static constexpr std::array<int, 9> kStatuses = {200, 400, 403, 404, 405, 413, 500, 503, 0};  // 0: other

 private:
  void count(Endpoint e, int status, const std::string& peer, const std::string& reason);

  WebSettings settings_;
  Clock now_;
  std::shared_ptr<spdlog::logger> log_;
  std::unique_ptr<HouseAds> ads_;
  std::unique_ptr<AnalyticsCollector> analytics_;
  std::string questionBank_;
  bool haveQuestionBank_ = false;
  std::atomic<bool> ready_{false};
  std::array<std::array<std::atomic<uint64_t>, kStatuses.size()>, kEndpointCount> answers_{};
  std::array<std::atomic<uint64_t>, 5> versionResults_{};  // ok, wrong_key, unknown_app, bad_request, no_key
};

}  // namespace zx::server

#pragma once
// Drives a whole app in-process through the automation protocol, as a player (or a test tool) would.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <functional>
#include <optional>
#include <string>

#include "app/app_setup.h"
#include "platform/automation/automation.h"
#include "platform/app/app.h"

namespace zx::test {

// A fresh folder under the system's temp directory, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct HarnessOptions {
  uint32_t seed = 1;
  std::string clock = "2026-12-23T10:00:00";
  std::string dataDir;  // empty: a temp folder of the harness
  std::string server;
  bool internet = true;
  int screenWidth = 540, screenHeight = 960;  // the window, as --screen gives it
  // The maker's web service (adverts, analytics, version check): off unless a test names one, so apps
  // under test never reach for a server they did not start.
  std::string webService = "none";
  std::string notificationBus = "none";  // desktop notifications likewise
  std::optional<RectI> safeArea;  // screen pixels; none: the whole screen
  std::function<void(Settings&)> settings;  // further deployment settings of the test
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  App& app() { return *app_; }
  nlohmann::json cmd(const nlohmann::json& command);
  // Same, but fails the test when the answer is not ok.
  nlohmann::json ok(const nlohmann::json& command);

  nlohmann::json tap(const std::string& target) { return ok({{"cmd", "tap"}, {"target", target}}); }
  nlohmann::json get(const std::string& target) { return ok({{"cmd", "get"}, {"target", target}}); }
  std::string text(const std::string& target) { return get(target).value("text", ""); }
  bool active(const std::string& target) { return get(target).value("active", false); }
  void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
  // Runs frames while real time passes (for answers from real peers) until `done` or `ms` pass.
  bool advanceUntil(const std::function<bool()>& done, int ms = 10000);
  std::string scene() { return ok({{"cmd", "scene"}})["scene"]; }
  bool logged(const std::string& line);
  std::vector<std::string> sounds();

  // Dismisses the rate-us panel of the first menu start.
  void closeRatePanel();

 private:
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<App> app_;
  std::unique_ptr<Automation> automation_;
};

}  // namespace zx::test

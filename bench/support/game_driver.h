#pragma once
// What the benchmarks of whole games share: a headless app on the benchmarks' fixed date, driven in
// process through the automation commands, as a test or a bot drives it.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_setup.h"
#include "platform/automation/automation.h"
#include "platform/app/app.h"

namespace zx::bench {

// A seeded headless app starting on 2026-12-23 at 10:00, its data in memory unless a folder is given.
inline AppOptions headlessOptions(uint32_t seed, std::string dataDir = ":memory:") {
  AppOptions o;
  o.headless = true;
  o.seed = seed;
  o.dataDir = std::move(dataDir);
  o.clockStart = Clock::parse("2026-12-23T10:00:00");
  // No web service and no desktop bus: a benchmark measures the app, not a network it happens to find.
  o.settings.webServiceBase = "none";
  o.settings.notificationBus = "none";
  return o;
}

// This process's resident memory in megabytes (0 where /proc cannot tell).
inline double residentMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// A fresh folder under the system's temp directory, removed when the object goes.
struct TempFolder {
  explicit TempFolder(const std::string& name)
      : path((std::filesystem::temp_directory_path() / name).string()) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// One app and the commands sent to it. A command the app refuses is passed over, reported on stderr, or
// thrown, as the benchmark asks.
class GameDriver {
 public:
  enum class OnFailure { Ignore, Report, Throw };

  explicit GameDriver(const AppOptions& options, OnFailure onFailure = OnFailure::Ignore)
      : app(createApp(options)), automation(std::make_unique<Automation>(*app)), onFailure_(onFailure) {}
  ~GameDriver() {
    automation.reset();
    app.reset();
  }

  nlohmann::json cmd(const nlohmann::json& c) {
    ++commands;
    nlohmann::json answer = nlohmann::json::parse(automation->handle(c.dump()));
    if (onFailure_ != OnFailure::Ignore && !answer.value("ok", false)) {
      if (onFailure_ == OnFailure::Throw) throw std::runtime_error(c.dump() + " -> " + answer.dump());
      std::fprintf(stderr, "command failed: %s -> %s\n", c.dump().c_str(), answer.dump().c_str());
    }
    return answer;
  }
  nlohmann::json tap(const std::string& target) { return cmd({{"cmd", "tap"}, {"target", target}}); }
  nlohmann::json get(const std::string& target) { return cmd({{"cmd", "get"}, {"target", target}}); }
  std::string text(const std::string& target) { return get(target).value("text", ""); }
  nlohmann::json advance(double seconds) { return cmd({{"cmd", "advance"}, {"seconds", seconds}}); }
  std::string scene() { return cmd({{"cmd", "scene"}})["scene"]; }

  // Dismisses the rate-us prompt when the menu shows it.
  void closeRatePanel() {
    if (get("rateasObj").value("active", false)) tap("ClickOnLaterBtn");
  }
  // From the menu to a game against the computer: the mood, the game's button, "vs computer".
  void playVsComputer(const std::string& gameButton) {
    tap("SelectYourMood(1)");
    tap(gameButton);
    tap("OnClickVsComputer");
  }

  std::unique_ptr<App> app;
  std::unique_ptr<Automation> automation;
  int commands = 0;

 private:
  OnFailure onFailure_;
};

}  // namespace zx::bench

/*
 * Builds a headless app from the test's options and drives it in-process. Commands travel as JSON
 * text through the automation layer, and the answers are parsed back, so taps and time steps take
 * the same path as an outside tool's. Logs and sounds are read directly from the app.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace zx::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  // The process id keeps parallel test runs apart, and the counter keeps folders within one
  // process apart.
  path_ = (base / ("zx-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failure instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Harness::Harness(HarnessOptions o) {
  AppOptions opts;
  opts.headless = true;
  opts.seed = o.seed;
  opts.clockStart = Clock::parse(o.clock);
  if (o.dataDir.empty()) {
    dir_ = std::make_unique<TempDir>();
    opts.dataDir = dir_->path();
  } else {
    opts.dataDir = o.dataDir;
  }
  opts.serverUrl = o.server;
  opts.settings.roomServiceUrl = o.server;
  opts.internet = o.internet;
  opts.screenWidth = o.screenWidth;
  opts.screenHeight = o.screenHeight;
  opts.settings.webServiceBase = o.webService;
  opts.settings.notificationBus = o.notificationBus;
  opts.safeArea = o.safeArea;
  // Runs last, so a test's own settings win over the ones filled in above.
  if (o.settings) o.settings(opts.settings);
  app_ = createApp(opts);
  automation_ = std::make_unique<Automation>(*app_);
}

Harness::~Harness() {
  // Automation works on the app by reference, so it goes first. The temp folder is a member and
  // goes after both.
  automation_.reset();
  app_.reset();
}

nlohmann::json Harness::cmd(const nlohmann::json& command) {
  return nlohmann::json::parse(automation_->handle(command.dump()));
}

nlohmann::json Harness::ok(const nlohmann::json& command) {
  auto answer = cmd(command);
  EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
  return answer;
}

bool Harness::advanceUntil(const std::function<bool()>& done, int ms) {
  // The deadline is real time, while each turn moves the app by 0.05 s and sleeps 2 ms, so app
  // time can run up to 25 times faster. A condition that already holds returns true without a
  // frame.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    advance(0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool Harness::logged(const std::string& line) { return app_->debugLog().contains(line); }

std::vector<std::string> Harness::sounds() {
  std::vector<std::string> out;
  for (auto& l : app_->soundLog().since(0)) out.push_back(l.text);
  return out;
}

void Harness::closeRatePanel() {
  if (active("rateasObj")) tap("ClickOnLaterBtn");
}

}  // namespace zx::test

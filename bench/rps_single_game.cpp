// A whole seeded game of rock-paper-scissors against the computer, played headless through the
// automation commands in-process, as a test or a bot drives it: from the menu through the loading screen,
// five turns, to the filled results screen (about 32 s of game time). Goal: 50 ms or less of wall time.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_setup.h"
#include "platform/automation/automation.h"

namespace {

using nlohmann::json;

struct Session {
  std::string dir;
  std::unique_ptr<zx::App> app;
  std::unique_ptr<zx::Automation> automation;

  explicit Session(int run) {
    dir = (std::filesystem::temp_directory_path() / ("zx-bench-rps-" + std::to_string(run))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    zx::AppOptions o;
    o.headless = true;
    o.seed = 7;
    o.clockStart = zx::Clock::parse("2026-12-23T10:00:00");
    o.dataDir = dir;
    app = zx::createApp(o);
    automation = std::make_unique<zx::Automation>(*app);
  }
  ~Session() {
    automation.reset();
    app.reset();
    std::filesystem::remove_all(dir);
  }
  json cmd(const json& c) {
    json answer = json::parse(automation->handle(c.dump()));
    if (!answer.value("ok", false)) std::fprintf(stderr, "command failed: %s -> %s\n", c.dump().c_str(), answer.dump().c_str());
    return answer;
  }
  void tap(const char* target) { cmd({{"cmd", "tap"}, {"target", target}}); }
  void advance(double s) { cmd({{"cmd", "advance"}, {"seconds", s}}); }
};

// Menu to the filled results screen.
std::string playGame(Session& s) {
  s.tap("ClickOnLaterBtn");
  s.tap("SelectYourMood(1)");
  s.tap("OnRPSButtonClicked");
  s.tap("OnClickVsComputer");
  s.advance(4.2);
  const char* hands[] = {"Rock", "Paper", "Scissors", "Paper", "Rock"};
  for (const char* hand : hands) {
    s.tap(hand);
    s.advance(4.05);
  }
  s.advance(4.3);
  return s.cmd({{"cmd", "get"}, {"target", "winnerTitleText"}}).value("text", "");
}

void BM_RpsSingleGame(benchmark::State& state) {
  int run = 0;
  std::string title;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Session>(run++);
    state.ResumeTiming();
    title = playGame(*s);
    state.PauseTiming();
    if (s->cmd({{"cmd", "scene"}})["scene"] != "WinnersSinglePlayer" || title.empty())
      state.SkipWithError("the game did not reach a filled results screen");
    s.reset();
    state.ResumeTiming();
  }
  state.SetLabel("results: " + title);
}
BENCHMARK(BM_RpsSingleGame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

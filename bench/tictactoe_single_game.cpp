// A whole seeded game of tic-tac-toe against the computer, played headless through the automation
// commands in-process: from the menu through the loading screen, four moves to a win, and on to the
// results screen. Goal: 50 ms or less however many game seconds it spans.
// Run: build/bin/bench_tictactoe_single_game
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/app_setup.h"
#include "platform/automation/automation.h"
#include "platform/core/app.h"
#include "shell/scene_names.h"

namespace {

zx::AppOptions options() {
  zx::AppOptions o;
  o.headless = true;
  o.seed = 1;
  o.dataDir = ":memory:";
  o.clockStart = zx::Clock::parse("2026-12-23T10:00:00");
  return o;
}

struct Player {
  zx::Automation& automation;
  nlohmann::json operator()(const nlohmann::json& cmd) { return nlohmann::json::parse(automation.handle(cmd.dump())); }
  void tap(const std::string& target) { (*this)({{"cmd", "tap"}, {"target", target}}); }
  void advance(double s) { (*this)({{"cmd", "advance"}, {"seconds", s}}); }
  std::string scene() { return (*this)({{"cmd", "scene"}})["scene"]; }
};

void BM_WholeGameMenuToResults(benchmark::State& state) {
  double gameSeconds = 0;
  bool finished = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = zx::createApp(options());
    zx::Automation automation(*app);
    Player p{automation};
    const double started = app->time().unscaledTime();
    state.ResumeTiming();

    if (p({{"cmd", "get"}, {"target", "rateasObj"}}).value("active", false)) p.tap("ClickOnLaterBtn");
    p.tap("SelectYourMood(1)");
    p.tap("OnTicTacToeGameButtonClick");
    p.tap("OnClickVsComputer");
    while (p.scene() != zx::scene::kTicTacToeSingle) p.advance(0.25);
    p.advance(1.0);  // the side panel slides away
    for (int cell : {0, 8, 6, 3}) {
      p.tap("buttons[" + std::to_string(cell) + "]");
      p.advance(0.55);
    }
    // On to the results screen, until it has filled in (it waits 2 s before it shows the outcome).
    std::string title;
    for (int i = 0; i < 60 && title.empty(); ++i) {
      p.advance(0.1);
      title = p({{"cmd", "get"}, {"target", "winnerTitleText"}}).value("text", "");
    }
    finished = app->scenes().activeScene() == zx::scene::kWinnersSingle && title == "Congratulations";

    state.PauseTiming();
    gameSeconds = app->time().unscaledTime() - started;
    app.reset();
    state.ResumeTiming();
  }
  state.counters["game_seconds"] = gameSeconds;
  if (!finished) state.SkipWithError("the game did not reach a filled results screen");
}
BENCHMARK(BM_WholeGameMenuToResults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A whole seeded game of tic-tac-toe against the computer, played headless through the automation
// commands in-process: from the menu through the loading screen, four moves to a win, and on to the
// results screen. Goal: 50 ms or less however many game seconds it spans.
// Run: build/bin/bench_tictactoe_single_game
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "shell/scene_names.h"
#include "support/game_driver.h"

namespace {

using zx::bench::GameDriver;

void BM_WholeGameMenuToResults(benchmark::State& state) {
  double gameSeconds = 0;
  bool finished = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto driver = std::make_unique<GameDriver>(zx::bench::headlessOptions(1));
    GameDriver& p = *driver;
    zx::App* app = p.app.get();
    const double started = app->time().unscaledTime();
    state.ResumeTiming();

    p.closeRatePanel();
    p.playVsComputer("OnTicTacToeGameButtonClick");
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
      title = p.text("winnerTitleText");
    }
    finished = app->scenes().activeScene() == zx::scene::kWinnersSingle && title == "Congratulations";

    state.PauseTiming();
    gameSeconds = app->time().unscaledTime() - started;
    driver.reset();
    state.ResumeTiming();
  }
  state.counters["game_seconds"] = gameSeconds;
  if (!finished) state.SkipWithError("the game did not reach a filled results screen");
}
BENCHMARK(BM_WholeGameMenuToResults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A whole seeded game of rock-paper-scissors against the computer, played headless through the
// automation commands in-process, as a test or a bot drives it: from the menu through the loading screen,
// five turns, to the filled results screen (about 32 s of game time). Goal: 50 ms or less of wall time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/game_driver.h"

namespace {

using zx::bench::GameDriver;

// A game on a data folder of its own, removed after the app.
struct Session {
  explicit Session(int run)
      : folder("zx-bench-rps-" + std::to_string(run)),
        game(zx::bench::headlessOptions(7, folder.path), GameDriver::OnFailure::Report) {}
  zx::bench::TempFolder folder;
  GameDriver game;
};

// Menu to the filled results screen.
std::string playGame(GameDriver& s) {
  s.tap("ClickOnLaterBtn");
  s.playVsComputer("OnRPSButtonClicked");
  s.advance(4.2);
  const char* hands[] = {"Rock", "Paper", "Scissors", "Paper", "Rock"};
  for (const char* hand : hands) {
    s.tap(hand);
    s.advance(4.05);
  }
  s.advance(4.3);
  return s.text("winnerTitleText");
}

void BM_RpsSingleGame(benchmark::State& state) {
  int run = 0;
  std::string title;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Session>(run++);
    state.ResumeTiming();
    title = playGame(s->game);
    state.PauseTiming();
    if (s->game.scene() != "WinnersSinglePlayer" || title.empty())
      state.SkipWithError("the game did not reach a filled results screen");
    s.reset();
    state.ResumeTiming();
  }
  state.SetLabel("results: " + title);
}
BENCHMARK(BM_RpsSingleGame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

// A whole seeded game of bingo against the computer, played headless through the automation commands
// in-process, from the menu to the results: the player crosses off every called number on the card.
// The time counted starts with the menu up and ends when the results are asked for. Goal: 50 ms or
// less, however many game seconds the game spans. Run: build/bin/bench_bingo_single_game
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "support/game_driver.h"

namespace {

using Session = zx::bench::GameDriver;

bool atResults(Session& s) {
  return s.scene() == "WinnersSinglePlayer" || s.app->debugLog().contains("scene not found: WinnersSinglePlayer");
}

// Plays one game; returns the game seconds it spanned, menu to results.
double playOneGame(Session& s, int& marks) {
  double start = s.app->time().unscaledTime();
  s.closeRatePanel();
  s.playVsComputer("OnBingoButtonClicked");
  while (s.scene() != "BingoGameSinglePlayer") s.advance(0.1);
  s.advance(0.05);
  std::map<std::string, int> cellOf;
  for (int i = 0; i < 24; ++i) cellOf[s.text("allMatrixButton[" + std::to_string(i) + "]")] = i;
  std::string last;
  marks = 0;
  while (!atResults(s)) {
    s.advance(0.25);
    std::string n = s.text("randomShowNum");
    if (n == last) continue;
    last = n;
    auto it = cellOf.find(n);
    if (it != cellOf.end()) {
      s.tap("allMatrixButton[" + std::to_string(it->second) + "]");
      ++marks;
    }
  }
  return s.app->time().unscaledTime() - start;
}

void BM_BingoSingleGameMenuToResults(benchmark::State& state) {
  double gameSeconds = 0;
  int marks = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Session s(zx::bench::headlessOptions(uint32_t(state.range(0))));
    int64_t frame0 = s.app->time().frameCount();
    state.ResumeTiming();
    gameSeconds = playOneGame(s, marks);
    state.PauseTiming();
    frames = s.app->time().frameCount() - frame0;
    state.ResumeTiming();
  }
  state.counters["game_s"] = gameSeconds;
  state.counters["frames"] = double(frames);
  state.counters["marks"] = marks;
}
// Seed 1 runs all twenty calls; seed 9 ends on a line at the sixteenth.
BENCHMARK(BM_BingoSingleGameMenuToResults)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();

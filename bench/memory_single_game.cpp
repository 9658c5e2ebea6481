// A whole game of memory against the computer, played headless through the automation commands in
// process, from the menu to the results screen: the menu taps, the loading screen, thirty cards turned
// by a player who remembers every face it has seen, and the delay before the results.
// Run: build/bin/bench_memory_single_game
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "support/game_driver.h"

namespace {

using zx::bench::GameDriver;

// Turns card k and returns its face.
std::string pick(GameDriver& s, int k) {
  s.tap(std::to_string(k));
  return s.get(std::to_string(k))["sprite"];
}

// Plays one game; returns the game seconds it took.
double playOneGame(GameDriver& s) {
  zx::App& app = *s.app;
  double start = app.time().unscaledTime();
  s.tap("ClickOnLaterBtn");  // the rate-us prompt of a first start
  s.playVsComputer("OnMemoryButtonClicked");
  while (s.scene() != "MemoryGameSinglePlayer") s.advance(0.25);
  s.cmd({{"cmd", "frames"}, {"count", 1}});

  std::map<int, std::string> known;
  std::set<int> found;
  auto unseen = [&](int besides) {
    for (int k = 0; k < 30; ++k)
      if (!found.count(k) && !known.count(k) && k != besides) return k;
    return -1;
  };
  auto partner = [&](int k, const std::string& face) {
    for (auto& [j, f] : known)
      if (j != k && f == face) return j;
    return -1;
  };
  while (found.size() < 30) {
    int a = -1, b = -1;
    for (auto& [k, f] : known)
      if ((b = partner(k, f)) >= 0) {
        a = k;
        break;
      }
    if (a < 0) {
      a = unseen(-1);
      known[a] = pick(s, a);
      b = partner(a, known[a]);
      if (b < 0) b = unseen(a);
    } else {
      s.tap(std::to_string(a));
    }
    known[b] = pick(s, b);
    s.advance(0.95);
    if (known[a] == known[b]) {
      found.insert({a, b});
      known.erase(a);
      known.erase(b);
    }
  }
  s.advance(1.0);
  std::string at = s.scene();
  if (at != "WinnersSinglePlayer" && !app.debugLog().contains("scene not found: WinnersSinglePlayer"))
    throw std::runtime_error("the results were not asked for (scene " + at + ")");
  return app.time().unscaledTime() - start;
}

void BM_MemorySingleGameMenuToResults(benchmark::State& state) {
  double gameSeconds = 0;
  int commands = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<GameDriver> s(std::in_place, zx::bench::headlessOptions(7), GameDriver::OnFailure::Throw);
    state.ResumeTiming();
    gameSeconds = playOneGame(*s);
    commands = s->commands;
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.counters["game_seconds"] = gameSeconds;
  state.counters["commands"] = commands;
}
BENCHMARK(BM_MemorySingleGameMenuToResults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

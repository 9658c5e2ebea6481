// Whole seeded online games of rock-paper-scissors, for two and for three, from the online search to the
// filled results screen, with every player's app and the room service on the in-memory transport in one
// thread (see support/online_game_driver.h). Reports the processor time of the whole game and the bytes
// each player sends and receives. Run: build/bin/bench_online_rps_game
#include <benchmark/benchmark.h>

#include <string>

#include "support/online_game_driver.h"

namespace {

void BM_OnlineRpsGameSearchToResults(benchmark::State& state) {
  const int players = int(state.range(0));
  int game = 0;
  zx::bench::OnlineGameRun run;
  for (auto _ : state) {
    state.PauseTiming();
    std::string hub = "bench-rps-" + std::to_string(players) + "-" + std::to_string(game++);
    state.ResumeTiming();
    run = zx::bench::playOnlineGame("RPS", players, 7, hub);
  }
  zx::bench::reportOnlineGame(state, run, players);
}
BENCHMARK(BM_OnlineRpsGameSearchToResults)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

// A whole seeded online game of tic-tac-toe for two, from the online search to the filled results
// screen, both apps and the room service on the in-memory transport in one thread (see
// support/online_game_driver.h). Reports the processor time of the whole game and the bytes each player
// sends and receives. Run: build/bin/bench_online_tictactoe_game
#include <benchmark/benchmark.h>

#include <string>

#include "support/online_game_driver.h"

namespace {

void BM_OnlineTicTacToeGameSearchToResults(benchmark::State& state) {
  int game = 0;
  zx::bench::OnlineGameRun run;
  for (auto _ : state) {
    state.PauseTiming();
    std::string hub = "bench-ttt-" + std::to_string(game++);
    state.ResumeTiming();
    run = zx::bench::playOnlineGame("Tic Tac Toe", 2, 7, hub);
  }
  zx::bench::reportOnlineGame(state, run, 2);
}
BENCHMARK(BM_OnlineTicTacToeGameSearchToResults)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

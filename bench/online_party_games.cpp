// Whole seeded four-player games of memory, the quiz and bingo, from the online search to the filled
// results screens, with four apps and the room service on the in-memory transport in one thread, every
// player played by its game's bot rule (see support/online_game_driver.h). Reports the processor time of
// the whole game, all apps and the service included (apps_cpu_ms leaves out the bots' looks at the
// screen), and the bytes each player sends and receives. Run: build/bin/bench_online_party_games
#include <benchmark/benchmark.h>

#include <string>

#include "support/online_game_driver.h"

namespace {

void playFourPlayerGame(benchmark::State& state, const std::string& gameKey) {
  int game = 0;
  zx::bench::OnlineGameRun run;
  for (auto _ : state) {
    state.PauseTiming();
    std::string hub = "bench-" + gameKey + "-" + std::to_string(game++);
    state.ResumeTiming();
    run = zx::bench::playOnlineGame(gameKey, 4, 7, hub);
  }
  zx::bench::reportOnlineGame(state, run, 4);
}

void BM_OnlineMemoryFourPlayers(benchmark::State& state) { playFourPlayerGame(state, "Memory"); }
void BM_OnlineQuizFourPlayers(benchmark::State& state) { playFourPlayerGame(state, "Quiz"); }
void BM_OnlineBingoFourPlayers(benchmark::State& state) { playFourPlayerGame(state, "Bingo"); }
BENCHMARK(BM_OnlineMemoryFourPlayers)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OnlineQuizFourPlayers)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OnlineBingoFourPlayers)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

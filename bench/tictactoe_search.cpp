// The computer's reply to each of the nine first moves of the crosses, with the opening shortcuts off
// (a full search of the eight free cells). Goal: 2 ms or less each.
// Run: build/bin/bench_tictactoe_search
#include <benchmark/benchmark.h>

#include "party/tictactoe/tictactoe_rules.h"

namespace {

void BM_ReplyToFirstMove(benchmark::State& state) {
  const int first = int(state.range(0));
  zx::ttt::Position board;
  board.set(first, zx::ttt::kCross);
  int cell = -1;
  for (auto _ : state) {
    zx::ttt::SearchResult r = zx::ttt::search(board, false, 8, 1, false, nullptr);
    benchmark::DoNotOptimize(r);
    cell = r.cell;
  }
  state.counters["reply"] = cell;
}
BENCHMARK(BM_ReplyToFirstMove)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

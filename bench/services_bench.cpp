// Figures of the app's services: an analytics event logged on the main thread, and how fast the worker
// makes events durable in the device's queue. Run: build/bin/bench_services_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "platform/app/app.h"
#include "services/analytics_client.h"
#include "services/analytics_manager.h"
#include "support/game_driver.h"

namespace {

// What the games call: the debug log line, the readiness step, the app's record and the hand-over to
// the worker (which writes the event durably off the main thread).
void BM_LogAnalyticsEventOnTheMainThread(benchmark::State& state) {
  zx::bench::TempFolder dir("zx-bench-analytics-" + std::to_string(::getpid()));
  auto app = zx::createApp(zx::bench::headlessOptions(1, dir.path));
  zx::CurrentAppScope scope(*app);
  for (auto _ : state) zx::logAnalyticsEvent(*app, "RPS_SinglePlayer");
  zx::analyticsClient(*app).flush(false, 60000);
  state.counters["stored"] = double(zx::analyticsClient(*app).stats().stored);
}
BENCHMARK(BM_LogAnalyticsEventOnTheMainThread)->Unit(benchmark::kMicrosecond);

// Events handed to the worker, then waited for until they are all in the SQLite queue (WAL,
// synchronous=FULL): the durable write's rate.
void BM_DurableQueueWrites(benchmark::State& state) {
  zx::bench::TempFolder dir("zx-bench-queue-" + std::to_string(::getpid()));
  zx::AnalyticsOptions o;
  o.dbPath = dir.path + "/analytics.sqlite3";
  o.installationId = "0123456789abcdef0123456789abcdef";
  o.appVersion = "0.1";
  zx::AnalyticsClient client(o);
  const int n = int(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) client.log("Quiz_SinglePlayer", 1000 + i);
    client.flush(false, 60000);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_DurableQueueWrites)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

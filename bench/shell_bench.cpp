// Figures of the app shell: a headless menu frame, a software-rendered menu frame, cold start, and the
// preference store. Run: build/bin/bench_shell_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "support/game_driver.h"

namespace {

zx::AppOptions options(const std::string& dataDir = ":memory:") { return zx::bench::headlessOptions(1, dataDir); }

zx::bench::TempFolder tempDir(const char* name) {
  return zx::bench::TempFolder(std::string("zx-bench-") + name + "-" + std::to_string(::getpid()));
}

void BM_HeadlessMenuFrame(benchmark::State& state) {
  auto app = zx::createApp(options());
  app->runFrames(120);
  for (auto _ : state) app->frame(1.0 / 60.0);
  state.counters["objects"] = double(app->world().objectCount());
}
BENCHMARK(BM_HeadlessMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_SoftwareRenderedMenuFrame(benchmark::State& state) {
  auto app = zx::createApp(options());
  auto renderer = zx::makeOffscreenRenderer(540, 960);
  app->setRenderer(renderer.get());
  app->runFrames(120);
  app->draw();  // paint and cache the pictures once, as the first frame on screen does
  for (auto _ : state) {
    app->frame(1.0 / 60.0);
    app->draw();
  }
}
BENCHMARK(BM_SoftwareRenderedMenuFrame)->Unit(benchmark::kMillisecond);

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) {
  auto dir = tempDir("cold");
  for (auto _ : state) {
    std::filesystem::remove_all(dir.path);
    auto app = zx::createApp(options(dir.path));  // builds the menu and runs its first frame
    benchmark::DoNotOptimize(app.get());
  }
}
BENCHMARK(BM_ColdStartToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void BM_PrefDurableWrite(benchmark::State& state) {
  auto dir = tempDir("write");
  zx::Prefs prefs(dir.path);
  int i = 0;
  for (auto _ : state) prefs.setInt("coin", i++);
}
BENCHMARK(BM_PrefDurableWrite)->Unit(benchmark::kMicrosecond);

void BM_PrefRead(benchmark::State& state) {
  zx::Prefs prefs("");
  for (int i = 0; i < 40; ++i) prefs.setInt("key" + std::to_string(i), i);
  prefs.setInt("coin", 2000);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.getInt("coin"));
}
BENCHMARK(BM_PrefRead)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();

// The three 3D arcade games: one frame drawn at 540x960 through the off-screen path (the 3D view by GL on
// llvmpipe, read back and composited under the UI by the software renderer; goal 6 ms or less), one
// simulated headless frame without drawing (goal 100 us or less), and the stack ball's shatter of a full
// ring into debris (goal: no frame over 16 ms, drawing included).
//
// Each game is brought to a moment of play first: attack ball running with obstacles on the lanes, the
// colour helix with the ball travelling through the rings, stack ball bouncing on its full tower.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "arcade/stack/stack_player.h"
#include "arcade/stack/stack_tower.h"
#include "platform/render/renderer.h"
#include "platform/render3d/frame3d.h"
#include "platform/render3d/scene_view.h"
#include "support/game_driver.h"

namespace {

using zx::bench::GameDriver;

enum Game { kAttack, kHelix, kStack };
const char* kNames[] = {"Attack", "ColorHelix", "Stack Ball"};

void pointer(GameDriver& d, const char* action, float x, float y) { d.cmd({{"cmd", action}, {"x", x}, {"y", y}}); }

// Brings the game to its moment of play.
void setUp(GameDriver& d, Game g) {
  if (g == kAttack) {
    d.tap("StartGame");
    d.advance(8);  // the ground has risen, obstacles and coins are crossing
  } else if (g == kHelix) {
    pointer(d, "press", 540, 1400);
    d.cmd({{"cmd", "frames"}, {"count", 1}});
    pointer(d, "move", 560, 1400);
    d.cmd({{"cmd", "frames"}, {"count", 1}});
    pointer(d, "release", 560, 1400);
    d.advance(0.3);
  } else {
    d.advance(1.5);  // bouncing on the top ring of the whole tower
  }
}

// The helix ball meets a wrong colour sooner or later: as soon as the game-over panel shows, the run is
// set going again outside the timing, so the frames measured are frames of play. Checked on the panel's
// object itself, found once (the restart shows and hides it, the scene stays).
class HelixKeeper {
 public:
  explicit HelixKeeper(GameDriver& d) {
    auto found = d.app->world().findAll("gameoverCanvas");
    if (!found.empty()) panel_ = found.front();
  }
  void keepGoing(GameDriver& d, benchmark::State& state) {
    if (!panel_ || !panel_->activeInHierarchy()) return;
    state.PauseTiming();
    d.tap("ClickOnRestart");
    setUp(d, kHelix);
    ++restarts;
    state.ResumeTiming();
  }
  int restarts = 0;

 private:
  zx::GameObject* panel_ = nullptr;
};

// Processor time of the whole process (every thread: the rasterizer's too), milliseconds.
double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The process's resident memory, megabytes (VmRSS).
double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

std::unique_ptr<GameDriver> open(Game g) {
  zx::AppOptions o = zx::bench::headlessOptions(3);
  o.firstScene = kNames[g];
  auto d = std::make_unique<GameDriver>(o);
  setUp(*d, g);
  return d;
}

void BM_DrawnFrame(benchmark::State& state) {
  Game g = Game(state.range(0));
  auto d = open(g);
  auto renderer = zx::makeOffscreenRenderer(540, 960);
  d->app->setRenderer(renderer.get());
  auto* view = d->app->world().findComponent<zx::render3d::SceneView3D>();
  if (view) view->samples = int(state.range(1));
  d->app->draw();  // pictures painted and meshes uploaded once, as on the first frame on screen
  HelixKeeper helix(*d);
  double gl = 0;
  double cpu0 = processCpuMs();
  for (auto _ : state) {
    d->app->frame(1.0 / 60.0);
    d->app->draw();
    if (view) gl += view->lastRenderMilliseconds();
    if (g == kHelix) helix.keepGoing(*d, state);
  }
  state.counters["gl_ms"] = gl / double(state.iterations());
  state.counters["process_cpu_ms"] = (processCpuMs() - cpu0) / double(state.iterations());
  state.counters["triangles"] = double(zx::render3d::Renderer3D::shared()->lastTriangles());
  state.counters["draw_calls"] = double(zx::render3d::Renderer3D::shared()->lastDrawCalls());
  if (g == kHelix) state.counters["restarts"] = helix.restarts;
  state.counters["resident_mb"] = residentMb();  // after every frame drawn: shaders compiled, meshes loaded
  state.SetLabel(std::string(kNames[g]) + " on " + zx::render3d::Renderer3D::shared()->rendererName());
}
// Second argument: samples per pixel of the 3D view (1, as the games draw; 4, smoothed edges, for comparison).
BENCHMARK(BM_DrawnFrame)->ArgsProduct({{kAttack, kHelix, kStack}, {4, 1}})->Unit(benchmark::kMillisecond);

void BM_HeadlessFrame(benchmark::State& state) {
  Game g = Game(state.range(0));
  auto d = open(g);
  HelixKeeper helix(*d);
  for (auto _ : state) {
    d->app->frame(1.0 / 60.0);
    if (g == kHelix) helix.keepGoing(*d, state);
  }
  state.SetLabel(kNames[g]);
}
BENCHMARK(BM_HeadlessFrame)->Arg(kAttack)->Arg(kHelix)->Arg(kStack)->Unit(benchmark::kMicrosecond);

// Stack ball: the finger goes down on a bouncing ball; the frames from the press until every piece of the
// first shattered ring is gone (1 s), drawn, each timed; the slowest is the figure.
void BM_StackShatterFrames(benchmark::State& state) {
  double worst = 0, sum = 0, worstSim = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto d = open(kStack);
    auto renderer = zx::makeOffscreenRenderer(540, 960);
    d->app->setRenderer(renderer.get());
    d->app->draw();
    state.ResumeTiming();
    pointer(*d, "press", 540, 1100);
    for (int f = 0; f < 90; ++f) {
      auto t0 = std::chrono::steady_clock::now();
      d->app->frame(1.0 / 60.0);
      auto t1 = std::chrono::steady_clock::now();
      d->app->draw();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worstSim = std::max(worstSim, std::chrono::duration<double, std::milli>(t1 - t0).count());
      worst = std::max(worst, ms);
      sum += ms;
      ++frames;
      // Let go once the first ring has gone, so the ball bounces on the next one while the debris flies.
      if (f == 12) pointer(*d, "release", 540, 1100);
    }
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["mean_frame_ms"] = sum / double(frames);
  state.counters["worst_simulation_ms"] = worstSim;  // the frame without its drawing: the shatter itself
}
BENCHMARK(BM_StackShatterFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The costs of the three 2D arcade games of the jump up, fly bird and arena scenes: one simulated headless
// frame and one software-rendered frame at 540x960 of each, during play. Prints the app's resident memory
// in each scene. Run: build/bin/bench_arcade_2d_games
#include <benchmark/benchmark.h>

#include <string>

#include "arcade/arena/game_manager_pc.h"
#include "arcade/flybird/player_control.h"
#include "arcade/jumpup/game_manager.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/renderer.h"
#include "support/game_driver.h"

namespace zx::bench {
namespace {

using namespace physics2d;

void toGame(GameDriver& d, const std::string& card) {
  d.closeRatePanel();
  d.tap("SelectYourMood(2)");
  d.tap(card);
  d.advance(5);
}

// A game being played, one frame at a time, as each benchmark loop wants it.
class Play {
 public:
  virtual ~Play() = default;
  virtual void frame(benchmark::State& state) = 0;
  GameDriver d{headlessOptions(3)};
};

// Jump up with its run started and the camera climbing a fiftieth of a unit a frame (rows made above,
// rows dropped below), the ball kept just under the middle of the view and falling.
class JumpUpPlay : public Play {
 public:
  JumpUpPlay() {
    toGame(d, "ClickOnJumpBall");
    d.cmd({{"cmd", "press"}, {"x", 540}, {"y", 1600}});  // leaves the title panel
    d.cmd({{"cmd", "release"}, {"x", 540}, {"y", 1600}});
    d.cmd({{"cmd", "press"}, {"x", 540}, {"y", 1600}});  // starts the run
    d.cmd({{"cmd", "release"}, {"x", 540}, {"y", 1600}});
    gm = d.app->world().findComponent<jumpup::GameManager>();
  }
  void frame(benchmark::State&) override {
    y += 0.02f;
    setWorldPosition(*gm->camObject, {0, y});
    if (int(y * 50) % 30 == 0) {  // caught again before it drops out of the view
      setWorldPosition(*gm->player, {0, y - 1});
      gm->playerBody2D->setVelocity({0, 0});
    }
    d.app->frame(1.0 / 60);
  }
  jumpup::GameManager* gm = nullptr;
  float y = 0;
};

// Fly bird in flight: obstacle groups and stars coming and going past a bird that hovers in its place
// (kept out of their way: its collider is off). A flight is flown again after a minute, outside the
// measured time, so the speed-up stays where a player meets it.
class FlyBirdPlay : public Play {
 public:
  FlyBirdPlay() {
    toGame(d, "ClickOnFlyBird");
    begin();
  }
  void begin() {
    d.tap("TutorialPanel");
    d.advance(0.1);
    auto* bird = d.app->world().findComponent<flybird::PlayerControl>();
    bird->rb->setGravityScale(0);
    bird->rb->setVelocity({0, 0});
    for (Collider2D* c : bird->gameObject().getComponents<Collider2D>()) c->setEnabled(false);
    d.advance(6);  // the groups are on screen
    frames_ = 0;
  }
  void frame(benchmark::State& state) override {
    if (++frames_ > 60 * 60) {
      state.PauseTiming();
      d.tap("StopGame");
      d.tap("Play");
      d.advance(0.1);
      begin();
      state.ResumeTiming();
    }
    d.app->frame(1.0 / 60);
  }

 private:
  int frames_ = 0;
};

// The arena for one player: four computer balls wandering, the announcement and the chasers. A game that
// ends is started again outside the measured time.
class ArenaPlay : public Play {
 public:
  ArenaPlay() {
    toGame(d, "ClickOnArena");
    begin();
  }
  void begin() {
    d.tap("SelectionPlayer(1)");
    d.advance(3.5);
  }
  void frame(benchmark::State& state) override {
    if (auto* gm = arena::GameManager_PC::instance(*d.app); gm && gm->gameState == arena::GameState_PC::Win) {
      state.PauseTiming();
      d.tap("RestartGame");
      d.advance(0.1);
      begin();
      state.ResumeTiming();
    }
    d.app->frame(1.0 / 60);
  }
};

template <class P>
void headlessFrame(benchmark::State& state) {
  P play;
  for (int i = 0; i < 120; ++i) play.frame(state);
  for (auto _ : state) play.frame(state);
  state.counters["objects"] = double(play.d.app->world().objectCount());
  state.counters["bodies"] = double(PhysicsWorld2D::of(*play.d.app).bodyCount());
}

template <class P>
void softwareRenderedFrame(benchmark::State& state) {
  P play;
  auto renderer = makeOffscreenRenderer(540, 960);
  play.d.app->setRenderer(renderer.get());
  for (int i = 0; i < 120; ++i) play.frame(state);
  play.d.app->draw();  // warm the caches: every picture painted once at its size
  for (auto _ : state) {
    play.frame(state);
    play.d.app->draw();
  }
  play.d.app->setRenderer(nullptr);
  state.counters["rss_mb"] = residentMegabytes();
}

void BM_JumpUpHeadlessFrame(benchmark::State& s) { headlessFrame<JumpUpPlay>(s); }
void BM_JumpUpSoftwareRenderedFrame(benchmark::State& s) { softwareRenderedFrame<JumpUpPlay>(s); }
void BM_FlyBirdHeadlessFrame(benchmark::State& s) { headlessFrame<FlyBirdPlay>(s); }
void BM_FlyBirdSoftwareRenderedFrame(benchmark::State& s) { softwareRenderedFrame<FlyBirdPlay>(s); }
void BM_ArenaHeadlessFrame(benchmark::State& s) { headlessFrame<ArenaPlay>(s); }
void BM_ArenaSoftwareRenderedFrame(benchmark::State& s) { softwareRenderedFrame<ArenaPlay>(s); }

BENCHMARK(BM_JumpUpHeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpUpSoftwareRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlyBirdHeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlyBirdSoftwareRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaHeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaSoftwareRenderedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zx::bench

BENCHMARK_MAIN();

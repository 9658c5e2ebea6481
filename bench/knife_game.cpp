// The knife game's costs: one physics step of a busy stage (16 rim objects and 10 stuck knives on a
// turning target), one software-rendered frame of play at 540x960, and a whole seeded headless run of ten
// stages played through the automation commands. Prints the app's resident memory in the knife scene.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "arcade/knife/knife_objects.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"
#include "support/game_driver.h"
#include "tests/support/knife_autopilot.h"

namespace zx::bench {
namespace {

using namespace physics2d;

// The stage as the game builds it, with the physics layer only: the target's circle, 16 rim objects
// (6 coin triggers, 5 stuck knives, 5 obstacle edges) and 10 thrown knives stuck at the rim, each a
// static body that follows the turning target.
void BM_KnifePhysicsStep(benchmark::State& state) {
  const bool oneBody = state.range(0) == 1;
  SceneRegistry scenes;
  App app(headlessOptions(1), scenes);
  CurrentAppScope scope(app);
  World& w = app.world();
  GameObject* target = w.create("Target");
  target->transform().localPosition = {0, 2.6f, 0};
  target->addComponent<CircleCollider2D>()->setRadius(2.1f);
  if (oneBody) target->addComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
  auto rimObject = [&](const char* name, float angleDeg, int kind) {
    GameObject* o = w.create(name, target);
    Vec2 at = rotated({0, 2.1f}, angleDeg);
    o->transform().localPosition = {at.x, at.y, 0};
    o->transform().localEulerAngles.z = angleDeg;
    o->setTag(kind == 0 ? "Untagged" : "Finish");
    if (!oneBody) o->addComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    if (kind == 0) {
      auto* b = o->addComponent<BoxCollider2D>();
      b->setSize({0.7f, 0.7f});
      b->setOffset({0, 0.45f});
      b->setTrigger(true);
    } else if (kind == 1) {
      o->addComponent<BoxCollider2D>()->setSize({0.32f, 2.3f});
    } else {
      o->addComponent<EdgeCollider2D>()->setPoints({{-0.42f, -0.1f}, {0, 0.95f}, {0.42f, -0.1f}, {-0.42f, -0.1f}});
    }
  };
  for (int i = 0; i < 16; ++i) rimObject("Rim", 22.5f * float(i), i < 6 ? 0 : i < 11 ? 1 : 2);
  for (int i = 0; i < 10; ++i) rimObject("Knife", 11.25f + 22.5f * float(i), 1);
  PhysicsWorld2D& physics = PhysicsWorld2D::of(app);
  physics.step(Time::kFixedStep);
  float angle = 0;
  for (auto _ : state) {
    angle += 2;
    target->transform().localEulerAngles.z = angle;
    physics.step(Time::kFixedStep);
  }
  state.counters["bodies"] = double(physics.bodyCount());
  state.counters["trigger_overlaps"] = double(physics.triggerOverlapCount());
}
// Arg 0: every rim object on a static body of its own; 1: their colliders riding on the target's body, as
// the game places them.
BENCHMARK(BM_KnifePhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

double residentMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Into the knife game from the menu, with the stage counter set so stage 15 (stuck knives and obstacles
// on the rim) is played, and a few knives thrown.
void enterBusyStage(GameDriver& d) {
  d.cmd({{"cmd", "setpref"}, {"key", "CurrentState"}, {"type", "int"}, {"value", 14}});
  d.cmd({{"cmd", "setpref"}, {"key", "BOSS_SAVED_STATE"}, {"type", "int"}, {"value", 20}});
  d.closeRatePanel();
  d.tap("SelectYourMood(2)");
  d.tap("ClickOnSinglePlayerGame(2)");
  d.advance(5);
  d.tap("playBtn");
  d.advance(1.2);
  for (int thrown = 0, i = 0; thrown < 3 && i < 600; ++i) {
    auto meets = test::knifeWouldMeet(*d.app, 3);
    if (meets && *meets == knife::ProbeHit::Target) {
      d.cmd({{"cmd", "press"}, {"x", 540}, {"y", 1500}});
      d.cmd({{"cmd", "release"}, {"x", 540}, {"y", 1500}});
      ++thrown;
    }
    d.advance(1.0 / 60);
  }
}

void BM_KnifeSoftwareRenderedFrame(benchmark::State& state) {
  GameDriver d(headlessOptions(3));
  enterBusyStage(d);
  auto renderer = makeOffscreenRenderer(540, 960);
  d.app->ui().draw(*renderer);  // warm the caches: every picture painted once at its size
  for (auto _ : state) {
    d.app->frame(1.0 / 60);
    d.app->ui().draw(*renderer);
  }
  state.counters["rss_mb"] = residentMegabytes();
}
BENCHMARK(BM_KnifeSoftwareRenderedFrame)->Unit(benchmark::kMillisecond);

// Ten stages won in a row (the first boss among them) by a player who throws when the way is clear.
void BM_KnifeSeededRunOfTenStages(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    GameDriver d(headlessOptions(7));
    d.closeRatePanel();
    d.tap("SelectYourMood(2)");
    d.tap("ClickOnSinglePlayerGame(2)");
    d.advance(5);
    d.tap("playBtn");
    int won = 0;
    // A stage is won when play starts on another one (a boss stage keeps the counter, so it counts too).
    std::pair<int, bool> current{-1, false};
    int64_t start = d.app->time().frameCount();
    for (int i = 0; i < 60 * 600 && won < 10; ++i) {
      if (test::knifeState(*d.app) == knife::GameState_KS::Playing) {
        CurrentAppScope s(*d.app);
        auto* gm = knife::GameManager_KS::Instance();
        std::pair<int, bool> now{gm->stage, gm->IsBossState};
        if (current.first >= 0 && now != current) ++won;
        current = now;
      }
      auto meets = test::knifeWouldMeet(*d.app, 3);
      if (meets && *meets == knife::ProbeHit::Target) {
        d.cmd({{"cmd", "press"}, {"x", 540}, {"y", 1500}});
        d.cmd({{"cmd", "release"}, {"x", 540}, {"y", 1500}});
      }
      d.advance(1.0 / 60);
    }
    if (won < 10) {
      CurrentAppScope s(*d.app);
      auto* gm = knife::GameManager_KS::Instance();
      std::fprintf(stderr, "won %d, stage %d, state %s\n", won, gm ? gm->stage : -1,
                   knife::stateName(test::knifeState(*d.app)));
      state.SkipWithError("the run did not win ten stages");
    }
    frames = int(d.app->time().frameCount() - start);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_KnifeSeededRunOfTenStages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zx::bench

BENCHMARK_MAIN();

// Timed routines: each kind of wait resumes in its place in the frame, routines stop with their object,
// delayed calls survive deactivation, nested routines wait for their child.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.h"

namespace zx {
namespace {

class Runner : public Component {
 public:
  std::vector<std::string> events;
  bool flag = false;

  void update() override { events.push_back("update"); }
  void lateUpdate() override { events.push_back("late"); }

  Routine scaled() {
    events.push_back("begin");
    co_await waitSeconds(1.0);
    events.push_back("after 1s");
  }
  Routine real() {
    co_await waitRealSeconds(0.5);
    events.push_back("after 0.5 real");
  }
  Routine frameThenEnd() {
    co_await nextFrame();
    events.push_back("next frame");
    co_await endOfFrame();
    events.push_back("end of frame");
  }
  Routine physics() {
    co_await nextPhysicsStep();
    events.push_back("physics");
  }
  Routine until() {
    co_await waitUntil([this] { return flag; });
    events.push_back("flag");
  }
  Routine child() {
    co_await waitSeconds(0.1);
    events.push_back("child done");
  }
  Routine parent() {
    co_await child();
    events.push_back("parent continues");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() : app(makeOptions(), scenes), scope(app) {
    runner = app.world().create("R")->addComponent<Runner>();
    app.frame(0);
    runner->events.clear();
  }
  static AppOptions makeOptions() {
    AppOptions o;
    o.dataDir = ":memory:";
    return o;
  }
  bool has(const std::string& e) const {
    return std::find(runner->events.begin(), runner->events.end(), e) != runner->events.end();
  }
  SceneRegistry scenes;
  App app;
  CurrentAppScope scope;
  Runner* runner;
};

TEST_F(RoutineTest, ARoutineRunsAtOnceUpToItsFirstWait) {
  runner->startRoutine(runner->scaled());
  EXPECT_EQ(runner->events, (std::vector<std::string>{"begin"}));
  for (int i = 0; i < 9; ++i) app.frame(0.1);
  EXPECT_FALSE(has("after 1s"));
  runner->events.clear();
  app.frame(0.1);
  // Resumed after the frame's updates, before the late updates.
  EXPECT_EQ(runner->events, (std::vector<std::string>{"update", "after 1s", "late"}));
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroRealWaitsDoNot) {
  runner->startRoutine(runner->scaled());
  runner->startRoutine(runner->real());
  app.time().setTimeScale(0);
  for (int i = 0; i < 20; ++i) app.frame(0.1);
  EXPECT_TRUE(has("after 0.5 real"));
  EXPECT_FALSE(has("after 1s"));
}

TEST_F(RoutineTest, FrameEndOfFramePhysicsAndConditionWaits) {
  runner->startRoutine(runner->frameThenEnd());
  runner->startRoutine(runner->until());
  app.frame(0.001);
  EXPECT_TRUE(has("next frame"));
  EXPECT_TRUE(has("end of frame"));
  runner->startRoutine(runner->physics());
  app.frame(0.01);
  EXPECT_FALSE(has("physics"));
  app.frame(0.011);
  EXPECT_TRUE(has("physics"));
  EXPECT_FALSE(has("flag"));
  runner->flag = true;
  app.frame(0.01);
  EXPECT_TRUE(has("flag"));
}

TEST_F(RoutineTest, RoutinesStopWhenTheObjectIsHiddenButDelayedCallsDoNot) {
  int calls = 0;
  runner->startRoutine(runner->scaled());
  runner->invoke([&] { ++calls; }, 0.5);
  runner->gameObject().setActive(false);
  for (int i = 0; i < 12; ++i) app.frame(0.1);
  EXPECT_FALSE(has("after 1s"));
  EXPECT_EQ(calls, 1);
  runner->invoke([&] { ++calls; }, 0.5);
  app.world().destroy(&runner->gameObject());
  app.frame(0.1);
  for (int i = 0; i < 10; ++i) app.frame(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(app.scheduler().count(), 0u);
}

TEST_F(RoutineTest, ParentWaitsForItsChild) {
  runner->startRoutine(runner->parent());
  app.frame(0.05);
  EXPECT_FALSE(has("child done"));
  app.frame(0.06);
  ASSERT_TRUE(has("child done"));
  app.frame(0.01);
  EXPECT_TRUE(has("parent continues"));
}

TEST_F(RoutineTest, VirtualClockAdvancesOnlyWithFrames) {
  AppOptions o = makeOptions();
  o.clockStart = Clock::parse("2026-12-31T23:59:50");
  App other(o, scenes);
  EXPECT_EQ(other.clock().format("MM/dd/yyyy"), "12/31/2026");
  other.advance(11);
  EXPECT_EQ(other.clock().format("MM/dd/yyyy HH:mm:ss"), "01/01/2027 00:00:01");
}

TEST(RandomRanges, IntegerMaximumExcludedRealBothEnds) {
  Random r(42);
  bool sawMin = false;
  for (int i = 0; i < 5000; ++i) {
    int v = r.range(1000, 1003);
    ASSERT_GE(v, 1000);
    ASSERT_LT(v, 1003);
    sawMin |= v == 1000;
    float f = r.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(r.range(5, 5), 5);
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(ClockParse, RejectsMalformedDates) {
  for (const char* bad : {"2026-02-30T00:00:00", "2026-13-01T00:00:00", "2026-1-01T00:00:00", "yesterday",
                          "2026-01-01T24:00:00", "2026-01-01T00:00:00Z"})
    EXPECT_FALSE(Clock::parse(bad).has_value()) << bad;
  EXPECT_TRUE(Clock::parse("2024-02-29T12:30:00").has_value());
}

}  // namespace
}  // namespace zx

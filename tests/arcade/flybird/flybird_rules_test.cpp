// Fly bird's rules: intervals counted in game time whatever the frame rate, the speed-up schedule, the
// choice among the eight obstacle groups, the end of a scrolling piece's way, and the advert draw.
#include <gtest/gtest.h>

#include <map>

#include "arcade/flybird/flybird_rules.h"

namespace zx::flybird {
namespace {

// Frames of `dt` game seconds for `seconds` of game time.
int framesFor(double seconds, double dt) { return int(seconds / dt + 0.5); }

TEST(FlyBirdRules, IntervalsKeepToGameTimeAtAnyFrameRateAndTimeScale) {
  struct Case {
    const char* why;
    double dt;       // game seconds per frame
    double seconds;  // game time played
    int intervals;   // of 1.5 s
  } cases[] = {
      {"60 frames a second", 1.0 / 60, 1.49, 0},
      {"60 frames a second, on the dot", 1.0 / 60, 1.5, 1},
      {"60 frames a second, a minute", 1.0 / 60, 60, 40},
      {"time scale 1.05: frames of 0.0175 s", 1.05 / 60, 60, 40},
      {"30 frames a second", 1.0 / 30, 60, 40},
      {"long frames of a third of a second", 1.0 / 3, 60, 40},
  };
  for (const Case& c : cases) {
    IntervalTimer t{1.5};
    int n = 0;
    for (int i = 0; i < framesFor(c.seconds, c.dt); ++i) n += t.advance(c.dt);
    EXPECT_EQ(n, c.intervals) << c.why;
  }
  IntervalTimer stopped{1.5};
  EXPECT_EQ(stopped.advance(0), 0) << "a stopped game counts nothing";
}

TEST(FlyBirdRules, TheGameSpeedsUpByAFiftiethEveryFifteenSecondsOfGameTime) {
  struct Case {
    double seconds;
    double added;
  } cases[] = {{14.9, 0}, {15.0, 0.05}, {29.9, 0.05}, {30.0, 0.10}, {150.0, 0.5}};
  for (const Case& c : cases) {
    SpeedUp s;
    double added = 0;
    for (int i = 0; i < framesFor(c.seconds, 1.0 / 60); ++i) added += s.advance(1.0 / 60);
    EXPECT_NEAR(added, c.added, 1e-9) << c.seconds << " s";
    EXPECT_EQ(s.score, int(c.seconds / 0.15 + 1e-6)) << "one tick every 0.15 s, " << c.seconds << " s";
  }
}

TEST(FlyBirdRules, EachOfTheEightGroupsIsAsLikely) {
  Random r(11);
  std::map<int, int> seen;
  for (int i = 0; i < 8000; ++i) ++seen[chooseObstacle(r)];
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 8);
  for (auto& [k, n] : seen) EXPECT_NEAR(n, 1000, 150) << "group " << k;
}

TEST(FlyBirdRules, AtTheEndOfItsWayAGroupOrStarGoesAndSceneryStartsOver) {
  struct Case {
    const char* why;
    float x;
    bool destroyedThere;
    AtEnd what;
  } cases[] = {
      {"still on its way", -4.1f, true, AtEnd::Scroll},
      {"an obstacle group at the end", -4.2f, true, AtEnd::Destroy},
      {"scenery past the end", -4.3f, false, AtEnd::Wrap},
  };
  for (const Case& c : cases) EXPECT_EQ(atEnd(c.x, -4.2f, c.destroyedThere), c.what) << c.why;
}

TEST(FlyBirdRules, TheGameOverAdvertIsAskedForThreeTimesInFour) {
  Random r(3);
  int asked = 0;
  for (int i = 0; i < 4000; ++i) asked += drawGameOverAdvert(r) ? 1 : 0;
  EXPECT_NEAR(asked, 3000, 120);
}

}  // namespace
}  // namespace zx::flybird

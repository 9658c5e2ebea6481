// The arena's rules: smooth turning without overshoot, headings, where computer balls wander, the
// joystick's reading of a drag, the chaser's entry and target, and the win.
#include <gtest/gtest.h>

#include <cmath>

#include "arcade/arena/arena_rules.h"

namespace zx::arena {
namespace {

// Checks the arena's rules as plain functions, mostly through tables of inputs and expected
// results, with no scene set up. Angles are in degrees and grow anticlockwise from straight up, a
// convention shared by headings and the chaser's entry. Turning carries its velocity from step to
// step in the caller's variable, and wandering draws from a seeded Random, so a run repeats.
TEST(ArenaRules, TurningTakesTheShortWayAndSettlesWithoutOvershoot) {
  struct Case {
    float from, to, delta;
  } deltas[] = {{0, 90, 90}, {0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {-170, 170, -20}, {0, 180, 180}};
  for (const Case& c : deltas) EXPECT_NEAR(deltaAngle(c.from, c.to), c.delta, 1e-4) << c.from << " -> " << c.to;

  // 200 steps of 0.02 s make 4 s, sixteen times the 0.25 s smoothing time, which leaves room to
  // settle. Starting from 0 lets the largest absolute angle show an overshoot in either direction.
  for (float target : {90.0f, -135.0f, 179.0f}) {
    float angle = 0, velocity = 0, furthest = 0;
    for (int i = 0; i < 200; ++i) {
      angle = smoothDampAngle(angle, target, velocity, 0.25f, 0.02f);
      furthest = std::max(furthest, std::fabs(angle));
    }
    EXPECT_NEAR(angle, target, 0.01f) << "settles on " << target;
    EXPECT_LE(furthest, std::fabs(target) + 1e-3f) << "never past " << target;
  }
  float angle = 10, velocity = 0;
  EXPECT_EQ(smoothDampAngle(angle, 80, velocity, 0.25f, 0), 10) << "no time, no turn";
}

TEST(ArenaRules, HeadingsPointTheUpDirectionAlongTheWay) {
  struct Case {
    Vec2 direction;
    float heading;
  } cases[] = {{{0, 1}, 0}, {{-1, 0}, 90}, {{1, 0}, -90}, {{0, -1}, 180}};
  for (const Case& c : cases) {
    float h = headingFor(c.direction);
    // Compared through deltaAngle because 180 and -180 are the same heading.
    EXPECT_NEAR(std::fabs(deltaAngle(h, c.heading)), 0, 1e-3) << c.direction.x << "," << c.direction.y;
    Vec2 up = upOf(h);
    EXPECT_NEAR(up.x, c.direction.x, 1e-5);
    EXPECT_NEAR(up.y, c.direction.y, 1e-5);
  }
}

TEST(ArenaRules, ComputerBallsWanderInsideTheWalls) {
  Random r(5);
  struct Case {
    Vec2 half;
    float margin;
  } areas[] = {{{4.0f, 7.5f}, 1.2f}, {{2.3f, 4.5f}, 1.2f}, {{0.5f, 0.5f}, 1.2f}};
  // The limit is the half size less the margin: 4.0 - 1.2 = 2.8 across the first area. In the last
  // one 0.5 - 1.2 is negative, so the limit becomes 0 and the centre is the one target left.
  for (const Case& a : areas) {
    float maxX = 0, maxY = 0;
    for (int i = 0; i < 2000; ++i) {
      Vec2 p = drawWanderTarget(r, {a.half, a.margin});
      maxX = std::max(maxX, std::fabs(p.x));
      maxY = std::max(maxY, std::fabs(p.y));
    }
    EXPECT_LE(maxX, std::max(0.0f, a.half.x - a.margin)) << "a target a ball can reach, clear of the wall";
    EXPECT_LE(maxY, std::max(0.0f, a.half.y - a.margin));
    if (a.half.x > 2) {
      EXPECT_GT(maxY, a.half.y - a.margin - 0.2f) << "the whole arena, top to bottom";
    }
  }
  EXPECT_TRUE(reached({0, 0}, {0.6f, 0.8f})) << "within one unit";
  EXPECT_FALSE(reached({0, 0}, {0.8f, 0.8f}));
}

TEST(ArenaRules, TheJoystickReadsTheDragUpAndRightWithinTheUnitCircle) {
  struct Case {
    const char* why;
    Vec2 offset;  // reference pixels, y down
    Vec2 input;
  } cases[] = {
      {"a drag upwards reads up", {0, -60}, {0, 0.5f}},
      {"to the right", {120, 0}, {1, 0}},
      {"past the base: full strength", {0, 480}, {0, -1}},
      {"a diagonal past the base keeps its direction", {300, -300}, {0.70710678f, 0.70710678f}},
      {"a twitch inside the dead zone reads nothing", {5, 8}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The offset is divided by 120 and y is flipped: 60 up gives 0.5. The twitch (5, 8) is about
    // 9.4 long, or 0.08, and reads zero.
    Vec2 v = stickInput(c.offset, 120);
    EXPECT_NEAR(v.x, c.input.x, 1e-4) << c.why;
    EXPECT_NEAR(v.y, c.input.y, 1e-4) << c.why;
  }
}

TEST(ArenaRules, TheChaserEntersFacingTheArenaAndHuntsABallStillInPlay) {
  EXPECT_EQ(spawnAngle(0), -90) << "from the first portal it faces right";
  EXPECT_EQ(spawnAngle(1), 90);
  EXPECT_EQ(spawnAngle(3), 90);
  struct Case {
    const char* why;
    int announced, inPlay;
    std::optional<int> target;
  } cases[] = {
      {"the announced ball", 3, 5, 3},
      {"an announcement left from before a ball went out", 4, 4, 0},
      {"a pick never made", -1, 3, 0},
      {"nobody left", 0, 0, std::nullopt},
  };
  // An announced index is valid from 0 to inPlay - 1, so 4 with four balls left falls back to ball
  // 0.
  for (const Case& c : cases) EXPECT_EQ(chaserTarget(c.announced, c.inPlay), c.target) << c.why;
  EXPECT_TRUE(wonBy(1));
  EXPECT_FALSE(wonBy(2));
  EXPECT_FALSE(wonBy(0)) << "no ball left names no winner";
}

}  // namespace
}  // namespace zx::arena

#pragma once
// Stack ball's rules as pure functions: how deep a level's tower is, which ring templates it draws from,
// which rings are turned half a turn, the power gauge, and the points of a shattered ring.
#include <vector>

namespace zx::stack {

enum class PlayerState { Prepare = 0, Playing = 1, Died = 2, Finish = 3 };

// Extra depth of the early levels: 7 below level 10, none from there on.
int addOnFor(int level);
// Heights of the rings from the top: 0, -0.5, -1, ... while above -(level + addOn).
std::vector<float> ringHeights(int level);
// The first height below the last ring: where the landing platform goes.
float platformHeight(int level);
// The template indexes a ring of this level draws from (uniformly): {0, 1} up to level 20, {1, 2} up to
// 50, {2, 3} up to 100, {3} above.
std::vector<int> templateChoices(int level);
// Whether the ring at height i is turned a further 180 degrees, with the level's one draw r in [0, 1].
bool turnedHalf(float i, int level, float r);

// The power gauge: filled while the finger is down, drained while it is up; full, it makes the ball
// invincible until it has drained to empty.
struct Gauge {
  float currentTime = 0;  // 0..1
  bool invincible = false;
  bool red = false;  // the gauge shows the invincible colour
};
Gauge stepGauge(Gauge g, bool smash, float deltaTime);
// The gauge is on screen from 0.3 full, and all the while it is red.
bool gaugeShown(const Gauge& g);

// Points of a shattered ring: 2 when invincible, else 1.
int pointsForRing(bool invincible);

}  // namespace zx::stack

/*
 * Works out a level's layout, the power gauge and the points from the arguments alone; nothing is
 * kept here, so the caller must store the Gauge that stepGauge returns.
 */
#include "arcade/stack/stack_rules.h"

#include <algorithm>
#include <cmath>

namespace zx::stack {

int addOnFor(int level) { return level >= 10 ? 0 : 7; }

std::vector<float> ringHeights(int level) {
  std::vector<float> out;
  // Level 1 gives a bottom of -8, so the heights run from 0 to -7.5: 16 rings, the last half a
  // unit above the platform.
  float bottom = -float(level + addOnFor(level));
  // Steps of 0.5 are exact in binary, so the count is exactly 2 x (level + addOn).
  for (float i = 0; i > bottom; i -= 0.5f) out.push_back(i);
  return out;
}

float platformHeight(int level) { return -float(level + addOnFor(level)); }

std::vector<int> templateChoices(int level) {
  if (level <= 20) return {0, 1};
  if (level <= 50) return {1, 2};
  if (level <= 100) return {2, 3};
  return {3};
}

bool turnedHalf(float i, int level, float r) {
  float depth = std::fabs(i);
  if (0.3f * float(level) <= depth && depth <= 0.6f * float(level)) return true;
  return depth >= 0.8f * float(level) && r > 0.75f;
}

// Holding fills an empty gauge in 1.25 s. Once full it drains at 0.35 a second whatever smash
// says, so invincibility lasts about 2.9 s and ends at 0.
Gauge stepGauge(Gauge g, bool smash, float dt) {
  if (g.invincible) g.currentTime -= 0.35f * dt;
  else g.currentTime += smash ? dt * 0.8f : -0.5f * dt;
  if (g.currentTime >= 1) {
    g.currentTime = 1;
    g.invincible = true;
    g.red = true;
  } else if (g.currentTime <= 0) {
    g.currentTime = 0;
    g.invincible = false;
    g.red = false;
  }
  return g;
}

bool gaugeShown(const Gauge& g) { return g.currentTime >= 0.3f || g.red; }

int pointsForRing(bool invincible) { return invincible ? 2 : 1; }

}  // namespace zx::stack

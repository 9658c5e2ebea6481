/*
 * Pure arithmetic for the wheel: a spin's final rotation reduces to a resting angle, a table turns
 * that into coins, and two interpolations drive the turning and the counter.
 */
#include "rewards/wheel_rules.h"

#include <algorithm>
#include <cmath>

namespace zx::wheel {

namespace {
struct Prize {
  int resting;
  int coins;
};
// The table of prizes by resting angle: mean 375 coins.
constexpr Prize kPrizes[kSectors] = {{-30, 100},  {-60, 300},  {-90, 700},  {-120, 100}, {-150, 200}, {-180, 900},
                                     {-210, 100}, {-240, 300}, {-270, 500}, {-300, 100}, {-330, 200}, {0, 1000}};
}  // namespace

int restingAngle(float rotation) { return int(std::fmod(rotation, 360.0f)); }

int prizeForRestingAngle(int resting) {
  for (const Prize& p : kPrizes)
    if (p.resting == resting) return p.coins;
  return 0;
}

// The double remainder folds k into 0 to 11, negatives included: -1 becomes 11, angle -330, 200
// coins.
int prizeOfSector(int k) { return prizeForRestingAngle(restingAngle(float(-30 * (((k % 12) + 12) % 12)))); }

float ease(float t) { return t * t * t * (t * (6 * t - 15) + 10); }

float spinRotation(float start, float final, float elapsed) {
  float t = std::clamp(elapsed / kSpinSeconds, 0.0f, 1.0f);
  return start + (final - start) * std::clamp(ease(t), 0.0f, 1.0f);
}

// From 100 to 400 at 0.25 s gives 250. Nothing is clamped, so callers stop at kCountSeconds.
int countingValue(int previous, int current, float elapsed) {
  return int(std::floor(float(previous) + float(current - previous) * (elapsed / kCountSeconds)));
}

}  // namespace zx::wheel

/*
 * Works out a level's numbers and texts from the arguments alone, with no state kept between
 * calls. Only pickWall has an outside effect, as it uses up numbers from the generator it is
 * handed.
 */
#include "arcade/helix/helix_rules.h"

#include <algorithm>
#include <cmath>

namespace zx::helix {

int wallsSpawnNumber(int level) {
  if (level <= 4) return 12;
  if (level <= 10) return 13;
  return 14;
}

WallKind pickWall(int i, int n, int level, bool bumpPlaced, const std::function<float()>& draw) {
  // The draw stands first in the test, so it is used up even when the level or an earlier bump
  // rules the choice out. Swapping the operands would shift every later random number.
  if (draw() <= 0.2f && !bumpPlaced && level >= 3) return WallKind::ColorBump;
  if (draw() <= 0.2f && level >= 6) return WallKind::Walls;
  if (i == n - 1 && !bumpPlaced && level >= 3) return WallKind::ColorBump;
  return WallKind::Wall;
}

int passableFragments(float maxDegrees) {
  float rotation = 0;
  int passable = 0;
  for (int k = 0; k < 100; ++k) {
    rotation += 3.6f;
    if (rotation <= maxDegrees) ++passable;
  }
  return passable;
}

int starFragment(bool small) { return small ? 14 : 25; }

bool smallRing(float draw, int level) { return draw <= 0.2f && level >= 3; }

int pointsForRing(int level, bool perfect) { return perfect ? 2 * level : level; }

std::string pointsText(int level, bool perfect) {
  return perfect ? "PERFECT +" + std::to_string(2 * level) : "+" + std::to_string(level);
}

std::string progressText(float progress) {
  // nearbyint rounds halves to even in the default rounding mode.
  long percent = std::lrint(std::clamp(progress, 0.0f, 1.0f) * 100.0f);
  return std::to_string(percent) + " %";
}

}  // namespace zx::helix

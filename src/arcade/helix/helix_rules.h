#pragma once
// Colour helix's rules as pure functions: how many rings a level has, which template each ring is drawn
// from, how a ring's hundred fragments split into the passable arc and the fatal rest, where its star
// sits, what a passed ring pays and how the level's progress reads.
#include <functional>
#include <string>

namespace zx::helix {

// Rings in a level: 12 for levels 1 to 4, 13 for 5 to 10, 14 after.
int wallsSpawnNumber(int level);

enum class WallKind { Wall, Walls, ColorBump };

// The template of ring i of n, drawing fresh uniform numbers from `draw` as the level's generator does:
// a first number for a colour bump (from level 3, one per level), a second for the "Walls" template
// (from level 6), and the bump forced onto the last ring when none came before.
WallKind pickWall(int i, int n, int level, bool bumpPlaced, const std::function<float()>& draw);

// How many of the 100 fragments (each 3.6 degrees, angles added up in single precision) form the
// passable arc of a ring whose arc ends at maxDegrees: 49 for a normal ring (180), 25 for a small (90).
int passableFragments(float maxDegrees);
// The passable fragment that carries the ring's star.
int starFragment(bool smallRing);
// Whether a ring is small: a draw at most 0.2 from level 3 on.
bool smallRing(float draw, int level);

// What a passed ring pays, and the popup that says so.
int pointsForRing(int level, bool perfect);
std::string pointsText(int level, bool perfect);

// The progress label: the percentage rounded to the nearest integer, halves to even, and " %".
std::string progressText(float progress);

}  // namespace zx::helix

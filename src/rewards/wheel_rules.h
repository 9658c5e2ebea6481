#pragma once
// The coin wheel's rules, without the screen: the twelve stop angles, where a spin ends, the prize that
// the resting angle shows under the pointer, the eased rotation and the counting label. Angles are the
// wheel's rotation in degrees about the axis facing the player; spins go towards negative angles.
#include <array>

namespace zx::wheel {

constexpr int kSectors = 12;
constexpr float kSpinSeconds = 4;      // a spin lasts just over this (its last frame passes it)
constexpr float kCountSeconds = 0.5f;  // the panel's counter counts up this long
constexpr float kFullTurns = 1800;     // five full turns before the stop angle

// 30, 60, …, 360: index i (drawn uniformly from 0 to 11) gives the stop angle S.
constexpr std::array<float, kSectors> kStopAngles = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};

// The rotation a spin that draws S stops at: minus (1800 + S).
constexpr float finalAngle(float stopAngle) { return -(kFullTurns + stopAngle); }
// The remainder of the rotation divided by 360 with the sign of the dividend, truncated: (-360, 0] for a
// spin's final rotation.
int restingAngle(float rotation);
// The prize the pointer shows at a resting angle (0 when the angle is not one of the twelve).
int prizeForRestingAngle(int resting);
// The prize of sector k of the artwork (centred k × 30 degrees clockwise from the top of the unturned
// wheel): the sector the pointer shows after resting angle -30k.
int prizeOfSector(int k);

// 6t^5 - 15t^4 + 10t^3: starts and stops with zero speed.
float ease(float t);
// The rotation `elapsed` seconds into a spin from `start` to `final` (clamped to the spin's end).
float spinRotation(float start, float final, float elapsed);
// The panel counter's text value `elapsed` seconds into the count from `previous` to `current`.
int countingValue(int previous, int current, float elapsed);

}  // namespace zx::wheel

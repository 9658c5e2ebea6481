#pragma once
// The colour-chase arena's rules as pure functions: turning smoothly towards a direction, the angle a
// direction points at, where a computer ball wanders to, the joystick's reading of a drag, which way a
// chaser enters from its spawn point, which ball it is sent after, and who has won.
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"

namespace zx::arena {

// The shortest turn from angle `from` to angle `to`, in degrees (-180..180).
float deltaAngle(float from, float to);
// Turns `current` towards `target` (degrees) like a damped spring that settles in about `smoothTime`
// seconds, for a frame of `dt` seconds; `velocity` (degrees per second) carries from frame to frame.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
// The angle a ball or chaser is turned to so its up direction points along `direction` (its angle in
// degrees minus 90; 0 points up).
float headingFor(Vec2 direction);
// A ball's up direction when turned by `angle` degrees.
Vec2 upOf(float angle);

// Where computer balls wander: inside the arena's walls, `margin` clear of them.
struct WanderArea {
  Vec2 halfSize;  // from the arena's middle to the inside of its walls
  float margin = 1;
};
Vec2 drawWanderTarget(Random& random, const WanderArea& area);
// A computer ball draws a new target (and speed) once it is this close to its target.
constexpr float kReachedTarget = 1;
bool reached(Vec2 ball, Vec2 target);

// A joystick's reading of a drag from its middle by `offset` (reference pixels, y down), on a base of
// `radius`: x right and y up, within the unit circle; nothing inside the dead zone.
Vec2 stickInput(Vec2 offset, float radius, float deadZone = 0.12f);

// A chaser enters from spawn point `a` turned by -90 degrees (facing right, from the left wall) for the
// first point and 90 (facing left) for any other.
float spawnAngle(int spawnIndex);

// The ball a chaser is sent after: the announced one while it is still in play, else the first one.
// None when no ball is left.
std::optional<int> chaserTarget(int announced, int ballsInPlay);

// The game is won once exactly one ball is left; with none left there is no winner to name.
bool wonBy(int ballsInPlay);

}  // namespace zx::arena

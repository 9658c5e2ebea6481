/*
 * Works out the arena's angles, wander targets, stick readings and chaser choices without keeping
 * any state. Angles are degrees with 0 pointing up, and headingFor and upOf undo each other.
 * smoothDampAngle relies on deltaAngle and leaves its velocity with the caller between frames.
 */
#include "arcade/arena/arena_rules.h"

#include <algorithm>
#include <cmath>

namespace zx::arena {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float deltaAngle(float from, float to) {
  // From 350 to 10 the remainder is -340, which becomes 20. Exact opposites give 180, never -180.
  float d = std::fmod(to - from, 360.0f);
  if (d < 0) d += 360;
  if (d > 180) d -= 360;
  return d;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  // The target is moved to the equal angle nearest to current (350 towards 10 aims at 370), so
  // results can leave 0 to 360.
  target = current + deltaAngle(current, target);
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // A cheap approximation of exp(-x).
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

float headingFor(Vec2 direction) { return std::atan2(direction.y, direction.x) * 180 / kPi - 90; }

Vec2 upOf(float angle) {
  float r = angle * kPi / 180;
  return {-std::sin(r), std::cos(r)};
}

Vec2 drawWanderTarget(Random& random, const WanderArea& area) {
  float hx = std::max(0.0f, area.halfSize.x - area.margin), hy = std::max(0.0f, area.halfSize.y - area.margin);
  // Drawing x before y in separate statements fixes the order in which random numbers are used.
  float x = random.range(-hx, hx);
  float y = random.range(-hy, hy);
  return {x, y};
}

bool reached(Vec2 ball, Vec2 target) {
  float dx = ball.x - target.x, dy = ball.y - target.y;
  return dx * dx + dy * dy <= kReachedTarget * kReachedTarget;
}

Vec2 stickInput(Vec2 offset, float radius, float deadZone) {
  if (radius <= 0) return {0, 0};
  Vec2 v{offset.x / radius, -offset.y / radius};
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len < deadZone) return {0, 0};
  // Long drags are cut to length 1, keeping their direction.
  if (len > 1) v = v * (1 / len);
  return v;
}

float spawnAngle(int spawnIndex) { return spawnIndex == 0 ? -90.0f : 90.0f; }

std::optional<int> chaserTarget(int announced, int ballsInPlay) {
  if (ballsInPlay <= 0) return std::nullopt;
  // A number past the end, such as 4 with three balls left, falls back to 0.
  if (announced >= 0 && announced < ballsInPlay) return announced;
  return 0;
}

bool wonBy(int ballsInPlay) { return ballsInPlay == 1; }

}  // namespace zx::arena

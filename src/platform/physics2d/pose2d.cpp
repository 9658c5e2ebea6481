/*
 * Computes 2D world poses by folding an object's local transform through its chain of parents, and
 * writes world poses back by undoing the parent's pose. Nothing is cached: each call walks the
 * parents again, so results follow the current transforms. Points are scaled, then turned, then
 * moved, and the inverse runs those steps backwards.
 */
#include "platform/physics2d/pose2d.h"

#include <cmath>

#include "platform/core/object.h"

namespace zx::physics2d {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Pose2D localPose(const GameObject& o) {
  const Transform& t = o.transform();
  return {{t.localPosition.x, t.localPosition.y}, t.localEulerAngles.z, {t.localScale.x, t.localScale.y}};
}

// `outer` followed by `inner` (inner expressed in outer's frame).
Pose2D compose(const Pose2D& outer, const Pose2D& inner) {
  // With outer at (10, 0), 90 degrees and scale 2, an inner position (1, 0) is scaled to (2, 0),
  // turned to (0, 2) and moved to (10, 2). Angles are added without wrapping, so 350 and 20 give
  // 370.
  return {outer.apply(inner.position), outer.angle + inner.angle,
          {outer.scale.x * inner.scale.x, outer.scale.y * inner.scale.y}};
}

// A zero scale has no inverse; giving 0 keeps infinities and NaN out of the transforms.
float safeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Vec2 rotated(Vec2 v, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 Pose2D::apply(Vec2 local) const {
  return position + rotated({local.x * scale.x, local.y * scale.y}, angle);
}

Vec2 Pose2D::inverseApply(Vec2 outer) const {
  Vec2 v = rotated(outer - position, -angle);
  return {safeDiv(v.x, scale.x), safeDiv(v.y, scale.y)};
}

Vec2 Pose2D::applyDirection(Vec2 local) const { return rotated({local.x * scale.x, local.y * scale.y}, angle); }

Pose2D worldPose(const GameObject& object) {
  Pose2D p = localPose(object);
  // Goes from the nearest parent up to the root, each one wrapping the pose gathered so far.
  for (const GameObject* o = object.parent(); o; o = o->parent()) p = compose(localPose(*o), p);
  return p;
}

// Writes only x, y and the z angle; depth and the other angles stay. Under a parent at 90 degrees,
// a world angle of 30 is stored as -60.
void setWorldPose(GameObject& object, Vec2 position, float angle) {
  Transform& t = object.transform();
  if (!object.parent()) {
    t.localPosition.x = position.x;
    t.localPosition.y = position.y;
    t.localEulerAngles.z = angle;
    return;
  }
  Pose2D parent = worldPose(*object.parent());
  Vec2 local = parent.inverseApply(position);
  t.localPosition.x = local.x;
  t.localPosition.y = local.y;
  t.localEulerAngles.z = angle - parent.angle;
}

void setWorldPosition(GameObject& object, Vec2 position) { setWorldPose(object, position, worldPose(object).angle); }

void attachKeepingWorldPose(GameObject& child, GameObject* parent) {
  // Must be read before setParent(), after which the same local values mean another place.
  Pose2D before = worldPose(child);
  child.setParent(parent);
  if (parent) {
    Pose2D p = worldPose(*parent);
    // A world scale of 2 under a parent of scale 4 becomes a local 0.5.
    child.transform().localScale.x = safeDiv(before.scale.x, p.scale.x);
    child.transform().localScale.y = safeDiv(before.scale.y, p.scale.y);
  } else {
    child.transform().localScale.x = before.scale.x;
    child.transform().localScale.y = before.scale.y;
  }
  setWorldPose(child, before.position, before.angle);
}

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 normalized(Vec2 v) {
  float l = length(v);
  // Returning zero instead of dividing by it lets callers, such as the probes, test for a missing
  // direction.
  return l > 0 ? Vec2{v.x / l, v.y / l} : Vec2{0, 0};
}

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float unsignedAngle(Vec2 from, Vec2 to) {
  Vec2 a = normalized(from), b = normalized(to);
  if ((a.x == 0 && a.y == 0) || (b.x == 0 && b.y == 0)) return 0;
  // Rounding can push the dot product slightly past 1, where acos gives NaN, hence the clamp.
  return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f)) / kDegToRad;
}

}  // namespace zx::physics2d

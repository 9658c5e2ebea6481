#pragma once
// Where an object of a 2D game world is: its pose in world units composed from its own transform and its
// parents'. The 2D world is y up, angles in degrees counter-clockwise; an object's local pose is
// (localPosition.x, localPosition.y), localEulerAngles.z and (localScale.x, localScale.y), relative to its
// parent. A child turns and moves with its parent (a knife stuck in a turning target).
//
// Attaching keeps the world pose: the child stays where it is on screen and from then on follows its new
// parent; detaching (parent nullptr) makes it a root again at the same place.
#include "platform/core/math.h"

namespace zx {
class GameObject;
}

namespace zx::physics2d {

struct Pose2D {
  Vec2 position{0, 0};
  float angle = 0;      // degrees, counter-clockwise
  Vec2 scale{1, 1};     // accumulated scale (shapes and sprites grow with it)

  // A point given in this pose's local frame, in the frame the pose is expressed in.
  Vec2 apply(Vec2 local) const;
  // The inverse: a point of the outer frame in this pose's local frame.
  Vec2 inverseApply(Vec2 outer) const;
  // A local direction turned (and scaled) into the outer frame.
  Vec2 applyDirection(Vec2 local) const;
};

// The object's pose in the world.
Pose2D worldPose(const GameObject& object);
inline Vec2 worldPosition(const GameObject& object) { return worldPose(object).position; }
// Moves and turns the object so its world pose is (position, angle); its scale is left alone.
void setWorldPose(GameObject& object, Vec2 position, float angle);
void setWorldPosition(GameObject& object, Vec2 position);

// Makes `child` a child of `parent` (nullptr: a root) keeping where it is in the world.
void attachKeepingWorldPose(GameObject& child, GameObject* parent);

// Small vector helpers of 2D games.
float length(Vec2 v);
Vec2 normalized(Vec2 v);  // zero stays zero
float dot(Vec2 a, Vec2 b);
Vec2 rotated(Vec2 v, float degrees);  // counter-clockwise
// Unsigned angle between two directions, 0..180 degrees (0 when either is zero).
float unsignedAngle(Vec2 from, Vec2 to);

}  // namespace zx::physics2d

#pragma once
// Where objects are in the 3D world. An object's transform is local to its parent: position, then the
// rotation given as Euler angles in degrees (applied about z, then x, then y, each about the fixed axes,
// as the games' scene content states them), then scale. The world is left-handed: x right, y up, z away
// from a camera that looks along its own +z (see camera3d.h).
//
// These helpers turn the hierarchy into matrices and back; they carry no GL and are shared by the
// drawing and the physics layers.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace zx::spatial {

inline glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// The rotation of Euler angles in degrees (z first, then x, then y).
glm::quat rotationOf(Vec3 eulerDegrees);
// Euler angles in degrees (each in [0, 360)) of a rotation; the inverse of rotationOf.
Vec3 eulerOf(const glm::quat& rotation);

// Local-to-parent matrix of a transform.
glm::mat4 localMatrix(const Transform& t);
// Local-to-world matrix of an object (the product of its and its ancestors' local matrices).
glm::mat4 worldMatrix(const GameObject& o);

glm::vec3 worldPosition(const GameObject& o);
glm::quat worldRotation(const GameObject& o);
// Moves the object so that its world position (or rotation) becomes the given one; its parent stays.
void setWorldPosition(GameObject& o, const glm::vec3& position);
void setWorldRotation(GameObject& o, const glm::quat& rotation);
// Re-parents the object keeping where it is in the world (nullptr: becomes a root).
void setParentKeepWorld(GameObject& o, GameObject* parent);

// The object's local +z, +y and +x in world space (forward, up, right).
glm::vec3 forward(const GameObject& o);
glm::vec3 up(const GameObject& o);

// Turns the object about a world axis through a world point by `degrees` (a camera orbiting its target).
void rotateAround(GameObject& o, const glm::vec3& point, const glm::vec3& axis, float degrees);
// Turns the object so that its +z points at a world point, with +y as near world up as it can be.
void lookAt(GameObject& o, const glm::vec3& target);

}  // namespace zx::spatial

/*
 * Converts between the local transforms stored in objects and positions and rotations in world
 * space. Readers combine the whole parent chain on each call, with nothing cached; writers undo
 * the parent's part and store a local value. The re-parenting, orbiting and aiming functions are
 * built from those two halves.
 */
#include "platform/render3d/spatial.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace zx::spatial {

namespace {

float wrapDegrees(float d) {
  // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // -0.0001 and 359.99995 read back as 0: angles that round to a full turn are no turn.
  return d >= 359.9995f ? 0.0f : d;
}

glm::mat4 parentWorld(const GameObject& o) { return o.parent() ? worldMatrix(*o.parent()) : glm::mat4(1.0f); }

}  // namespace

glm::quat rotationOf(Vec3 e) {
  glm::quat qx = glm::angleAxis(glm::radians(e.x), glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(glm::radians(e.y), glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(glm::radians(e.z), glm::vec3(0, 0, 1));
  // The rightmost factor acts first. eulerOf reads its matrix terms on the basis of this order, so
  // the two must change together.
  return qy * qx * qz;
}

Vec3 eulerOf(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[column][row]; R = Ry * Rx * Rz.
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  // asin yields only -90 to 90, so angles may come back in another form of the same rotation:
  // (100, 0, 0) returns as (80, 180, 180).
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x at 90 or -90 degrees, y and z turn about the same axis and only their combination is
    // known. It all goes into y: (90, 30, 10) returns as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::mat4 localMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(rotationOf(t.localEulerAngles));
  // Scaling the columns applies scale before rotation.
  m[0] *= t.localScale.x;
  m[1] *= t.localScale.y;
  m[2] *= t.localScale.z;
  m[3] = glm::vec4(t.localPosition.x, t.localPosition.y, t.localPosition.z, 1.0f);
  return m;
}

glm::mat4 worldMatrix(const GameObject& o) {
  glm::mat4 m = localMatrix(o.transform());
  for (const GameObject* p = o.parent(); p; p = p->parent()) m = localMatrix(p->transform()) * m;
  return m;
}

glm::vec3 worldPosition(const GameObject& o) { return glm::vec3(worldMatrix(o)[3]); }

glm::quat worldRotation(const GameObject& o) {
  // Uses rotations alone, because scale in a matrix would spoil the conversion to a quaternion.
  glm::quat q = rotationOf(o.transform().localEulerAngles);
  for (const GameObject* p = o.parent(); p; p = p->parent()) q = rotationOf(p->transform().localEulerAngles) * q;
  return q;
}

void setWorldPosition(GameObject& o, const glm::vec3& position) {
  // Needs nonzero scale in every ancestor. Under a root parent at x = 10 with scale 2 and no
  // rotation, world x = 14 is stored as 2.
  glm::vec4 local = glm::inverse(parentWorld(o)) * glm::vec4(position, 1.0f);
  o.transform().localPosition = {local.x, local.y, local.z};
}

void setWorldRotation(GameObject& o, const glm::quat& rotation) {
  glm::quat parent = o.parent() ? worldRotation(*o.parent()) : glm::quat(1, 0, 0, 0);
  o.transform().localEulerAngles = eulerOf(glm::inverse(parent) * rotation);
}

void setParentKeepWorld(GameObject& o, GameObject* parent) {
  // Both must be read before setParent, since they depend on the old parent chain. Scale is not
  // compensated.
  glm::vec3 position = worldPosition(o);
  glm::quat rotation = worldRotation(o);
  o.setParent(parent);
  setWorldPosition(o, position);
  setWorldRotation(o, rotation);
}

glm::vec3 forward(const GameObject& o) { return worldRotation(o) * glm::vec3(0, 0, 1); }
glm::vec3 up(const GameObject& o) { return worldRotation(o) * glm::vec3(0, 1, 0); }

void rotateAround(GameObject& o, const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Turns the offset from the point: (3, 0, 0) about (1, 0, 0), 90 degrees round y, lands at (1,
  // 0, -2).
  setWorldPosition(o, point + turn * (worldPosition(o) - point));
  setWorldRotation(o, turn * worldRotation(o));
}

void lookAt(GameObject& o, const glm::vec3& target) {
  glm::vec3 dir = target - worldPosition(o);
  // A target at the object's own position gives no direction, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // Close to vertical, the cross product with +y would shrink towards zero, so +z stands in.
  glm::vec3 worldUp = std::fabs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Left-handed basis: right = up x forward.
  glm::vec3 right = glm::normalize(glm::cross(worldUp, dir));
  glm::vec3 upv = glm::cross(dir, right);
  setWorldRotation(o, glm::quat_cast(glm::mat3(right, upv, dir)));
}

}  // namespace zx::spatial

#pragma once
// 3D physics on Bullet, one simulation per app, stepped once per fixed 0.02 s physics step (after the
// components' fixedUpdate, on the app's physicsStep hook):
//   RigidBody3D  a body on its object: dynamic (moved by gravity, forces, impulses, torques and contacts,
//                its object follows it) or kinematic (moved by the game; it pushes dynamic bodies and
//                reports contacts but nothing moves it). Its shape is the first enabled Collider3D on its
//                object; with none enabled it still moves but touches nothing.
//   Collider3D   a box, sphere, cylinder or convex hull. Without a body on its object it follows the
//                object wherever the hierarchy puts it (a ring fragment turning with its tower). A trigger
//                collider only reports overlaps and never pushes.
//   ContactReceiver3D  implemented by components that want to hear of contacts: every enabled receiver on
//                the objects of both colliders (and of their bodies) is told, after the step, of contacts
//                that began, went on, or ended, in a fixed order (the order the colliders were enabled).
//   raycast()    the nearest solid collider along a ray (triggers are ignored).
// Positions are world units, the world's axes as in render3d/spatial.h. Same inputs, same steps: the
// simulation is deterministic.
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object.h"

namespace zx {
class App;
}

namespace zx::physics3d {

class Collider3D;
class RigidBody3D;

enum class ShapeKind { Box, Sphere, Cylinder, ConvexHull };

class Collider3D : public Component {
 public:
  ShapeKind shape = ShapeKind::Box;
  glm::vec3 size{1.0f};       // Box: full size
  float radius = 0.5f;        // Sphere, Cylinder
  float height = 1.0f;        // Cylinder, standing on its object's y axis
  std::vector<glm::vec3> points;  // ConvexHull, in the object's own space
  glm::vec3 center{0.0f};     // offset of the shape in the object's own space
  bool isTrigger = false;
  float friction = 0.5f;
  float bounciness = 0.0f;

  // Makes a change of shape, size, offset or trigger flag take effect (the factories below do it).
  void apply();

  static Collider3D* box(GameObject* o, glm::vec3 size, glm::vec3 center = glm::vec3(0), bool trigger = false);
  static Collider3D* sphere(GameObject* o, float radius, bool trigger = false);
  static Collider3D* cylinder(GameObject* o, float radius, float height, bool trigger = false);
  static Collider3D* convexHull(GameObject* o, std::vector<glm::vec3> points, bool trigger = false);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

class RigidBody3D : public Component {
 public:
  float mass = 1.0f;
  bool useGravity = true;
  float linearDamping = 0.0f, angularDamping = 0.05f;
  // Constraints: 0 on an axis stops motion along it (a ball that may only move up and down); set before
  // the body is enabled or switched.
  glm::vec3 linearFactor{1.0f};
  bool freezeRotation = false;

  bool isKinematic() const { return kinematic_; }
  // A kinematic body becomes dynamic where it is (and the reverse), keeping its velocity at zero.
  void setKinematic(bool kinematic);
  // A body whose collisions are off moves (falls, spins) but touches nothing: flung debris.
  bool detectCollisions() const { return detectCollisions_; }
  void setDetectCollisions(bool on);
  // Stops the body where it is: no gravity, no velocity, until unfrozen.
  void setFrozen(bool frozen);
  bool frozen() const { return frozen_; }

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& v);
  // Impulses change the velocity at once (units: mass x speed); forces and torques act over the next step.
  void addImpulse(const glm::vec3& impulse);
  void addImpulseAtPosition(const glm::vec3& impulse, const glm::vec3& worldPoint);
  void addForce(const glm::vec3& force);
  void addTorque(const glm::vec3& torque);
  void addTorqueImpulse(const glm::vec3& torque);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld3D;
  bool kinematic_ = true;
  bool detectCollisions_ = true;
  bool frozen_ = false;
};

struct Collision3D {
  Collider3D* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;  // its object
  glm::vec3 point{0.0f};   // a contact point, world space
  glm::vec3 normal{0.0f};  // pointing from the other collider towards this one
};

class ContactReceiver3D {
 public:
  virtual ~ContactReceiver3D() = default;
  virtual void onCollisionEnter(const Collision3D& contact) {}
  virtual void onCollisionStay(const Collision3D& contact) {}
  virtual void onCollisionExit(const Collision3D& contact) {}
  virtual void onTriggerEnter(Collider3D& other) {}
  virtual void onTriggerStay(Collider3D& other) {}
  virtual void onTriggerExit(Collider3D& other) {}
};

struct RayHit {
  Collider3D* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
};

// The nearest solid (non-trigger, enabled) collider hit by the ray within maxDistance, with every body and
// collider at its place now; the object `ignore` (a probing ball's own) is passed through.
std::optional<RayHit> raycast(App& app, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const GameObject* ignore = nullptr);

// Gravity of the app's simulation (default (0, -9.81, 0)).
void setGravity(App& app, const glm::vec3& gravity);
// Bodies and colliders the app's simulation holds now.
size_t objectCount(App& app);

}  // namespace zx::physics3d

#pragma once
// A rigid body of the 2D physics world, attached to its object (Box2D underneath, see physics_world2d.h).
//
// Kinds of body:
//  - Static: does not move by itself; follows its object whenever game code moves the object (or a parent).
//  - Kinematic: moves by the velocity game code gives it, and follows its object when code moves it.
//  - Dynamic: moved by gravity, impulses and contacts; after each physics step its pose is written back
//    to its object (as a world pose: it may sit under a parent). Moving the object by code teleports it.
//
// The colliders of the object and of its children that have no body of their own belong to this body.
// The body exists while the component is enabled and its object active; impulses and velocities given
// while it does not exist are dropped. Changing the kind at run time keeps the pose (a stuck knife that
// becomes dynamic falls from where it was).
#include "platform/core/math.h"
#include "platform/core/object.h"

class b2Body;

namespace zx::physics2d {

enum class BodyType { Static, Kinematic, Dynamic };

class PhysicsWorld2D;

class Rigidbody2D : public Component {
 public:
  BodyType bodyType() const { return type_; }
  void setBodyType(BodyType type);

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  // Linear and angular damping (drag), per second.
  void setDamping(float linear, float angular);
  // A body that may not turn (a player ball that slides).
  void setFixedRotation(bool fixed);
  // Continuous collision against other dynamic bodies (fast small bodies).
  void setBullet(bool bullet);
  // Mass in kilograms; a positive value overrides the mass computed from the colliders' densities. A
  // dynamic body with no collider in the world weighs this (1 kg when unset) and turns as a small disc.
  void setMass(float kilograms);
  float mass() const;

  // World units per second; degrees per second (counter-clockwise).
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);

  // An impulse (N·s) at a world point (off the centre of mass it also turns the body), or at the centre.
  void addImpulse(Vec2 impulse, Vec2 worldPoint);
  void addImpulse(Vec2 impulse);
  // An angular impulse (N·m·s); positive turns counter-clockwise.
  void addAngularImpulse(float impulse);
  void addForce(Vec2 force);

  // Whether the body exists in the world now (enabled component on an active object).
  bool simulated() const { return body_ != nullptr; }
  Vec2 worldCenterOfMass() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Internal (physics_world2d.cpp, collider2d.cpp).
  b2Body* body() const { return body_; }
  void syncFromObject(bool force);  // before a step: follow the object where code moved it
  void syncToObject();              // after a step: write a moving body's pose to its object
  void remembersPose();
  void shapesChanged() { applySettings(); }  // mass follows the colliders (or the mass set by hand)

 private:
  void createBody();
  void destroyBody();
  void applySettings();

  b2Body* body_ = nullptr;
  BodyType type_ = BodyType::Dynamic;
  float gravityScale_ = 1, linearDamping_ = 0, angularDamping_ = 0.05f, mass_ = 0;
  bool fixedRotation_ = false, bullet_ = false;
  Vec2 lastPosition_{};
  float lastAngle_ = 0;
};

}  // namespace zx::physics2d

#pragma once
// The chaser: it turns smoothly towards the ball it was sent after and moves along its up direction at
// its speed. The first ball that enters its zone (its target or any other) is out: the ball bursts in its
// colour and the chaser goes too. It takes one ball only, even if two touch it at once.
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics2d/physics_world2d.h"

namespace zx::physics2d {
class Rigidbody2D;
}

namespace zx::arena {

class GameManager_PC;

class Enemy : public Component, public physics2d::PhysicsListener2D {
 public:
  Ref<physics2d::Rigidbody2D> mybody;
  float turnSpeed = 0.35f;  // seconds to turn towards the target
  float speed = 260;        // per physics step: speed × the step's length
  int targetnumber = 0;
  float currentVelocity = 0;
  Ref<GameManager_PC> gameManager;

  void fixedUpdate() override;
  void onTriggerEnter2D(physics2d::Collider2D& self, physics2d::Collider2D& other) override;
  bool hasHit() const { return hit_; }

 private:
  bool hit_ = false;
};

}  // namespace zx::arena

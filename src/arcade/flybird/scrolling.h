#pragma once
// What scrolls past the bird: obstacle groups and scenery (Movement, once the game has started), the
// stars (ClamMove, from the scene's start), and the star's picture that goes when something enters it.
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics2d/physics_world2d.h"

namespace zx::flybird {

class GameManager_Single;

// Moves its object left at `speed`; at `end` an obstacle group (tagged "GameOver") is destroyed and
// scenery starts over at `start`.
class Movement : public Component {
 public:
  float speed = 2.5f, start = 4.2f, end = -4.2f;
  Ref<GameManager_Single> gameManager_Single;
  void update() override;
};

// Moves a star (tagged "StarClam": destroyed at `Off`) or a piece of decoration (back to `Head`).
class ClamMove : public Component {
 public:
  float Speed = 2.5f, Head = 4.2f, Off = -4.2f;
  void update() override;
};

// A star's picture goes when anything enters the star; the bird takes the star once.
class StarOffClam : public Component, public physics2d::PhysicsListener2D {
 public:
  Ref<GameObject> clamstar;
  void onTriggerEnter2D(physics2d::Collider2D& self, physics2d::Collider2D& other) override;
  // True the first time only: a star counts once, even if the bird leaves it and flies back in.
  bool take();
  bool taken() const { return taken_; }

 private:
  bool taken_ = false;
};

}  // namespace zx::flybird

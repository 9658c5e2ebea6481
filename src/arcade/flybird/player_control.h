#pragma once
// The bird. It hangs in the air until the game starts (its body out of the world), then falls under
// gravity; every new press gives it the same upward speed. An obstacle (tagged "GameOver") ends the game
// and stops game time; a star (tagged "StarClam") adds one to the stars kept on the device at once.
#include <string>

#include "arcade/kit2d/effects2d.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics2d/physics_world2d.h"

namespace zx {
class AudioSource;
namespace ui {
class Text;
}
namespace physics2d {
class Rigidbody2D;
class Collider2D;
}  // namespace physics2d
}  // namespace zx

namespace zx::flybird {

class GameManager_Single;

class PlayerControl : public Component, public physics2d::PhysicsListener2D {
 public:
  Ref<physics2d::Rigidbody2D> rb;
  int moneyAmout = 0;
  Ref<ui::Text> moneyAmoutText;
  Ref<AudioSource> audioSource;  // the star sound
  Ref<AudioSource> Fly;          // the flap sound
  Ref<AudioSource> hitSound;
  bool isJumping = false;
  bool isGameOver = false;
  Ref<GameManager_Single> gameManager;
  float flapSpeed = 7;
  // Stars collected in this game (shown at the game over).
  int starsThisGame = 0;

  void start() override;
  void update() override;
  void onCollisionEnter2D(const physics2d::Collision2D& collision) override;
  void onTriggerEnter2D(physics2d::Collider2D& self, physics2d::Collider2D& other) override;

 private:
  void simulate();
  void flap();
  void hit(Vec2 where);
  void collect(GameObject& star);
  bool simulated_ = false;
  Vec2 pendingVelocity_{0, 0};  // given before the body is in the world: it takes effect once it is
};

}  // namespace zx::flybird

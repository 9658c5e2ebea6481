/*
 * Steers the chaser each physics step and settles its hit on a ball. The target is looked up
 * afresh by index from EnemyManager; with none, the chaser keeps its last heading.
 */
#include "arcade/arena/enemy.h"

#include "arcade/arena/arena_look.h"
#include "arcade/arena/arena_rules.h"
#include "arcade/arena/enemy_manager.h"
#include "arcade/arena/player_movement.h"
#include "platform/app/app.h"
#include "platform/physics2d/physics2d.h"

namespace zx::arena {

using namespace physics2d;

void Enemy::fixedUpdate() {
  EnemyManager* em = EnemyManager::instance(app());
  PlayerMovement* target = em ? em->ball(targetnumber) : nullptr;
  float dt = float(core().time().fixedDeltaTime());
  float& z = transform().localEulerAngles.z;
  if (target) {
    Vec2 to = worldPosition(target->gameObject()) - worldPosition(gameObject());
    z = smoothDampAngle(z, headingFor(to), currentVelocity, turnSpeed, dt);
  }
  // The speed is scaled by the step's length: 260 with a 0.02 s step gives 5.2 units per second.
  if (mybody) mybody->setVelocity(upOf(z) * (speed * dt));
}

void Enemy::onTriggerEnter2D(Collider2D&, Collider2D& other) {
  GameObject& o = other.gameObject();
  if (hit_ || !o.compareTag("PlayerAi")) return;
  auto* ball = o.getComponent<PlayerMovement>();
  EnemyManager* em = EnemyManager::instance(app());
  if (!ball || !em) return;
  // Set before anything is destroyed, so a second contact returns early.
  hit_ = true;
  if (auto* fx = world().findComponent<ArenaEffects>()) fx->ballOut(worldPosition(o), ball->color);
  em->removeBall(ball);
  world().destroy(&o);
  world().destroy(&gameObject());
}

}  // namespace zx::arena

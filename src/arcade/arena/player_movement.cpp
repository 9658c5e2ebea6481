/*
 * Drives a ball's turning and velocity in the physics step, from its joystick or from a wander
 * target. update() only replaces a computer ball's target once it is reached. Both kinds need a
 * body and the Play state to move.
 */
#include "arcade/arena/player_movement.h"

#include <cmath>

#include "arcade/arena/arena_rules.h"
#include "arcade/arena/game_manager_pc.h"
#include "arcade/arena/joystick.h"
#include "arcade/kit2d/world_stage.h"
#include "platform/app/app.h"
#include "platform/physics2d/physics2d.h"

namespace zx::arena {

using namespace physics2d;

namespace {
bool playing(App& app) {
  GameManager_PC* gm = GameManager_PC::instance(app);
  return gm && gm->gameState == GameState_PC::Play;
}
}  // namespace

void PlayerMovement::start() {
  if (Camera2D* cam = Camera2D::main(app())) screenSize = kit2d::screenCorner(*cam);
  xAxis = screenSize.x - 4;
  yAxis = screenSize.y - 4;
  drawTarget();
}

float PlayerMovement::angle() const { return transform().localEulerAngles.z; }

void PlayerMovement::drawTarget() {
  // Inside the walls (half a unit thick, centred on the screen's edges), a ball's width clear of them.
  getRandomVector = drawWanderTarget(app().random(), {{screenSize.x - 0.5f, screenSize.y - 0.5f}, 1.2f});
  // AiSpeed is an index into aiSpeeds, not a speed.
  AiSpeed = app().random().range(0, int(aiSpeeds.size()));
}

void PlayerMovement::update() {
  if (whoisState == WhoisState::Ai && reached(worldPosition(gameObject()), getRandomVector)) drawTarget();
}

void PlayerMovement::fixedUpdate() {
  Rigidbody2D* body = myBody.get();
  if (!body) return;
  if (!playing(app())) {
    body->setVelocity({0, 0});
    return;
  }
  float dt = float(core().time().fixedDeltaTime());
  float& z = transform().localEulerAngles.z;
  if (whoisState == WhoisState::Player) {
    joyInput = myJoystick ? myJoystick->input() : Vec2{0, 0};
    normalVector = normalized(joyInput);
    // With no stick direction the ball stops at once, and the return keeps its last heading.
    if (normalVector.x == 0 && normalVector.y == 0) {
      body->setVelocity({0, 0});
      return;
    }
    body->addForce(normalVector * PlayerSpeed);
    Vec2 v = body->velocity();
    // The force adds up over the steps, so the velocity is cut back to PlayerSpeed while its
    // direction is kept.
    if (length(v) > PlayerSpeed) body->setVelocity(normalized(v) * PlayerSpeed);
    z = smoothDampAngle(z, headingFor(normalVector), currentVelocity, PlayersmoothTime, dt);
  } else {
    Vec2 to = getRandomVector - worldPosition(gameObject());
    z = smoothDampAngle(z, headingFor(to), currentVelocity, AismoothTime, dt);
    // The ball rolls where it faces, so it curves towards its target; 160 with a 0.02 s step is
    // 3.2 units per second.
    body->setVelocity(upOf(z) * (aiSpeeds[size_t(AiSpeed)] * dt));
  }
}

void PlayerMovement::onDestroy() {
  // The joystick outlives its ball; this flag makes it fade and let go of its finger.
  if (myJoystick) myJoystick->out = true;
}

}  // namespace zx::arena

#pragma once
// One ball of the arena. A human ball follows its joystick: pushed along the stick's direction at its
// speed and turned smoothly to face it, stopping when the stick is let go. A computer ball wanders:
// it turns smoothly towards a target point and rolls there at one of three speeds, drawing a new target
// and speed once it is close. Outside play every ball stands still.
#include <array>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::physics2d {
class Rigidbody2D;
}

namespace zx::arena {

class Joystick;

enum class WhoisState { Ai = 0, Player = 1 };

class PlayerMovement : public Component {
 public:
  WhoisState whoisState = WhoisState::Ai;
  Ref<Joystick> myJoystick;
  Ref<physics2d::Rigidbody2D> myBody;
  float PlayerSpeed = 5;
  int AiSpeed = 0;
  float PlayersmoothTime = 0.08f, AismoothTime = 0.25f;
  float currentVelocity = 0;
  Vec2 joyInput{0, 0}, normalVector{0, 0};
  Vec2 getRandomVector{0, 0};
  Vec2 screenSize{0, 0};
  float xAxis = 0, yAxis = 0;
  std::array<float, 3> aiSpeeds{120, 160, 200};
  Color color;
  int playerNumber = 0;  // 1.. for a human ball, 0 for a computer one

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

  float angle() const;
  // A new wander target and speed.
  void drawTarget();
};

}  // namespace zx::arena

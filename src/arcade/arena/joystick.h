#pragma once
// An on-screen joystick driven by a finger: a finger that goes down on it takes it (each joystick its
// own finger, so several players steer on one screen at once), the knob follows the drag within the
// base, and the reading is the drag's direction and strength until that finger lifts. Mouse and
// automation pointers with ids work the same way.
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::arena {

class Joystick : public Component {
 public:
  Ref<GameObject> knob;
  float radius = 130;       // reference pixels the knob may travel from the middle
  float captureMargin = 70;  // how far outside its base a finger still takes it
  bool out = false;          // its ball is out of play: it takes no finger

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vec2 input() const { return input_; }
  bool held() const { return finger_ >= 0; }

  void update() override;
  void onDisable() override;

 private:
  void release();
  int finger_ = -1;
  Vec2 input_{0, 0};
};

}  // namespace zx::arena

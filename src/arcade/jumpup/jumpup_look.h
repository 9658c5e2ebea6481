#pragma once
// How jump up's world looks: the night-sky backdrop with its drifting dots, the glossy ball that squashes
// when it lands and stretches when it jumps, the bars and the start platform as glossy pills, and the
// glowing side borders.
#include <string>
#include <vector>

#include "arcade/kit2d/effects2d.h"
#include "platform/physics2d/world_view2d.h"

namespace zx::jumpup {

// The ball pictures, one per colour of the table: "jumpup_ball_0" …
std::string ballPicture(int colorIndex);

class Backdrop : public physics2d::Drawable2D {
 public:
  Color top, bottom;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

class BallLook : public physics2d::Drawable2D {
 public:
  int colorIndex = 0;
  float radius = 0.22f;
  kit2d::SquashSpring spring;
  void land(float strength) { spring.kick(strength); }
  void stretch() { spring.kick(-5); }
  void update() override;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

// A bar or platform: a glossy pill the size of its object's scale.
class BarLook : public physics2d::Drawable2D {
 public:
  Color color;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

class SideGlow : public physics2d::Drawable2D {
 public:
  float direction = 1;  // +1: the right border (glows inwards to the left), -1: the left one
  Color color;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

}  // namespace zx::jumpup

namespace zx::jumpup {
// The colours of the ball, its platform and the bars.
const std::vector<Color>& colorTable();
}  // namespace zx::jumpup

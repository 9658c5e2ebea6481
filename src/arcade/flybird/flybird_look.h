#pragma once
// How fly bird's world looks: the dusk sky with its stars, drifting clouds, rolling hills and the
// striped ground, candy-coloured pillars, spinning stars, and the bird, which tilts with its speed,
// beats its wings on every flap and bobs while it waits. FlyBirdEffects holds the puffs, sparkles and
// feathers and plays them over a frozen game too.
#include <string>

#include "arcade/kit2d/effects2d.h"
#include "platform/core/ref.h"
#include "platform/physics2d/world_view2d.h"

namespace zx::physics2d {
class Rigidbody2D;
}

namespace zx::flybird {

class Sky : public physics2d::Drawable2D {
 public:
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

class CloudLook : public physics2d::Drawable2D {
 public:
  Vec2 size{2.2f, 1.1f};
  uint8_t alpha = 200;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

// A band of hills (or the ground) painted once as a picture one `period` wide, laid side by side across
// the view from its top at `top` down to the bottom of the view; its object scrolls one period and
// starts over, seamlessly.
struct HillsStyle {
  std::string picture;
  float top = -3.0f, period = 3.0f;
};

class Hills : public physics2d::Drawable2D {
 public:
  HillsStyle style;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

// One pillar (the object's scale is its size), with a cap at the end that faces the gap.
class PillarLook : public physics2d::Drawable2D {
 public:
  Color color;
  bool capTop = false, capBottom = false;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

class StarLook : public physics2d::Drawable2D {
 public:
  float size = 0.62f;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

class BirdLook : public physics2d::Drawable2D {
 public:
  Ref<physics2d::Rigidbody2D> body;
  float size = 0.85f;
  bool hanging = true;  // bobs in place until the game starts
  void flap();
  void update() override;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;

 private:
  kit2d::SquashSpring spring_;
  float tilt_ = 0;
  double flapAt_ = -10;
};

// The game's bursts: a puff behind a flap, sparkles where a star was taken, feathers and a flash when
// the bird hits, with the camera's shake.
class FlyBirdEffects : public Component {
 public:
  Ref<kit2d::Particles2D> particles;
  Ref<kit2d::ScreenFlash> flash;
  Ref<kit2d::ScreenShake> shake;
  void puff(Vec2 at);
  void starTaken(Vec2 at);
  void birdHit(Vec2 at);
};

}  // namespace zx::flybird

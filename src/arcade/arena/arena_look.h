#pragma once
// How the arena looks: a violet court with a soft grid, glowing walls, glossy balls with eyes that look
// where they roll (the players' balls ringed and numbered), the spiky chaser with its trail, and the
// spawn portals that flicker in the colour of the ball they announce, with the countdown to the next
// chaser around them. ArenaEffects holds the bursts, the shake and the flash.
#include <string>

#include "arcade/kit2d/effects2d.h"
#include "platform/core/ref.h"
#include "platform/physics2d/world_view2d.h"

namespace zx::arena {

class PlayerMovement;

// The ball pictures, one per ball colour: "arena_ball_0" …
std::string ballPicture(int index);

class CourtLook : public physics2d::Drawable2D {
 public:
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

// A wall: a glowing rounded bar of its object's scale.
class WallLook : public physics2d::Drawable2D {
 public:
  Color color;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

class BallLook : public physics2d::Drawable2D {
 public:
  int pictureIndex = 0;
  float radius = 0.5f;
  Ref<PlayerMovement> ball;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

class ChaserLook : public physics2d::Drawable2D {
 public:
  float radius = 0.55f;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

// A spawn point: a portal in the colour of the announced ball, with the countdown to the next chaser.
class SpawnLook : public physics2d::Drawable2D {
 public:
  Color color{255, 255, 255, 255};
  void draw2D(const physics2d::WorldDrawContext& ctx) override;
};

class ArenaEffects : public Component {
 public:
  Ref<kit2d::Particles2D> particles;
  Ref<kit2d::ScreenShake> shake;
  Ref<kit2d::ScreenFlash> flash;
  void ballOut(Vec2 at, Color color);
  void chaserIn(Vec2 at);
};

}  // namespace zx::arena

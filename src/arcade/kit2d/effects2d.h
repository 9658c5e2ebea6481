#pragma once
// The motion that makes the 2D arcade games feel good: bursts of particles (a hit, a landing, a star
// collected), trails behind moving things, the camera's shake, and a springy squash and stretch.
// They only show things; the games decide when. Their randomness is their own (a fixed seed), so adding
// a spark never changes what a seeded game draws for its rules.
#include <random>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics2d/world_view2d.h"
#include "platform/ui/graphic.h"

namespace zx::kit2d {

// One burst: `count` particles flying out of a point in a cone around `direction` (degrees, 0 = right,
// counter-clockwise) `spread` degrees wide, slowing by `drag` per second and pulled by `gravity`.
struct Burst {
  int count = 16;
  Color color{255, 255, 255, 255};
  Color colorB{0, 0, 0, 0};  // when opaque, each particle takes a random mix of color and colorB
  float speedMin = 1.5f, speedMax = 4.5f;
  float sizeMin = 0.05f, sizeMax = 0.12f;  // radii, world units
  float life = 0.6f;                       // seconds; each particle lives 60..100 % of it
  float direction = 90, spread = 360;
  float drag = 2.0f;
  Vec2 gravity{0, -6};
};

// A pool of particles drawn as soft discs that fade and shrink as they age.
class Particles2D : public physics2d::Drawable2D {
 public:
  // Keeps moving while the game's time stands still (the freeze of a game over).
  bool unscaledTime = false;

  void burst(Vec2 at, const Burst& how);
  size_t alive() const { return particles_.size(); }
  void clear() { particles_.clear(); }

  void update() override;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;

 private:
  struct Particle {
    Vec2 position, velocity, gravity;
    float radius, life, age, drag;
    Color color;
  };
  std::vector<Particle> particles_;
  std::minstd_rand random_{20261223u};
  float uniform(float a, float b);
};

// A fading ribbon behind its object: the places it passed in the last `seconds`, narrowing to nothing.
class Trail2D : public physics2d::Drawable2D {
 public:
  Color color{255, 255, 255, 160};
  float width = 0.3f;      // world units at the head
  double seconds = 0.3;
  bool emitting = true;
  void clear() { points_.clear(); }
  void update() override;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;

 private:
  struct Point {
    Vec2 at;
    double time;
  };
  std::vector<Point> points_;
};

// Shakes the camera on its object: an offset that dies away over the given time (real time, so a shake
// also plays over a frozen game).
class ScreenShake : public Component {
 public:
  void shake(float amplitude, double seconds);
  void update() override;

 private:
  float amplitude_ = 0;
  double startedAt_ = -1, seconds_ = 0;
  std::minstd_rand random_{7u};
};

// A full-screen flash on a UI object: shown at once, fading out over the given time (real time). It
// draws its own two triangles, so a shade that changes every frame leaves no texture behind.
class ScreenFlash : public ui::Graphic {
 public:
  ScreenFlash() { raycastTarget = false; }
  void flash(Color color, double seconds = 0.35);
  void update() override;
  void draw(ui::DrawContext& ctx) override;

 private:
  double startedAt_ = -1, seconds_ = 0;
};

// A damped spring for squash and stretch: kick() deforms it, step() lets it swing back. scale() is the
// (x, y) scale to draw with: wider and lower for a positive amount (a landing), narrower and taller for a
// negative one (a jump), keeping the area about the same.
struct SquashSpring {
  float amount = 0, speed = 0;
  float stiffness = 320, damping = 14;
  void kick(float by) { speed += by; }
  void set(float to) { amount = to; }
  void step(float dt);
  Vec2 scale() const;
};

// A soft glow of `radius` (world units) at `center` in `color` (its alpha the glow's strength).
void drawGlow(const physics2d::WorldDrawContext& ctx, Vec2 center, float radius, Color color);

// Fades its object in `delay` seconds after it is shown, over `duration` (real time): a game-over panel
// that lets the last burst be seen first.
class FadeIn : public Component {
 public:
  double delay = 0.5, duration = 0.25;
  void onEnable() override;
  void update() override;

 private:
  double shownAt_ = -1;
};

// Draws a named picture on a quad centred at `center` (world units), `size` wide and high before the
// `squash` scale, turned by `angle` degrees counter-clockwise. The picture is painted once at the size
// the unsquashed quad has on screen, so squashing and turning cost no repainting.
void drawQuad(const physics2d::WorldDrawContext& ctx, const std::string& picture, Vec2 center, Vec2 size,
              float angle = 0, Vec2 squash = {1, 1}, Color tint = {255, 255, 255, 255});

// A soft-edged disc as vertex-coloured triangles (fast, no caching): particles, glows, shadows.
void appendDisc(std::vector<Vertex>& out, Vec2 centerPx, float radiusPx, Color inner, Color outer, int segments = 12);

}  // namespace zx::kit2d

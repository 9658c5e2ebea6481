#pragma once
// The knife game's effects, drawn in the 2D world: sparks and chips that burst from a hit, coin glitter,
// the boss's explosion, a pool that reuses them, and the camera shake of a hit. Their randomness comes
// from a generator of their own, so looks never change what the game draws from the app's generator.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics2d/world_view2d.h"

namespace zx::knife {

// A burst of particles from its object's position: each flies out, slows, falls a little and fades.
class ParticleBurst : public physics2d::Drawable2D {
 public:
  struct Style {
    int count = 14;
    float speedMin = 3, speedMax = 8;  // world units per second
    float sizeMin = 0.05f, sizeMax = 0.12f;
    float lifetime = 0.45f;            // seconds
    float spreadDeg = 360;             // around `directionDeg`
    float directionDeg = 90;           // counter-clockwise from +x
    float gravity = -6;
    std::vector<Color> colors{Color(255, 240, 180)};
    bool streaks = false;  // drawn as short lines along their flight
  };
  Style style;
  uint32_t seed = 1;

  // Starts a new burst (shows the object); it hides itself when the last particle is gone.
  void play();
  bool playing() const { return !particles_.empty(); }
  float lifetime() const { return style.lifetime; }

  void update() override;
  void draw2D(const physics2d::WorldDrawContext& ctx) override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float size, age, life;
    Color color;
  };
  std::vector<Particle> particles_;
  std::mt19937 rng_{1};
  int plays_ = 0;
};

// Reuses effects: the first one not in use, else a new one from the template.
class EffectPool {
 public:
  explicit EffectPool(std::function<GameObject*()> make) : make_(std::move(make)) {}
  // Plays an effect at the world point.
  void playAt(Vec2 pos);
  size_t size() const { return items_.size(); }

 private:
  std::function<GameObject*()> make_;
  std::vector<Ref<GameObject>> items_;
};

// Shakes the camera it sits on: a short decaying wobble.
class CameraShake : public Component {
 public:
  void shake(float amplitude, float seconds);
  void update() override;

 private:
  float amplitude_ = 0, duration_ = 0, elapsed_ = 0;
};

// Destroys its object `seconds` of scaled time after it is added (fragments, fly-offs).
void destroyLater(GameObject& object, double seconds);

}  // namespace zx::knife

/*
 * Particle bursts, their reuse and the camera wobble, each advanced frame by frame.
 * EffectPool::playAt finds or makes an object, places it, activates it and then starts its
 * ParticleBurst components. A burst moves its particles in update() and deactivates its object
 * once they have all died, which is what frees the object for the pool again. CameraShake runs
 * apart from this and writes an offset to the Camera2D on its own object.
 */
#include "arcade/knife/knife_effects.h"

#include <cmath>

#include "platform/app/app.h"
#include "platform/physics2d/pose2d.h"
#include "platform/render/renderer.h"

namespace zx::knife {

namespace {
constexpr float kPi = 3.14159265358979f;

class DestroyAfter : public Component {
 public:
  double seconds = 2;
  void start() override {
    // `seconds` is read here, so the value destroyLater sets counts only if start() runs after
    // addComponent has returned.
    invoke([this] { world().destroy(&gameObject()); }, seconds);
  }
};
}  // namespace

void destroyLater(GameObject& object, double seconds) { object.addComponent<DestroyAfter>()->seconds = seconds; }

void ParticleBurst::play() {
  gameObject().setActive(true);
  // The play count varies the seed, so replays differ from each other yet repeat from run to run:
  // seed 1 gives 7920, then 7921.
  rng_.seed(seed * 7919u + uint32_t(++plays_));
  std::uniform_real_distribution<float> u(0, 1);
  particles_.clear();
  Vec2 at = physics2d::worldPosition(gameObject());
  for (int i = 0; i < style.count; ++i) {
    // With the defaults, direction 90 and spread 360, the angle runs from -90 to 270 degrees.
    float a = (style.directionDeg + (u(rng_) - 0.5f) * style.spreadDeg) * kPi / 180;
    float speed = style.speedMin + (style.speedMax - style.speedMin) * u(rng_);
    Particle p;
    p.pos = at;
    p.vel = {std::cos(a) * speed, std::sin(a) * speed};
    p.size = style.sizeMin + (style.sizeMax - style.sizeMin) * u(rng_);
    p.age = 0;
    p.life = style.lifetime * (0.6f + 0.4f * u(rng_));
    // The modulo keeps the index in range should the draw round up to 1; the list needs at least
    // one colour.
    p.color = style.colors[size_t(u(rng_) * float(style.colors.size())) % style.colors.size()];
    particles_.push_back(p);
  }
}

void ParticleBurst::update() {
  float dt = float(app().time().deltaTime());
  for (auto& p : particles_) {
    p.age += dt;
    // The clamp stops a particle in a frame longer than a third of a second, where the factor
    // would turn negative and reverse it.
    p.vel = p.vel * std::max(0.0f, 1 - 3.0f * dt);
    p.vel.y += style.gravity * dt;
    p.pos = p.pos + p.vel * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (particles_.empty()) gameObject().setActive(false);
}

void ParticleBurst::draw2D(const physics2d::WorldDrawContext& ctx) {
  for (const auto& p : particles_) {
    float k = 1 - p.age / p.life;
    Color c = p.color.scaledAlpha(k * ctx.ui.alpha);
    Vec2 s = ctx.toScreen(p.pos);
    float r = std::max(1.0f, ctx.toScreenLength(p.size * (0.5f + 0.5f * k)));
    if (!style.streaks) {
      ctx.renderer.fillCircle(s, r, c);
      continue;
    }
    // A streak: a thin quad from the particle back along its flight.
    Vec2 tail = ctx.toScreen(p.pos - p.vel * 0.035f);
    Vec2 d = s - tail;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Too short to have a usable direction, and `len` is a divisor below.
    if (len < 0.5f) {
      ctx.renderer.fillCircle(s, r, c);
      continue;
    }
    Vec2 n{-d.y / len * r, d.x / len * r};
    Color t = c.withAlpha(0);
    ctx.renderer.drawTriangles({{s + n, c, {}}, {s - n, c, {}}, {tail, t, {}}});
    ctx.renderer.fillCircle(s, r, c);
  }
}

void EffectPool::playAt(Vec2 pos) {
  GameObject* use = nullptr;
  for (auto& r : items_)
    if (r && !r->activeSelf()) {
      use = r.get();
      break;
    }
  if (!use) {
    if (!make_) return;
    use = make_();
    if (!use) return;
    use->setActive(false);
    items_.push_back(Ref<GameObject>(use));
  }
  physics2d::setWorldPose(*use, pos, 0);
  use->setActive(true);
  use->forEachComponent<ParticleBurst>([](ParticleBurst& b) { b.play(); });
}

void CameraShake::shake(float amplitude, float seconds) {
  // Keeps what is left of a running shake if that is stronger: 0.22 halfway through leaves 0.11,
  // so a 0.06 hit does not weaken it.
  amplitude_ = std::max(amplitude_ * (1 - elapsed_ / std::max(duration_, 1e-3f)), amplitude);
  duration_ = seconds;
  elapsed_ = 0;
}

void CameraShake::update() {
  auto* cam = gameObject().getComponent<physics2d::Camera2D>();
  if (!cam) return;
  // Also covers the time before the first shake, when a zero duration would be divided by below.
  if (elapsed_ >= duration_) {
    cam->shakeOffset = {0, 0};
    return;
  }
  // Unscaled time lets the wobble die down even while game time is slowed or stopped.
  elapsed_ += float(app().time().unscaledDeltaTime());
  float k = std::max(0.0f, 1 - elapsed_ / duration_);
  float t = elapsed_ * 55;
  cam->shakeOffset = {amplitude_ * k * std::sin(t * 1.3f), amplitude_ * k * std::cos(t)};
}

}  // namespace zx::knife

/*
 * Moves and draws short effects: particle bursts, trails, glows, shakes, flashes, springs and
 * fades. Components advance their state in update(), and the drawing code turns what is left into
 * triangles or pictures, scaled by the context's alpha. The shake, the flash and the fade each
 * hold a start time on the unscaled clock, where a negative value means idle; their update()
 * resets it when the time is up. Particles and trails keep lists that update() prunes before they
 * are drawn.
 */
#include "arcade/kit2d/effects2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app_core.h"
#include "platform/physics2d/pose2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"

namespace zx::kit2d {

namespace {
constexpr float kPi = 3.14159265358979f;

double deltaOf(Component& c, bool unscaled) {
  Time& t = c.core().time();
  return unscaled ? t.unscaledDeltaTime() : t.deltaTime();
}

// The clamp comes before the cast because a float outside 0..255 has no defined value as a
// uint8_t.
Color withAlpha(Color c, float f) { return Color(c.r, c.g, c.b, uint8_t(std::clamp(float(c.a) * f, 0.0f, 255.0f))); }
}  // namespace

// Shifts the generator's output to start at zero and divides by its whole range, so both a and b
// can come up.
float Particles2D::uniform(float a, float b) {
  return a + (b - a) * float(random_() - random_.min()) / float(random_.max() - random_.min());
}

void Particles2D::burst(Vec2 at, const Burst& how) {
  for (int i = 0; i < how.count; ++i) {
    // Half the spread falls on either side: direction 90 with spread 60 gives 60 to 120 degrees,
    // converted to radians here.
    float angle = (how.direction + uniform(-0.5f, 0.5f) * how.spread) * kPi / 180;
    float speed = uniform(how.speedMin, how.speedMax);
    Particle p;
    p.position = at;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.gravity = how.gravity;
    p.radius = uniform(how.sizeMin, how.sizeMax);
    p.life = how.life * uniform(0.6f, 1.0f);
    p.age = 0;
    p.drag = how.drag;
    // Any non-zero alpha in colorB turns the mixing on; the default transparent one keeps the
    // plain colour.
    p.color = how.colorB.a > 0 ? lerp(how.color, how.colorB, uniform(0, 1)) : how.color;
    particles_.push_back(p);
  }
}

void Particles2D::update() {
  float dt = float(deltaOf(*this, unscaledTime));
  if (dt <= 0 || particles_.empty()) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // The floor at 0 matters on a long frame: once drag * dt passes 1, the factor would turn
    // negative and throw the particle backwards. With drag 2 and dt 0.1 it keeps 0.8 of its
    // velocity.
    p.velocity = p.velocity * std::max(0.0f, 1 - p.drag * dt) + p.gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  // Removing the expired ones right after ageing keeps age / life below 1 for draw2D, whose fade
  // and shrink rely on it.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void Particles2D::draw2D(const physics2d::WorldDrawContext& ctx) {
  if (particles_.empty()) return;
  std::vector<Vertex> v;
  // An estimate only: a disc takes 24 vertices with 8 segments and 36 with 12.
  v.reserve(particles_.size() * 30);
  float alpha = ctx.ui.alpha;
  for (const Particle& p : particles_) {
    float t = p.age / p.life;
    float r = ctx.toScreenLength(p.radius * (1 - 0.6f * t));
    if (r < 0.4f) continue;
    // The fade starts slowly and ends fast: at half its life a particle still has 75 % of its
    // alpha.
    Color c = withAlpha(p.color, (1 - t * t) * alpha);
    appendDisc(v, ctx.toScreen(p.position), r, c, withAlpha(c, 0.55f), r > 6 ? 12 : 8);
  }
  ctx.renderer.drawTriangles(v);
}

void Trail2D::update() {
  double now = core().time().time();
  // Runs even when not emitting, so a trail that was switched off still dies away. Erasing keeps
  // the order, oldest point first.
  std::erase_if(points_, [&](const Point& p) { return now - p.time > seconds; });
  if (!emitting) return;
  Vec2 at = physics2d::worldPosition(gameObject());
  // A new point needs a move of more than 15 % of the width (0.045 units at width 0.3). Below that
  // the newest point only has its time renewed, so the ribbon of a resting object shrinks towards
  // it.
  if (points_.empty() || physics2d::length(at - points_.back().at) > width * 0.15f) points_.push_back({at, now});
  else points_.back().time = now;
}

void Trail2D::draw2D(const physics2d::WorldDrawContext& ctx) {
  if (points_.size() < 2) return;
  double now = core().time().time();
  std::vector<Vertex> v;
  v.reserve(points_.size() * 6);
  auto edge = [&](size_t i, Vec2& left, Vec2& right, Color& c) {
    const Point& p = points_[i];
    // The last point has no successor and takes the direction from the one before it; the check
    // for two points above makes sure there is one.
    Vec2 dir = physics2d::normalized(i + 1 < points_.size() ? points_[i + 1].at - p.at : p.at - points_[i - 1].at);
    Vec2 side{-dir.y, dir.x};
    // 1 for a fresh point, 0 for one about to expire. Width follows f and alpha follows its
    // square, so at half age the ribbon has half its width and a quarter of its alpha.
    float f = float(std::clamp(1 - (now - p.time) / seconds, 0.0, 1.0));
    float half = width * 0.5f * f;
    left = ctx.toScreen(p.at + side * half);
    right = ctx.toScreen(p.at - side * half);
    c = withAlpha(color, f * f * ctx.ui.alpha);
  };
  Vec2 l0, r0;
  Color c0;
  edge(0, l0, r0, c0);
  for (size_t i = 1; i < points_.size(); ++i) {
    Vec2 l1, r1;
    Color c1;
    edge(i, l1, r1, c1);
    // Two triangles join the previous edge to this one. Each edge is carried over to the next
    // segment, so neighbours meet without a gap.
    v.push_back({l0, c0, {}});
    v.push_back({r0, c0, {}});
    v.push_back({l1, c1, {}});
    v.push_back({r0, c0, {}});
    v.push_back({r1, c1, {}});
    v.push_back({l1, c1, {}});
    l0 = l1, r0 = r1, c0 = c1;
  }
  ctx.renderer.drawTriangles(v);
}

void ScreenShake::shake(float amplitude, double seconds) {
  // A weak shake can't cut a strong one short of half its starting strength: 0.1 on top of a
  // running 0.4 gives 0.2. After a shake has ended amplitude_ is 0 and the new value counts alone.
  amplitude_ = std::max(amplitude, amplitude_ * 0.5f);
  seconds_ = seconds;
  startedAt_ = core().time().unscaledTime();
}

void ScreenShake::update() {
  auto* cam = gameObject().getComponent<physics2d::Camera2D>();
  if (!cam) return;
  if (startedAt_ < 0) {
    cam->shakeOffset = {0, 0};
    return;
  }
  double t = (core().time().unscaledTime() - startedAt_) / seconds_;
  if (t >= 1) {
    startedAt_ = -1;
    amplitude_ = 0;
    cam->shakeOffset = {0, 0};
    return;
  }
  // Falls with the square of the time left, so halfway through a quarter of the amplitude remains.
  float a = amplitude_ * float((1 - t) * (1 - t));
  auto r = [&] { return float(random_() - random_.min()) / float(random_.max() - random_.min()) * 2 - 1; };
  cam->shakeOffset = {a * r(), a * r()};
}

void ScreenFlash::flash(Color c, double seconds) {
  color = c;
  seconds_ = seconds;
  startedAt_ = core().time().unscaledTime();
  // update() switches the object off when a flash ends, so each new flash has to switch it on
  // again.
  gameObject().setActive(true);
}

void ScreenFlash::update() {
  if (startedAt_ >= 0 && core().time().unscaledTime() - startedAt_ >= seconds_) {
    startedAt_ = -1;
    gameObject().setActive(false);
  }
}

void ScreenFlash::draw(ui::DrawContext& ctx) {
  if (startedAt_ < 0) return;
  double t = std::clamp((core().time().unscaledTime() - startedAt_) / seconds_, 0.0, 1.0);
  Color c = color.scaledAlpha(float(1 - t) * ctx.alpha);
  RectF r = ctx.screenRect();
  Vec2 a{r.x, r.y}, b{r.right(), r.y}, d{r.x, r.bottom()}, e{r.right(), r.bottom()};
  ctx.renderer.drawTriangles({{a, c, {}}, {b, c, {}}, {d, c, {}}, {b, c, {}}, {e, c, {}}, {d, c, {}}});
}

void SquashSpring::step(float dt) {
  // Semi-implicit steps of at most 1/120 s keep the stiff spring stable at any frame rate.
  while (dt > 0) {
    float h = std::min(dt, 1.0f / 120);
    speed += (-stiffness * amount - damping * speed) * h;
    amount += speed * h;
    dt -= h;
  }
  // Both must be small before the spring is put to rest: amount alone also passes through zero in
  // the middle of a swing, at high speed.
  if (std::fabs(amount) < 1e-4f && std::fabs(speed) < 1e-3f) amount = speed = 0;
}

Vec2 SquashSpring::scale() const {
  // Limits the width factor to 0.55..1.45, which keeps the division below well away from zero. An
  // amount of 0.25 gives 1.25 by 0.8, the same area as 1 by 1.
  float a = std::clamp(amount, -0.45f, 0.45f);
  return {1 + a, 1 / (1 + a)};
}

void drawGlow(const physics2d::WorldDrawContext& ctx, Vec2 center, float radius, Color color) {
  // Whole pixels, so small changes of the radius ask for the same picture size. The picture is
  // white and gets its colour from the tint; registerKit2dArt() adds it.
  float r = std::round(ctx.toScreenLength(radius));
  if (r < 1) return;
  Vec2 c = ctx.toScreen(center);
  ctx.renderer.drawPicture("arcade_glow", {std::round(c.x - r), std::round(c.y - r), 2 * r, 2 * r},
                           color.scaledAlpha(ctx.ui.alpha));
}

void FadeIn::onEnable() {
  shownAt_ = core().time().unscaledTime();
  // Hidden at once, so the object isn't seen at full strength before the first update().
  gameObject().getOrAddComponent<ui::CanvasGroup>()->alpha = 0;
}

void FadeIn::update() {
  if (shownAt_ < 0) return;
  // During the delay the value is negative and clamps to 0. With the defaults, 0.625 s after
  // showing gives 0.5.
  double t = std::clamp((core().time().unscaledTime() - shownAt_ - delay) / duration, 0.0, 1.0);
  gameObject().getOrAddComponent<ui::CanvasGroup>()->alpha = float(t);
  if (t >= 1) shownAt_ = -1;
}

void drawQuad(const physics2d::WorldDrawContext& ctx, const std::string& picture, Vec2 center, Vec2 size,
              float angle, Vec2 squash, Color tint) {
  float w = ctx.toScreenLength(size.x), h = ctx.toScreenLength(size.y);
  if (w < 1 || h < 1) return;
  // Painted at whole multiples of 2 pixels, so a size that wobbles by a fraction reuses one painting.
  Vec2 paint{std::max(2.0f, std::round(w / 2) * 2), std::max(2.0f, std::round(h / 2) * 2)};
  Vec2 c = ctx.toScreen(center);
  float rad = -angle * kPi / 180;  // the screen's y points down
  float cs = std::cos(rad), sn = std::sin(rad);
  auto corner = [&](float x, float y) {
    // The squash is applied before the turn, so it acts along the picture's own axes, not the
    // screen's.
    float px = x * w * squash.x * 0.5f, py = y * h * squash.y * 0.5f;
    return Vec2{c.x + px * cs - py * sn, c.y + px * sn + py * cs};
  };
  Color t = tint.scaledAlpha(ctx.ui.alpha);
  Vertex tl{corner(-1, -1), t, {0, 0}}, tr{corner(1, -1), t, {1, 0}};
  Vertex bl{corner(-1, 1), t, {0, 1}}, br{corner(1, 1), t, {1, 1}};
  ctx.renderer.drawPictureTriangles(picture, paint, {tl, tr, bl, tr, br, bl});
}

// Builds a fan of separate triangles around the centre, blending from inner to outer at the rim.
// It appends to out, so many discs can go into one draw call.
void appendDisc(std::vector<Vertex>& out, Vec2 c, float r, Color inner, Color outer, int segments) {
  float step = 2 * kPi / float(segments);
  for (int i = 0; i < segments; ++i) {
    float a0 = step * float(i), a1 = step * float(i + 1);
    out.push_back({c, inner, {}});
    out.push_back({{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r}, outer, {}});
    out.push_back({{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r}, outer, {}});
  }
}

}  // namespace zx::kit2d

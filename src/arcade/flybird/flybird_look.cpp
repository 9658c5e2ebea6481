/*
 * Draws the flying world from component state and the clock. Sky, clouds, repeating bands, pillars
 * and stars keep no animation state of their own, so their motion comes from positions and sines
 * of time. The bird is the exception: flap() records a moment and kicks a spring, update() eases
 * the tilt towards the body's speed, and draw2D() combines them into body and wing. flap() also
 * asks the scene's effects component for a puff, and that component passes its bursts to
 * particles, flash and shake where they are set.
 */
#include "arcade/flybird/flybird_look.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arcade/kit2d/arcade_screens.h"
#include "platform/core/app_core.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/renderer.h"

namespace zx::flybird {

using namespace physics2d;

namespace {
constexpr float kPi = 3.14159265358979f;
Color shade(Color c, float by) { return lerp(c, Color(0, 0, 0, c.a), by); }
}  // namespace

void Sky::draw2D(const WorldDrawContext& ctx) {
  RectF view = ctx.ui.screenRect();
  ctx.renderer.fillGradient(view, Color::hex(0x34157E), Color::hex(0x4FB2F2));
  std::vector<Vertex> v;
  v.reserve(60 * 24);
  // The moon's glow, then the stars of the upper sky, twinkling.
  Vec2 moon = ctx.toScreen({1.55f, 3.55f});
  float mr = ctx.toScreenLength(0.42f);
  // The index alone fixes a star's place, so it does not jump between frames. Star 1 lands at
  // 0.688 of the width and 0.434 x 0.45 = 0.195 of the height; the factor keeps them all in the
  // upper 45 %.
  for (int i = 0; i < 34; ++i) {
    float fx = std::fmod(float(i) * 0.6180339f + 0.07f, 1.0f);
    float fy = std::fmod(float(i) * 0.4142135f + 0.02f, 1.0f) * 0.45f;
    float twinkle = 0.5f + 0.5f * float(std::sin(ctx.ui.time * 2.1 + i * 1.7));
    float r = (i % 4 == 0 ? 2.4f : 1.4f) * ctx.ui.mapping.scale * 2;
    Color c(255, 255, 255, uint8_t(150 * twinkle * ctx.ui.alpha));
    kit2d::appendDisc(v, {view.x + fx * view.w, view.y + fy * view.h}, r, c, Color(255, 255, 255, 0), 8);
  }
  ctx.renderer.drawTriangles(v);
  kit2d::drawGlow(ctx, {1.55f, 3.55f}, 0.42f * 3, Color(255, 240, 200, 90));
  ctx.renderer.fillCircle(moon, mr, Color(255, 244, 214, uint8_t(235 * ctx.ui.alpha)));
  ctx.renderer.fillCircle({moon.x - mr * 0.35f, moon.y - mr * 0.1f}, mr * 0.22f,
                          Color(236, 220, 190, uint8_t(200 * ctx.ui.alpha)));
}

void CloudLook::draw2D(const WorldDrawContext& ctx) {
  Vec2 c = ctx.toScreen(worldPosition(gameObject()));
  float w = std::round(ctx.toScreenLength(size.x)), h = std::round(ctx.toScreenLength(size.y));
  ctx.renderer.drawPicture("flybird_cloud", {std::round(c.x - w / 2), std::round(c.y - h / 2), w, h},
                           Color(255, 255, 255, uint8_t(alpha * ctx.ui.alpha)));
}

void Hills::draw2D(const WorldDrawContext& ctx) {
  RectF view = ctx.ui.screenRect();
  float top = ctx.toScreen({0, style.top}).y;
  if (top >= view.bottom()) return;
  // Whole pixels a period, so the copies meet without a seam.
  float period = std::max(8.0f, std::round(ctx.toScreenLength(style.period)));
  float phase = std::fmod(ctx.toScreenLength(worldPosition(gameObject()).x), period);
  // fmod keeps the sign, so a positive offset is moved one period left and the first copy starts
  // at or before the view's left edge. With a 100 pixel period, 30 becomes -70 and -130 becomes
  // -30.
  if (phase > 0) phase -= period;
  Color tint = Color(255, 255, 255).scaledAlpha(ctx.ui.alpha);
  for (float x = view.x + phase; x < view.right(); x += period)
    ctx.renderer.drawPicture(style.picture, {std::round(x), std::round(top), period, std::round(view.bottom() - top)}, tint);
}

void PillarLook::draw2D(const WorldDrawContext& ctx) {
  RectF r = kit2d::scaledRect(ctx, gameObject());
  float a = ctx.ui.alpha;
  // Shaft and caps share this painter; the body is inset 6 % a side and 2 pixels top and bottom,
  // so the darker shape under it shows as an outline.
  auto column = [&](RectF r) {
    float rad = std::min(r.w, r.h) * 0.12f;
    ctx.renderer.fillRoundedRect(r, rad, shade(color, 0.32f).scaledAlpha(a));
    RectF body{r.x + r.w * 0.06f, r.y + 2, r.w * 0.88f, r.h - 4};
    ctx.renderer.fillRoundedRect(body, rad * 0.8f, color.scaledAlpha(a));
    ctx.renderer.fillRect({r.x + r.w * 0.18f, r.y + 3, r.w * 0.14f, r.h - 6}, Color(255, 255, 255, uint8_t(110 * a)));
    ctx.renderer.fillRect({r.x + r.w * 0.66f, r.y + 3, r.w * 0.14f, r.h - 6}, shade(color, 0.25f).scaledAlpha(a * 0.7f));
  };
  column(r);
  float capH = ctx.toScreenLength(0.38f), grow = ctx.toScreenLength(0.12f);
  if (capTop) column({r.x - grow, r.y - 1, r.w + 2 * grow, capH});
  if (capBottom) column({r.x - grow, r.bottom() - capH + 1, r.w + 2 * grow, capH});
}

void StarLook::draw2D(const WorldDrawContext& ctx) {
  Vec2 at = worldPosition(gameObject());
  double t = core().time().time();
  float spin = 0.3f + 0.7f * float(std::fabs(std::cos(t * 3.2)));
  kit2d::drawGlow(ctx, at, size * 0.95f, Color(255, 214, 90, 170));
  float bob = 0.06f * float(std::sin(t * 4));
  kit2d::drawQuad(ctx, "flybird_star", at + Vec2{0, bob}, {size, size}, 0, {spin, 1});
}

void BirdLook::flap() {
  flapAt_ = core().time().time();
  spring_.kick(-4.5f);
  if (auto* fx = world().findComponent<FlyBirdEffects>()) fx->puff(worldPosition(gameObject()) + Vec2{-0.3f, -0.1f});
}

void BirdLook::update() {
  float dt = float(core().time().deltaTime());
  spring_.step(dt);
  if (body && body->simulated()) {
    hanging = false;
    // A rise of 4 units a second tilts by 26 degrees and 5 would give 32.5, held at 28; falls are
    // held at -80.
    float target = std::clamp(body->velocity().y * 6.5f, -80.0f, 28.0f);
    // Covers 15 % of the remaining angle in a 1/60 s frame; the cap at 1 stops frames longer than
    // 1/9 s from overshooting.
    tilt_ += (target - tilt_) * std::min(1.0f, dt * 9);
  }
}

void BirdLook::draw2D(const WorldDrawContext& ctx) {
  double t = core().time().time();
  Vec2 at = worldPosition(gameObject());
  if (hanging) at.y += 0.14f * float(std::sin(t * 3.4));
  Vec2 sq = spring_.scale();
  kit2d::drawQuad(ctx, "flybird_bird", at, {size, size}, tilt_, sq);
  // The wing beats hard just after a flap, then glides.
  double since = t - flapAt_;
  // At 40 radians a second, 0.32 s is 12.8 radians, about two full beats.
  float beat = since < 0.32 ? float(std::sin(since * 40)) * 38 : float(std::sin(t * 5)) * 8;
  if (hanging) beat = float(std::sin(t * 14)) * 30;
  // The wing's offset turns with the tilt, so it stays at the same spot on the body.
  Vec2 offset = rotated({-0.08f * size, -0.03f * size}, tilt_);
  kit2d::drawQuad(ctx, "flybird_wing", at + offset, {size * 0.5f, size * 0.36f}, tilt_ + beat, sq);
}

void FlyBirdEffects::puff(Vec2 at) {
  if (!particles) return;
  particles->burst(at, {.count = 7, .color = Color(255, 255, 255, 200), .speedMin = 0.5f, .speedMax = 1.6f,
      .sizeMin = 0.05f, .sizeMax = 0.11f, .life = 0.35f, .direction = 210, .spread = 70, .gravity = {0, 0}});
}

void FlyBirdEffects::starTaken(Vec2 at) {
  if (!particles) return;
  particles->burst(at, {.count = 16, .color = Color::hex(0xFFE066), .colorB = Color(255, 255, 255),
      .speedMin = 1.5f, .speedMax = 3.5f, .sizeMin = 0.04f, .sizeMax = 0.09f, .life = 0.45f, .gravity = {0, 0}});
}

void FlyBirdEffects::birdHit(Vec2 at) {
  // Each effect is checked by itself, so flash and shake still play without particles.
  if (particles) {
    particles->burst(at, {.count = 28, .color = Color::hex(0xFFD23F), .colorB = Color::hex(0xF5A300),
        .speedMin = 1.5f, .speedMax = 5, .sizeMin = 0.06f, .sizeMax = 0.13f, .life = 1.1f, .drag = 2.5f,
        .gravity = {0, -3.5f}});
  }
  if (flash) flash->flash(Color(255, 255, 255, 200), 0.3);
  if (shake) shake->shake(0.22f, 0.4);
}

}  // namespace zx::flybird

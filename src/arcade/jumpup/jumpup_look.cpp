/*
 * Draws the backdrop, ball, bars and borders from world positions converted to screen lengths. The
 * ball's spring is the one piece of motion kept here: land() and stretch() kick it, update() steps
 * it, and draw2D() reads it as a scale.
 */
#include "arcade/jumpup/jumpup_look.h"

#include <cmath>

#include "arcade/kit2d/arcade_screens.h"
#include "platform/core/app_core.h"
#include "platform/physics2d/pose2d.h"
#include "platform/render/renderer.h"

namespace zx::jumpup {

using namespace physics2d;

// jumpupPictures() registers one such name per entry of colorTable(), so the index must lie within
// that table.
std::string ballPicture(int colorIndex) { return "jumpup_ball_" + std::to_string(colorIndex); }

const std::vector<Color>& colorTable() {
  static const std::vector<Color> colors = {Color::hex(0xFF4F9A), Color::hex(0xFFC23D), Color::hex(0x2FD37A),
                                            Color::hex(0x36C5F0), Color::hex(0xA06BFF), Color::hex(0xFF7A45)};
  return colors;
}

void Backdrop::draw2D(const WorldDrawContext& ctx) {
  RectF view = ctx.ui.screenRect();
  ctx.renderer.fillGradient(view, top, bottom);
  // Dots of light drifting past slower than the bars (a quarter of the camera's climb): the height is felt.
  float ppu = ctx.toScreenLength(1);
  float tile = view.h;
  // The climb in pixels, wrapped at one view height: camera height 40 at 100 pixels per unit gives
  // 1000, which in a view 800 high leaves 200.
  float drift = std::fmod(ctx.camera.center().y * ppu * 0.25f, tile);
  std::vector<Vertex> v;
  v.reserve(40 * 24);
  for (int i = 0; i < 40; ++i) {
    // A fixed scatter: the same sky every run.
    float fx = std::fmod(float(i) * 0.6180339f + 0.13f, 1.0f);
    float fy = std::fmod(float(i) * 0.3819660f * 3.1f + 0.05f, 1.0f);
    // Dots move down as the camera climbs, and one that passes the bottom returns at the top: 720
    // + 200 in a view of 800 becomes 120.
    float y = std::fmod(fy * tile + drift, tile);
    // Swings between 0.1 and 1, so it never goes negative before the cast to uint8_t below.
    float twinkle = 0.55f + 0.45f * float(std::sin(ctx.ui.time * 1.7 + i * 1.3));
    float r = (i % 3 == 0 ? 2.6f : 1.6f) * ctx.ui.mapping.scale * 2;
    Color c(255, 255, 255, uint8_t(70 * twinkle * ctx.ui.alpha));
    kit2d::appendDisc(v, {view.x + fx * view.w, view.y + y}, r, c, Color(255, 255, 255, 0), 8);
  }
  ctx.renderer.drawTriangles(v);
}

void BallLook::update() { spring.step(float(core().time().deltaTime())); }

void BallLook::draw2D(const WorldDrawContext& ctx) {
  Vec2 at = worldPosition(gameObject());
  Vec2 s = spring.scale();
  // Squashed about the point it stands on, so a landing ball flattens onto the bar.
  at.y -= radius * (1 - s.y);
  kit2d::drawQuad(ctx, ballPicture(colorIndex), at, {radius * 2, radius * 2}, 0, s);
}

void BarLook::draw2D(const WorldDrawContext& ctx) {
  RectF r = kit2d::scaledRect(ctx, gameObject());
  float h = r.h, alpha = ctx.ui.alpha;
  ctx.renderer.fillRoundedRect({r.x, r.y + h * 0.35f, r.w, r.h}, h / 2, Color(10, 0, 30, uint8_t(60 * alpha)));
  ctx.renderer.fillRoundedRect(r, h / 2, lerp(color, Color(0, 0, 0), 0.3f).scaledAlpha(alpha));
  // The body ends short of the darker pill behind it, which shows as a thick lower rim: 3.4 pixels
  // for a bar 20 high.
  RectF body{r.x + 1, r.y + 1, r.w - 2, r.h - h * 0.22f};
  ctx.renderer.fillRoundedGradient(body, body.h / 2, lerp(color, Color(255, 255, 255), 0.35f).scaledAlpha(alpha),
                                   color.scaledAlpha(alpha));
  // Runs from 0.6 of the height to 45% of the width. A bar 26 by 20 would get 11.7 - 12, hence the
  // floor at zero and the test below.
  RectF shine{r.x + h * 0.6f, r.y + h * 0.18f, std::max(0.0f, r.w * 0.45f - h * 0.6f), h * 0.2f};
  if (shine.w > 2) ctx.renderer.fillRoundedRect(shine, shine.h / 2, Color(255, 255, 255, uint8_t(120 * alpha)));
}

void SideGlow::draw2D(const WorldDrawContext& ctx) {
  // A painted strip (fading inwards) blitted at the view's height: no per-pixel shading each frame.
  RectF view = ctx.ui.screenRect();
  float x = ctx.toScreen(worldPosition(gameObject())).x;
  float w = ctx.toScreenLength(0.45f);
  // The strip lies on the inner side of the border's x: left of it for the right border, right of
  // it for the left one.
  RectF r{direction > 0 ? x - w : x, view.y, w, view.h};
  const char* band = direction > 0 ? "jumpup_edge_right_band" : "jumpup_edge_left_band";
  ctx.renderer.drawPicture(band, r, color.scaledAlpha(ctx.ui.alpha));
}

}  // namespace zx::jumpup

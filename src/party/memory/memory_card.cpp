#include "party/memory/memory_card.h"

#include <algorithm>
#include <cmath>

#include "party/memory/memory_rules.h"
#include "platform/app/app.h"
#include "platform/render/picture_library.h"
#include "platform/ui/theme.h"

namespace zx {

namespace {
constexpr double kPi = 3.14159265358979;
constexpr double kPopSeconds = 0.45;
constexpr double kShakeSeconds = 0.32;
constexpr double kGlowSeconds = 1.2;
}  // namespace

double MemoryCard::now() const { return app().time().time(); }

bool MemoryCard::flipping() const { return flipStart_ >= 0 && now() - flipStart_ < flipSeconds; }

const std::string& MemoryCard::visibleFace() const {
  if (flipping() && now() - flipStart_ < flipSeconds * 0.5) return from_;
  return to_;
}

void MemoryCard::update() {
  if (sprite == to_) return;
  if (to_.empty()) {  // the first side shown needs no flip
    to_ = sprite;
    return;
  }
  from_ = visibleFace();
  to_ = sprite;
  flipStart_ = now();
}

void MemoryCard::celebrate() {
  popStart_ = now();
  glow_ = true;
}

void MemoryCard::shake() { shakeStart_ = now(); }

void MemoryCard::draw(ui::DrawContext& ctx) {
  RectF r = ctx.screenRect();
  if (r.w <= 0 || r.h <= 0) return;
  Renderer& g = ctx.renderer;
  const double t = now();

  // Flip: the width follows |cos| from full to the edge and back; the side swaps at the edge, and the
  // edge turning towards the player grows a little, as a card does in perspective.
  std::string face = to_.empty() ? sprite : to_;
  float widthFactor = 1, skew = 0;
  if (flipStart_ >= 0 && t - flipStart_ < flipSeconds) {
    double p = std::clamp((t - flipStart_) / flipSeconds, 0.0, 1.0);
    widthFactor = float(std::abs(std::cos(kPi * p)));
    skew = (1 - widthFactor) * 0.08f * r.h * (p < 0.5 ? 1.0f : -1.0f);
    if (p < 0.5) face = from_;
  }
  float pop = 1;
  if (popStart_ >= 0 && t - popStart_ < kPopSeconds) {
    double p = (t - popStart_) / kPopSeconds;
    pop = 1 + float(0.16 * std::sin(kPi * p) * (1 - 0.4 * p));
  }
  float dx = 0;
  if (shakeStart_ >= 0 && t - shakeStart_ < kShakeSeconds) {
    double p = (t - shakeStart_) / kShakeSeconds;
    dx = float(std::sin(p * 6 * kPi) * (1 - p)) * ctx.px(12);
  }

  const float cx = r.x + r.w * 0.5f + dx, cy = r.y + r.h * 0.5f;
  const float w = r.w * pop * std::max(widthFactor, 0.04f), h = r.h * pop;
  const float alpha = ctx.alpha;
  const bool painted = hasPicture(face);
  // The card inside the cell: the painted cards leave a margin for their own shadow (a little more
  // below); the stand-in tile fills the cell and gets its shadow here.
  const float side = std::min(w, h);
  RectF body{cx - w * 0.5f, cy - h * 0.5f, w, h};
  if (painted) body = {body.x + side * 0.04f, body.y + side * 0.04f, body.w - side * 0.08f, body.h - side * 0.128f};
  const float radius = std::min(body.w, body.h) * (painted ? 0.17f : 0.14f);

  // A found pair shines brightly at first, then settles to a warm rim that marks it as done.
  if (glow_ && t - popStart_ < kGlowSeconds) {
    float fade = float(1 - (t - popStart_) / kGlowSeconds);
    g.drawShadow({body.x - ctx.px(6), body.y - ctx.px(6), body.w + ctx.px(12), body.h + ctx.px(12)}, radius * 1.2f,
                 ctx.px(26), glowColor.scaledAlpha(alpha * fade));
  }

  Color tint = finalColor(ctx);
  // A missed pair blushes while it shakes.
  if (shakeStart_ >= 0 && t - shakeStart_ < kShakeSeconds) {
    float p = float((t - shakeStart_) / kShakeSeconds);
    tint = lerp(tint * Color(255, 170, 180), tint, p);
  }
  if (painted) {
    const float hl = (h + skew) * 0.5f, hr = (h - skew) * 0.5f;
    const float x0 = cx - w * 0.5f, x1 = cx + w * 0.5f;
    Vertex tl{{x0, cy - hl}, tint, {0, 0}}, tr{{x1, cy - hr}, tint, {1, 0}};
    Vertex br{{x1, cy + hr}, tint, {1, 1}}, bl{{x0, cy + hl}, tint, {0, 1}};
    g.drawPictureTriangles(face, {std::round(r.w), std::round(r.h)}, {tl, tr, br, tl, br, bl});
  } else {
    // A picture the set does not hold still reads as a card: the back as a violet tile, a face as its
    // letter on white.
    g.drawShadow({body.x, body.y + ctx.px(9), body.w, body.h}, radius, ctx.px(16),
                 theme::kCardShadow.scaledAlpha(alpha));
    bool back = face == memory::kCardBack || face.empty();
    g.fillRoundedRect(body, radius, (back ? theme::kPurple : theme::kCard) * tint);
    if (!back && widthFactor > 0.3f) {
      TextStyle style;
      style.size = h * 0.5f;
      style.bold = true;
      g.drawText(face, style, body, theme::kTextDark * tint);
    }
  }
  if (glow_) g.strokeRoundedRect(body, radius, ctx.px(5), glowColor.scaledAlpha(alpha));
}

}  // namespace zx

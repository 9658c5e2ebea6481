/*
 * Draws a named picture or a plain shape. A sprite returns early, so the corner radius, shadow,
 * gradient and outline affect shapes alone. A shape is painted from back to front: shadow, body,
 * then outline.
 */
#include "platform/ui/image.h"

#include <algorithm>

namespace zx::ui {

void Image::draw(DrawContext& ctx) {
  RectF r = ctx.screenRect();
  if (r.w <= 0 || r.h <= 0) return;
  Color c = finalColor(ctx);
  Renderer& g = ctx.renderer;
  if (!sprite.empty()) {
    if (preserveAspect) {
      // The largest centred square: a 300x200 rectangle gives a side of 200, moved right by 50.
      float side = std::min(r.w, r.h);
      r = {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side};
    }
    if (c.a == 0) return;
    g.drawPicture(sprite, r, c, drawRotation(), fill);
    return;
  }
  float radius = ctx.px(cornerRadius);
  // A shape with a fill method gets no shadow, whatever its amount.
  if (shadowColor.a > 0 && fill.method == FillMethod::None) {
    RectF s{r.x + ctx.px(shadowOffset.x), r.y + ctx.px(shadowOffset.y), r.w, r.h};
    g.drawShadow(s, radius, ctx.px(shadowBlur), shadowColor.scaledAlpha(ctx.alpha * c.a / 255.0f));
  }
  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    float a = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method == FillMethod::Horizontal) {
      float w = r.w * a;
      // Origin 1 keeps the right edge fixed: 200 wide at amount 0.25 leaves w = 50 and moves x by
      // 150.
      if (fill.origin == 1) r.x += r.w - w;
      r.w = w;
    } else {
      float h = r.h * a;
      if (fill.origin == 0) r.y += r.h - h;  // from the bottom
      r.h = h;
    }
    if (r.w <= 0.5f || r.h <= 0.5f) return;
    // The cut strip can be thinner than its corners, so the radius is limited again.
    radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
  }
  if (c.a > 0) {
    if (gradientBottom)
      g.fillRoundedGradient(r, radius, c, (*gradientBottom * stateTint).scaledAlpha(ctx.alpha));
    else if (radius > 0)
      g.fillRoundedRect(r, radius, c);
    else
      g.fillRect(r, c);
  }
  if (outlineWidth > 0 && outlineColor.a > 0)
    g.strokeRoundedRect(r, radius, ctx.px(outlineWidth), outlineColor.scaledAlpha(ctx.alpha));
}

}  // namespace zx::ui

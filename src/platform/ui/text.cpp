/*
 * Draws a label in its rectangle, with the shadow first so that the text lies over it, both in the
 * same style.
 */
#include "platform/ui/text.h"

namespace zx::ui {

void Text::draw(DrawContext& ctx) {
  if (text.empty()) return;
  RectF box = ctx.screenRect();
  if (box.w <= 0 || box.h <= 0) return;
  TextStyle style;
  style.size = ctx.px(fontSize);
  style.bold = bold;
  style.halign = halign;
  style.valign = valign;
  style.wrap = wrap;
  style.shrinkToFit = shrinkToFit;
  if (style.size < 2) return;
  if (shadowColor.a > 0) {
    RectF s{box.x + ctx.px(shadowOffset.x), box.y + ctx.px(shadowOffset.y), box.w, box.h};
    // The shadow fades with the text: a colour alpha of 51 leaves a fifth of its strength.
    ctx.renderer.drawText(text, style, s, shadowColor.scaledAlpha(ctx.alpha * color.a / 255.0f), drawRotation());
  }
  ctx.renderer.drawText(text, style, box, finalColor(ctx), drawRotation());
}

}  // namespace zx::ui

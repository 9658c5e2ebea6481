// Button faces: glossy pills painted at the exact size they are shown, so they stretch to any width
// without distorting their round ends.
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"

namespace zx::art {

namespace {

void paintPill(PaintCanvas& c, Color base) {
  float w = float(c.width()), h = float(c.height());
  float s = std::min(w, h);
  // The face sits on a darker base that shows as a lip along the bottom, like a pressable key.
  float lip = std::max(1.0f, s * 0.09f);
  float pad = std::max(0.5f, s * 0.02f);
  RectF outer{pad, pad, w - 2 * pad, h - 2 * pad};
  float radius = std::min(outer.w, outer.h) * 0.5f;
  Shape whole = box(outer, radius);
  fill(c, whole, vertical(whole, darker(base, 0.3f), darker(base, 0.45f)));
  RectF faceRect{outer.x, outer.y, outer.w, outer.h - lip};
  Shape face = box(faceRect, std::min(faceRect.w, faceRect.h) * 0.5f);
  fill(c, face, vertical(face, lighter(base, 0.28f), darker(base, 0.06f)));
  float inset = std::max(1.0f, s * 0.06f);
  RectF glossRect{faceRect.x + inset, faceRect.y + inset * 0.6f, faceRect.w - 2 * inset, faceRect.h * 0.48f};
  Shape shine = box(glossRect, std::min(glossRect.w, glossRect.h) * 0.5f);
  fill(c, shine, vertical(shine, Color(255, 255, 255, 120), Color(255, 255, 255, 25)));
  // A thin bright line on the top edge catches the light.
  fill(c, face.outline(std::max(0.8f, s * 0.025f)) & box({0, 0, w, h * 0.35f}), Color(255, 255, 255, 90));
}

}  // namespace

void addButtons(PictureList& out) {
  const std::pair<const char*, Color> faces[] = {
      {"button_pink", palette::pink},   {"button_purple", palette::purple}, {"button_green", palette::green},
      {"button_gold", Color::hex(0xffb400)}, {"button_grey", palette::grey},
  };
  for (auto [name, col] : faces) out.push_back({name, [col](PaintCanvas& c) { paintPill(c, col); }});
}

}  // namespace zx::art

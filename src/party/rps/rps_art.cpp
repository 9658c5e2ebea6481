#include "party/rps/rps_art.h"

#include <algorithm>
#include <mutex>

#include "platform/render/picture_library.h"
#include "platform/ui/theme.h"
#include "shell/art/shell_art.h"

namespace zx {

namespace {

Color shade(Color c, float f) {
  auto ch = [f](uint8_t v) { return uint8_t(std::clamp(v * f, 0.0f, 255.0f)); };
  return Color(ch(c.r), ch(c.g), ch(c.b), c.a);
}

Color tintTowardWhite(Color c, float t) { return lerp(c, Color(255, 255, 255, c.a), t); }

// A glossy rounded tile like a pressable key: a darker lip along the bottom, a face with a soft
// top-to-bottom gradient, and a shine across its upper half. Painted at the size it is shown.
void paintTile(PaintCanvas& c, Color base) {
  float w = float(c.width()), h = float(c.height());
  float s = std::min(w, h);
  float radius = s * 0.2f;
  float lip = std::max(2.0f, s * 0.05f);
  float pad = std::max(1.0f, s * 0.015f);
  RectF outer{pad, pad, w - 2 * pad, h - 2 * pad};
  c.fillRoundedRect(outer, radius, Paint::linear({0, outer.y}, shade(base, 0.62f), {0, outer.bottom()}, shade(base, 0.5f)));
  RectF face{outer.x, outer.y, outer.w, outer.h - lip};
  c.fillRoundedRect(face, radius,
                    Paint::linear({0, face.y}, tintTowardWhite(base, 0.22f), {0, face.bottom()}, shade(base, 0.92f)));
  float inset = s * 0.05f;
  RectF shine{face.x + inset, face.y + inset * 0.7f, face.w - 2 * inset, face.h * 0.42f};
  c.fillRoundedRect(shine, radius * 0.8f,
                    Paint::linear({0, shine.y}, Color(255, 255, 255, 95), {0, shine.bottom()}, Color(255, 255, 255, 0)));
  c.strokeRoundedRect(face, radius, std::max(1.0f, s * 0.012f), Paint::solid(Color(255, 255, 255, 70)));
}

// The arena floor: a soft spotlight in the middle of a rounded stage, with a dashed centre line
// between the computer's half (top) and the player's half (bottom).
void paintArena(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height());
  float s = std::min(w, h);
  float radius = s * 0.09f;
  RectF r{0, 0, w, h};
  c.fillRoundedRect(r, radius, Paint::linear({0, 0}, Color(255, 122, 69, 70), {0, h}, Color(138, 77, 255, 70)));
  c.fillEllipse({w * 0.5f, h * 0.5f}, {w * 0.48f, h * 0.36f},
                Paint::radial({w * 0.5f, h * 0.5f}, Color(255, 255, 255, 60), w * 0.48f, Color(255, 255, 255, 0)));
  float dash = s * 0.045f, gap = s * 0.03f, thick = std::max(2.0f, s * 0.008f);
  for (float x = w * 0.06f; x < w * 0.94f; x += dash + gap)
    c.line({x, h * 0.5f}, {std::min(x + dash, w * 0.94f), h * 0.5f}, thick, Paint::solid(Color(255, 255, 255, 90)));
  c.strokeRoundedRect({thick, thick, w - 2 * thick, h - 2 * thick}, radius, thick * 1.5f,
                      Paint::solid(Color(255, 255, 255, 80)));
}

}  // namespace

void registerRpsArt() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerPicture(kRpsTilePurple, [](PaintCanvas& c) { paintTile(c, theme::kPurple); });
    registerPicture(kRpsTilePink, [](PaintCanvas& c) { paintTile(c, theme::kPink); });
    registerPicture(kRpsArena, paintArena);
    addToArtSet(art::rpsSetPictures());
  });
}

}  // namespace zx

// The app's own marks: the ZARNIMIX logo, the app's icon (its desktop and store picture), the loading bar's
// track and the sparkle of effects.
#include <cmath>
#include <string>

#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"

namespace zx::art {

namespace {

void paintLogo(PaintCanvas& c) {
  const std::string word = "ZARNIMIX";
  const Color colours[] = {Color::hex(0xff4f9a), Color::hex(0xffc21a), Color::hex(0x2fd16b), Color::hex(0x3da5ff),
                           Color::hex(0xa45cff), Color::hex(0xff8a3d), Color::hex(0x1fc8b8), Color::hex(0xff4f6a)};
  float w = float(c.width()), h = float(c.height());
  // Letter size: the word fills about nine tenths of the width, or of the height if that is tighter.
  float probe = 100;
  float probeWidth = 0;
  for (char ch : word) probeWidth += float(textMask(std::string(1, ch), probe, true).width) + probe * 0.02f;
  float size = std::min(probe * (w * 0.84f) / std::max(1.0f, probeWidth), h * 0.78f);
  if (size < 4) return;
  std::vector<AlphaMask> masks;
  float total = 0;
  for (char ch : word) {
    masks.push_back(textMask(std::string(1, ch), size, true));
    total += float(masks.back().width) + size * 0.02f;
  }
  float x = (w - total) * 0.5f;
  std::vector<Vec2> tops;
  for (size_t i = 0; i < masks.size(); ++i) {
    // Letters bob up and down a little, like toy blocks.
    float bob = (i % 2 ? 0.05f : -0.05f) * size;
    tops.push_back({x, (h - masks[i].height) * 0.5f + bob});
    x += float(masks[i].width) + size * 0.02f;
  }
  float outline = size * 0.09f;
  // Glow behind everything, then the dark outline with its drop, a white inner outline, the letters.
  {
    PaintCanvas glowLayer(c.width(), c.height());
    for (size_t i = 0; i < masks.size(); ++i) glowLayer.fillMask(masks[i], tops[i], Paint::solid(Color(255, 120, 220, 170)), outline * 2.2f);
    int r = std::max(1, int(outline * 0.9f));
    glowLayer.blur(r);
    glowLayer.blur(r);
    c.draw(glowLayer);
  }
  for (size_t i = 0; i < masks.size(); ++i)
    c.fillMask(masks[i], tops[i] + Vec2{0, outline * 0.8f}, Paint::solid(Color::hex(0x1a0b40)), outline * 1.6f);
  for (size_t i = 0; i < masks.size(); ++i) c.fillMask(masks[i], tops[i], Paint::solid(Color::hex(0x2a1650)), outline * 1.6f);
  for (size_t i = 0; i < masks.size(); ++i) c.fillMask(masks[i], tops[i], Paint::solid(Color(255, 255, 255)), outline * 0.7f);
  for (size_t i = 0; i < masks.size(); ++i) {
    Color col = colours[i % 8];
    float top = tops[i].y, bottom = tops[i].y + masks[i].height;
    c.fillMask(masks[i], tops[i], Paint::linear({0, top}, lighter(col, 0.35f), {0, bottom}, darker(col, 0.15f)));
    // Gloss on the upper half of each letter.
    c.fillMask(masks[i], tops[i],
               Paint::linear({0, top}, Color(255, 255, 255, 150), {0, top + (bottom - top) * 0.45f}, Color(255, 255, 255, 0)));
  }
  float u = size / 100;
  fill(c, star(tops[0] + Vec2{-size * 0.05f, size * 0.05f}, size * 0.16f, size * 0.035f, 4), Color(255, 255, 255, 240));
  fill(c, star(tops.back() + Vec2{masks.back().width + size * 0.05f, masks.back().height * 0.85f}, 12 * u, 3 * u, 4),
       Color(255, 255, 255, 220));
}

// The app's icon: the first letter of the logo, big and glossy, on a tile in the backdrop's colours with a
// sparkle. Read at 16 pixels as well as at 512.
void paintAppIcon(PaintCanvas& c) {
  Box d(c);
  Shape tile = box({d(4), d(4), d(92), d(92)}, d(22));
  dropShadow(c, tile, {0, d(1.5f)}, d(2), Color(20, 0, 50, 90));
  fill(c, tile, vertical(tile, Color::hex(0x5a22b0), Color::hex(0x1b3fa6)));
  glow(c, circle(d(50, 46), d(26)), d(16), Color(255, 120, 220, 120));
  float size = d(74);
  AlphaMask z = textMask("Z", size, true);
  Vec2 at{(float(c.width()) - float(z.width)) * 0.5f, (float(c.height()) - float(z.height)) * 0.5f};
  float outline = size * 0.09f;
  c.fillMask(z, at + Vec2{0, outline * 0.8f}, Paint::solid(Color::hex(0x1a0b40)), outline * 1.6f);
  c.fillMask(z, at, Paint::solid(Color::hex(0x2a1650)), outline * 1.6f);
  c.fillMask(z, at, Paint::solid(Color(255, 255, 255)), outline * 0.7f);
  float top = at.y, bottom = at.y + float(z.height);
  c.fillMask(z, at, Paint::linear({0, top}, Color::hex(0xffd23f), {0, bottom}, Color::hex(0xff4f9a)));
  c.fillMask(z, at, Paint::linear({0, top}, Color(255, 255, 255, 150), {0, top + (bottom - top) * 0.45f}, Color(255, 255, 255, 0)));
  fill(c, star(d(76, 24), d(9), d(2.2f), 4), Color(255, 255, 255, 235));
  highlight(c, tile, 0.35f);
}

void paintTrack(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height()), s = std::min(w, h);
  Shape track = box({s * 0.02f, s * 0.02f, w - s * 0.04f, h - s * 0.04f}, (h - s * 0.04f) * 0.5f);
  fill(c, track, Color(255, 255, 255, 120));
  Shape inner = track.grow(-s * 0.07f);
  fill(c, inner, vertical(inner, Color(14, 6, 50, 220), Color(40, 24, 110, 200)));
  // Inner shadow along the top edge.
  fill(c, inner - inner.moved({0, s * 0.12f}), Color(0, 0, 0, 70));
}

void paintSpark(PaintCanvas& c) {
  Box d(c);
  glow(c, circle(d(50, 50), d(18)), d(14), Color(255, 230, 140, 200));
  Shape big = star(d(50, 50), d(46), d(9), 4);
  fill(c, big, Paint::radial(d(50, 50), Color(255, 255, 255), d(46), Color(255, 214, 90, 200)));
  fill(c, star(d(50, 50), d(20), d(6), 4, 45), Color(255, 255, 255, 200));
  fill(c, circle(d(50, 50), d(7)), Color(255, 255, 255));
}

}  // namespace

void addBrand(PictureList& out) {
  out.push_back({"logo", paintLogo});
  out.push_back({"app_icon", paintAppIcon});
  out.push_back({"loading_track", paintTrack});
  out.push_back({"spark", paintSpark});
}

}  // namespace zx::art

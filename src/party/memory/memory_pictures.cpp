// Memory in the app's picture set: its icon (two letter cards on a tile) and the cards, the patterned back
// and the 26 letter faces. Cards fill the whole picture, so they take the shape of the board's cells.
#include "party/memory/memory_art.h"

#include <cmath>
#include <mutex>

#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"
#include "shell/art/shell_art.h"

namespace zx::art {

namespace {

const Color kShade(20, 0, 50, 80);

// Paints one tilted letter card of the icon. The card shape can be rotated directly, but the
// letter is painted upright on a layer of its own and copied over pixel by pixel.
void letterCard(PaintCanvas& c, const Box& d, Vec2 centre, float angle, const char* letter, Color col) {
  Shape card = box({centre.x - d(17), centre.y - d(22), d(34), d(44)}, d(7)).rotated(centre, angle);
  dropShadow(c, card, {d(1), d(2.5f)}, d(3), kShade);
  fill(c, card, Color::hex(0xd8d2f0));
  Shape face = card.grow(-d(2));
  fill(c, face, vertical(face, Color(255, 255, 255), Color::hex(0xf1edff)));
  // The letter, turned with its card: painted upright on a layer, then rotated by sampling.
  PaintCanvas layer(c.width(), c.height());
  outlinedText(layer, letter, centre + Vec2{0, -d(1)}, d(34), Paint::solid(col), darker(col, 0.35f), d(1.2f));
  // The angle is reversed because the loop runs over target pixels and looks up where each came
  // from on the upright layer. Going this way leaves no holes in the turned letter.
  float a = -angle * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // Pixel centres lie at +0.5, and the 0.5 taken off below leads back to pixel indices. With
      // angle 0, sx comes out as x and the pixel is copied unchanged.
      Vec2 v = Vec2{x + 0.5f, y + 0.5f} - centre;
      float sx = centre.x + v.x * cs - v.y * sn - 0.5f, sy = centre.y + v.x * sn + v.y * cs - 0.5f;
      int ix = int(std::floor(sx)), iy = int(std::floor(sy));
      // The four samples reach one pixel right and down, so places without those neighbours are
      // skipped to keep the reads inside the layer.
      if (ix < 0 || iy < 0 || ix + 1 >= c.width() || iy + 1 >= c.height()) continue;
      float fx = sx - ix, fy = sy - iy;
      const auto& p = layer.pixels();
      auto px = [&](int xx, int yy, int k) { return float(p[(size_t(yy) * c.width() + xx) * 4 + k]); };
      // Bilinear weights of the four neighbours; they add up to 1.
      float wts[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      int xs[4] = {ix, ix + 1, ix, ix + 1}, ys[4] = {iy, iy, iy + 1, iy + 1};
      float acc[4] = {0, 0, 0, 0};
      for (int i = 0; i < 4; ++i) {
        // Colours are weighted by alpha so that empty pixels do not darken the letter's edge. Half
        // opaque red and half empty gives al = 127.5 and a red sum of 255 * 127.5; dividing by the
        // alpha sum returns 255, blended at half strength.
        float al = px(xs[i], ys[i], 3) * wts[i];
        for (int k = 0; k < 3; ++k) acc[k] += px(xs[i], ys[i], k) * al;
        acc[3] += al;
      }
      // Also keeps the divisions below away from an alpha sum of 0.
      if (acc[3] < 1) continue;
      c.blendPixel(x, y, Color(uint8_t(acc[0] / acc[3]), uint8_t(acc[1] / acc[3]), uint8_t(acc[2] / acc[3]), 255),
                   acc[3] / 255);
    }
  highlight(c, face, 0.35f);
}

void paintMemoryIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, palette::teal);
  // The second card is painted after the first and overlaps it.
  letterCard(c, d, d(37, 50), -12, "a", Color::hex(0xff5a8a));
  letterCard(c, d, d(63, 52), 10, "b", Color::hex(0x6c4dff));
}


// Each letter its own colour: hues spread by the golden angle so neighbours in the alphabet differ.
Color letterColor(int index) {
  // Index 0 gives hue 350, index 1 gives 487.508 - 360 = 127.508, and index 2 gives 265.016.
  float hue = std::fmod(350.0f + index * 137.508f, 360.0f);
  return hsv(hue, 0.78f, 0.88f);
}

// The outline shared by the back and the letter faces, so a card keeps its shape when it turns. s
// receives the shorter side, the unit for the painters' other measures.
Shape cardShape(const PaintCanvas& c, float* s) {
  float w = float(c.width()), h = float(c.height());
  *s = std::min(w, h);
  float pad = *s * 0.04f;
  // The height gives up 3.2 pads: one above and 2.2 below, where the shadow falls. A 100 by 100
  // picture has pad 4, so 4 is left free above and 8.8 below.
  return box({pad, pad, w - 2 * pad, h - 2 * pad * 1.6f}, *s * 0.16f);
}

void paintCardBack(PaintCanvas& c) {
  float s;
  Shape card = cardShape(c, &s);
  dropShadow(c, card, {0, s * 0.03f}, s * 0.04f, Color(20, 0, 50, 110));
  fill(c, card, Color::hex(0x4a23b0));
  Shape face = card.grow(-s * 0.05f);
  fill(c, face, vertical(face, Color::hex(0x9a5cff), Color::hex(0x5a2fd6)));
  // A lattice of small diamonds across the face.
  float step = s * 0.16f;
  RectF b = face.bounds;
  Shape field = face.grow(-s * 0.05f);
  // Rows lie half a step apart, and odd rows shift by half a step, which staggers the diamonds.
  // With s = 100 the step is 16, the rows are 8 apart and the diamonds in a row 16.
  for (float y = b.y + step * 0.5f; y < b.bottom(); y += step * 0.5f) {
    int row = int(std::lround((y - b.y) / (step * 0.5f)));
    for (float x = b.x + (row % 2 ? step * 0.5f : 0); x < b.right() + step; x += step) {
      Shape diamond = polygon({{x, y - step * 0.16f}, {x + step * 0.16f, y}, {x, y + step * 0.16f}, {x - step * 0.16f, y}});
      // Cut to the field, so the loops may run past its edge without diamonds spilling onto the
      // border.
      fill(c, diamond & field, Color(255, 255, 255, 40));
    }
  }
  fill(c, field.outline(s * 0.018f), Color(255, 255, 255, 110));
  // The emblem: a gold star in a white disc.
  Vec2 m = face.bounds.center();
  Shape disc = circle(m, s * 0.24f);
  // The larger dark disc goes down first and stays visible as a rim 0.02 s wide.
  fill(c, disc.grow(s * 0.02f), Color::hex(0x3a1c8c));
  fill(c, disc, vertical(disc, Color(255, 255, 255), Color::hex(0xe8e0ff)));
  Shape st = star(m + Vec2{0, s * 0.01f}, s * 0.17f, s * 0.075f, 5).grow(s * 0.01f);
  // A copy of the star moved slightly down serves as its shadow, so it has to be painted before
  // the star.
  fill(c, st.moved({0, s * 0.012f}), Color(160, 90, 0, 110));
  fill(c, st, vertical(st, Color::hex(0xffe27a), Color::hex(0xf5a300)));
  highlight(c, face, 0.5f);
}

void paintLetterCard(PaintCanvas& c, int index) {
  float s;
  Shape card = cardShape(c, &s);
  Color col = letterColor(index);
  dropShadow(c, card, {0, s * 0.03f}, s * 0.04f, Color(20, 0, 50, 110));
  fill(c, card, vertical(card, lighter(col, 0.2f), darker(col, 0.15f)));
  Shape face = card.grow(-s * 0.045f);
  fill(c, face, vertical(face, Color(255, 255, 255), Color::hex(0xf2eefb)));
  // index must be 0 to 25, which gives 'a' to 'z'.
  std::string letter(1, char('a' + index));
  Vec2 m = face.bounds.center();
  outlinedText(c, letter, m + Vec2{0, -s * 0.02f}, s * 0.62f,
               Paint::linear({0, m.y - s * 0.25f}, lighter(col, 0.15f), {0, m.y + s * 0.25f}, darker(col, 0.12f)),
               darker(col, 0.45f), s * 0.022f);
  highlight(c, face, 0.3f);
}

}  // namespace

PictureList memorySetPictures() {
  PictureList out;
  out.push_back({"icon_memory", paintMemoryIcon});
  out.push_back({"card_back", paintCardBack});
  // A face's picture is named by its letter alone, the name the cards use as their sprite. i is
  // captured by value, so each painter keeps its own letter after the loop has ended.
  for (int i = 0; i < 26; ++i) out.push_back({std::string(1, char('a' + i)), [i](PaintCanvas& c) { paintLetterCard(c, i); }});
  return out;
}

}  // namespace zx::art

namespace zx {

void registerMemoryArt() {
  static std::once_flag once;
  // Further calls do nothing, so the pictures enter the art set once even when the game is
  // registered again.
  std::call_once(once, [] { addToArtSet(art::memorySetPictures()); });
}

}  // namespace zx

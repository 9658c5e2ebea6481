// Coins and gems: the currency pictures drawn beside every coin amount and on the wheel's prizes.
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"

namespace zx::art {

namespace {

const Color kGoldLight = Color::hex(0xffe680), kGold = Color::hex(0xffc21a), kGoldDeep = Color::hex(0xe89400),
            kGoldRim = Color::hex(0xb86a00);

// The star embossed on a coin face: a dark lower edge, a light upper edge and the face colour.
void embossedStar(PaintCanvas& c, Vec2 centre, float outer, float u, float squash = 1) {
  auto s = [&](Vec2 off) {
    Shape st = star(centre + off, outer, outer * 0.45f, 5).grow(outer * 0.06f);
    return squash == 1 ? st : st.scaledY(centre + off, squash);
  };
  fill(c, s({0.9f * u, 1.4f * u}), darker(kGoldRim, 0.05f));
  fill(c, s({-0.6f * u, -0.9f * u}), Color::hex(0xfff3b0));
  Shape face = s({0, 0});
  fill(c, face, vertical(face, Color::hex(0xffd84a), kGoldDeep));
}

void paintCoinFace(PaintCanvas& c, Vec2 m, float r, float u, bool shadow) {
  Shape disc = circle(m, r);
  if (shadow) dropShadow(c, disc, {0, 2.5f * u}, 3 * u, Color(40, 10, 0, 90));
  fill(c, disc, vertical(disc, Color::hex(0xe0a000), kGoldRim));
  Shape face = circle(m, r * 0.9f);
  fill(c, face, vertical(face, kGoldLight, kGoldDeep));
  // A sunken inner field with a thin darker ring, as struck coins have.
  Shape field = circle(m, r * 0.7f);
  fill(c, field.outline(r * 0.07f), Color(184, 106, 0, 150));
  fill(c, field, vertical(field, Color::hex(0xffb900), Color::hex(0xffd54d)));
  embossedStar(c, m, r * 0.5f, u * r / 46);
  highlight(c, face.grow(-r * 0.03f), 0.9f);
  // A glint on the rim.
  fill(c, star(m + Vec2{-r * 0.55f, -r * 0.55f}, r * 0.16f, r * 0.04f, 4), Color(255, 255, 255, 220));
}

void paintCoin(PaintCanvas& c) {
  Box d(c);
  paintCoinFace(c, d(50, 50), d(45), d.u, true);
}

// One coin lying flat, seen from above at an angle: its edge band and its squashed face.
void flatCoin(PaintCanvas& c, const Box& d, Vec2 top, float rx, float ry, float thick) {
  Shape edge = ellipse(top + Vec2{0, thick}, {rx, ry}) | box({top.x - rx, top.y, 2 * rx, thick});
  fill(c, edge, Paint::linear({top.x - rx, 0}, kGoldRim, {top.x + rx, 0}, Color::hex(0xd88a00)));
  // Milled edge: light ticks across the band.
  for (int i = -5; i <= 5; ++i) {
    float x = top.x + rx * i / 6.0f;
    float yEdge = top.y + ry * std::sqrt(std::max(0.0f, 1 - (i / 6.0f) * (i / 6.0f)));
    fill(c, capsule({x, yEdge + thick * 0.2f}, {x, yEdge + thick * 0.85f}, d(0.5f)), Color(255, 220, 120, 120));
  }
  Shape face = ellipse(top, {rx, ry});
  fill(c, face, vertical(face, kGoldLight, kGoldDeep));
  Shape field = ellipse(top, {rx * 0.72f, ry * 0.72f});
  fill(c, field.outline(d(1.2f)), Color(184, 106, 0, 140));
  fill(c, field, vertical(field, Color::hex(0xffbf10), Color::hex(0xffdc60)));
  embossedStar(c, top, ry * 0.62f * rx / ry * 0.55f, d.u * 0.6f, ry / rx);
}

void paintCoinStack(PaintCanvas& c) {
  Box d(c);
  dropShadow(c, ellipse(d(46, 86), {d(40), d(9)}), {0, 0}, d(4), Color(30, 0, 40, 110));
  float rx = d(27), ry = d(10), thick = d(7);
  // The tall stack on the left, a short one in front on the right.
  const float jitter[] = {0, 1.5f, -1, 2, 0.5f};
  for (int i = 0; i < 5; ++i) flatCoin(c, d, d(38 + jitter[i], 74 - i * 9.5f), rx, ry, thick);
  for (int i = 0; i < 2; ++i) flatCoin(c, d, d(68 - i, 80 - i * 9.5f), rx * 0.85f, ry * 0.85f, thick * 0.9f);
  fill(c, star(d(24, 22), d(5), d(1.2f), 4), Color(255, 255, 255, 230));
}

void paintGem(PaintCanvas& c) {
  Box d(c);
  Vec2 t0 = d(30, 20), t1 = d(43, 20), t2 = d(57, 20), t3 = d(70, 20);
  Vec2 g0 = d(12, 38), g1 = d(34, 38), g2 = d(66, 38), g3 = d(88, 38), p = d(50, 88);
  Shape whole = polygon({t0, t3, g3, p, g0});
  glow(c, whole, d(8), Color(120, 230, 255, 140));
  dropShadow(c, whole, {0, d(2.5f)}, d(3), Color(10, 0, 60, 90));
  const Color base = Color::hex(0x2fc6ff);
  struct Facet {
    std::vector<Vec2> pts;
    float light;  // > 0 lighter, < 0 darker
  };
  const Facet facets[] = {
      {{g0, t0, g1}, 0.25f},     {{t0, t1, g1}, 0.55f},  {{t1, t2, g2, g1}, 0.75f}, {{t2, t3, g2}, 0.3f},
      {{t3, g3, g2}, -0.15f},    {{g0, g1, p}, 0.05f},   {{g1, g2, p}, 0.35f},       {{g2, g3, p}, -0.3f},
  };
  for (const Facet& f : facets) {
    Shape s = polygon(f.pts);
    Color col = f.light >= 0 ? lighter(base, f.light) : darker(base, -f.light);
    fill(c, s, vertical(s, lighter(col, 0.12f), col));
  }
  // Facet edges and the outline.
  std::vector<std::pair<Vec2, Vec2>> edges = {{g0, g3}, {t0, g1}, {t1, g1}, {t2, g2}, {t3, g2}, {g1, p}, {g2, p}};
  for (auto [a, b] : edges) fill(c, capsule(a, b, d(0.6f)), Color(255, 255, 255, 110));
  fill(c, whole.outline(d(2.2f)), Color::hex(0x0f6fb0));
  fill(c, star(d(36, 27), d(7), d(1.5f), 4), Color(255, 255, 255, 240));
}

}  // namespace

void addCoins(PictureList& out) {
  out.push_back({"coin", paintCoin});
  out.push_back({"coin_stack", paintCoinStack});
  out.push_back({"gem", paintGem});
}

}  // namespace zx::art

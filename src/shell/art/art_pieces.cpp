/*
 * Paints a hand, a ball and the X and O marks by building signed-distance shapes in design units,
 * which the box turns into canvas pixels, and filling them from back to front. No state is kept
 * between calls, so the order of the fills alone decides what covers what: shadow first, then dark
 * rim, body and details.
 */
#include "shell/art/art_pieces.h"

namespace zx::art {

namespace {
const Color kSkinLight = Color::hex(0xffdcb8), kSkin = Color::hex(0xf7bd8b), kSkinShade = Color::hex(0xd98f5c),
            kOutline = Color::hex(0x6b3416);
}

void paintHand(PaintCanvas& c, const Box& d, HandPose pose, Vec2 at, float scale, float rotationDeg, Color sleeve) {
  // Local design coordinates of the hand (0..100), mapped around `at`.
  auto L = [&](float x, float y) { return d(at.x + (x - 50) * scale, at.y + (y - 50) * scale); };
  // S only scales a length, while L also moves a point: with `at` (50, 50) and scale 0.5, L(28,
  // 44) is d(39, 47) and S(44) is d(22).
  auto S = [&](float v) { return d(v * scale); };
  Vec2 pivot = d(at.x, at.y);
  // All parts turn about the same pivot, so they stay joined at any angle.
  auto turn = [&](const Shape& s) { return rotationDeg == 0 ? s : s.rotated(pivot, rotationDeg); };
  float line = S(3.2f);

  // Each pose must set all three, because a default Shape holds an empty std::function and calling
  // that throws.
  Shape palm, thumb, details;
  switch (pose) {
    case HandPose::Paper: {
      // Only the x of one point and the y of the other are used, giving a palm from 28 to 72
      // across and 44 to 84 down.
      palm = box({L(28, 0).x, L(0, 44).y, S(44), S(40)}, S(15));
      palm = palm | capsule(L(36, 50), L(33, 17), S(6.5f)) | capsule(L(47.5f, 48), L(47.5f, 10), S(6.8f)) |
             capsule(L(59, 49), L(61, 14), S(6.5f)) | capsule(L(69, 55), L(73, 28), S(5.6f));
      thumb = capsule(L(33, 72), L(15, 50), S(7));
      details = capsule(L(42, 48), L(42, 56), S(0.9f)) | capsule(L(53.5f, 48), L(53.5f, 56), S(0.9f)) |
                capsule(L(64.5f, 52), L(64.5f, 59), S(0.9f));
      break;
    }
    case HandPose::Rock: {
      // The four circles form the knuckles, the middle two set higher than the outer ones.
      palm = box({L(24, 0).x, L(0, 30).y, S(52), S(52)}, S(17)) | circle(L(33, 35), S(9.5f)) |
             circle(L(45, 31), S(10)) | circle(L(57, 31), S(10)) | circle(L(68, 35), S(9));
      thumb = capsule(L(29, 63), L(57, 57), S(7.5f));
      details = capsule(L(39, 30), L(39, 50), S(0.9f)) | capsule(L(51, 28), L(51, 50), S(0.9f)) |
                capsule(L(62.5f, 30), L(62.5f, 50), S(0.9f));
      break;
    }
    case HandPose::Scissors: {
      palm = box({L(26, 0).x, L(0, 40).y, S(50), S(44)}, S(16)) | capsule(L(41, 44), L(30, 11), S(6.6f)) |
             capsule(L(54, 44), L(66, 10), S(6.6f)) | circle(L(60, 45), S(8.5f)) | circle(L(70, 49), S(7.5f));
      thumb = capsule(L(31, 66), L(57, 60), S(7.5f));
      details = capsule(L(65, 42), L(65, 55), S(0.9f));
      break;
    }
  }
  palm = turn(palm);
  thumb = turn(thumb);
  Shape cuff = turn(box({L(31, 0).x, L(0, 80).y, S(38), S(18)}, S(4)));
  Shape band = turn(box({L(29, 0).x, L(0, 79).y, S(42), S(7)}, S(3.5f)));
  // Joined from parts already turned, so it must not be turned again.
  Shape all = palm | thumb | cuff | band;

  dropShadow(c, all, {0, d(2.5f * scale)}, d(3.5f * scale), Color(30, 0, 40, 90));
  // The grown silhouette goes down first; the fills above it leave just its edge showing as the
  // outline.
  fill(c, all.grow(line), kOutline);
  fill(c, cuff, vertical(cuff, lighter(sleeve, 0.2f), darker(sleeve, 0.2f)));
  // Lit from the upper left: a diagonal blend across the hand.
  Paint skin = Paint::linear(Vec2{palm.bounds.x, palm.bounds.y}, kSkinLight,
                             Vec2{palm.bounds.right(), palm.bounds.bottom()}, darker(kSkin, 0.04f));
  fill(c, palm, skin);
  fill(c, turn(details), kSkinShade);
  // The thumb gets its own thinner outline over the palm, which makes it look folded in front.
  fill(c, thumb.grow(line * 0.8f), kOutline);
  fill(c, thumb, vertical(thumb, kSkinLight, kSkin));
  // Painted last to hide the wrist join: the band spans 79 to 86, and the palms end between 82 and
  // 84.
  fill(c, band, vertical(band, lighter(sleeve, 0.45f), lighter(sleeve, 0.15f)));
}

void paintBall(PaintCanvas& c, const Box& d, Vec2 at, float radius, Color col, const char* label) {
  Vec2 m = d(at.x, at.y);
  Shape ball = circle(m, d(radius));
  dropShadow(c, ball, {0, d(radius * 0.08f)}, d(radius * 0.1f), Color(20, 0, 50, 100));
  // The body painted next is 6% smaller, so this shows as a dark rim, 2.4 units wide for a radius
  // of 40.
  fill(c, ball, darker(col, 0.4f));
  // Shaded like a sphere lit from the upper left.
  fill(c, ball.grow(-d(radius * 0.06f)),
       Paint::radial(m + Vec2{-d(radius * 0.3f), -d(radius * 0.35f)}, lighter(col, 0.45f), d(radius * 1.25f), darker(col, 0.35f)));
  Shape disc = circle(m, d(radius * 0.52f));
  fill(c, disc.grow(d(radius * 0.04f)), Color(0, 0, 0, 40));
  fill(c, disc, vertical(disc, Color(255, 255, 255), Color::hex(0xe8e4f4)));
  if (label && *label) c.drawText(label, m, d(radius * 0.62f), true, palette::ink);
  // Turned about its own centre, the ellipse stays in place and just tilts. It comes after the
  // label so that the shine lies over everything.
  Shape shine = ellipse(m + Vec2{-d(radius * 0.35f), -d(radius * 0.55f)}, {d(radius * 0.32f), d(radius * 0.17f)})
                    .rotated(m + Vec2{-d(radius * 0.35f), -d(radius * 0.55f)}, -30);
  fill(c, shine, Color(255, 255, 255, 170));
}

void paintX(PaintCanvas& c, const Box& d, Vec2 at, float size, Color col) {
  Vec2 m = d(at.x, at.y);
  // The round ends add to the stroke's reach: a size of 40 extends 31.2 + 10.8 = 42 units along
  // each axis.
  float s = d(size * 0.78f), w = d(size * 0.27f);
  Vec2 a0 = m + Vec2{-s, -s}, a1 = m + Vec2{s, s}, b0 = m + Vec2{-s, s}, b1 = m + Vec2{s, -s};
  Shape x = capsule(a0, a1, w) | capsule(b0, b1, w);
  Gloss g;
  g.rim = size * 0.09f;
  g.shadow = 0.8f;
  // Off because the streaks below take the highlight's place.
  g.highlight = 0;
  glossy(c, d, x, col, g);
  // A light streak along the upper side of each stroke, as on a rounded bar.
  float k = w * 0.3f;
  // Screen y grows downwards, so both offsets point up, each at right angles to its own stroke.
  Vec2 ua{k, -k}, ub{-k, -k};
  Shape streaks = capsule(a0 + ua + Vec2{2 * k, 2 * k}, a1 + ua - Vec2{3 * k, 3 * k}, w * 0.25f) |
                  capsule(b0 + ub + Vec2{3 * k, -3 * k}, b1 + ub - Vec2{2 * k, -2 * k}, w * 0.25f);
  // Clipping to the shrunken mark keeps the streaks clear of the dark rim.
  fill(c, streaks & x.grow(-d(g.rim) * 1.5f), Color(255, 255, 255, 120));
}

void paintO(PaintCanvas& c, const Box& d, Vec2 at, float size) {
  Vec2 m = d(at.x, at.y);
  // The hole is half the outer radius, so a size of 40 gives a band 20 units thick.
  Shape o = ring(m, d(size), d(size * 0.5f));
  Gloss g;
  g.rim = size * 0.09f;
  g.shadow = 0.8f;
  g.highlight = 0.7f;
  glossy(c, d, o, Color::hex(0x2fa8ff), g);
}

}  // namespace zx::art

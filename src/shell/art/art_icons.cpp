// The game icons of the menu: each game's object drawn on a glossy tile in the game's accent colour.
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"
#include "shell/art/art_pieces.h"

namespace zx::art {

namespace {

const Color kShade(20, 0, 50, 80);

void paintRpsIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, palette::orange);
  // The scissors hand, the most recognisable of the three.
  paintHand(c, d, HandPose::Scissors, {50, 54}, 0.78f, -12);
}

// The centre is in canvas pixels, so callers pass d(x, y); the angle is in degrees, clockwise. The
// card can be rotated as a shape, but the letter is a text mask and has to be turned pixel by
// pixel further down.
void letterCard(PaintCanvas& c, const Box& d, Vec2 centre, float angle, const char* letter, Color col) {
  Shape card = box({centre.x - d(17), centre.y - d(22), d(34), d(44)}, d(7)).rotated(centre, angle);
  dropShadow(c, card, {d(1), d(2.5f)}, d(3), kShade);
  fill(c, card, Color::hex(0xd8d2f0));
  Shape face = card.grow(-d(2));
  fill(c, face, vertical(face, Color(255, 255, 255), Color::hex(0xf1edff)));
  // The letter, turned with its card: painted upright on a layer, then rotated by sampling.
  PaintCanvas layer(c.width(), c.height());
  outlinedText(layer, letter, centre + Vec2{0, -d(1)}, d(34), Paint::solid(col), darker(col, 0.35f), d(1.2f));
  // The angle is negated because the loop goes from target to source: for each canvas pixel it
  // finds the spot in the upright layer. Going the other way would leave holes between the rotated
  // pixels.
  float a = -angle * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // Rotation works on pixel centres, hence the added 0.5; taking it off again gives a position
      // in pixel indices. With angle 0, x = 10 maps back to sx = 10.
      Vec2 v = Vec2{x + 0.5f, y + 0.5f} - centre;
      float sx = centre.x + v.x * cs - v.y * sn - 0.5f, sy = centre.y + v.x * sn + v.y * cs - 0.5f;
      int ix = int(std::floor(sx)), iy = int(std::floor(sy));
      // The sample reads a 2 by 2 block, so the right and lower neighbours must lie inside the
      // layer too.
      if (ix < 0 || iy < 0 || ix + 1 >= c.width() || iy + 1 >= c.height()) continue;
      float fx = sx - ix, fy = sy - iy;
      const auto& p = layer.pixels();
      auto px = [&](int xx, int yy, int k) { return float(p[(size_t(yy) * c.width() + xx) * 4 + k]); };
      // Bilinear weights, which add up to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375 and
      // 0.125, in the order of xs and ys below.
      float wts[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      int xs[4] = {ix, ix + 1, ix, ix + 1}, ys[4] = {iy, iy, iy + 1, iy + 1};
      float acc[4] = {0, 0, 0, 0};
      for (int i = 0; i < 4; ++i) {
        // Colours are weighted by alpha as well, so the colour stored in transparent pixels can't
        // tint the letter's edge. One opaque pixel of value 200 at weight 0.5 among transparent
        // ones gives 25500 / 127.5 = 200, with an alpha of 127.5.
        float al = px(xs[i], ys[i], 3) * wts[i];
        for (int k = 0; k < 3; ++k) acc[k] += px(xs[i], ys[i], k) * al;
        acc[3] += al;
      }
      // Skips pixels with next to no coverage and keeps the division below away from zero.
      if (acc[3] < 1) continue;
      // The colour goes in at full alpha and the averaged alpha is passed as coverage, so it is
      // applied once.
      c.blendPixel(x, y, Color(uint8_t(acc[0] / acc[3]), uint8_t(acc[1] / acc[3]), uint8_t(acc[2] / acc[3]), 255),
                   acc[3] / 255);
    }
  // Comes last so that the sheen lies over the letter as well as the card.
  highlight(c, face, 0.35f);
}

// The cards overlap in the middle, so the drawing order puts "b" on top with its shadow falling on
// "a".
void paintMemoryIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, palette::teal);
  letterCard(c, d, d(37, 50), -12, "a", Color::hex(0xff5a8a));
  letterCard(c, d, d(63, 52), 10, "b", Color::hex(0x6c4dff));
}

void paintQuizIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x7b5cff));
  Shape bubble = box({d(18), d(18), d(64), d(52)}, d(20)) | polygon({d(30, 62), d(46, 66), d(26, 84)});
  // The blend of 4 units fills the sharp notches where the tail meets the bubble. Shadow, edge and
  // face all derive from this one shape and so stay aligned.
  bubble = smoothUnion(box({d(18), d(18), d(64), d(52)}, d(20)), polygon({d(30, 60), d(48, 66), d(25, 84)}), d(4));
  dropShadow(c, bubble, {0, d(2.5f)}, d(3), kShade);
  fill(c, bubble, Color::hex(0xd9d2ff));
  Shape face = bubble.grow(-d(2));
  fill(c, face, vertical(face, Color(255, 255, 255), Color::hex(0xece6ff)));
  // The gradient comes from a hand-set box, y = 26 to 64, about the height of the character. Its
  // width of 1 has no effect, since vertical() reads only the top and bottom of the bounds.
  outlinedText(c, "?", d(50, 44), d(44), vertical(box({0, d(26), 1, d(38)}), Color::hex(0xffc21a), Color::hex(0xff8a00)),
               Color::hex(0x8a4d00), d(2));
}

void paintBingoIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0xff4d6a));
  paintBall(c, d, {50, 50}, 34, Color::hex(0x2f7dff), "7");
}

void paintTicTacToeIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, palette::sky);
  // All four bars form one shape because the fill is slightly transparent: painted one by one, the
  // crossings would come out brighter. The lines at 39 and 61 put the marks at 29, 50 and 71.
  Shape grid = capsule(d(39, 20), d(39, 80), d(2.6f)) | capsule(d(61, 20), d(61, 80), d(2.6f)) |
               capsule(d(20, 39), d(80, 39), d(2.6f)) | capsule(d(20, 61), d(80, 61), d(2.6f));
  dropShadow(c, grid, {0, d(1.5f)}, d(2), kShade);
  fill(c, grid, Color(255, 255, 255, 235));
  paintX(c, d, {29, 29}, 9.5f);
  paintO(c, d, {50, 50}, 9.5f);
  paintX(c, d, {71, 71}, 9.5f);
  paintO(c, d, {71, 29}, 9.5f);
}

void paintFlyBirdIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x35c2ff));
  // Clouds in the sky behind the bird.
  Shape cloud = circle(d(24, 74), d(9)) | circle(d(34, 70), d(11)) | circle(d(44, 76), d(8)) |
                box({d(20), d(74), d(28), d(9)}, d(4));
  // Filled as one union, so the overlapping puffs don't show through one another at this alpha.
  fill(c, cloud, Color(255, 255, 255, 200));
  Shape body = ellipse(d(50, 48), {d(25), d(22)});
  glossy(c, d, body, Color::hex(0xffd23f), Gloss{2.5f, 1, 0.8f, 0.4f, 0.15f, 0.35f});
  // Clipped to the body shrunk by 2.5 units, so the belly can't paint over the body's dark edge.
  Shape belly = ellipse(d(47, 58), {d(15), d(10)}) & body.grow(-d(2.5f));
  fill(c, belly, Color::hex(0xfff1b8));
  Shape wing = ellipse(d(38, 52), {d(12), d(8)}).rotated(d(38, 52), -20);
  fill(c, wing, Color::hex(0xf5a300));
  // The wing gets its border by shrinking the light fill inside the dark one; the beak below does
  // it the other way, with a grown dark shape underneath.
  fill(c, wing.grow(-d(1.8f)), vertical(wing, Color::hex(0xffe27a), Color::hex(0xffb52e)));
  Shape beak = polygon({d(70, 44), d(86, 50), d(70, 56)});
  fill(c, beak.grow(d(1.2f)), Color::hex(0xc24a00));
  fill(c, beak, vertical(beak, Color::hex(0xffa04d), Color::hex(0xff6a00)));
  fill(c, circle(d(61, 39), d(7.5f)), Color(255, 255, 255));
  fill(c, circle(d(63, 40), d(4)), palette::ink);
  fill(c, circle(d(64.5f, 38.5f), d(1.4f)), Color(255, 255, 255));
  Shape tuft = ellipse(d(47, 26), {d(3), d(6)}).rotated(d(47, 26), -20) | ellipse(d(52, 25), {d(2.5f), d(5)}).rotated(d(52, 25), 15);
  fill(c, tuft, Color::hex(0xf5a300));
}

void paintJumpUpIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x8fd14f));
  const Color bars[] = {Color::hex(0xff4f9a), Color::hex(0x8a4dff), Color::hex(0x2f7dff)};
  const float ys[] = {78, 58, 38}, xs[] = {16, 40, 22}, ws[] = {52, 44, 30};
  // Position, width and colour of a bar share one index, so the arrays must keep equal lengths.
  for (int i = 0; i < 3; ++i) {
    Shape bar = box({d(xs[i]), d(ys[i]), d(ws[i]), d(8)}, d(4));
    glossy(c, d, bar, bars[i], Gloss{1.5f, 0.8f, 0.6f, 0.3f, 0.1f, 0.35f});
  }
  // Motion streaks under the ball, which is jumping up past the middle bar.
  for (int i = 0; i < 3; ++i)
    fill(c, capsule(d(63 + i * 6, 50 + i * 2), d(63 + i * 6, 64 - i * 2), d(1.3f)), Color(255, 255, 255, 150));
  Shape ball = circle(d(70, 30), d(13));
  glossy(c, d, ball, Color::hex(0xffc21a), Gloss{2, 1, 1, 0.45f, 0.1f, 0.35f});
}

void paintColorHelixIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0xd94ce6));
  Shape pole = box({d(42), d(12), d(16), d(80)}, d(3));
  fill(c, pole, Paint::linear(d(42, 0), Color::hex(0xe9e4ff), d(58, 0), Color::hex(0xa89cd8)));
  const Color rings[] = {Color::hex(0xff4f6a), Color::hex(0xffc21a), Color::hex(0x2fd16b), Color::hex(0x2f9dff)};
  for (int i = 0; i < 4; ++i) {
    float y = 26 + i * 17.0f;
    // A disc seen from the side, with a gap cut out where the ball falls through.
    Shape disc = ellipse(d(50, y), {d(34), d(7)});
    // The wedge is squashed to 0.2 to match the disc's tilt, 7 / 34 or about 0.21. Its radius of
    // 40 exceeds the disc's 34, so the cut goes right through the rim. It turns 60 degrees further
    // on each ring: 110 to 150, then 170 to 210.
    Shape gap = pie(d(50, y), d(40), 110 + i * 60.0f, 150 + i * 60.0f).scaledY(d(50, y), 0.2f);
    Shape ringShape = disc - gap;
    // The darker copy 3 units lower reads as the ring's thickness, so it has to be painted before
    // the top face.
    fill(c, ringShape.moved({0, d(3)}), darker(rings[i], 0.35f));
    fill(c, ringShape, vertical(ringShape, lighter(rings[i], 0.3f), rings[i]));
  }
  Shape ball = circle(d(70, 16), d(7));
  glossy(c, d, ball, Color::hex(0xffffff), Gloss{1.5f, 1, 0.8f, 0.1f, 0.12f, 0.3f});
}

// The ground is wider than the tile at the bottom, so it is clipped to the same rounded square
// that iconTile draws: 4 to 96 with corner radius 22.
void paintAttackIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0xff6a3d));
  // Ground strip in perspective.
  Shape ground = polygon({d(30, 60), d(70, 60), d(92, 92), d(8, 92)}) & box({d(4), d(4), d(92), d(92)}, d(22));
  fill(c, ground, vertical(ground, Color::hex(0x5a3cc8), Color::hex(0x2f1f80)));
  for (int i = 0; i < 3; ++i) {
    float y = 66 + i * 9.0f;
    fill(c, capsule(d(50, y), d(50, y + 4), d(1.2f)), Color(255, 255, 255, 160));
  }
  // A spiked obstacle ahead and the ball rolling towards it.
  Vec2 m = d(70, 44);
  Shape spikes = star(m, d(15), d(8), 8, 0);
  // A grown dark copy underneath leaves a 1.2-unit outline round the spikes.
  fill(c, spikes.grow(d(1.2f)), darker(Color::hex(0x8a8fa8), 0.5f));
  fill(c, spikes, vertical(spikes, Color::hex(0xe8ecf5), Color::hex(0x8a8fa8)));
  fill(c, circle(m, d(6)), Color::hex(0xff4757));
  Shape ball = circle(d(36, 58), d(15));
  glossy(c, d, ball, Color::hex(0x2fd1ff), Gloss{2, 1, 1, 0.45f, 0.12f, 0.4f});
}

void paintStackBallIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x22b8e8));
  const Color rings[] = {Color::hex(0xff4f9a), Color::hex(0x8a4dff), Color::hex(0xff4f9a), Color::hex(0x8a4dff)};
  // Runs from the lowest ring upwards. Rings are 11 units apart but 9 tall on either side of their
  // centre, so each one must cover the back of the ring below it.
  for (int i = 3; i >= 0; --i) {
    float y = 48 + i * 11.0f;
    // The side wall is the top ellipse moved down by 4 units, plus a box that closes the left and
    // right flanks between the two.
    Shape slab = ellipse(d(50, y + 4), {d(34), d(9)}) | box({d(16), d(y - 1), d(68), d(5)});
    Shape top = ellipse(d(50, y), {d(34), d(9)});
    Shape hole = ellipse(d(50, y), {d(8), d(2.5f)});
    fill(c, slab, darker(rings[i], 0.4f));
    fill(c, top - hole, vertical(top, lighter(rings[i], 0.3f), rings[i]));
    fill(c, hole, darker(rings[i], 0.6f));
    // A black danger segment on every ring.
    fill(c, (top - hole) & pie(d(50, y), d(40), 200, 235).scaledY(d(50, y), 0.27f), Color::hex(0x24203a));
  }
  Shape ball = circle(d(50, 28), d(12));
  glossy(c, d, ball, Color::hex(0xffc21a), Gloss{2, 1, 1, 0.45f, 0.1f, 0.35f});
  // The splash of a smash.
  fill(c, ellipse(d(50, 42), {d(16), d(3)}), Color(255, 230, 120, 150));
}

// The target, centred at y = 34 with radius 26, reaches down to y = 60, while the blade starts at
// 44. The upper 16 units of the knife are therefore hidden, and painting it after the target would
// show them.
void paintKnifeIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0xff3b6b));
  // The knife flies up into the target: drawn first, so the target hides its buried tip.
  Shape blade = polygon({d(50, 44), d(57, 58), d(56, 70), d(44, 70), d(43, 58)});
  Shape guard = box({d(38), d(69), d(24), d(5)}, d(2.5f));
  Shape handle = box({d(44.5f), d(73), d(11), d(19)}, d(4));
  Shape knife = blade | guard | handle;
  dropShadow(c, knife, {0, d(2)}, d(3), kShade);
  // The outline grows the joined silhouette, so no dark line appears where blade, guard and handle
  // meet.
  fill(c, knife.grow(d(1.3f)), Color::hex(0x2a2440));
  // Both gradient points share y = 0, so the shading runs across the blade from x = 43 to 57.
  fill(c, blade, Paint::linear(d(43, 0), Color::hex(0xf4f7ff), d(57, 0), Color::hex(0x9aa3bf)));
  fill(c, capsule(d(49, 50), d(49, 68), d(0.8f)), Color(255, 255, 255, 210));
  fill(c, guard, vertical(guard, Color::hex(0xffd84a), Color::hex(0xd08a00)));
  fill(c, handle, vertical(handle, Color::hex(0x5b4bd6), Color::hex(0x34278f)));
  for (float y : {78.0f, 84.0f}) fill(c, capsule(d(46.5f, y), d(53.5f, y), d(0.8f)), Color(255, 255, 255, 90));

  Vec2 m = d(50, 34);
  Shape target = circle(m, d(26));
  dropShadow(c, target, {0, d(2.5f)}, d(3), kShade);
  fill(c, target, Color::hex(0x7a3f12));
  Shape wood = circle(m, d(23.5f));
  fill(c, wood, vertical(wood, Color::hex(0xe8ab68), Color::hex(0xb8733a)));
  for (float r : {17.0f, 10.5f}) fill(c, ring(m, d(r + 0.8f), d(r - 0.8f)), Color(120, 60, 20, 150));
  fill(c, circle(m, d(4.5f)), Color::hex(0xff4757));
  // Wood grain and the knives already thrown.
  for (int i = 0; i < 3; ++i) fill(c, arc(m, d(20.5f), d(0.8f), 210 + i * 25.0f, 225 + i * 25.0f), Color(110, 55, 15, 110));
  for (float a : {-35.0f, 40.0f}) {
    // Each handle is built upright at the top of the target and turned about its centre, so it
    // points straight at the middle. It starts at y = 1, and the target's edge is at y = 8, so 7
    // units stick out.
    Shape stuck = (box({d(47.5f), d(1), d(5), d(10)}, d(2)) | box({d(45), d(9), d(10), d(3)}, d(1.5f))).rotated(m, a);
    fill(c, stuck.grow(d(1)), Color::hex(0x2a2440));
    fill(c, stuck, Color::hex(0x5b4bd6));
  }
  highlight(c, wood, 0.5f);
}

}  // namespace

// Nothing is painted here; each entry pairs a name with the function that paints it.
void addGameIcons(PictureList& out) {
  out.push_back({"icon_rps", paintRpsIcon});
  out.push_back({"icon_memory", paintMemoryIcon});
  out.push_back({"icon_quiz", paintQuizIcon});
  out.push_back({"icon_bingo", paintBingoIcon});
  out.push_back({"icon_tictactoe", paintTicTacToeIcon});
  out.push_back({"icon_flybird", paintFlyBirdIcon});
  out.push_back({"icon_jumpup", paintJumpUpIcon});
  out.push_back({"icon_colorhelix", paintColorHelixIcon});
  out.push_back({"icon_attack", paintAttackIcon});
  out.push_back({"icon_stackball", paintStackBallIcon});
  out.push_back({"icon_knife", paintKnifeIcon});
}

}  // namespace zx::art

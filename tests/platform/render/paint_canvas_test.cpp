/*
 * Paints small shapes into in-memory canvases and checks the resulting RGBA bytes. A typical test
 * builds a canvas, makes one or a few drawing calls and then samples single pixels through at(),
 * or sums coverage through totalAlpha() to measure a whole shape. Sample points sit well inside or
 * outside an edge, or on it with a tolerance, so anti-aliasing and rounding do not decide the
 * result. Gradients are also evaluated directly as paints, without a canvas.
 */
#include "platform/render/paint_canvas.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

struct Px {
  int r, g, b, a;
};

// Pixels are stored row by row, four bytes each, so (1, 20) on a canvas 40 wide starts at byte (20
// * 40 + 1) * 4 = 3204. Nothing checks the range: x and y must lie inside the canvas.
Px at(const PaintCanvas& c, int x, int y) {
  const uint8_t* p = &c.pixels()[(size_t(y) * c.width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Starts at byte 3, the first pixel's alpha, and steps by whole pixels. Divided by 255 the sum is
// the painted area in pixels, partly covered ones counting by their share.
long totalAlpha(const PaintCanvas& c) {
  long sum = 0;
  for (size_t i = 3; i < c.pixels().size(); i += 4) sum += c.pixels()[i];
  return sum;
}

const Color kRed(255, 0, 0), kBlue(0, 0, 255);

TEST(PaintCanvasEdges, CoverageFollowsTheEdgeWithinAboutOnePixel) {
  struct Case {
    const char* what;
    float left;  // left edge of a rectangle spanning the rest of the canvas
    int x;
    // The ranges allow for rounding: an edge at 4.5 leaves half of pixel 4 covered, 127.5 of 255,
    // and one at 4.25 leaves three quarters, about 191.
    int alphaMin, alphaMax;
  };
  // Pixel centres lie at x + 0.5: an edge through the centre covers half the pixel.
  const Case cases[] = {
      {"edge on pixel boundary covers it fully", 4.0f, 4, 255, 255},
      {"pixel left of the edge stays empty", 4.0f, 3, 0, 0},
      {"edge through the pixel centre covers half", 4.5f, 4, 120, 135},
      {"edge a quarter into the pixel covers three quarters", 4.25f, 4, 185, 195},
  };
  for (const Case& c : cases) {
    PaintCanvas canvas(10, 4);
    canvas.fillRect({c.left, 0, 10, 4}, Paint::solid(kRed));
    Px p = at(canvas, c.x, 1);
    EXPECT_GE(p.a, c.alphaMin) << c.what;
    EXPECT_LE(p.a, c.alphaMax) << c.what;
    if (p.a) {
      EXPECT_EQ(p.r, 255) << c.what << ": straight alpha keeps the full colour";
    }
  }
}

TEST(PaintCanvasEdges, CircleAreaAndSmoothRim) {
  PaintCanvas canvas(64, 64);
  canvas.fillCircle({32, 32}, 20, Paint::solid(kBlue));
  double area = totalAlpha(canvas) / 255.0;
  // The exact area is about 1256.6 pixels; smooth rim pixels count by their coverage, which is why
  // the sum comes this close.
  EXPECT_NEAR(area, 3.14159 * 20 * 20, 6.0);
  EXPECT_EQ(at(canvas, 32, 32).a, 255);
  EXPECT_EQ(at(canvas, 2, 2).a, 0);
  // Along a row through the centre the rim has at most one partly covered pixel on each side.
  int partial = 0;
  for (int x = 0; x < 64; ++x) {
    int a = at(canvas, x, 32).a;
    partial += a > 0 && a < 255;
  }
  EXPECT_LE(partial, 2);
}

TEST(PaintCanvasEdges, RoundedRectCornerIsCutAndStrokeIsHollow) {
  PaintCanvas canvas(40, 40);
  canvas.fillRoundedRect({0, 0, 40, 40}, 12, Paint::solid(kRed));
  EXPECT_EQ(at(canvas, 0, 0).a, 0);
  EXPECT_EQ(at(canvas, 20, 0).a, 255);
  EXPECT_EQ(at(canvas, 20, 20).a, 255);

  PaintCanvas ring(40, 40);
  // The stroke is 4 wide and grows inward from the rectangle's edge, so on the middle column it
  // ends at y = 4 and the pixel at y = 6 is already empty.
  ring.strokeRoundedRect({0, 0, 40, 40}, 12, 4, Paint::solid(kRed));
  EXPECT_EQ(ring.pixels()[(20 * 40 + 1) * 4 + 3], 255) << "band lies inside the rectangle";
  EXPECT_EQ(at(ring, 20, 20).a, 0);
  EXPECT_EQ(at(ring, 20, 6).a, 0);
}

TEST(PaintCanvasPaint, LinearAndRadialGradientsReachTheirEnds) {
  PaintCanvas canvas(101, 1);
  // The ends are placed on the centres of the first and last pixel, 0.5 and 100.5, so those two
  // pixels get the pure colours and pixel 50 lies exactly halfway.
  canvas.fillRect({0, 0, 101, 1}, Paint::linear({0.5f, 0}, kRed, {100.5f, 0}, kBlue));
  EXPECT_EQ(at(canvas, 0, 0).r, 255);
  EXPECT_EQ(at(canvas, 100, 0).b, 255);
  Px mid = at(canvas, 50, 0);
  EXPECT_NEAR(mid.r, 128, 2);
  EXPECT_NEAR(mid.b, 128, 2);

  Paint radial = Paint::radial({50, 50}, Color(255, 255, 255), 50, Color(0, 0, 0));
  EXPECT_EQ(radial.at({50, 50}).r, 255);
  EXPECT_NEAR(radial.at({75, 50}).r, 128, 2);
  EXPECT_EQ(radial.at({100, 50}).r, 0);
  EXPECT_EQ(radial.at({200, 200}).r, 0) << "clamped beyond the radius";
}

TEST(PaintCanvasPaint, FadeToTransparentKeepsTheHue) {
  // Colours are mixed by their alpha: the blue end has alpha 0 and adds nothing, so halfway the
  // result is still pure red at half alpha. Mixing the channels separately would give purple.
  Paint fade = Paint::linear({0, 0}, kRed, {10, 0}, Color(0, 0, 255, 0));
  Color c = fade.at({5, 0});
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.b, 0);
  EXPECT_NEAR(c.a, 128, 1);
}

TEST(PaintCanvasCompositing, OverInStraightAlpha) {
  struct Case {
    const char* what;
    Color below, above;
    // Expected values are straight alpha. For half red over half blue, alpha is 0.502 + 0.502 *
    // 0.498 = 0.752, or 192; red's share of that is two thirds, 170, and blue's one third, 85.
    Px expect;
  };
  const Case cases[] = {
      {"opaque over anything replaces it", kBlue, kRed, {255, 0, 0, 255}},
      {"half red over opaque blue mixes", kBlue, kRed.withAlpha(128), {128, 0, 127, 255}},
      {"half red over half blue", kBlue.withAlpha(128), kRed.withAlpha(128), {170, 0, 85, 192}},
      {"anything over nothing keeps its colour", Color(0, 0, 0, 0), kRed.withAlpha(64), {255, 0, 0, 64}},
  };
  for (const Case& c : cases) {
    PaintCanvas canvas(2, 2);
    canvas.clear(c.below);
    canvas.fillRect({0, 0, 2, 2}, Paint::solid(c.above));
    Px p = at(canvas, 0, 0);
    EXPECT_NEAR(p.r, c.expect.r, 1) << c.what;
    EXPECT_NEAR(p.g, c.expect.g, 1) << c.what;
    EXPECT_NEAR(p.b, c.expect.b, 1) << c.what;
    EXPECT_NEAR(p.a, c.expect.a, 1) << c.what;
  }
}

TEST(PaintCanvasCompositing, LayerDrawAndErase) {
  PaintCanvas base(8, 8), layer(8, 8);
  base.clear(kBlue);
  layer.fillRect({0, 0, 4, 8}, Paint::solid(kRed));
  base.draw(layer, 0.5f);
  EXPECT_NEAR(at(base, 1, 1).r, 128, 1);
  EXPECT_EQ(at(base, 6, 1).b, 255) << "transparent parts of a layer leave the base alone";

  // Negative distances are erased: pixel 0 has its centre at 0.5, giving -1.5, while pixel 5 gives
  // 3.5 and stays.
  base.eraseSdf({0, 0, 8, 8}, [](Vec2 p) { return p.x - 2.0f; });  // everything left of x = 2
  EXPECT_EQ(at(base, 0, 3).a, 0);
  EXPECT_EQ(at(base, 5, 3).a, 255);
}

TEST(PaintCanvasPolygon, EvenOddLeavesTheStarCentreOpen) {
  // A pentagram drawn as one self-intersecting path: its inner pentagon is crossed twice.
  PaintCanvas canvas(100, 100);
  std::vector<Vec2> star;
  for (int i = 0; i < 5; ++i) {
    // Steps of 144 degrees join every second corner of a pentagon, which makes the lines cross;
    // -90 puts the first corner at the top, (50, 5), as y grows downward.
    float a = (i * 144 - 90) * 3.14159265f / 180;
    star.push_back({50 + 45 * std::cos(a), 50 + 45 * std::sin(a)});
  }
  canvas.fillPolygon(star, Paint::solid(kRed));
  EXPECT_EQ(at(canvas, 50, 52).a, 0) << "centre";
  EXPECT_EQ(at(canvas, 50, 10).a, 255) << "top point";
  EXPECT_EQ(at(canvas, 2, 2).a, 0) << "outside";

  PaintCanvas square(10, 10);
  square.fillPolygon({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, Paint::solid(kRed));
  EXPECT_EQ(at(square, 5, 5).a, 255);
  EXPECT_NEAR(totalAlpha(square) / 255.0, 36, 0.5);
  // Two points enclose no area, so nothing may be painted, not even a thin line.
  PaintCanvas degenerate(10, 10);
  degenerate.fillPolygon({{2, 2}, {8, 8}}, Paint::solid(kRed));
  EXPECT_EQ(totalAlpha(degenerate), 0);
}

TEST(PaintCanvasShapes, PieLinesAndRings) {
  PaintCanvas pie(40, 40);
  pie.fillPie({20, 20}, 18, 0, 90, Paint::solid(kRed));  // 12 o'clock to 3 o'clock
  EXPECT_EQ(at(pie, 28, 12).a, 255) << "upper right quarter";
  EXPECT_EQ(at(pie, 12, 12).a, 0) << "upper left";
  EXPECT_EQ(at(pie, 28, 28).a, 0) << "lower right";
  PaintCanvas big(40, 40);
  big.fillPie({20, 20}, 18, 0, 270, Paint::solid(kRed));
  EXPECT_EQ(at(big, 28, 28).a, 255);
  EXPECT_EQ(at(big, 12, 12).a, 0) << "the missing quarter of a 270 degree sweep";

  PaintCanvas line(20, 20);
  line.line({4, 10}, {16, 10}, 4, Paint::solid(kRed));
  EXPECT_EQ(at(line, 10, 10).a, 255);
  EXPECT_EQ(at(line, 10, 14).a, 0);
  // The cap has radius 2 around (4, 10). The centre of pixel (2, 10) is about 1.6 away, so it is
  // mostly covered although the line itself starts at x = 4.
  EXPECT_GT(at(line, 2, 10).a, 100) << "round cap reaches past the end point";

  PaintCanvas ring(40, 40);
  ring.fillRing({20, 20}, 15, 10, Paint::solid(kRed));
  EXPECT_EQ(at(ring, 20, 20).a, 0);
  EXPECT_EQ(at(ring, 20, 7).a, 255);
}

TEST(PaintCanvasBlur, SpreadsAlphaAndKeepsItsSum) {
  PaintCanvas canvas(9, 9);
  canvas.fillRect({4, 4, 1, 1}, Paint::solid(kRed));
  // A radius of 1 averages 3 x 3 pixels, so the single opaque pixel becomes nine of about 28. Each
  // may be rounded by up to one, hence the tolerance of 9 on the sum.
  canvas.blur(1);
  EXPECT_NEAR(at(canvas, 4, 4).a, 255 / 9.0, 1);
  EXPECT_NEAR(at(canvas, 3, 5).a, 255 / 9.0, 1);
  EXPECT_EQ(at(canvas, 2, 4).a, 0);
  EXPECT_EQ(at(canvas, 3, 5).r, 255) << "colour is not darkened by the transparent surroundings";
  EXPECT_NEAR(totalAlpha(canvas), 255, 9);
}

TEST(PaintCanvasText, GlyphInkIsCentredAndColoured) {
  PaintCanvas canvas(60, 60);
  canvas.drawText("o", {30, 30}, 40, true, kBlue);
  long sumX = 0, sumY = 0, sum = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      Px p = at(canvas, x, y);
      // Weighting each pixel index by its alpha gives the centre of the ink. The point 30
      // corresponds to index 29.5, because pixel centres lie half a pixel further on.
      sumX += long(x) * p.a, sumY += long(y) * p.a, sum += p.a;
      if (p.a > 200) {
        EXPECT_EQ(p.b, 255);
      }
    }
  // Stops here when too little was drawn, which also keeps the divisions below from dividing by
  // zero.
  ASSERT_GT(sum, 255 * 50) << "the letter was drawn";
  EXPECT_NEAR(double(sumX) / sum, 29.5, 1.5);
  EXPECT_NEAR(double(sumY) / sum, 29.5, 1.5);

  AlphaMask m = textMask("", 20, false);
  EXPECT_TRUE(m.empty());
}

TEST(PaintCanvasText, GrownMaskMakesAnOutline) {
  AlphaMask m = textMask("I", 30, true);
  ASSERT_FALSE(m.empty());
  PaintCanvas plain(60, 60), grown(60, 60);
  plain.fillMask(m, {20, 10}, Paint::solid(kRed));
  grown.fillMask(m, {20, 10}, Paint::solid(kRed), 3);
  // Growing by 3 must add at least a strip 3 wide on both sides over the mask's full height, on
  // top of the plain letter.
  EXPECT_GT(totalAlpha(grown), totalAlpha(plain) + 255L * 2 * 3 * m.height);
  // Three pixels left of the stem is covered once grown, five pixels left is not.
  int row = 10 + m.height / 2;
  EXPECT_EQ(at(plain, 18, row).a, 0);
  EXPECT_GT(at(grown, 18, row).a, 200);
  EXPECT_EQ(at(grown, 15, row).a, 0);
}

TEST(PaintCanvasBounds, DrawingOutsideTheCanvasIsClipped) {
  PaintCanvas canvas(10, 10);
  canvas.fillCircle({-50, -50}, 30, Paint::solid(kRed));
  canvas.fillRect({-5, -5, 100, 100}, Paint::solid(kBlue));
  canvas.line({-20, 5}, {40, 5}, 2, Paint::solid(kRed));
  EXPECT_EQ(at(canvas, 9, 9).b, 255);
  // A canvas without pixels must accept drawing and blurring without touching memory.
  PaintCanvas empty(0, 0);
  empty.fillRect({0, 0, 5, 5}, Paint::solid(kRed));
  empty.blur(3);
  EXPECT_TRUE(empty.pixels().empty());
}

}  // namespace
}  // namespace zx

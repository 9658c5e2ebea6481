/*
 * Draws small scenes through the renderer and checks the pixels read back after the frame has
 * ended. Most tests use the Frame helper, which owns an offscreen renderer and keeps one copy of
 * its pixels between begin() calls. Pictures come from a registry filled once for the suite, with
 * a counter that shows how often one was painted. The later tests compare whole images: saved to a
 * PNG and loaded again, drawn on several threads, and drawn through a window instead of offscreen.
 */
#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/render/fonts.h"
#include "platform/render/picture_library.h"

namespace zx {
namespace {

struct Px {
  int r, g, b, a;
};

// Owns a renderer and reads its pixels lazily: the first at() after begin() fetches the whole
// frame and later calls reuse it. Calling beginFrame() through the arrow operator bypasses begin()
// and leaves that copy in place, so a new frame has to be started with begin() for at() to see it.
class Frame {
 public:
  Frame(int w, int h) : r_(makeOffscreenRenderer(w, h)) {}
  Renderer& operator*() { return *r_; }
  Renderer* operator->() { return r_.get(); }
  // Reads a pixel of the last finished frame.
  Px at(int x, int y) {
    // Needs a finished frame: before the first one readPixels() answers an empty vector and there
    // is nothing to index.
    if (pixels_.empty()) pixels_ = r_->readPixels();
    const uint8_t* p = &pixels_[(size_t(y) * r_->width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void begin(Color clear = Color(0, 0, 0)) {
    pixels_.clear();
    r_->beginFrame(clear);
  }
  void end() { r_->endFrame(); }
  // The region is half open, x1 and y1 excluded, so neighbouring regions never count a pixel
  // twice. A pixel counts when its three channel differences add up to more than 30, which ignores
  // the faintest edge pixels: 10 on each channel is still background.
  long inkIn(int x0, int y0, int x1, int y1, Color bg) {  // pixels that differ from the background
    long n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Px p = at(x, y);
        n += std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 30;
      }
    return n;
  }

 private:
  std::unique_ptr<Renderer> r_;
  std::vector<uint8_t> pixels_;
};

const Color kBlack(0, 0, 0), kWhite(255, 255, 255), kRed(255, 0, 0), kBlue(0, 0, 255);

// A picture whose left half is red and right half blue, counting how often it is painted.
std::atomic<int> gHalvesPainted{0};
void registerTestPictures() {
  // The painter takes its proportions from the canvas it is given, so the seam stays in the middle
  // at whatever size the picture is painted.
  registerPicture("test_halves", [](PaintCanvas& c) {
    ++gHalvesPainted;
    c.fillRect({0, 0, c.width() * 0.5f, float(c.height())}, Paint::solid(Color(255, 0, 0)));
    c.fillRect({c.width() * 0.5f, 0, c.width() * 0.5f, float(c.height())}, Paint::solid(Color(0, 0, 255)));
  });
  registerPicture("test_white", [](PaintCanvas& c) { c.clear(Color(255, 255, 255)); });
}

class RendererTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the names are known before a test draws them.
  static void SetUpTestSuite() { registerTestPictures(); }
};

TEST_F(RendererTest, OffscreenNeedsNoDisplayAndRejectsBadSizes) {
  // A size without pixels answers null instead of a renderer, so callers have to check the
  // pointer.
  EXPECT_EQ(makeOffscreenRenderer(0, 10), nullptr);
  EXPECT_EQ(makeOffscreenRenderer(10, -1), nullptr);
  Frame f(16, 8);
  EXPECT_EQ(f->width(), 16);
  EXPECT_EQ(f->height(), 8);
  EXPECT_TRUE(f->readPixels().empty()) << "no frame finished yet";
  f.begin(Color(10, 20, 30));
  f.end();
  Px p = f.at(15, 7);
  EXPECT_EQ(p.r, 10);
  EXPECT_EQ(p.g, 20);
  EXPECT_EQ(p.b, 30);
  EXPECT_EQ(p.a, 255);
}

TEST_F(RendererTest, ReadPixelsKeepsTheLastFinishedFrameWhileTheNextIsDrawn) {
  Frame f(4, 4);
  f.begin(kRed);
  f.end();
  // Opens the next frame directly and leaves it unfinished. The at() below then reads back in the
  // middle of a frame, and must still see the red of the finished one and not the blue just drawn.
  f->beginFrame(kBlue);
  f->fillRect({0, 0, 4, 4}, kBlue);
  EXPECT_EQ(f.at(1, 1).r, 255);
  f.end();
}

TEST_F(RendererTest, EveryFrameStartsFromItsClearColour) {
  // The clear is skipped only when an opaque backdrop covers the whole target.
  Frame f(20, 20);
  f.begin(kRed);
  f.end();
  // The frame before was red, so any pixel this one fails to clear would show it. If the clipped
  // white rectangle were taken for a full backdrop, the clear would be skipped and (15, 5) would
  // stay red.
  f.begin(kBlue);
  f->pushClip({0, 0, 10, 10});
  f->fillRect({0, 0, 20, 20}, kWhite);  // covers everything, but only the clip shows
  f->popClip();
  f->fillRect({10, 10, 10, 10}, Color(0, 255, 0));
  f.end();
  EXPECT_EQ(f.at(5, 5).g, 255);
  EXPECT_EQ(f.at(15, 5).b, 255) << "cleared, not left from the last frame";
  EXPECT_EQ(f.at(15, 5).r, 0);
  f.begin(kBlue);
  f->fillRect({0, 0, 20, 20}, kRed.withAlpha(128));  // translucent: the clear shows through
  f.end();
  EXPECT_NEAR(f.at(3, 3).b, 127, 2);
}

TEST_F(RendererTest, RectsGradientsAndTranslucency) {
  Frame f(20, 100);
  f.begin(kBlack);
  f->fillGradient({0, 0, 10, 100}, kRed, kBlue);
  f->fillRect({10, 0, 10, 50}, kWhite);
  f->fillRect({10, 50, 10, 50}, kRed.withAlpha(128));
  f.end();
  // Gradients are sampled at pixel centres: row 0 lies 0.5 of 100 down, which leaves red at about
  // 253.7, and row 50 is just past the middle with red near 126 and blue near 129.
  EXPECT_NEAR(f.at(5, 0).r, 253, 3);
  EXPECT_NEAR(f.at(5, 99).b, 253, 3);
  EXPECT_NEAR(f.at(5, 50).r, 127, 3);
  EXPECT_NEAR(f.at(5, 50).b, 128, 3);
  EXPECT_EQ(f.at(15, 10).g, 255);
  EXPECT_NEAR(f.at(15, 70).r, 128, 2);
  EXPECT_EQ(f.at(15, 70).g, 0);
}

TEST_F(RendererTest, RoundedShapesAreAntiAliasedAndColoured) {
  Frame f(100, 100);
  f.begin(kBlack);
  f->fillRoundedRect({10, 10, 80, 40}, 16, kRed);
  f->strokeRoundedRect({10, 60, 80, 30}, 10, 3, kWhite);
  f.end();
  EXPECT_EQ(f.at(10, 10).r, 0) << "the corner is cut";
  EXPECT_EQ(f.at(50, 30).r, 255) << "the middle is filled";
  EXPECT_EQ(f.at(50, 10).r, 255) << "the straight top edge";
  EXPECT_EQ(f.at(10, 30).r, 255) << "the straight left edge";
  // The corner arc has smoothed pixels between background and fill.
  int partial = 0;
  // Scans the 16 x 16 square that holds the corner arc and counts pixels that are clearly neither
  // background nor fill. A hard-edged corner would give none.
  for (int y = 10; y < 26; ++y)
    for (int x = 10; x < 26; ++x) partial += f.at(x, y).r > 20 && f.at(x, y).r < 235;
  EXPECT_GE(partial, 6);
  EXPECT_EQ(f.at(50, 61).r, 255) << "stroke band";
  EXPECT_EQ(f.at(50, 75).r, 0) << "stroke is hollow";

  f.begin(kBlack);
  f->fillCircle({50, 50}, 20, kBlue);
  f.end();
  EXPECT_EQ(f.at(50, 50).b, 255);
  EXPECT_EQ(f.at(50, 31).b, 255);
  EXPECT_EQ(f.at(50, 27).b, 0);
  // The pixel's centre is 16.5 from the circle's centre both ways, about 23.3 in a straight line,
  // so it is beyond the radius of 20.
  EXPECT_EQ(f.at(33, 33).b, 0) << "outside the circle, inside its square";
}

TEST_F(RendererTest, RoundedGradientAndShadow) {
  Frame f(120, 120);
  f.begin(kWhite);
  // The shadow goes first, because the card has to cover the part of it that lies underneath.
  f->drawShadow({30, 30, 60, 60}, 12, 10, kBlack.withAlpha(200));
  f->fillRoundedGradient({30, 30, 60, 60}, 12, kRed, kBlue);
  f.end();
  EXPECT_GT(f.at(60, 31).r, 240);
  EXPECT_GT(f.at(60, 88).b, 240);
  // The shadow darkens just outside the card and fades to nothing at `blur` pixels.
  int near = f.at(60, 92).r, far = f.at(60, 101).r;
  EXPECT_LT(near, 200);
  EXPECT_GT(far, 245);
  EXPECT_LT(near, f.at(60, 96).r) << "fades outward";
  EXPECT_EQ(f.at(5, 5).r, 255);
}

TEST_F(RendererTest, ShapesLookTheSameWhenTheFrameHasNoTimeToBakeThem) {
  // Shapes are baked at their final size while a frame's budget lasts and drawn from stretched
  // pieces after that; a screen must not change its look depending on which way was taken.
  auto scene = [](Renderer& r, bool exhaustBudget) {
    r.beginFrame(kWhite);
    if (exhaustBudget)
      for (int i = 0; i < 6; ++i) r.fillRoundedRect({300, 0, 400, 400.0f + i}, 40, Color(0, 0, 0, 1 + i));
    r.drawShadow({20, 20, 160, 90}, 24, 12, Color(30, 0, 60, 120));
    r.fillRoundedRect({20, 20, 160, 90}, 24, Color(255, 80, 150));
    r.strokeRoundedRect({20, 140, 160, 90}, 30, 5, Color(40, 100, 255, 200));
    r.fillCircle({100, 300}, 37.5f, Color(0, 180, 90));
    r.endFrame();
  };
  auto baked = makeOffscreenRenderer(700, 400), sliced = makeOffscreenRenderer(700, 400);
  scene(*baked, false);
  scene(*sliced, true);
  std::vector<uint8_t> a = baked->readPixels(), b = sliced->readPixels();
  int worst = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 260; ++x)
      for (int k = 0; k < 3; ++k) {
        size_t i = (size_t(y) * 700 + x) * 4 + k;
        // The bytes are widened to int before the subtraction, so the difference may be negative
        // and abs() is right in both directions. Only the largest difference is kept, as a single
        // visible seam is enough to fail.
        worst = std::max(worst, std::abs(a[i] - b[i]));
      }
  EXPECT_LE(worst, 6) << "only rounding may differ";
}

TEST_F(RendererTest, ClipsIntersectAndPop) {
  Frame f(40, 40);
  f.begin(kBlack);
  f->pushClip({0, 0, 20, 40});
  // A nested clip can only narrow the outer one: x from 10 to 40 within x from 0 to 20 leaves 10
  // to 20. Each pop brings back the clip before it, so pushes and pops must pair up.
  f->pushClip({10, 0, 30, 20});
  f->fillRect({0, 0, 40, 40}, kRed);  // only [10,20) x [0,20)
  f->popClip();
  f->fillRect({0, 30, 40, 10}, kBlue);  // only x < 20
  f->popClip();
  // An empty clip has to hide everything. Taken as no clip at all, it would let the white
  // rectangle cover the target and (30, 30) would show green.
  f->pushClip({50, 50, 10, 10});  // outside: nothing shows
  f->fillRect({0, 0, 40, 40}, kWhite);
  f->popClip();
  f.end();
  EXPECT_EQ(f.at(15, 10).r, 255);
  EXPECT_EQ(f.at(5, 10).r, 0);
  EXPECT_EQ(f.at(25, 10).r, 0);
  EXPECT_EQ(f.at(15, 25).r, 0);
  EXPECT_EQ(f.at(5, 35).b, 255);
  EXPECT_EQ(f.at(30, 35).b, 0);
  EXPECT_EQ(f.at(30, 30).g, 0);
}

TEST_F(RendererTest, PicturesArePaintedAtTheirSizeOnceAndTinted) {
  Frame f(100, 40);
  // The counter is shared by the whole program and other tests raise it too, so only the
  // difference from here counts.
  int before = gHalvesPainted;
  for (int i = 0; i < 3; ++i) {
    f.begin(kBlack);
    f->drawPicture("test_halves", {10, 10, 40, 20}, kWhite);
    f->drawPicture("test_white", {60, 10, 20, 20}, Color(0, 255, 0, 128));
    f.end();
  }
  EXPECT_EQ(gHalvesPainted - before, 1) << "cached after the first paint";
  EXPECT_EQ(f.at(15, 15).r, 255);
  EXPECT_EQ(f.at(45, 15).b, 255);
  EXPECT_EQ(f.at(9, 15).r, 0);
  EXPECT_EQ(f.at(50, 15).b, 0);
  // The tint multiplies the white picture, giving green at alpha 128, which over black comes out
  // at about half brightness.
  Px tinted = f.at(70, 20);
  EXPECT_EQ(tinted.r, 0);
  EXPECT_NEAR(tinted.g, 128, 2);

  f.begin(kBlack);
  f->drawPicture("test_halves", {10, 10, 60, 20}, kWhite);  // a new size is painted anew
  f.end();
  // The cache goes by size as well as name: 60 x 20 is not stretched from the 40 x 20 copy but
  // costs a second paint.
  EXPECT_EQ(gHalvesPainted - before, 2);
  EXPECT_EQ(f.at(65, 15).b, 255);
}

TEST_F(RendererTest, UnknownPicturesDrawNothingAndAreReported) {
  Frame f(20, 20);
  f.begin(kBlack);
  f->drawPicture("no_such_picture", {0, 0, 20, 20}, kWhite);
  f->drawPicture("no_such_picture", {0, 0, 10, 10}, kWhite);
  f->drawPicture("test_white", {0, 0, 0.2f, 20}, kWhite);  // rounds to no pixels
  f.end();
  EXPECT_EQ(f.at(5, 5).r, 0);
  // Two failed draws of the same name are reported once, and taking the list empties it. The
  // picture too thin to show is not listed, since its name is known.
  EXPECT_EQ(f->takeUnknownPictures(), std::vector<std::string>{"no_such_picture"});
  EXPECT_TRUE(f->takeUnknownPictures().empty());
}

TEST_F(RendererTest, PartialFills) {
  struct Case {
    const char* what;
    // Method, amount, origin and direction. For straight fills origin 0 is left or bottom and 1 is
    // right or top; for radial ones 0 is the bottom and 2 the top. A horizontal 0.25 of 40 pixels
    // lights x below 10 from origin 0 and x from 30 on from origin 1.
    FillSpec fill;
    // Points are kept away from the fill's edge, so smoothing there does not matter.
    std::vector<std::pair<int, int>> lit, dark;  // points in a 40x40 picture at (0, 0)
  };
  const Case cases[] = {
      {"horizontal from the left", {FillMethod::Horizontal, 0.25f, 0}, {{5, 20}}, {{15, 20}, {35, 20}}},
      {"horizontal from the right", {FillMethod::Horizontal, 0.25f, 1}, {{35, 20}}, {{5, 20}, {25, 20}}},
      {"vertical from the bottom", {FillMethod::Vertical, 0.5f, 0}, {{20, 30}}, {{20, 10}}},
      {"vertical from the top", {FillMethod::Vertical, 0.5f, 1}, {{20, 10}}, {{20, 30}}},
      {"radial from the top, clockwise quarter", {FillMethod::Radial360, 0.25f, 2, true}, {{30, 5}, {35, 15}}, {{10, 5}, {30, 35}, {5, 30}}},
      {"radial from the top, counter-clockwise quarter", {FillMethod::Radial360, 0.25f, 2, false}, {{10, 5}, {5, 15}}, {{30, 5}, {30, 35}}},
      {"radial from the bottom, three quarters", {FillMethod::Radial360, 0.75f, 0, true}, {{5, 30}, {5, 5}, {35, 5}}, {{35, 30}}},
      {"empty fill", {FillMethod::Radial360, 0.0f, 0, true}, {}, {{20, 20}, {5, 5}}},
      {"full radial fill", {FillMethod::Radial360, 1.0f, 0, true}, {{2, 2}, {37, 37}, {20, 20}}, {}},
  };
  for (const Case& c : cases) {
    Frame f(40, 40);
    f.begin(kBlack);
    f->drawPicture("test_white", {0, 0, 40, 40}, kWhite, 0, c.fill);
    f.end();
    for (auto [x, y] : c.lit) EXPECT_GT(f.at(x, y).r, 200) << c.what << " at " << x << "," << y;
    for (auto [x, y] : c.dark) EXPECT_LT(f.at(x, y).r, 50) << c.what << " at " << x << "," << y;
  }
}

TEST_F(RendererTest, RotationTurnsPicturesClockwise) {
  Frame f(60, 60);
  f.begin(kBlack);
  // Left half red, right half blue; a quarter turn clockwise puts red on top.
  f->drawPicture("test_halves", {10, 10, 40, 40}, kWhite, 90);
  f.end();
  // The square turns about its own centre and still fills 10 to 50, with the seam now at y = 30;
  // the samples lie 15 pixels to either side of it.
  EXPECT_GT(f.at(30, 15).r, 200);
  EXPECT_GT(f.at(30, 45).b, 200);
  EXPECT_LT(f.at(30, 45).r, 50);
}

TEST_F(RendererTest, TrianglesAreVertexColoured) {
  Frame f(40, 40);
  f.begin(kBlack);
  // Every three vertices make a triangle. The two here split the target along the diagonal from
  // top right to bottom left, red above it and blue below.
  f->drawTriangles({{{0, 0}, kRed, {}}, {{40, 0}, kRed, {}}, {{0, 40}, kRed, {}},
                    {{40, 0}, kBlue, {}}, {{40, 40}, kBlue, {}}, {{0, 40}, kBlue, {}}});
  // All three corners use the same texture coordinate, (0.9, 0.5), so the triangle has one flat
  // colour from the picture. It is drawn last, over the red one, and covers (2, 33).
  f->drawPictureTriangles("test_halves", {40, 40},
                          {{{0, 30}, kWhite, {0.9f, 0.5f}}, {{10, 30}, kWhite, {0.9f, 0.5f}}, {{0, 40}, kWhite, {0.9f, 0.5f}}});
  f.end();
  EXPECT_GT(f.at(5, 5).r, 200);
  EXPECT_GT(f.at(35, 35).b, 200);
  EXPECT_LT(f.at(35, 35).r, 50);
  EXPECT_GT(f.at(2, 33).b, 200) << "texel from the picture's blue half";
}

TEST_F(RendererTest, TextIsAlignedInItsBox) {
  TextStyle style;
  style.size = 20;
  style.bold = true;
  struct Case {
    HAlign h;
    VAlign v;
    int inkX0, inkX1, inkY0, inkY1;  // region of the box where the ink must lie
  };
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 0, 100, 0, 30},
      {HAlign::Right, VAlign::Bottom, 100, 200, 70, 100},
      {HAlign::Center, VAlign::Middle, 60, 140, 30, 70},
  };
  for (const Case& c : cases) {
    Frame f(200, 100);
    style.halign = c.h;
    style.valign = c.v;
    f.begin(kBlack);
    f->drawText("Hi", style, {0, 0, 200, 100}, kWhite);
    f.end();
    long inside = f.inkIn(c.inkX0, c.inkY0, c.inkX1, c.inkY1, kBlack);
    long all = f.inkIn(0, 0, 200, 100, kBlack);
    // Without some ink the comparison below would hold trivially, zero being equal to zero.
    EXPECT_GT(all, 20);
    EXPECT_EQ(inside, all) << "alignment " << int(c.h) << "/" << int(c.v);
  }
}

TEST_F(RendererTest, TextWrapsAndShrinksToItsBox) {
  Frame f(200, 200);
  TextStyle style;
  style.size = 24;
  Vec2 one = f->measureText("alpha beta gamma delta", style);
  Vec2 wrapped = f->measureText("alpha beta gamma delta", style, 120);
  EXPECT_LE(wrapped.x, 120);
  // Half a line of slack separates one line from two without depending on the font's exact line
  // height.
  EXPECT_GT(wrapped.y, one.y * 1.5f) << "several lines";
  EXPECT_EQ(f->measureText("", style).x, 0);
  Vec2 twoLines = f->measureText("a\nb", style);
  EXPECT_GT(twoLines.y, one.y * 1.5f) << "explicit line breaks";

  // A long word in a narrow box shrinks rather than spilling out.
  style.wrap = false;
  f.begin(kBlack);
  f->drawText("Supercalifragilistic", style, {50, 50, 100, 40}, kWhite);
  f.end();
  EXPECT_GT(f.inkIn(50, 50, 150, 90, kBlack), 30);
  // The four regions are the strips above, below, left and right of the box. Together they cover
  // all of the frame outside it, so a single stray pixel fails the test.
  EXPECT_EQ(f.inkIn(0, 0, 200, 50, kBlack) + f.inkIn(0, 90, 200, 200, kBlack) + f.inkIn(0, 50, 50, 90, kBlack) +
                f.inkIn(150, 50, 200, 90, kBlack),
            0);

  // Without shrinking it keeps its size and overflows the box.
  style.shrinkToFit = false;
  f.begin(kBlack);
  f->drawText("Supercalifragilistic", style, {50, 50, 100, 40}, kWhite);
  f.end();
  EXPECT_GT(f.inkIn(0, 50, 50, 90, kBlack), 0);
}

TEST_F(RendererTest, TextInAnyScriptFallsBackToAFontThatHasIt) {
  const std::string chain = fonts::chainDescription(false);
  // The fonts come from the machine, so without one that has these letters there is nothing to
  // test.
  if (chain.find("DroidSansFallback") == std::string::npos && chain.find("NotoSansCJK") == std::string::npos)
    GTEST_SKIP() << "no CJK fallback font installed: " << chain;
  TextStyle style;
  style.size = 40;
  style.halign = HAlign::Left;
  // Two different CJK letters draw two different glyphs, not twice the same box.
  auto inkOf = [&](const char* text) {
    Frame f(80, 60);
    f.begin(kBlack);
    f->drawText(text, style, {0, 0, 80, 60}, kWhite);
    f.end();
    std::vector<bool> ink;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) ink.push_back(f.at(x, y).r > 128);
    return ink;
  };
  const std::vector<bool> han = inkOf("漢"), zi = inkOf("字");
  int differ = 0, inked = 0;
  for (size_t i = 0; i < han.size(); ++i) differ += han[i] != zi[i], inked += han[i];
  EXPECT_GT(inked, 60);
  EXPECT_GT(differ, 60);
  // A name mixing scripts keeps to the line height of a Latin one.
  Frame f(400, 100);
  // A fallback font may have taller lines of its own; they must not change the height, or a text
  // would move when a name contains such letters.
  EXPECT_EQ(f->measureText("Zoë 漢字", style).y, f->measureText("Zoe", style).y);
  EXPECT_GT(f->measureText("Zoë 漢字", style).x, f->measureText("Zoë ", style).x + 60);

  // The skip ends the test here, after the checks above have already run.
  if (chain.find("Color") == std::string::npos) GTEST_SKIP() << "no colour emoji font installed";
  // An emoji keeps its own colours in dark text.
  f.begin(kWhite);
  f->drawText("😀", style, {0, 0, 400, 100}, kBlack);
  f.end();
  int coloured = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 400; ++x) {
      Px p = f.at(x, y);
      // The gap between the strongest and weakest channel is 0 for any grey, so smoothed black
      // text on white counts for nothing and only truly coloured pixels are added.
      coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80;
    }
  EXPECT_GT(coloured, 200);
}

TEST_F(RendererTest, RotatedTextTurnsAboutTheBoxCentre) {
  Frame f(100, 100);
  TextStyle style;
  style.size = 16;
  f.begin(kBlack);
  f->drawText("IIIIIIII", style, {0, 40, 100, 20}, kWhite, 90);
  f.end();
  // Upright the text is wide and flat; turned a quarter it stands in a tall, narrow column.
  EXPECT_GT(f.inkIn(40, 0, 60, 100, kBlack), 20);
  // The box is centred on (50, 50), so the turned text must stay near x = 50. Text left upright or
  // turned about another point would leave ink in the outer strips.
  EXPECT_EQ(f.inkIn(0, 0, 30, 100, kBlack) + f.inkIn(70, 0, 100, 100, kBlack), 0);
}

TEST_F(RendererTest, SavePngWritesTheFrameOrExplainsWhyNot) {
  Frame f(8, 6);
  std::string error;
  // The process id in the name keeps test runs at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("zx_render_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "frame.png").string();
  EXPECT_FALSE(f->savePng(path, &error));
  EXPECT_NE(error.find("no finished frame"), std::string::npos) << error;

  f.begin(Color(1, 2, 3));
  f->fillRect({0, 0, 4, 6}, kRed);
  f.end();
  error.clear();
  ASSERT_TRUE(f->savePng(path, &error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // The loader picks its own pixel format, for instance three bytes without alpha. After the
  // conversion the byte order is fixed as red, green, blue, alpha, which the offsets below rely
  // on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, 8);
  EXPECT_EQ(rgba->h, 6);
  const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels);
  EXPECT_EQ(p[0], 255);
  // Byte 7 * 4 + 2 is the blue of the last pixel in the first row, which the 4 pixel wide
  // rectangle leaves in the clear colour.
  EXPECT_EQ(p[7 * 4 + 2], 3);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);

  struct Bad {
    std::string path;
    const char* what;
  };
  const Bad bad[] = {{(dir / "missing" / "x.png").string(), "cannot write"}, {"", "no file name"}};
  for (const Bad& b : bad) {
    // A message left from the case before could otherwise satisfy the check.
    error.clear();
    EXPECT_FALSE(f->savePng(b.path, &error)) << b.path;
    EXPECT_NE(error.find(b.what), std::string::npos) << error;
  }
  // Saving must not create a missing directory on its own.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  std::filesystem::remove_all(dir);
}

TEST_F(RendererTest, RenderersOnSeveralThreadsDrawTheSamePicture) {
  // Each thread has a renderer of its own; what they share is the registry and whatever the
  // library keeps behind it. The picture is one pixel wider in each frame, 30 to 34, so new sizes
  // keep being requested while the other threads draw. Only the last frame is read back.
  auto draw = [](std::vector<uint8_t>* out) {
    auto r = makeOffscreenRenderer(120, 80);
    TextStyle style;
    style.size = 18;
    for (int i = 0; i < 5; ++i) {
      r->beginFrame(Color(30, 20, 60));
      r->fillRoundedRect({5, 5, 110, 70}, 14, kWhite);
      r->drawPicture("test_halves", {10, 10, float(30 + i), 30}, kWhite);
      r->drawText("Zarnimix " + std::to_string(i), style, {0, 40, 120, 40}, kBlack);
      r->endFrame();
    }
    *out = r->readPixels();
  };
  std::vector<uint8_t> results[4];
  std::vector<std::thread> threads;
  // Each thread writes to its own vector, and these are read only after every join, so the results
  // need no lock.
  for (auto& out : results) threads.emplace_back(draw, &out);
  for (auto& t : threads) t.join();
  ASSERT_FALSE(results[0].empty());
  for (int i = 1; i < 4; ++i) EXPECT_EQ(results[i], results[0]);
}

TEST_F(RendererTest, WindowBackEndGivesTheSamePicture) {
  // A software window on the dummy video driver, so this runs without a display.
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // Copied before setenv(), which may invalidate the pointer getenv() returned.
  std::string saved = previous ? previous : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL picks its driver during the initialisation above, so the variable can go back at once and
  // later tests find it as it was.
  if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  auto scene = [](Renderer& r) {
    TextStyle style;
    style.size = 14;
    r.beginFrame(Color(40, 20, 90));
    r.fillGradient({0, 0, 64, 48}, Color(60, 30, 120), Color(20, 40, 140));
    r.drawShadow({8, 8, 48, 24}, 8, 4, Color(0, 0, 0, 90));
    r.fillRoundedRect({8, 8, 48, 24}, 8, Color(255, 90, 160));
    r.drawPicture("test_halves", {20, 34, 24, 10}, kWhite, 0, {FillMethod::Horizontal, 0.5f, 0});
    r.drawText("Go", style, {8, 8, 48, 24}, kWhite);
    r.endFrame();
  };
  {
    // The inner block destroys this renderer before the window it draws into, and before the video
    // subsystem is shut down.
    auto win = makeWindowRenderer(window);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    EXPECT_EQ(win->width(), 64);
    // Set before the scene is drawn, because the finished frame is read back below.
    win->setKeepLastFrame(true);
    scene(*win);
    auto off = makeOffscreenRenderer(64, 48);
    scene(*off);
    std::vector<uint8_t> a = win->readPixels(), b = off->readPixels();
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    // Counts the pixels whose colour channels together differ by more than 6; alpha is left out of
    // the comparison.
    for (size_t i = 0; i < a.size(); i += 4)
      differing += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 6;
    EXPECT_EQ(differing, 0);
  }
  EXPECT_EQ(makeWindowRenderer(nullptr), nullptr);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace zx

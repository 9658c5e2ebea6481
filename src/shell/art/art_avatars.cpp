// Player pictures: friendly round faces in varied colours, and the guest silhouette.
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"

namespace zx::art {

namespace {

// Each style picks a branch in paintFace that builds the front hair; Bob and Buns also add a piece
// behind the head.
enum class Hair { Spiky, Bob, Curly, Cap, Buns, Quiff };

// What differs from face to face. Outlines and shading are derived from these colours, while eyes,
// cheeks and mouth are the same for all.
struct Face {
  Color background, skin, hair, shirt;
  Hair style;
  bool glasses;
  bool freckles;
};

// The position in this table is the number in the picture's name, and addAvatars loops to a fixed
// 10, so a change of size must be made there too.
const Face kFaces[10] = {
    {Color::hex(0xff6fa8), Color::hex(0xffd7b5), Color::hex(0x4a2a1a), Color::hex(0x3da5ff), Hair::Spiky, false, false},
    {Color::hex(0x7b5cff), Color::hex(0xf2c49b), Color::hex(0xffb020), Color::hex(0xff4f9a), Hair::Bob, false, true},
    {Color::hex(0x2fd16b), Color::hex(0x8d5a3b), Color::hex(0x1d1320), Color::hex(0xffc21a), Hair::Curly, false, false},
    {Color::hex(0xffb020), Color::hex(0xffe0c4), Color::hex(0x3a2a80), Color::hex(0x2fd16b), Hair::Cap, false, false},
    {Color::hex(0x3da5ff), Color::hex(0xe8b48a), Color::hex(0xd2452e), Color::hex(0x8a4dff), Hair::Buns, false, true},
    {Color::hex(0xff5a5a), Color::hex(0xc68a62), Color::hex(0x2a1a12), Color::hex(0x1fc8b8), Hair::Quiff, true, false},
    {Color::hex(0x1fc8b8), Color::hex(0xffd2ae), Color::hex(0x8a4dff), Color::hex(0xff8a3d), Hair::Bob, true, false},
    {Color::hex(0xa45cff), Color::hex(0x6e4630), Color::hex(0x111018), Color::hex(0xff4f9a), Hair::Spiky, false, false},
    {Color::hex(0xff8a3d), Color::hex(0xf5c7a0), Color::hex(0x5b3a1e), Color::hex(0x3da5ff), Hair::Curly, false, true},
    {Color::hex(0x4c6bff), Color::hex(0xffe2c8), Color::hex(0xff4f9a), Color::hex(0xffc21a), Hair::Cap, true, false},
};

// The round frame every avatar sits in; returns the disc that the face is clipped to.
Shape frame(PaintCanvas& c, const Box& d, Color bg) {
  Shape outer = circle(d(50, 50), d(48));
  dropShadow(c, outer, {0, d(2)}, d(3), Color(20, 0, 50, 80));
  // The white circle has radius 48 and the coloured disc 44.5, which leaves a rim of 3.5 units.
  fill(c, outer, Color(255, 255, 255));
  Shape disc = circle(d(50, 50), d(44.5f));
  fill(c, disc, Paint::radial(d(40, 32), lighter(bg, 0.35f), d(62), darker(bg, 0.15f)));
  return disc;
}

// Paints from back to front, and the order matters: shoulders, neck, back hair, head, features,
// glasses, then the front hair over the forehead.
void paintFace(PaintCanvas& c, const Face& f) {
  Box d(c);
  Shape disc = frame(c, d, f.background);
  Color outline = darker(f.skin, 0.45f);
  Shape shoulders = ellipse(d(50, 100), {d(34), d(24)}) & disc;
  fill(c, shoulders, vertical(shoulders, lighter(f.shirt, 0.2f), darker(f.shirt, 0.15f)));
  fill(c, (ellipse(d(50, 78), {d(9), d(5)}) & shoulders), darker(f.shirt, 0.3f));
  // The neck runs from y 62 to 78. The head, drawn later, reaches down to 69 and hides its top
  // end.
  fill(c, box({d(44), d(62), d(12), d(16)}, d(4)), darker(f.skin, 0.12f));

  Vec2 hc = d(50, 46);
  // The head spans x 27 to 73, so the ears are centred on its edges and half of each sticks out.
  Shape head = circle(hc, d(23)) | circle(d(27, 48), d(5.5f)) | circle(d(73, 48), d(5.5f));
  Shape hairBack, hairFront;
  bool back = false;
  switch (f.style) {
    case Hair::Spiky:
      // The huge box width only means "no limit sideways": the box keeps the part of the circle
      // above the hairline. At radius 24 the hair overlaps the head of 23 by one unit.
      hairFront = (circle(hc, d(24)) & box({0, 0, 1e5f, d(40)})) | star(d(50, 25), d(17), d(9), 7, 10).scaledY(d(50, 25), 0.8f);
      break;
    case Hair::Bob:
      hairBack = box({d(24), d(28), d(52), d(46)}, d(20));
      back = true;
      hairFront = (circle(hc, d(24.5f)) & box({0, 0, 1e5f, d(38)})) | ellipse(d(38, 36), {d(14), d(7)}).rotated(d(38, 36), -20);
      break;
    case Hair::Curly: {
      Shape curls = circle(d(50, 22), d(10));
      const float xs[] = {30, 38, 62, 70, 25, 75, 44, 56}, ys[] = {28, 22, 22, 28, 38, 38, 20, 20};
      // The side curls at y 38 would reach down to 47; the ellipse below cuts them at about 35
      // where x is 25.
      for (int i = 0; i < 8; ++i) curls = curls | circle(d(xs[i], ys[i]), d(9));
      // Curls end along a curve that follows the head, not a straight cut.
      hairFront = curls & ellipse(d(50, 16), {d(32), d(30)});
      break;
    }
    case Hair::Cap:
      // The brim runs from x 48 to 82, past the head's right edge at 73, so the cap points
      // sideways.
      hairFront = (circle(hc, d(24)) & box({0, 0, 1e5f, d(36)})) | box({d(48), d(30), d(34), d(7)}, d(3.5f));
      break;
    case Hair::Buns:
      hairBack = circle(d(30, 22), d(10)) | circle(d(70, 22), d(10));
      back = true;
      hairFront = circle(hc, d(24)) & box({0, 0, 1e5f, d(37)});
      break;
    case Hair::Quiff:
      hairFront = (circle(hc, d(24)) & box({0, 0, 1e5f, d(35)})) | ellipse(d(56, 23), {d(18), d(9)}).rotated(d(56, 23), -12);
      break;
  }
  if (back) {
    // A copy grown by one unit and painted first remains visible as a dark outline; head and front
    // hair use the same method.
    fill(c, hairBack.grow(d(1)), darker(f.hair, 0.35f));
    fill(c, hairBack, vertical(hairBack, lighter(f.hair, 0.15f), darker(f.hair, 0.1f)));
  }
  fill(c, head.grow(d(1)), outline);
  fill(c, head, Paint::radial(d(44, 38), lighter(f.skin, 0.25f), d(34), darker(f.skin, 0.08f)));
  // Face: eyes with a glint, cheeks, a wide smile.
  for (float x : {41.0f, 59.0f}) {
    fill(c, ellipse(d(x, 49), {d(3.4f), d(4.4f)}), palette::ink);
    fill(c, circle(d(x + 1.1f, 47.5f), d(1.2f)), Color(255, 255, 255));
  }
  fill(c, ellipse(d(33, 57), {d(4.5f), d(2.8f)}), Color(255, 110, 130, 90));
  fill(c, ellipse(d(67, 57), {d(4.5f), d(2.8f)}), Color(255, 110, 130, 90));
  // Only the part of the circle below y 56 is kept, which gives a smile from 56 to 63. The teeth
  // take its top 3 units, and the tongue, whose circle starts at 61, shows just at the bottom.
  Shape mouth = (circle(d(50, 54), d(9)) & box({0, d(56), 1e5f, d(20)}));
  fill(c, mouth, Color::hex(0x7a1f2e));
  fill(c, (circle(d(50, 54), d(9)) & box({0, d(56), 1e5f, d(3)})).grow(-d(0.3f)), Color(255, 255, 255));
  fill(c, (circle(d(50, 66), d(5)) & mouth), Color::hex(0xff6f8a));
  if (f.freckles)
    for (float x : {34.0f, 37.0f, 63.0f, 66.0f}) fill(c, circle(d(x, 53 + (int(x) % 2)), d(0.9f)), darker(f.skin, 0.3f));
  if (f.glasses) {
    // The rings end at x 49 and 51; the bridge from 48 to 52 overlaps both, so no gap shows.
    Shape glasses = ring(d(41, 49), d(8), d(6.3f)) | ring(d(59, 49), d(8), d(6.3f)) | box({d(48), d(47.5f), d(4), d(2)});
    fill(c, circle(d(41, 49), d(6.5f)) | circle(d(59, 49), d(6.5f)), Color(255, 255, 255, 60));
    fill(c, glasses, palette::ink);
  }
  fill(c, hairFront.grow(d(1)) & disc.grow(d(2)), darker(f.hair, 0.35f));
  fill(c, hairFront, vertical(hairFront, lighter(f.hair, 0.2f), f.hair));
  if (f.style == Hair::Cap) fill(c, circle(d(50, 16), d(3)), lighter(f.hair, 0.5f));
  highlight(c, hairFront.grow(-d(2)), 0.4f);
  highlight(c, disc, 0.35f);
}

void paintGuest(PaintCanvas& c) {
  Box d(c);
  Shape disc = frame(c, d, Color::hex(0x9aa0b5));
  Shape head = circle(d(50, 42), d(17));
  Shape body = ellipse(d(50, 96), {d(32), d(28)}) & disc;
  fill(c, head | body, Color(255, 255, 255, 215));
  // The question mark has the background's base grey, so it looks cut out of the pale head.
  c.drawText("?", d(50, 43), d(24), true, Color::hex(0x9aa0b5));
  highlight(c, disc, 0.35f);
}

}  // namespace

void addAvatars(PictureList& out) {
  for (int i = 0; i < 10; ++i) {
    // The lambda captures its own copy of the face, so it can be run long after this loop has
    // ended.
    Face f = kFaces[i];
    out.push_back({"avatar_" + std::to_string(i), [f](PaintCanvas& c) { paintFace(c, f); }});
  }
  out.push_back({"avatar_guest", paintGuest});
}

}  // namespace zx::art

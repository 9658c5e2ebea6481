#include "arcade/kit2d/kit2d_art.h"

#include <algorithm>

#include "platform/render/picture_library.h"
#include "shell/art/art_kit.h"
#include "shell/art/shell_art.h"

namespace zx::kit2d {

namespace {

using namespace art;

void paintPause(PaintCanvas& c) {
  Box d(c);
  fill(c, box({d(25), d(20), d(17), d(60)}, d(5)) | box({d(58), d(20), d(17), d(60)}, d(5)), Color(255, 255, 255));
}

// The music note with a slash through it.
void paintMusicOff(PaintCanvas& c) {
  Box d(c);
  if (const PictureFn* note = findPicture("glyph_music")) (*note)(c);
  Shape slash = capsule(d(16, 16), d(84, 84), d(5.5f));
  erase(c, slash.grow(d(5)));
  fill(c, slash, Color(255, 255, 255));
}

// A soft round glow: white at the middle fading to nothing at the edge (tinted where it is drawn).
void paintGlow(PaintCanvas& c) {
  Vec2 m = c.center();
  float r = std::min(c.width(), c.height()) * 0.5f;
  c.fillCircle(m, r, Paint::radial(m, Color(255, 255, 255, 255), r, Color(255, 255, 255, 0)));
}

}  // namespace

void paintGlossyBall(PaintCanvas& c, Color color) {
  Box d(c);
  Shape ball = circle(d(50, 50), d(46));
  glossy(c, d, ball, color, Gloss{3.5f, 0, 1.1f, 0.4f, 0.25f, 0.4f});
  fill(c, ellipse(d(36, 30), {d(9), d(6)}).rotated(d(36, 30), -30), Color(255, 255, 255, 210));
}

void registerKit2dArt() {
  static const bool added = [] {
    addToArtSet({{"arcade_pause", paintPause}, {"arcade_music_off", paintMusicOff}, {"arcade_glow", paintGlow}});
    return true;
  }();
  (void)added;
}

}  // namespace zx::kit2d

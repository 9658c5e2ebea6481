// The arena's pictures: the glossy ball in each ball's colour and the spiky chaser.
#include "arcade/arena/arena_look.h"
#include "arcade/arena/arena_module.h"
#include "arcade/kit2d/kit2d_art.h"
#include "shell/art/art_kit.h"

namespace zx {

namespace {

// The core (radius 30) goes over the star's middle, and the ring from 27 to 31 goes on last so
// that it covers the core's edge.
void paintChaser(PaintCanvas& c) {
  art::Box d(c);
  art::Shape spikes = art::star(d(50, 50), d(48), d(33), 12, 0);
  art::glossy(c, d, spikes, Color::hex(0x3A1C8C), art::Gloss{2.5f, 0, 0.7f, 0.3f, 0.25f, 0.45f});
  art::Shape core = art::circle(d(50, 50), d(30));
  art::glossy(c, d, core, Color::hex(0x2A1650), art::Gloss{2, 0, 0.9f, 0.35f, 0.2f, 0.5f});
  art::fill(c, art::ring(d(50, 50), d(31), d(27)), Color(255, 71, 87, 200));
}

}  // namespace

art::PictureList arenaPictures() {
  art::PictureList out;
  // The index in this table is the only link between a picture and its ball: BallLook asks for the
  // same ballPicture(index).
  const std::vector<std::pair<std::string, Color>>& balls = arena::ballColors();
  for (size_t i = 0; i < balls.size(); ++i) {
    Color c = balls[i].second;
    // The painter holds its own copy of the colour, because the loop's local is gone once the list
    // is returned.
    out.push_back({arena::ballPicture(int(i)), [c](PaintCanvas& canvas) { kit2d::paintGlossyBall(canvas, c); }});
  }
  out.push_back({"arena_chaser", paintChaser});
  return out;
}

}  // namespace zx

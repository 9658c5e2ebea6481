// Jump up's pictures: the glossy ball in each colour of the table.
#include "arcade/jumpup/jumpup_look.h"
#include "arcade/jumpup/jumpup_module.h"
#include "arcade/kit2d/kit2d_art.h"

namespace zx {

art::PictureList jumpupPictures() {
  art::PictureList out;
  const std::vector<Color>& colors = jumpup::colorTable();
  for (size_t i = 0; i < colors.size(); ++i) {
    Color c = colors[i];
    out.push_back({jumpup::ballPicture(int(i)), [c](PaintCanvas& canvas) { kit2d::paintGlossyBall(canvas, c); }});
  }
  // The side borders' glow: white fading to nothing away from the edge (tinted by the scene).
  for (bool right : {false, true})
    out.push_back({right ? "jumpup_edge_right_band" : "jumpup_edge_left_band", [right](PaintCanvas& canvas) {
                     float w = float(canvas.width());
                     for (int x = 0; x < canvas.width(); ++x) {
                       float f = (float(x) + 0.5f) / w;
                       float edge = right ? f : 1 - f;
                       canvas.fillRect({float(x), 0, 1, float(canvas.height())},
                                       Paint::solid(Color(255, 255, 255, uint8_t(255 * edge * edge))));
                     }
                   }});
  return out;
}

}  // namespace zx

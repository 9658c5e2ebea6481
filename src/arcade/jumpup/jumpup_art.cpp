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
  return out;
}

}  // namespace zx

/*
 * Places the walls once, when the scene starts, from the main camera's visible corner; with no
 * main camera, screenSize keeps the value it already had. Empty border entries are skipped.
 */
#include "arcade/arena/border.h"

#include "arcade/kit2d/world_stage.h"
#include "platform/app/app.h"
#include "platform/physics2d/physics2d.h"

namespace zx::arena {

using namespace physics2d;

void Border::start() {
  if (Camera2D* cam = Camera2D::main(app())) screenSize = kit2d::screenCorner(*cam);
  for (int i = 0; i < 2; ++i)
    if (borders[size_t(i)]) setWorldPosition(*borders[size_t(i)], {worldPosition(*borders[size_t(i)]).x, 0});
  if (borders[2]) setWorldPosition(*borders[2], {0, -screenSize.y});
  if (borders[3]) setWorldPosition(*borders[3], {0, screenSize.y});
}

}  // namespace zx::arena

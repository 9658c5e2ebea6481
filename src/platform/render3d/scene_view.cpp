#include "platform/render3d/scene_view.h"

#include <chrono>
#include <cmath>

#include "platform/core/app.h"

namespace zx::render3d {

void SceneView3D::draw(ui::DrawContext& ctx) {
  RectF r = ctx.screenRect();
  int w = int(std::lround(r.w)), h = int(std::lround(r.h));
  if (w <= 0 || h <= 0) return;
  if (!collectFrame(world(), float(w) / float(h), frame_)) return;
  std::string error;
  Renderer3D* gl = Renderer3D::forThisThread(&error);
  auto t0 = std::chrono::steady_clock::now();
  if (!gl || !gl->render(frame_, w, h, samples, image_)) {
    if (!reported_) {
      reported_ = true;
      app().log("3D drawing unavailable: " + (error.empty() ? std::string("the frame could not be drawn") : error));
    }
    ctx.renderer.fillGradient(r, frame_.backgroundTop, frame_.backgroundBottom);
    return;
  }
  lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  ctx.renderer.drawPixels(image_.pixels.data(), image_.width, image_.height, r);
}

}  // namespace zx::render3d

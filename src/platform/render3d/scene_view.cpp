/*
 * Draws the 3D world into a rectangle of the 2D UI: each draw gathers a frame, renders it off
 * screen and paints the resulting pixels. worldToReference gathers its own camera frame, so it
 * needs no earlier draw.
 */
#include "platform/render3d/scene_view.h"

#include <chrono>
#include <cmath>

#include "platform/app/app.h"
#include "platform/ui/builder.h"

namespace zx::render3d {

void SceneView3D::draw(ui::DrawContext& ctx) {
  RectF r = ctx.screenRect();
  int w = int(std::lround(r.w)), h = int(std::lround(r.h));
  // A side under half a pixel rounds to zero; leaving here also keeps the aspect ratio below from
  // dividing by zero.
  if (w <= 0 || h <= 0) return;
  if (!collectFrame(world(), float(w) / float(h), frame_)) return;
  std::string error;
  Renderer3D* gl = Renderer3D::shared(&error);
  auto t0 = std::chrono::steady_clock::now();
  if (!gl || !gl->render(frame_, w, h, samples, image_)) {
    // The flag limits the log to one message per view, though the attempt is repeated on every
    // draw.
    if (!reported_) {
      reported_ = true;
      app().log("3D drawing unavailable: " + (error.empty() ? std::string("the frame could not be drawn") : error));
    }
    ctx.renderer.fillGradient(r, frame_.backgroundTop, frame_.backgroundBottom);
    return;
  }
  // The clock starts after the renderer is obtained, so its creation is not counted.
  lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  ctx.renderer.drawPixels(image_.pixels.data(), image_.width, image_.height, r);
}

SceneView3D* addSceneView(World& world, int sortingOrder) {
  GameObject* root = ui::canvas(world, "SceneView", sortingOrder);
  return root->addComponent<SceneView3D>();
}

std::optional<Vec2> worldToReference(App& app, const glm::vec3& point) {
  float aspect = ui::kReferenceWidth / ui::kReferenceHeight;
  Frame3D frame;
  // Only the camera is needed: the frame's items stay empty when nothing else is asked for.
  if (!collectCamera(app.world(), aspect, frame)) return std::nullopt;
  glm::vec4 clip = frame.projection * frame.view * glm::vec4(point, 1.0f);
  // Dividing by a w of zero or less would fail or mirror points behind the camera into view.
  if (clip.w <= 1e-5f) return std::nullopt;
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Flips y: ndc (0, 0.5) becomes (540, 480).
  return Vec2{(ndc.x * 0.5f + 0.5f) * ui::kReferenceWidth, (0.5f - ndc.y * 0.5f) * ui::kReferenceHeight};
}

}  // namespace zx::render3d

#pragma once
// The 3D scene inside the 2D UI: a graphic that draws what the scene's camera sees into its rectangle,
// through the off-screen GL renderer (frame3d.h), and hands the pixels to the app's renderer. Placed on
// the lowest canvas of a 3D scene, it lies under every label and button; the window and the headless
// screenshots draw it the same way. Where no GL context can be made, it says why once in the debug log
// and shows the camera's background alone, so the game stays playable.
#include <optional>
#include <string>

#include "platform/render3d/frame3d.h"
#include "platform/ui/graphic.h"

namespace zx::render3d {

class SceneView3D : public ui::Graphic {
 public:
  // 1: plain pixels; 4: smoothed edges, at about ten times the rasterizer's work on llvmpipe (see
  // docs/performance.md), so the games draw with 1.
  int samples = 1;

  SceneView3D() { raycastTarget = false; }
  void draw(ui::DrawContext& ctx) override;

  // The frame drawn last (tests and benchmarks read it).
  const Image3D& lastImage() const { return image_; }
  double lastRenderMilliseconds() const { return lastMs_; }

 private:
  Frame3D frame_;
  Image3D image_;
  bool reported_ = false;
  double lastMs_ = 0;
};

// The canvas a 3D scene is seen through: a root named "SceneView" holding a SceneView3D over the whole
// screen, drawn before (under) every other canvas.
SceneView3D* addSceneView(World& world, int sortingOrder = -100);

// Where a world point appears in the UI's reference space (1080 x 1920, y down) through the scene's camera;
// nothing when the scene has no camera or the point is behind it. For labels that float over 3D objects.
std::optional<Vec2> worldToReference(App& app, const glm::vec3& point);

}  // namespace zx::render3d

#pragma once
// The components a 3D scene is made of:
//   Camera3D      where the picture is taken from: a perspective camera looking along its object's +z,
//                 with the background it clears to (a vertical gradient, or one colour).
//   Light3D       the sun: a directional light shining along its object's +z, with the ambient light
//                 from the sky above and the ground below.
//   MeshRenderer  draws a mesh at its object's place, its colours multiplied by `color`.
// A SceneView3D (scene_view.h) on a canvas draws what the scene's first enabled camera sees, under the
// 2D UI of the canvases drawn after it.
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render3d/mesh.h"

namespace zx::render3d {

class Camera3D : public Component {
 public:
  unsigned componentKinds() const override { return kKindScene3D; }
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 200;
  Color backgroundTop = Color::hex(0x3B1478);
  Color backgroundBottom = Color::hex(0x1B3FA6);
  void setBackground(Color c) { backgroundTop = backgroundBottom = c; }
};

class Light3D : public Component {
 public:
  unsigned componentKinds() const override { return kKindScene3D; }
  Color color = Color(255, 248, 236);
  float intensity = 0.85f;
  Color skyAmbient = Color(150, 150, 175);
  Color groundAmbient = Color(70, 60, 95);
};

class MeshRenderer : public Component {
 public:
  unsigned componentKinds() const override { return kKindScene3D; }
  MeshPtr mesh;
  Color color;          // multiplies the mesh's colours; alpha below 255 draws it see-through
  bool lit = true;      // false: drawn in its flat colour, untouched by the light (glows, stars, splashes)
  float shininess = 0;  // 0: matte; up to 1: a bright highlight (balls)

  MeshRenderer() = default;
  explicit MeshRenderer(MeshPtr m, Color c = {}) : mesh(std::move(m)), color(c) {}
};

}  // namespace zx::render3d

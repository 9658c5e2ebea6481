#pragma once
// One picture of a 3D scene as the drawing layer takes it: the camera, the light and the list of meshes
// with their places, independent of objects and of GL. collectFrame() reads it off an app's objects;
// Renderer3D turns it into pixels. Tests and benchmarks build frames by hand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/math.h"
#include "platform/render3d/mesh.h"

namespace zx {
class World;
}

namespace zx::render3d {

struct DrawItem {
  MeshPtr mesh;
  glm::mat4 model{1.0f};
  Color color;
  bool lit = true;
  float shininess = 0;
};

struct Frame3D {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  Color backgroundTop = Color::hex(0x3B1478), backgroundBottom = Color::hex(0x1B3FA6);
  glm::vec3 lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));  // where the light travels
  Color lightColor = Color(255, 248, 236);
  float lightIntensity = 0.85f;
  Color skyAmbient = Color(150, 150, 175), groundAmbient = Color(70, 60, 95);
  std::vector<DrawItem> items;

  void setBackground(Color c) { backgroundTop = backgroundBottom = c; }
  // A perspective camera at `position` looking at `target` (left-handed: +x right, +y up on screen).
  void lookAt(glm::vec3 position, glm::vec3 target, float fovDegrees, float aspect, float nearPlane = 0.1f,
              float farPlane = 200.0f);
};

// The frame seen by the world's first enabled Camera3D (lit by its first enabled Light3D, or by the
// default sun), for a picture of the given width / height; false when the scene has no camera.
bool collectFrame(const World& world, float aspect, Frame3D& out);
// The camera and light part of collectFrame alone (no meshes).
bool collectCamera(const World& world, float aspect, Frame3D& out);

// Pixels of a picture: ARGB words (0xAARRGGBB), rows from the top.
struct Image3D {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  Color at(int x, int y) const {
    uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
    return Color(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
  }
};

// Draws frames with OpenGL 3.3 core through Mesa's software rasterizer (llvmpipe) on EGL's surfaceless
// platform: off-screen, with a depth buffer, the same pixels with or without a display or a GPU. One for
// the process, made on first use; its GL context lives on a drawing thread of its own (so it never meets
// a window's GL context), and a call waits for that thread's answer.
class Renderer3D {
 public:
  // The process's renderer; nullptr when no GL context can be made, with the reason in *error (the same
  // reason every time: a failed start is not retried).
  static Renderer3D* shared(std::string* error = nullptr);
  virtual ~Renderer3D() = default;

  // Draws the frame at width x height into `out` (resized as needed). `samples`: 1 for plain pixels,
  // 4 for smoothed edges.
  virtual bool render(const Frame3D& frame, int width, int height, int samples, Image3D& out) = 0;
  // What draws: "llvmpipe (LLVM 15.0.6, 256 bits)" or similar.
  virtual std::string rendererName() const = 0;
  // Meshes held on the GPU (released a few frames after their last user is gone).
  virtual size_t cachedMeshes() const = 0;
  // Triangles and draw calls of the last frame, after leaving out what lies outside the view.
  virtual size_t lastTriangles() const = 0;
  virtual size_t lastDrawCalls() const = 0;
};

}  // namespace zx::render3d

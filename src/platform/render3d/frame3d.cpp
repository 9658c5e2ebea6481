#include "platform/render3d/frame3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/spatial.h"
#include "platform/ui/canvas.h"

namespace zx::render3d {

namespace {

// What one walk over the world finds: the meshes with their places, and the first enabled camera and
// light, in hierarchy order. Objects that never had a 3D component are passed without asking their
// components, and their matrices are only worked out when children need them: a helix ring's hundred
// fragments carry colliders, not meshes.
struct SceneWalk {
  std::vector<DrawItem>* items = nullptr;  // nullptr: the camera and light alone
  const Camera3D* camera = nullptr;
  const Light3D* light = nullptr;

  void visit(const GameObject& o, const glm::mat4& parent) {
    if (!o.activeSelf() || o.isPendingDestroy()) return;
    bool has3D = o.mayHave(kKindScene3D);
    if (!has3D && o.children().empty()) return;
    glm::mat4 world = parent * spatial::localMatrix(o.transform());
    if (has3D) {
      for (const auto& c : o.components()) {
        const Component* component = c.get();
        if (component->isDestroyed() || !component->enabled()) continue;
        if (auto* r = dynamic_cast<const MeshRenderer*>(component)) {
          if (items && r->mesh) items->push_back({r->mesh, world, r->color, r->lit, r->shininess});
        } else if (auto* cam = dynamic_cast<const Camera3D*>(component)) {
          if (!camera) camera = cam;
        } else if (auto* l = dynamic_cast<const Light3D*>(component)) {
          if (!light) light = l;
        }
      }
    }
    for (auto& child : o.children()) visit(*child, world);
  }

  void walk(const World& world) {
    world.forEachRoot([&](GameObject& root) {
      if (root.getComponent<ui::Canvas>()) return;  // the 2D UI has no meshes
      visit(root, glm::mat4(1.0f));
    });
  }
};

// The camera's and the light's part of a frame.
void takeCamera(const Camera3D& camera, const Light3D* light, float aspect, Frame3D& out) {
  const GameObject& eye = camera.gameObject();
  glm::vec3 position = spatial::worldPosition(eye);
  glm::quat rotation = spatial::worldRotation(eye);
  glm::mat4 cameraWorld = glm::mat4_cast(rotation);
  cameraWorld[3] = glm::vec4(position, 1.0f);
  out.cameraPosition = position;
  out.view = glm::inverse(cameraWorld);
  out.projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearPlane, camera.farPlane);
  out.backgroundTop = camera.backgroundTop;
  out.backgroundBottom = camera.backgroundBottom;
  if (light) {
    out.lightDirection = spatial::forward(light->gameObject());
    out.lightColor = light->color;
    out.lightIntensity = light->intensity;
    out.skyAmbient = light->skyAmbient;
    out.groundAmbient = light->groundAmbient;
  }
}

}  // namespace

void Frame3D::lookAt(glm::vec3 position, glm::vec3 target, float fovDegrees, float aspect, float nearPlane,
                     float farPlane) {
  cameraPosition = position;
  view = glm::lookAtLH(position, target, glm::vec3(0, 1, 0));
  projection = glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearPlane, farPlane);
}

bool collectFrame(const World& world, float aspect, Frame3D& out) {
  out.items.clear();
  SceneWalk walk;
  walk.items = &out.items;
  walk.walk(world);
  if (!walk.camera) {
    out.items.clear();
    return false;
  }
  takeCamera(*walk.camera, walk.light, aspect, out);
  return true;
}

bool collectCamera(const World& world, float aspect, Frame3D& out) {
  SceneWalk walk;
  walk.walk(world);
  if (!walk.camera) return false;
  takeCamera(*walk.camera, walk.light, aspect, out);
  return true;
}

}  // namespace zx::render3d

#include "platform/render3d/frame3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/spatial.h"
#include "platform/ui/canvas.h"

namespace zx::render3d {

namespace {

void collectTree(const GameObject& o, const glm::mat4& parent, std::vector<DrawItem>& out) {
  if (!o.activeSelf() || o.isPendingDestroy()) return;
  glm::mat4 world = parent * spatial::localMatrix(o.transform());
  o.forEachComponent<MeshRenderer>([&](const MeshRenderer& r) {
    if (r.enabled() && r.mesh) out.push_back({r.mesh, world, r.color, r.lit, r.shininess});
  });
  for (auto& child : o.children()) collectTree(*child, world, out);
}

}  // namespace

void Frame3D::lookAt(glm::vec3 position, glm::vec3 target, float fovDegrees, float aspect, float nearPlane,
                     float farPlane) {
  cameraPosition = position;
  view = glm::lookAtLH(position, target, glm::vec3(0, 1, 0));
  projection = glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearPlane, farPlane);
}

bool collectFrame(const World& world, float aspect, Frame3D& out) {
  if (!collectCamera(world, aspect, out)) return false;
  out.items.clear();
  world.forEachRoot([&](GameObject& root) {
    if (root.getComponent<ui::Canvas>()) return;  // the 2D UI has no meshes
    collectTree(root, glm::mat4(1.0f), out.items);
  });
  return true;
}

bool collectCamera(const World& world, float aspect, Frame3D& out) {
  Camera3D* camera = nullptr;
  for (Camera3D* c : world.findComponents<Camera3D>())
    if (c->enabled()) {
      camera = c;
      break;
    }
  if (!camera) return false;
  const GameObject& eye = camera->gameObject();
  glm::vec3 position = spatial::worldPosition(eye);
  glm::quat rotation = spatial::worldRotation(eye);
  glm::mat4 cameraWorld = glm::mat4_cast(rotation);
  cameraWorld[3] = glm::vec4(position, 1.0f);
  out.cameraPosition = position;
  out.view = glm::inverse(cameraWorld);
  out.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, camera->nearPlane, camera->farPlane);
  out.backgroundTop = camera->backgroundTop;
  out.backgroundBottom = camera->backgroundBottom;
  for (Light3D* light : world.findComponents<Light3D>())
    if (light->enabled()) {
      out.lightDirection = spatial::forward(light->gameObject());
      out.lightColor = light->color;
      out.lightIntensity = light->intensity;
      out.skyAmbient = light->skyAmbient;
      out.groundAmbient = light->groundAmbient;
      break;
    }
  return true;
}

}  // namespace zx::render3d

/*
 * Builds the basic objects of a 2D scene: a camera, a canvas with a world view on it, and plain
 * objects placed at a world position. The camera itself is made through worldObject().
 */
#include "arcade/kit2d/world_stage.h"

#include "platform/core/world.h"
#include "platform/physics2d/pose2d.h"
#include "platform/ui/builder.h"

namespace zx::kit2d {

physics2d::Camera2D* addCamera(World& world, float orthographicSize, Vec2 at, const std::string& name) {
  GameObject* o = worldObject(world, name, at);
  auto* cam = o->addComponent<physics2d::Camera2D>();
  cam->orthographicSize = orthographicSize;
  return cam;
}

GameObject* addWorldView(World& world, int sortingOrder, const std::string& name) {
  GameObject* canvas = ui::canvas(world, name, sortingOrder);
  // The view is a child of the canvas; callers get the canvas back.
  GameObject* view = ui::node(canvas, "WorldView");
  view->addComponent<physics2d::WorldView2D>();
  return canvas;
}

GameObject* worldObject(World& world, const std::string& name, Vec2 at, GameObject* parent) {
  GameObject* o = world.create(name, parent);
  o->transform().localPosition = {at.x, at.y, 0};
  return o;
}

// orthographicSize is half the visible height: size 5 with the camera at y = 2 puts the top edge
// at 7.
Vec2 screenCorner(const physics2d::Camera2D& camera) {
  Vec2 c = physics2d::worldPosition(camera.gameObject());
  return {c.x + camera.halfWidth(), c.y + camera.orthographicSize};
}

}  // namespace zx::kit2d

#pragma once
// What every 2D arcade scene stands on: its camera, the full-screen canvas below the game's screens whose
// view draws the world through that camera, and objects placed in world units. The world is y up, in
// units of the camera's orthographic size (5 shows ten units from the bottom of the screen to its top).
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics2d/world_view2d.h"

namespace zx {
class World;
}

namespace zx::kit2d {

// The camera of the scene's world, at `at`.
physics2d::Camera2D* addCamera(World& world, float orthographicSize, Vec2 at = {0, 0},
                               const std::string& name = "Main Camera");

// A root canvas (drawn below canvases of a higher order) holding a full-screen view of the world.
GameObject* addWorldView(World& world, int sortingOrder = -10, const std::string& name = "WorldCanvas");

// An object of the world at `at` (world units) under `parent` (nullptr: a root of the scene).
GameObject* worldObject(World& world, const std::string& name, Vec2 at, GameObject* parent = nullptr);

// The world's top-right corner as the camera sees it from where it stands now: its half width and half
// height added to its position.
Vec2 screenCorner(const physics2d::Camera2D& camera);

}  // namespace zx::kit2d

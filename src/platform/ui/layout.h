#pragma once
// Where UI objects are: every UI object's rectangle is computed from its parent's, in the 1080x1920
// reference space (y down), from the anchors, pivot, offsets and scale of its RectLayout. A parent with a
// grid layout places its active children in cells instead.
#include <functional>

#include "platform/core/math.h"

namespace zx {
class GameObject;
}

namespace zx::ui {

// The rectangle and the accumulated scale of a UI object.
struct Placement {
  RectF rect;
  float scale = 1;  // product of the localScale.x of the object and its ancestors
};

// The reference rectangle of the whole UI (a root object with a Canvas).
RectF referenceRect();

// Placement of `child` inside a parent placed at `parent`.
Placement placeChild(const GameObject& child, const Placement& parent);
// Calls fn(child, placement) for every child of `parent` (itself placed at `at`), in hierarchy order: the
// placements placeChild gives, with the parent's grid looked up and its cells counted once, not per child.
void forEachChildPlacement(const GameObject& parent, const Placement& at,
                           const std::function<void(GameObject& child, const Placement& placement)>& fn);
// Placement of any object, walking up to its root.
Placement placementOf(const GameObject& object);
inline RectF rectOf(const GameObject& object) { return placementOf(object).rect; }

}  // namespace zx::ui

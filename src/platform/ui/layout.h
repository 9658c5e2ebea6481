#pragma once
// Where UI objects are: every UI object's rectangle is computed from its parent's, in the 1080x1920
// reference space (y down), from the anchors, pivot, offsets and scale of its RectLayout. A parent with a
// grid layout places its active children in cells instead.
#include <functional>

#include "platform/core/math.h"
#include "platform/ui/event_system.h"

namespace zx {
class AppCore;
class GameObject;
}

namespace zx::ui {

// The window as the layout sees it, in reference units: the whole window (beyond the 9:16 frame when
// its shape differs), and how far the safe area's top and bottom edges lie beyond the frame's (<= 0 at
// the top, >= 0 at the bottom).
struct ScreenFrame {
  RectF window{0, 0, kReferenceWidth, kReferenceHeight};
  float topShift = 0, bottomShift = 0;
};

// The rectangle and the accumulated scale of a UI object, and the window it is laid out in.
struct Placement {
  RectF rect;       // where the object is drawn and takes presses
  float scale = 1;  // product of the localScale.x of the object and its ancestors
  ScreenFrame frame;
  // Where its children are laid out: the same as `rect`, except for an object that covers the window,
  // whose children keep to the rectangle the layout gave it.
  RectF inner;
};

// The reference rectangle of the whole UI (a root object with a Canvas).
RectF referenceRect();
// The frame of a screen of `width` x `height` pixels with the given safe area (in the same pixels).
ScreenFrame screenFrame(int width, int height, RectI safeArea);
// The frame of an app's screen as it is now.
ScreenFrame screenFrameOf(const AppCore& app);
// Where a root object (a canvas) is placed in an app whose screen is `frame`.
inline Placement rootPlacement(const ScreenFrame& frame) { return {referenceRect(), 1, frame, referenceRect()}; }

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

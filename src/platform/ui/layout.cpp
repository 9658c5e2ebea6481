#include "platform/ui/layout.h"

#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout.h"

namespace zx::ui {

RectF referenceRect() { return {0, 0, kReferenceWidth, kReferenceHeight}; }

Placement placeChild(const GameObject& child, const Placement& parent) {
  const RectLayout& l = child.transform().rect;
  const float ps = parent.scale;
  RectF r;
  GridLayout* grid = child.parent() ? child.parent()->getComponent<GridLayout>() : nullptr;
  if (grid && grid->enabled()) {
    int index = grid->indexOf(child);
    r = grid->cell(index < 0 ? 0 : index, grid->activeCount(), parent.rect, ps);
  } else {
    float ax0 = parent.rect.x + l.anchorMin.x * parent.rect.w;
    float ax1 = parent.rect.x + l.anchorMax.x * parent.rect.w;
    float ay0 = parent.rect.y + l.anchorMin.y * parent.rect.h;
    float ay1 = parent.rect.y + l.anchorMax.y * parent.rect.h;
    r.w = (ax1 - ax0) + l.sizeDelta.x * ps;
    r.h = (ay1 - ay0) + l.sizeDelta.y * ps;
    r.x = ax0 + (ax1 - ax0) * l.pivot.x + l.anchoredPosition.x * ps - r.w * l.pivot.x;
    r.y = ay0 + (ay1 - ay0) * l.pivot.y + l.anchoredPosition.y * ps - r.h * l.pivot.y;
  }
  // The object's own scale shrinks or grows it about its pivot, and everything inside with it.
  float s = child.transform().localScale.x;
  if (s != 1.0f) {
    float px = r.x + r.w * l.pivot.x, py = r.y + r.h * l.pivot.y;
    r = {px - r.w * s * l.pivot.x, py - r.h * s * l.pivot.y, r.w * s, r.h * s};
  }
  return {r, ps * s};
}

Placement placementOf(const GameObject& object) {
  if (!object.parent()) {
    Placement root{referenceRect(), 1};
    // A root is the canvas itself; it fills the reference space.
    return root;
  }
  return placeChild(object, placementOf(*object.parent()));
}

}  // namespace zx::ui

#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/core/app_core.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout.h"

namespace zx::ui {

RectF referenceRect() { return {0, 0, kReferenceWidth, kReferenceHeight}; }

ScreenFrame screenFrame(int width, int height, RectI safeArea) {
  const ScreenMapping m = screenMapping(width, height);
  ScreenFrame f;
  const Vec2 lo = m.toReference({0, 0}), hi = m.toReference({float(width), float(height)});
  f.window = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  const float safeTop = m.toReference({0, float(safeArea.y)}).y;
  const float safeBottom = m.toReference({0, float(safeArea.y + safeArea.h)}).y;
  f.topShift = std::min(0.0f, safeTop);
  f.bottomShift = std::max(0.0f, safeBottom - kReferenceHeight);
  return f;
}

namespace {

const GridLayout* enabledGrid(const GameObject& parent) {
  const GridLayout* grid = parent.getComponent<GridLayout>();
  return grid && grid->enabled() ? grid : nullptr;
}

// `grid`: the parent's enabled grid, if any, with the child's cell and the number of cells.
Placement place(const GameObject& child, const Placement& parent, const GridLayout* grid, int cell, int cells) {
  const RectLayout& l = child.transform().rect;
  const float ps = parent.scale;
  const RectF& in = parent.inner;
  RectF r;
  if (grid) {
    r = grid->cell(cell, cells, in, ps);
  } else {
    float ax0 = in.x + l.anchorMin.x * in.w;
    float ax1 = in.x + l.anchorMax.x * in.w;
    float ay0 = in.y + l.anchorMin.y * in.h;
    float ay1 = in.y + l.anchorMax.y * in.h;
    r.w = (ax1 - ax0) + l.sizeDelta.x * ps;
    r.h = (ay1 - ay0) + l.sizeDelta.y * ps;
    r.x = ax0 + (ax1 - ax0) * l.pivot.x + l.anchoredPosition.x * ps - r.w * l.pivot.x;
    r.y = ay0 + (ay1 - ay0) * l.pivot.y + l.anchoredPosition.y * ps - r.h * l.pivot.y;
  }
  switch (l.edge) {
    case ScreenEdge::None:
    case ScreenEdge::Window: break;
    case ScreenEdge::Top: r.y += parent.frame.topShift; break;
    case ScreenEdge::Bottom: r.y += parent.frame.bottomShift; break;
  }
  // The object's own scale shrinks or grows it about its pivot, and everything inside with it.
  float s = child.transform().localScale.x;
  if (s != 1.0f) {
    float px = r.x + r.w * l.pivot.x, py = r.y + r.h * l.pivot.y;
    r = {px - r.w * s * l.pivot.x, py - r.h * s * l.pivot.y, r.w * s, r.h * s};
  }
  if (const float c = l.centreScale; c != 1.0f) {
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    r = {cx - r.w * c * 0.5f, cy - r.h * c * 0.5f, r.w * c, r.h * c};
    s *= c;
  }
  // Covering the window: drawn over all of it, while what it holds keeps to the layout.
  if (l.edge == ScreenEdge::Window) return {parent.frame.window, ps * s, parent.frame, r};
  return {r, ps * s, parent.frame, r};
}

}  // namespace

Placement placeChild(const GameObject& child, const Placement& parent) {
  const GridLayout* grid = child.parent() ? enabledGrid(*child.parent()) : nullptr;
  if (!grid) return place(child, parent, nullptr, 0, 0);
  int index = grid->indexOf(child);
  return place(child, parent, grid, index < 0 ? 0 : index, grid->activeCount());
}

void forEachChildPlacement(const GameObject& parent, const Placement& at,
                           const std::function<void(GameObject& child, const Placement& placement)>& fn) {
  const GridLayout* grid = enabledGrid(parent);
  const int cells = grid ? grid->activeCount() : 0;
  int next = 0;  // cell of the next active child; an inactive one is placed as the first cell
  for (size_t i = 0; i < parent.childCount(); ++i) {
    GameObject& child = *parent.child(i);
    bool active = child.activeSelf();
    fn(child, place(child, at, grid, active ? next : 0, cells));
    if (active) ++next;
  }
}

ScreenFrame screenFrameOf(const AppCore& app) {
  return screenFrame(app.screenWidth(), app.screenHeight(), app.safeArea());
}

Placement placementOf(const GameObject& object) {
  // A root is the canvas itself; it fills the reference space, in the app's window.
  if (!object.parent()) return rootPlacement(screenFrameOf(object.world().core()));
  return placeChild(object, placementOf(*object.parent()));
}

}  // namespace zx::ui

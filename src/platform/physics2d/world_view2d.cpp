/*
 * Places the 2D world on the screen and paints it when the UI draws the view. WorldView2D::draw
 * finds the camera, hands it the view's rectangle, gathers and sorts the drawables, then calls
 * draw2D on each. Points go from world to viewport to reference pixels in the camera, and from
 * there to the screen in WorldDrawContext. The rectangle must be set before anything is converted,
 * since the view's width and the pixel scale come from it.
 */
#include "platform/physics2d/world_view2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/app_core.h"
#include "platform/physics2d/pose2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"

namespace zx::physics2d {

Camera2D* Camera2D::main(AppCore& app) {
  Camera2D* found = nullptr;
  app.world().forEachRoot([&](GameObject& root) {
    if (!found) found = root.getComponentInChildren<Camera2D>();
  });
  return found;
}

Vec2 Camera2D::center() const { return worldPosition(gameObject()) + shakeOffset; }

Vec2 Camera2D::worldToViewport(Vec2 w) const {
  Vec2 c = center();
  // With the camera at (0, 0) and orthographicSize 5, a point at y 5 gives 5 / 10 + 0.5 = 1, the
  // top edge.
  return {(w.x - c.x) / (2 * halfWidth()) + 0.5f, (w.y - c.y) / (2 * orthographicSize) + 0.5f};
}

Vec2 Camera2D::viewportToWorld(Vec2 v) const {
  Vec2 c = center();
  return {c.x + (v.x - 0.5f) * 2 * halfWidth(), c.y + (v.y - 0.5f) * 2 * orthographicSize};
}

Vec2 Camera2D::worldToReference(Vec2 w) const {
  Vec2 v = worldToViewport(w);
  // Viewport y grows upwards and reference y downwards, so y is flipped: 1 lands on viewRect.y.
  return {viewRect.x + v.x * viewRect.w, viewRect.y + (1 - v.y) * viewRect.h};
}

Vec2 Camera2D::referenceToWorld(Vec2 r) const {
  return viewportToWorld({(r.x - viewRect.x) / viewRect.w, 1 - (r.y - viewRect.y) / viewRect.h});
}

Vec2 WorldDrawContext::toScreen(Vec2 world) const { return ui.mapping.toScreen(camera.worldToReference(world)); }

float WorldDrawContext::toScreenLength(float worldLength) const {
  return worldLength * camera.referencePixelsPerUnit() * ui.mapping.scale;
}

void Sprite2D::draw2D(const WorldDrawContext& ctx) {
  if (sprite.empty() || color.a == 0) return;
  Pose2D p = worldPose(gameObject());
  float w = ctx.toScreenLength(size.x * std::fabs(p.scale.x)), h = ctx.toScreenLength(size.y * std::fabs(p.scale.y));
  if (w < 0.5f || h < 0.5f) return;
  Vec2 c = ctx.toScreen(p.position);
  // The world turns counter-clockwise, the screen's rotation is clockwise.
  ctx.renderer.drawPicture(sprite, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, color.scaledAlpha(ctx.ui.alpha), -p.angle);
}

namespace {
void collect(GameObject& o, std::vector<Drawable2D*>& out) {
  // Returning here drops the whole subtree, so children of an inactive object are not drawn even
  // if they are active themselves.
  if (!o.activeSelf() || o.isPendingDestroy()) return;
  o.forEachComponent<Drawable2D>([&](Drawable2D& d) {
    if (d.enabled()) out.push_back(&d);
  });
  for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}
}  // namespace

void WorldView2D::draw(ui::DrawContext& ctx) {
  Camera2D* cam = Camera2D::main(core());
  if (!cam) return;
  cam->viewRect = ctx.rect;
  std::vector<Drawable2D*> items;
  core().world().forEachRoot([&](GameObject& root) {
    if (!root.getComponent<ui::Canvas>()) collect(root, items);
  });
  std::stable_sort(items.begin(), items.end(),
                   [](const Drawable2D* a, const Drawable2D* b) { return a->sortingOrder < b->sortingOrder; });
  ctx.renderer.pushClip(ctx.screenRect());
  WorldDrawContext w{ctx.renderer, ctx, *cam};
  for (Drawable2D* d : items) d->draw2D(w);
  ctx.renderer.popClip();
}

}  // namespace zx::physics2d

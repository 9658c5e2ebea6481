/*
 * Turns pointer, key and text events into calls on controls, and paints the canvases. Pointer
 * positions are converted to reference space, hitTest() picks the topmost target, and controlOf()
 * climbs from there to the control that handles the press. Drawing and hit-testing walk the same
 * tree from the same root placement in the same order, so what is drawn last is also hit first; a
 * change to one walk usually needs its counterpart in the other. The pressed, selected and focused
 * references carry state from one event to the next.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/app_core.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/theme.h"

namespace zx::ui {

namespace {

// Wide enough to clip nothing: objects may lie outside the reference screen (slid away, scrolled).
constexpr RectF kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

// A raycast target with where it was placed, in draw order.
struct Target {
  GameObject* object;
  RectF rect;
};

// The part of a rectangle inside a clip; empty (zero size) when they do not meet.
RectF clipped(const RectF& r, const RectF& clip) {
  // Without the zero floor, rectangles that do not meet would get a negative size: 0 to 100
  // against a clip of 150 to 250 gives x0 = 150 and x1 = 100.
  float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
  float x1 = std::min(r.right(), clip.right()), y1 = std::min(r.bottom(), clip.bottom());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// `clip` is what the masks above leave visible: only that part of a target takes presses, as only that
// part is drawn.
void collectTargets(GameObject& o, const Placement& at, const RectF& clip, std::vector<Target>& out, bool blocked) {
  if (!o.activeSelf() || o.isPendingDestroy()) return;
  // `blocked` is passed by value, so a group shuts out this object and its descendants but not its
  // siblings. Group opacity is not consulted: a fully faded group still takes presses unless
  // blocksRaycasts is off.
  if (o.mayHave(kKindGroup) &&
      o.getComponentIf<CanvasGroup>([](const CanvasGroup& g) { return g.enabled() && !g.blocksRaycasts; }))
    blocked = true;
  RectF visible = clipped(at.rect, clip);
  if (!blocked && visible.w > 0 && visible.h > 0 &&
      o.getComponentIf<Graphic>([](const Graphic& g) { return g.enabled() && g.raycastTarget; }))
    out.push_back({&o, visible});
  // Only a mask narrows the clip for children. Otherwise they keep the clip from above, since they
  // may reach beyond their parent and still be visible.
  const RectF& inner = o.getComponent<RectMask>() ? visible : clip;
  if (inner.w <= 0 || inner.h <= 0) return;
  forEachChildPlacement(o, at, [&](GameObject& ch, const Placement& p) { collectTargets(ch, p, inner, out, blocked); });
}

void drawTree(GameObject& o, const Placement& at, DrawContext& parentCtx) {
  if (!o.activeSelf() || o.isPendingDestroy()) return;
  // Works on a copy, so opacity, rectangle and scale changes reach the children but not the
  // siblings.
  DrawContext ctx = parentCtx;
  ctx.rect = at.rect;
  ctx.scale = at.scale;
  if (o.mayHave(kKindGroup))
    o.forEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
      // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
      if (g.enabled()) ctx.alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    });
  // Below this opacity the whole subtree is skipped; 0.003 of 255 is less than one alpha step.
  if (ctx.alpha <= 0.003f) return;
  o.forEachComponent<Graphic>([&](Graphic& g) {
    if (g.enabled()) g.draw(ctx);
  });
  bool masked = o.getComponent<RectMask>() != nullptr;
  // Pushed after the object's own graphics, so the mask clips only its children. There must be no
  // return between this and popClip().
  if (masked) ctx.renderer.pushClip(ctx.mapping.toScreen(at.rect));
  forEachChildPlacement(o, at, [&](GameObject& ch, const Placement& p) { drawTree(ch, p, ctx); });
  if (masked) ctx.renderer.popClip();
}

// A press often lands on a child such as a caption, so the search climbs through the parents.
// Disabled controls are passed over in favour of an enabled ancestor.
Selectable* controlOf(GameObject* o) {
  for (; o; o = o->parent())
    if (auto* s = o->getComponent<Selectable>(); s && s->enabled()) return s;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(AppCore& app) : app_(app) {}

ScreenMapping screenMapping(int width, int height) {
  ScreenMapping m;
  // The floor of 1 keeps the scale above zero, as toReference() divides by it.
  float sw = float(std::max(width, 1)), sh = float(std::max(height, 1));
  // The tighter dimension decides: 1080 x 2400 gives min(1, 1.25) = 1 and bars of 240 above and
  // below.
  m.scale = std::min(sw / kReferenceWidth, sh / kReferenceHeight);
  m.offset = {(sw - kReferenceWidth * m.scale) * 0.5f, (sh - kReferenceHeight * m.scale) * 0.5f};
  return m;
}

ScreenMapping EventSystem::mapping() const { return screenMapping(app_.screenWidth(), app_.screenHeight()); }

Placement EventSystem::root() const {
  return rootPlacement(screenFrameOf(app_));
}

std::vector<Canvas*> EventSystem::canvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  app_.world().forEachRoot([&](GameObject& root) {
    if (!root.activeSelf() || root.isPendingDestroy()) return;
    if (auto* c = root.getComponent<Canvas>(); c && c->enabled()) out.push_back(c);
  });
  // The sort must be stable, so that canvases with equal sortingOrder keep their hierarchy order.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

GameObject* EventSystem::hitTest(Vec2 point) const {
  std::vector<Target> targets;
  const Placement at = root();
  for (Canvas* c : canvasesInDrawOrder())
    collectTargets(c->gameObject(), at, kNoClip, targets, false);
  // Targets were gathered in draw order, so the first match from the back is the topmost one.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->rect.contains(point)) return it->object;
  return nullptr;
}

GameObject* EventSystem::controlAt(Vec2 point) const {
  Selectable* s = controlOf(hitTest(point));
  return s ? &s->gameObject() : nullptr;
}

InputField* EventSystem::focusedField() const {
  GameObject* o = focused_.get();
  return o ? o->getComponent<InputField>() : nullptr;
}

void EventSystem::focus(InputField* field) {
  InputField* old = focusedField();
  // The new focus is stored before the old field ends its edit, so code run by endEdit() already
  // sees it.
  focused_ = field ? Ref<GameObject>(&field->gameObject()) : Ref<GameObject>();
  if (old && old != field) old->endEdit();
}

void EventSystem::pointerDown(Vec2 point) {
  GameObject* hit = hitTest(point);
  lastPress_ = Ref<GameObject>(hit);
  Selectable* control = controlOf(hit);
  InputField* field = focusedField();
  // A press anywhere but on the focused field ends its editing, even one that hits nothing or a
  // control that cannot be used.
  if (field && (!control || &control->gameObject() != &field->gameObject())) field->endEdit();
  if (!control || !control->isInteractable()) {
    pressed_.reset();
    // Pressing a non-interactable control leaves the selection alone; only a press that finds no
    // control clears it.
    if (!control) selected_.reset();
    return;
  }
  pressed_ = Ref<GameObject>(&control->gameObject());
  selected_ = pressed_;
  pressPoint_ = point;
  // Called last, so the control's reaction sees the updated pressed and selected objects.
  control->pointerDown(point);
}

void EventSystem::pointerMove(Vec2 point) {
  // Moves go to the control that took the press, even after the pointer has left it.
  GameObject* o = pressed_.get();
  if (!o) return;
  if (auto* s = controlOf(o)) s->pointerDrag(point);
}

void EventSystem::pointerUp(Vec2 point) {
  GameObject* o = pressed_.get();
  // Cleared before the control is told, so no press is left over whatever the click does or
  // whichever return is taken.
  pressed_.reset();
  if (!o) return;
  Selectable* s = controlOf(o);
  if (!s) return;
  // It counts as a click only if the pointer is still over the same control and nothing covers it.
  bool inside = controlAt(point) == o;
  s->pointerUp(point, inside);
}

void EventSystem::processInput(const std::vector<InputEvent>& events) {
  if (events.empty()) return;
  ScreenMapping m = mapping();
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Pointer: {
        if (e.pointer.id != 0) break;  // the UI follows the primary pointer; games read the others
        Vec2 ref = m.toReference(e.pointer.position);
        if (e.pointer.action == PointerAction::Down) pointerDown(ref);
        else if (e.pointer.action == PointerAction::Move) pointerMove(ref);
        else pointerUp(ref);
        break;
      }
      case InputEvent::Kind::Key:
        // Focus is looked up for each event, because an earlier one in the same batch may have
        // changed it. Key releases are ignored.
        if (auto* f = focusedField(); f && e.keyDown) {
          if (e.key == Key::Backspace) f->backspace();
          else if (e.key == Key::Return) f->endEdit();
        }
        break;
      case InputEvent::Kind::Text:
        if (auto* f = focusedField()) f->type(e.text);
        break;
    }
  }
}

void EventSystem::draw(Renderer& renderer) {
  renderer.beginFrame(theme::kBackdropBottom);
  // The backdrop covers the whole output, letterbox bars included.
  renderer.fillGradient({0, 0, float(renderer.width()), float(renderer.height())}, theme::kBackdropTop,
                        theme::kBackdropBottom);
  DrawContext ctx{renderer, mapping(), referenceRect(), 1, 1, app_.time().unscaledTime()};
  const Placement at = root();
  for (Canvas* c : canvasesInDrawOrder()) drawTree(c->gameObject(), at, ctx);
  renderer.endFrame();
  for (auto& name : renderer.takeUnknownPictures()) app_.log("picture not found: " + name);
}

}  // namespace zx::ui

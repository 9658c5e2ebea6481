/*
 * Reduces the escape key to one decision made in two steps. openLayers walks the enabled root
 * canvases in draw order and lists what covers the window or is marked, and decideEscape chooses
 * from such a list without touching the world. The index it returns counts positions in that list,
 * so it only makes sense against the list it was made from, before layers open or close.
 */
#include "shell/escape_rule.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "shell/screen_components.h"

namespace zx {

EscapeDecision decideEscape(const std::vector<EscapeLayer>& open, bool sceneHasBack) {
  if (!open.empty()) {
    // With three open layers whose last is closable, the answer is CloseLayer with index 2. If
    // only the lower two are closable it is Nothing, so the key never reaches past the top layer.
    const int top = int(open.size()) - 1;
    if (open.back().closable) return {EscapeAction::CloseLayer, top};
    return {EscapeAction::Nothing, -1};
  }
  return {sceneHasBack ? EscapeAction::Back : EscapeAction::Quit, -1};
}

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool takesPresses(const GameObject& o) {
  return o.getComponentIf<ui::Graphic>([](const ui::Graphic& g) { return g.enabled() && g.raycastTarget; }) != nullptr;
}

// Faded out whole (a page hidden behind another one keeps its objects active).
bool fadedOut(const GameObject& o) {
  // Alpha is checked on every ancestor, because an object inside a faded page can have full alpha
  // itself.
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->getComponentIf<ui::CanvasGroup>([](const ui::CanvasGroup& g) { return g.enabled() && g.alpha <= 0.003f; }))
      return true;
  return false;
}

ui::Button* closingButton(GameObject& o) {
  ui::Button* found = nullptr;
  // Depth first, a parent before its children. An inactive object hides its whole subtree from the
  // search, and the first match ends it.
  std::function<void(GameObject&)> visit = [&](GameObject& n) {
    if (found || !n.activeSelf()) return;
    if (auto* b = n.getComponent<ui::Button>();
        b && b->isInteractable() && (startsWith(n.name(), "Close") || startsWith(n.name(), "OnBack"))) {
      found = b;
      return;
    }
    for (auto& c : n.children()) visit(*c);
  };
  visit(o);
  return found;
}

void collect(GameObject& o, std::vector<OpenLayer>& out) {
  if (!o.activeSelf() || o.isPendingDestroy()) return;
  // A disabled mark counts as no mark, so the object can still qualify by covering the window.
  const ClosesOnEscape* mark = o.getComponent<ClosesOnEscape>();
  if (mark && !mark->enabled()) mark = nullptr;
  const bool covers = o.transform().rect.edge == ScreenEdge::Window && takesPresses(o);
  if ((mark || covers) && !fadedOut(o)) {
    ui::Button* close = nullptr;
    // On a marked layer the named button alone decides: if it is missing or not usable the layer
    // has no way to close, and no search by name follows.
    if (mark)
      close = mark->closeButton && mark->closeButton->isInteractable() ? mark->closeButton.get() : nullptr;
    else
      close = closingButton(o);
    out.push_back({&o, close});
  }
  // Children come after their parent in the list, so a dialog nested in a page counts as lying
  // above it.
  for (auto& c : o.children()) collect(*c, out);
}

}  // namespace

std::vector<OpenLayer> openLayers(World& world) {
  // Only canvases on root objects are gathered. Those with equal sortingOrder keep the order of
  // their roots, as the sort is stable.
  std::vector<ui::Canvas*> canvases;
  world.forEachRoot([&](GameObject& root) {
    if (!root.activeSelf() || root.isPendingDestroy()) return;
    if (auto* c = root.getComponent<ui::Canvas>(); c && c->enabled()) canvases.push_back(c);
  });
  // The same order the canvases are drawn in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](ui::Canvas* a, ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<OpenLayer> out;
  for (ui::Canvas* c : canvases) collect(c->gameObject(), out);
  return out;
}

}  // namespace zx

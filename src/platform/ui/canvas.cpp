/*
 * Decides whether an object may be used or pressed by climbing from it to its root in search of an
 * enabled CanvasGroup that forbids it.
 */
#include "platform/ui/canvas.h"

namespace zx::ui {

namespace {
// Starts at the object itself; with no matching group the answer is false, so both callers allow.
template <class Pred>
bool anyGroup(const GameObject& object, Pred pred) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (!o->mayHave(kKindGroup)) continue;
    if (o->getComponentIf<CanvasGroup>([&](const CanvasGroup& g) { return g.enabled() && pred(g); })) return true;
  }
  return false;
}
}  // namespace

bool groupsAllowInteraction(const GameObject& object) {
  return !anyGroup(object, [](const CanvasGroup& g) { return !g.interactable; });
}

bool groupsBlockRaycasts(const GameObject& object) {
  return !anyGroup(object, [](const CanvasGroup& g) { return !g.blocksRaycasts; });
}

}  // namespace zx::ui

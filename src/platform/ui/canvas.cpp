#include "platform/ui/canvas.h"

namespace zx::ui {

bool groupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto* g : o->getComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

bool groupsBlockRaycasts(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto* g : o->getComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return true;
}

}  // namespace zx::ui

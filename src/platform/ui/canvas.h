#pragma once
// Canvas: marks a root object as a UI surface covering the reference space; canvases draw in order of
// `sortingOrder`, then hierarchy order. CanvasGroup: opacity and interactivity of a whole subtree.
// RectMask: children draw only inside the object's rectangle.
#include "platform/core/object.h"

namespace zx::ui {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

class CanvasGroup : public Component {
 public:
  unsigned componentKinds() const override { return kKindGroup; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class RectMask : public Component {};

// Whether every group above (and on) the object lets it be used.
bool groupsAllowInteraction(const GameObject& object);
bool groupsBlockRaycasts(const GameObject& object);

}  // namespace zx::ui

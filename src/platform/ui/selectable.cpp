#include "platform/ui/selectable.h"

#include <cmath>

#include "platform/core/app_core.h"
#include "platform/ui/canvas.h"

namespace zx::ui {

bool Selectable::isInteractable() const { return interactable && groupsAllowInteraction(gameObject()); }

void Selectable::pointerDown(Vec2) {
  held_ = true;
  animating_ = true;
}

void Selectable::pointerUp(Vec2, bool) {
  held_ = false;
  releasedAt_ = core().time().unscaledTime();
  animating_ = true;
}

void Selectable::update() {
  // Colour state on the object's own graphics.
  Color tint = !isInteractable() ? disabledTint : (held_ ? pressedTint : normalTint);
  // Handed to the graphics only when it changes, so a screen full of idle buttons costs little.
  if (!tintApplied_ || tint != appliedTint_) {
    for (auto& c : gameObject().components())
      if (auto* g = dynamic_cast<Graphic*>(c.get())) g->stateTint = tint;
    appliedTint_ = tint;
    tintApplied_ = true;
  }
  if (!pressScale || !animating_) return;
  float s = 1.0f;
  if (held_) {
    s = 0.93f;
  } else {
    // A damped spring from the pressed size back to full size, with a small overshoot.
    double t = core().time().unscaledTime() - releasedAt_;
    if (t > 0.45) {
      animating_ = false;
    } else {
      s = 1.0f - 0.07f * float(std::exp(-t * 9.0) * std::cos(t * 22.0));
    }
  }
  // About the control's centre, wherever its pivot is.
  transform().rect.centreScale = s;
}

void Button::click() {
  if (!isInteractable()) return;
  onClick.emit();
}

void Button::pointerUp(Vec2 point, bool inside) {
  Selectable::pointerUp(point, inside);
  if (inside) click();
}

}  // namespace zx::ui

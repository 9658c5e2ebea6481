#pragma once
// Controls the pointer can use: the base Selectable (interactable flag, colour states, the springy press)
// and Button (click actions). A control fires only when it is interactable and every group above it
// allows interaction.
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/signal.h"
#include "platform/ui/graphic.h"

namespace zx::ui {

class Selectable : public Component {
 public:
  bool interactable = true;
  Color normalTint{255, 255, 255, 255};
  Color pressedTint{225, 220, 235, 255};
  Color disabledTint{175, 170, 185, 170};
  bool pressScale = true;  // shrink a little while held, bounce back when let go

  bool isInteractable() const;
  void setInteractable(bool on) { interactable = on; }

  // Pointer callbacks from the event system (reference-space points).
  virtual void pointerDown(Vec2 point);
  virtual void pointerDrag(Vec2 point) {}
  virtual void pointerUp(Vec2 point, bool inside);

  void update() override;

 protected:
  bool held_ = false;
  double releasedAt_ = -1;  // unscaled time of the last release, for the bounce
  bool animating_ = false;
  Color appliedTint_;
  bool tintApplied_ = false;
};

class Button : public Selectable {
 public:
  Signal<> onClick;
  // Runs the click actions as a tap would (when interactable).
  void click();
  void pointerUp(Vec2 point, bool inside) override;
};

}  // namespace zx::ui

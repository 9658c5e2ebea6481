#pragma once
// On/off switch and a horizontal slider.
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"

namespace zx::ui {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Ref<GameObject> graphic;  // shown while on (the check mark or the knob on the right)
  Ref<GameObject> offGraphic;  // shown while off, if any
  Signal<bool> onValueChanged;

  void setIsOn(bool on, bool notify = true);
  void pointerUp(Vec2 point, bool inside) override;
  void update() override;
};

class Slider : public Selectable {
 public:
  Slider() { pressScale = false; }
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Ref<GameObject> fillRect;    // stretched from the left to the value
  Ref<GameObject> handleRect;  // placed at the value
  Signal<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v, bool notify = true);
  float normalized() const;

  void pointerDown(Vec2 point) override;
  void pointerDrag(Vec2 point) override;
  void update() override;

 private:
  void setFromPoint(Vec2 point);
  float value_ = 0;
};

}  // namespace zx::ui

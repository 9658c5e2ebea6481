/*
 * Keeps a switch or slider value and mirrors it into the objects that show it. Input changes the
 * value through the setters, which emit only on a real change, and update() then refreshes the
 * visuals, so a change made without notifying shows as well.
 */
#include "platform/ui/toggle.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/layout.h"

namespace zx::ui {

void Toggle::setIsOn(bool on, bool notify) {
  if (isOn == on) return;
  isOn = on;
  if (notify) onValueChanged.emit(isOn);
}

void Toggle::pointerUp(Vec2 point, bool inside) {
  Selectable::pointerUp(point, inside);
  if (inside && isInteractable()) setIsOn(!isOn);
}

void Toggle::update() {
  Selectable::update();
  if (auto* g = graphic.get()) g->setActive(isOn);
  if (auto* g = offGraphic.get()) g->setActive(!isOn);
}

float Slider::normalized() const {
  // Equal or reversed limits give 0, which also avoids dividing by zero.
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::setValue(float v, bool notify) {
  // std::clamp needs its lower bound first, so the limits are put in order.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.emit(value_);
}

void Slider::setFromPoint(Vec2 point) {
  if (!isInteractable()) return;
  RectF r = rectOf(gameObject());
  if (r.w <= 0) return;
  float t = std::clamp((point.x - r.x) / r.w, 0.0f, 1.0f);
  // With limits 0 and 10, a press a quarter of the way along gives 2.5, or 3 with wholeNumbers.
  setValue(minValue + t * (maxValue - minValue));
}

void Slider::pointerDown(Vec2 point) {
  Selectable::pointerDown(point);
  setFromPoint(point);
}

void Slider::pointerDrag(Vec2 point) { setFromPoint(point); }

void Slider::update() {
  Selectable::update();
  float t = std::clamp(normalized(), 0.0f, 1.0f);
  if (auto* f = fillRect.get()) {
    // Anchors are fractions of the parent, so the fill spans from its left edge to t.
    f->transform().rect.anchorMin = {0, 0};
    f->transform().rect.anchorMax = {t, 1};
  }
  if (auto* h = handleRect.get()) {
    h->transform().rect.anchorMin.x = t;
    h->transform().rect.anchorMax.x = t;
  }
}

}  // namespace zx::ui

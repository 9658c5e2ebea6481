/*
 * Turns one finger's drag into a stick reading that the ball picks up in its physics step. The
 * finger's id is kept from touch to lift, so other fingers cannot disturb the reading.
 */
#include "arcade/arena/joystick.h"

#include "arcade/arena/arena_rules.h"
#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"

namespace zx::arena {

void Joystick::update() {
  // A joystick whose ball is out stays on screen, faded.
  if (auto* group = gameObject().getComponent<ui::CanvasGroup>()) group->alpha = out ? 0.35f : 1.0f;
  ui::ScreenMapping m = app().ui().mapping();
  RectF base = ui::rectOf(gameObject());
  Vec2 middle = base.center();
  std::vector<Touch> touches = app().input().touches();
  // Only a touch that begins this frame inside the widened base is taken; a finger sliding in from
  // elsewhere is ignored.
  if (finger_ < 0 && !out) {
    RectF area{base.x - captureMargin, base.y - captureMargin, base.w + 2 * captureMargin, base.h + 2 * captureMargin};
    for (const Touch& t : touches)
      if (t.began && !t.ended && area.contains(m.toReference(t.position))) {
        finger_ = t.id;
        break;
      }
  }
  if (finger_ < 0) return;
  const Touch* mine = nullptr;
  for (const Touch& t : touches)
    if (t.id == finger_) mine = &t;
  // A finger missing from the list counts as lifted, so the stick cannot stay held.
  if (!mine || mine->ended || out) {
    release();
    return;
  }
  Vec2 offset = m.toReference(mine->position) - middle;
  input_ = stickInput(offset, radius);
  if (knob) {
    // The knob sits under the finger, held within the base.
    float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // With a radius of 130, an offset of (260, 0) shows the knob at (130, 0).
    Vec2 shown = len > radius ? offset * (radius / len) : offset;
    knob->transform().rect.anchoredPosition = shown;
  }
}

void Joystick::release() {
  finger_ = -1;
  input_ = {0, 0};
  if (knob) knob->transform().rect.anchoredPosition = {0, 0};
}

void Joystick::onDisable() { release(); }

}  // namespace zx::arena

#pragma once
// Base of everything the UI draws (images, labels). A graphic draws itself into its object's rectangle;
// raycast targets also take pointer presses (the topmost one under the pointer wins).
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"

namespace zx::ui {

struct DrawContext {
  Renderer& renderer;
  ScreenMapping mapping;
  RectF rect;         // the object's rectangle, reference pixels
  float scale = 1;    // accumulated UI scale of the object
  float alpha = 1;    // opacity from the enclosing groups
  double time = 0;    // unscaled seconds, for blinking carets and the like

  RectF screenRect() const { return mapping.toScreen(rect); }
  float px(float referenceLength) const { return referenceLength * mapping.scale * scale; }
};

class Graphic : public Component {
 public:
  Color color{255, 255, 255, 255};
  bool raycastTarget = true;
  float rotation = 0;  // degrees clockwise, drawn about the centre of the rectangle

  // Multiplied in by a control's colour states (pressed, disabled); not part of `color`.
  Color stateTint{255, 255, 255, 255};

  virtual void draw(DrawContext& ctx) = 0;

 protected:
  Color finalColor(const DrawContext& ctx) const { return (color * stateTint).scaledAlpha(ctx.alpha); }
  // The graphic's own turn plus its object's (spinners turn the object).
  float drawRotation() const { return rotation + transform().localEulerAngles.z; }
};

}  // namespace zx::ui

#pragma once
// A picture or a coloured shape in the object's rectangle. With a sprite it draws the named picture
// tinted by `color`; without one, a (rounded) rectangle of `color`, optionally with a vertical gradient,
// an outline and a soft shadow. The fill settings show only part of it (bars, timers).
#include <optional>
#include <string>

#include "platform/ui/graphic.h"

namespace zx::ui {

class Image : public Graphic {
 public:
  std::string sprite;          // picture name; empty: a plain shape
  float cornerRadius = 0;      // reference pixels, for plain shapes
  std::optional<Color> gradientBottom;  // plain shapes: `color` at the top blending to this
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
  Color shadowColor{0, 0, 0, 0};  // transparent: no shadow
  float shadowBlur = 24;
  Vec2 shadowOffset{0, 10};
  bool preserveAspect = false;
  FillSpec fill;

  void setSprite(std::string name) { sprite = std::move(name); }
  void draw(DrawContext& ctx) override;
};

}  // namespace zx::ui

#pragma once
// A text label in the object's rectangle: DejaVu Sans (bold for titles), wrapped, aligned, shrunk to fit
// rather than overflowing, with an optional soft shadow for legibility on busy backgrounds.
#include <string>

#include "platform/ui/graphic.h"

namespace zx::ui {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 48;  // reference pixels
  bool bold = false;
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = true;
  bool shrinkToFit = true;
  Color shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{0, 4};

  void setText(std::string t) { text = std::move(t); }
  void draw(DrawContext& ctx) override;
};

}  // namespace zx::ui

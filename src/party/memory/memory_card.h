#pragma once
// How a memory card looks and moves. The card button's picture (`sprite`) is the truth the game sets
// at once; this image shows the change as a flip: the card narrows to its edge with a touch of
// perspective, swaps to the new side and opens out again. A found pair pops and keeps a warm glow, a
// missed pair shakes before it turns back.
#include <string>

#include "platform/ui/image.h"

namespace zx {

class MemoryCard : public ui::Image {
 public:
  double flipSeconds = 0.24;
  Color glowColor = Color::hex(0xFFD75E);

  void update() override;
  void draw(ui::DrawContext& ctx) override;

  void celebrate();  // a found pair: pop, then glow for the rest of the game
  void shake();      // a missed pair
  // The side the player sees right now (the old one during the first half of a flip).
  const std::string& visibleFace() const;
  bool flipping() const;

 private:
  double now() const;
  std::string from_, to_;
  double flipStart_ = -1, popStart_ = -1, shakeStart_ = -1;
  bool glow_ = false;
};

}  // namespace zx

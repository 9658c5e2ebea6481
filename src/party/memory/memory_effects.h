#pragma once
// Short-lived decorations of a found pair: the pair's worth rising and fading over the board, and sparks
// bursting from the two cards. Each removes its own object when it is done.
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace zx {

// Celebrates a found pair: both cards pop and glow, sparks burst from them and the pair's worth rises
// from between them on `layer` (an overlay above the board).
void showPairFound(GameObject* layer, GameObject& cardA, GameObject& cardB, int worth);

class RiseAndFade : public Component {
 public:
  double duration = 0.9;
  float rise = 150;    // reference pixels upwards over the whole duration
  float grow = 0.35f;  // extra size at the end, as a fraction
  float spin = 0;      // degrees over the whole duration

  void start() override;
  void update() override;

 private:
  double started_ = 0;
  Vec2 base_;
  Vec2 size_;
};

}  // namespace zx

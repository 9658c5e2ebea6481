#pragma once
// Short-lived decorations of a found pair: the pair's worth rising and fading over the board, and sparks
// bursting from the two cards. Each removes its own object when it is done.
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace zx {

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

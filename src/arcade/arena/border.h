#pragma once
// The arena's walls, set to the screen when the scene starts: the two side walls keep their x and are
// centred on the middle height, the bottom and top walls are centred on the screen's lower and upper edge.
#include <array>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::arena {

class Border : public Component {
 public:
  std::array<Ref<GameObject>, 4> borders;
  Vec2 screenSize{0, 0};
  void start() override;
};

}  // namespace zx::arena

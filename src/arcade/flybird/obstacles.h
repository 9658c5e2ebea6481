#pragma once
// Fly bird's spawner: once the game has started, every 1.5 s of game time one of the eight obstacle
// groups (drawn at random) is made at its own place, off the right edge, to scroll in.
#include <array>
#include <functional>

#include "arcade/flybird/flybird_rules.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::flybird {

class GameManager_Single;

// Makes one obstacle group (and the stars that come with it) in the scene.
using GroupTemplate = std::function<GameObject*(World&)>;

class Obstacles : public Component {
 public:
  float maxTime = 1.5f;
  IntervalTimer timer{1.5};
  std::array<GroupTemplate, 8> obstacle{};  // obstacle1 … obstacle8
  int chooseObstacle = 0;
  Ref<GameManager_Single> gameManager_Single;
  int made = 0;

  void start() override;
  void update() override;
};

// The eight groups: pairs of pillars with the gap at different heights, a narrow one, one with a block
// in the middle and two ways through, and one staggered; several carry a star in the gap.
std::array<GroupTemplate, 8> obstacleGroups();

}  // namespace zx::flybird

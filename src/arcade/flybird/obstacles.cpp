/*
 * Advances its timer only while isGameStart is set, makes one group for each interval due, so a
 * long frame can make several, and numbers them from 1: a draw of 8 uses obstacle[7].
 */
#include "arcade/flybird/obstacles.h"

#include "arcade/flybird/game_manager_single.h"
#include "platform/app/app.h"

namespace zx::flybird {

void Obstacles::start() { timer = IntervalTimer{maxTime}; }

void Obstacles::update() {
  if (!gameManager_Single || !gameManager_Single->isGameStart) return;
  for (int n = timer.advance(core().time().deltaTime()); n > 0; --n) {
    chooseObstacle = flybird::chooseObstacle(app().random());
    if (const GroupTemplate& make = obstacle[size_t(chooseObstacle - 1)]) {
      make(world());
      ++made;
    }
  }
}

}  // namespace zx::flybird

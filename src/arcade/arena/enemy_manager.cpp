/*
 * Runs the round from the list of balls in play: it picks and announces a target, counts down,
 * sends a chaser, and reports the winner to GameManager_PC. Everything waits for the Play state.
 * The cycle is driven by the enemy reference, which must read as empty once the chaser is
 * destroyed, since nothing here resets it.
 */
#include "arcade/arena/enemy_manager.h"

#include <algorithm>

#include "arcade/arena/arena_look.h"
#include "arcade/arena/arena_rules.h"
#include "arcade/arena/enemy.h"
#include "arcade/arena/game_manager_pc.h"
#include "arcade/arena/player_movement.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/physics2d/physics2d.h"

namespace zx::arena {

using namespace physics2d;

EnemyManager* EnemyManager::instance(App& app) { return instanceOf<EnemyManager>(app).get(); }

void EnemyManager::awake() { claimSingleInstance(this, false); }

void EnemyManager::start() { setTime = maxTime; }

int EnemyManager::ballsInPlay() const { return int(movements.size()); }

PlayerMovement* EnemyManager::ball(int index) const {
  if (index < 0 || index >= int(movements.size())) return nullptr;
  return movements[size_t(index)].get();
}

void EnemyManager::removeBall(PlayerMovement* ball) {
  // Empty references are dropped in the same pass, so the list's size stays a fair count of the
  // balls. Indices after the removed ball move down by one.
  std::erase_if(movements, [ball](const Ref<PlayerMovement>& m) { return !m || m.get() == ball; });
}

void EnemyManager::update() {
  GameManager_PC* gm = GameManager_PC::instance(app());
  if (!gm) return;
  // The win first: a ball taken this frame may have been the last but one.
  if (gm->gameState == GameState_PC::Play && !isCallWin && wonBy(ballsInPlay())) {
    isCallWin = true;
    PlayerMovement* last = ball(0);
    stopRoutine(announcing_);
    gm->ShowWinner(last->gameObject().name(), last->color, last->playerNumber);
    return;
  }
  if (gm->gameState != GameState_PC::Play || enemy) return;
  // isonChangeColor stays set until a chaser is sent, so the repeating pick is started once per
  // countdown, not every frame.
  if (!isonChangeColor) SelectColor(0.1);
  setTime -= float(core().time().deltaTime());
  if (setTime <= 0) spawnChaser();
}

void EnemyManager::SelectColor(double every) {
  isonChangeColor = true;
  // The first pick is made at once, so the chaser is never sent after a pick left from the last round.
  announce();
  stopRoutine(announcing_);
  announcing_ = invokeRepeating([this] { announce(); }, every, every);
}

void EnemyManager::announce() {
  GameManager_PC* gm = GameManager_PC::instance(app());
  if (enemy || !gm || gm->gameState != GameState_PC::Play || movements.empty()) return;
  // The pick is used directly as an index into movements, which the check above has shown is not
  // empty.
  Selecttargetnum = app().random().range(0, ballsInPlay());
  if (PlayerMovement* b = ball(Selecttargetnum))
    for (auto& point : spawnPlace)
      if (point)
        if (auto* look = point->getComponent<SpawnLook>()) look->color = b->color;
}

void EnemyManager::spawnChaser() {
  std::optional<int> target = chaserTarget(Selecttargetnum, ballsInPlay());
  // An early return leaves setTime at or below zero, so update() tries again on the next frame.
  if (!target || spawnPlace.empty() || !enemyTemplate) return;
  int a = app().random().range(0, int(spawnPlace.size()));
  Angle = spawnAngle(a);
  GameObject* o = enemyTemplate(world());
  setWorldPose(*o, worldPosition(*spawnPlace[size_t(a)]), Angle);
  Enemy* chaser = o->getComponent<Enemy>();
  chaser->targetnumber = *target;
  chaser->gameManager = Ref<GameManager_PC>(GameManager_PC::instance(app()));
  enemy = Ref<Enemy>(chaser);
  ++chasersSent;
  // Ends the flicker and rearms the cycle: with isonChangeColor cleared and setTime refilled, the
  // next countdown starts when this chaser is gone.
  stopRoutine(announcing_);
  isonChangeColor = false;
  setTime = maxTime;
  if (auto* fx = world().findComponent<ArenaEffects>()) fx->chaserIn(worldPosition(*o));
}

}  // namespace zx::arena

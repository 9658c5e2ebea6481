/*
 * Two per-frame followers: the camera closes on the ball's height while play lasts, and each
 * border copies the camera's height.
 */
#include "arcade/jumpup/camera_follow.h"

#include "arcade/jumpup/jumpup_rules.h"
#include "arcade/jumpup/ui_manager.h"
#include "platform/core/app_core.h"
#include "platform/physics2d/pose2d.h"

namespace zx::jumpup {

using namespace physics2d;

void CameraFollowTarget::lateUpdate() {
  if (!uIManager || uIManager->gameState != GameState::PLAYING || !TargetYFollow) return;
  // At speed 6 a frame of 1/60 second closes a tenth of the gap to the target.
  interpolation = speed * float(core().time().deltaTime());
  Vec2 at = worldPosition(gameObject());
  at.y = followCameraY(at.y, worldPosition(*TargetYFollow).y, yOffset, interpolation);
  setWorldPosition(gameObject(), at);
  position = {at.x, at.y, -10};
}

void Side::update() {
  if (!cam) return;
  Vec2 at = worldPosition(gameObject());
  setWorldPosition(gameObject(), {at.x, worldPosition(*cam).y});
}

}  // namespace zx::jumpup

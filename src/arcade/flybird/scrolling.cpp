/*
 * Moves objects left along x by speed times game time and lets atEnd() decide, from the place
 * reached and the tag, whether they go on, are destroyed or start again. Nothing moves while the
 * time scale is 0, and an object already due to be destroyed is left alone.
 */
#include "arcade/flybird/scrolling.h"

#include "arcade/flybird/flybird_rules.h"
#include "arcade/flybird/game_manager_single.h"
#include "platform/core/app_core.h"
#include "platform/core/world.h"

namespace zx::flybird {

namespace {
// Moves the object left by `speed` for this frame and handles the end of its way.
void scroll(Component& c, float speed, float start, float end, const char* destroyedTag) {
  Vec3& p = c.transform().localPosition;
  p.x -= speed * float(c.core().time().deltaTime());
  p.z = 0;
  switch (atEnd(p.x, end, c.gameObject().compareTag(destroyedTag))) {
    case AtEnd::Scroll: break;
    case AtEnd::Destroy: c.world().destroy(&c.gameObject()); break;
    case AtEnd::Wrap: p.x = start; break;
  }
}
}  // namespace

void Movement::update() {
  if (!gameManager_Single || !gameManager_Single->isGameStart || gameObject().isPendingDestroy()) return;
  scroll(*this, speed, start, end, "GameOver");
}

void ClamMove::update() {
  if (gameObject().isPendingDestroy()) return;
  scroll(*this, Speed, Head, Off, "StarClam");
}

// Hides the picture without setting taken_, so the star still counts whichever listener is called
// first.
void StarOffClam::onTriggerEnter2D(physics2d::Collider2D&, physics2d::Collider2D&) { show(clamstar, false); }

bool StarOffClam::take() {
  if (taken_) return false;
  taken_ = true;
  show(clamstar, false);
  return true;
}

}  // namespace zx::flybird

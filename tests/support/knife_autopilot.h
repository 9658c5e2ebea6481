#pragma once
// A player for the knife game in tests and benchmarks: it looks where the waiting knife would fly (the
// same three probes the game casts) and throws through the automation commands when the way is clear, or
// when it wants to fail, when a blocker is in the way.
#include <optional>

#include "arcade/knife/game_manager_ks.h"
#include "arcade/knife/knife_objects.h"
#include "platform/app/app.h"
#include "platform/physics2d/physics2d.h"

namespace zx::test {

// What the waiting knife would meet if thrown now, its edges widened by `margin` (a player keeping clear
// of a knife that is about to turn into the way); nullopt when no knife is ready to throw.
inline std::optional<knife::ProbeHit> knifeWouldMeet(App& app, float margin = 1) {
  CurrentAppScope scope(app);
  knife::GameManager_KS* gm = knife::GameManager_KS::Instance();
  if (!gm || gm->gameState() != knife::GameState_KS::Playing || gm->disableTouch) return std::nullopt;
  knife::DynamicKnifeController* k = gm->currentDynamicKnifeControl.get();
  if (!k || !k->gameObject().activeInHierarchy()) return std::nullopt;
  auto& physics = physics2d::PhysicsWorld2D::of(app);
  physics.syncBodies();
  Vec2 at = physics2d::worldPosition(k->gameObject());
  float half = gm->templates.knifeSize.x * 0.5f;
  physics2d::QueryFilter f;
  f.ignore.push_back(&k->gameObject());
  auto kind = [&](float dx) {
    auto h = physics.raycast({at.x + dx, at.y}, {0, 1}, 10, f);
    if (!h) return knife::ProbeHit::Nothing;
    return h->object->compareTag("Finish") ? knife::ProbeHit::Blocker : knife::ProbeHit::Target;
  };
  if (margin <= 1) {
    // Exactly the game's test.
    knife::ProbeHit l = kind(-half), r = kind(half), c = kind(0);
    knife::Probe p = knife::chooseProbe(l, r, c);
    return p == knife::Probe::Left ? l : p == knife::Probe::Right ? r : c;
  }
  // A careful player: nothing in the way anywhere across the widened knife.
  for (int i = -6; i <= 6; ++i)
    if (kind(half * margin * float(i) / 6) == knife::ProbeHit::Blocker) return knife::ProbeHit::Blocker;
  return kind(0);
}

inline knife::GameState_KS knifeState(App& app) {
  CurrentAppScope scope(app);
  auto* gm = knife::GameManager_KS::Instance();
  return gm ? gm->gameState() : knife::GameState_KS::GameOver;
}

}  // namespace zx::test

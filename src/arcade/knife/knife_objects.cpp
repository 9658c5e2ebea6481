/*
 * Moves, throws and breaks the bodies of a stage, driven by the state changes that
 * KnifeStateListener delivers. A throw starts in MoveUp, which settles its outcome with rays;
 * flight() then carries the knife up and either fixes it to the target or lets it fall and ends
 * the game. When the last knife sticks, it asks the manager for FinishState, upon which the rim
 * objects leave through flyOff and the target breaks up. Motions are routines that wait for frames
 * or physics steps, so the world may have changed when they resume.
 */
#include "arcade/knife/knife_objects.h"

#include <cmath>

#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/game_manager_ks.h"
#include "arcade/knife/knife_effects.h"
#include "arcade/knife/share_manager_ks.h"
#include "arcade/knife/sound_manager_ks.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/input/input.h"

namespace zx::knife {

using namespace physics2d;
using Quillmoor::SoundManager_KS;

namespace {
// Without a manager the state reads as GameOver, so the target stops turning, coins are not
// collected and the revive key does nothing.
GameState_KS currentState() {
  GameManager_KS* gm = GameManager_KS::Instance();
  return gm ? gm->gameState() : GameState_KS::GameOver;
}

// Takes a pointer to the sound's member, not the sound, so callers need not check whether the
// sound manager exists.
void play(Quillmoor::Sound Quillmoor::SoundManager_KS::*slot) {
  if (auto* s = SoundManager_KS::Instance()) s->PlaySound(s->*slot, true, 1);
}

void shakeCamera(App& app, float amplitude, float seconds) {
  if (Camera2D* cam = Camera2D::main(app))
    if (auto* shake = cam->gameObject().getComponent<CameraShake>()) shake->shake(amplitude, seconds);
}

// Each fragment: shown, detached, thrown away from `from` and spun, destroyed 2 s later.
void scatter(const std::vector<Ref<Rigidbody2D>>& pieces, Vec2 from, float force, float spin) {
  for (const auto& r : pieces) {
    Rigidbody2D* rb = r.get();
    if (!rb) continue;
    GameObject& o = rb->gameObject();
    o.setActive(true);
    // Detached so that the pieces outlive their owner: a coin destroys itself right after
    // scattering them.
    attachKeepingWorldPose(o, nullptr);
    rb->setBodyType(BodyType::Dynamic);
    Vec2 d = normalized(worldPosition(o) - from);
    rb->addImpulse(d * force, from);
    rb->addAngularImpulse(spin);
    destroyLater(o, 2);
  }
}
}  // namespace

// ---- listening ------------------------------------------------------------------------------------------

void KnifeStateListener::onEnable() {
  id_ = knifeStatics(app()).GameStateChanged.subscribe([this](GameState_KS s) { onStateChanged(s); });
}

void KnifeStateListener::onDisable() {
  knifeStatics(app()).GameStateChanged.unsubscribe(id_);
  id_ = 0;
}

// ---- the target -----------------------------------------------------------------------------------------

void TargetController_KS::SetRenderers(bool on) {
  for (auto* s : gameObject().getComponentsInChildren<Sprite2D>(true)) s->setEnabled(on);
}

void TargetController_KS::SetTargetSprite(const std::string& picture) {
  if (spRender) spRender->sprite = picture;
}

Vec2 TargetController_KS::centre() const { return worldPosition(gameObject()); }

float TargetController_KS::radius() const { return circleCollider ? circleCollider->worldRadius() : 1; }

void TargetController_KS::onStateChanged(GameState_KS s) {
  if (s == GameState_KS::Playing) {
    SetRenderers(true);
    // A turn begun before a game over may still be finishing when play resumes; the check keeps a
    // second routine from turning the target as well.
    if (!rotation_) rotation_ = startRoutine(rotation());
  } else if (s == GameState_KS::GameOver) {
    SetRenderers(false);
  } else if (s == GameState_KS::FinishState) {
    startRoutine(breakApart());
  }
}

Routine TargetController_KS::rotation() {
  // The turn in progress is finished before the state is looked at again.
  while (currentState() == GameState_KS::Playing) {
    GameManager_KS* gm = GameManager_KS::Instance();
    if (!gm) break;
    // Each segment starts from the angle the last one reached, and takes the manager's speed and
    // curve list afresh, so changes to them show from the next segment on.
    RotationSegment seg = nextRotationSegment(transform().localEulerAngles.z, gm->TargetRotatingSpeed, gm->ListLerpType,
                                              minRotatingAngle, maxRotatingAngle, app().random());
    float elapsed = 0;
    while (true) {
      elapsed += float(app().time().deltaTime());
      transform().localEulerAngles = {0, 0, segmentAngle(seg, elapsed)};
      if (elapsed >= seg.duration) break;
      co_await nextFrame();
    }
    // Waits even when the segment ended in its first pass, so that very short segments cannot keep
    // the loop from yielding.
    co_await nextFrame();
  }
  // Cleared so that the next Playing state can start the turning again.
  rotation_ = {};
}

void TargetController_KS::BounceTarget() {
  // A second bounce during the first would take the raised position for the resting one and leave
  // the target displaced.
  if (!bouncing_) startRoutine(bounce());
}

Routine TargetController_KS::bounce() {
  bouncing_ = true;
  co_await nextFrame();
  Vec3 p = transform().localPosition;
  // Two legs of 0.05 s, 0.1 units up and back down: at 0.025 s of the first leg the target sits
  // 0.05 above its rest.
  for (int leg = 0; leg < 2; ++leg) {
    float from = leg == 0 ? 0 : 0.1f, to = leg == 0 ? 0.1f : 0;
    float t = 0;
    while (t < 0.05f) {
      t += float(app().time().deltaTime());
      float f = std::clamp(t / 0.05f, 0.0f, 1.0f);
      transform().localPosition = {p.x, p.y + from + (to - from) * f, p.z};
      co_await nextFrame();
    }
  }
  transform().localPosition = p;
  bouncing_ = false;
}

Routine TargetController_KS::breakApart() {
  co_await nextPhysicsStep();
  if (spRender) spRender->setEnabled(false);
  if (circleCollider) circleCollider->setEnabled(false);
  GameManager_KS* gm = GameManager_KS::Instance();
  Vec2 c = centre();
  shakeCamera(app(), 0.22f, 0.35f);
  // A boss has no flying fragments, just its own explosion.
  if (gm && gm->IsBossState) {
    gm->PlayBossExplodeParticle(c);
    co_return;
  }
  if (gm) gm->PlayCoinExplodeParticle(c);
  // One fragment leaves per frame, all pushed from the centre taken above. The list must not be
  // changed while the loop is waiting.
  for (const auto& r : brokenPieces) {
    Rigidbody2D* rb = r.get();
    if (!rb) continue;
    GameObject& o = rb->gameObject();
    o.setActive(true);
    attachKeepingWorldPose(o, nullptr);
    rb->setBodyType(BodyType::Dynamic);
    rb->addImpulse(fragmentImpulse(c, worldPosition(o)), c);
    rb->addAngularImpulse(5);
    destroyLater(o, 2);
    co_await nextFrame();
  }
}

// ---- the throwable knife --------------------------------------------------------------------------------

void DynamicKnifeController::awake() {
  // A target that is already set wins over the manager's.
  if (!targetControl)
    if (auto* gm = GameManager_KS::Instance()) targetControl = gm->targetControl;
}

BoxCollider2D* DynamicKnifeController::box() const { return gameObject().getComponent<BoxCollider2D>(); }

void DynamicKnifeController::MoveToPosition(Vec2 pos, float time) {
  // The first position is kept as the place fallAndReset returns the knife to; (0, 0) stands for
  // not yet recorded.
  if (originalPos == Vec2{0, 0}) originalPos = worldPosition(gameObject());
  // Two slides at once would both write the position each frame.
  stopRoutine(slide_);
  slide_ = startRoutine(slide(pos, time));
}

Routine DynamicKnifeController::slide(Vec2 to, float time) {
  Vec2 from = worldPosition(gameObject());
  float t = 0;
  while (true) {
    t += float(app().time().deltaTime());
    // A time of zero or less puts the knife at its goal in the first pass.
    float f = time > 0 ? std::clamp(t / time, 0.0f, 1.0f) : 1.0f;
    setWorldPosition(gameObject(), from + (to - from) * f);
    if (f >= 1) break;
    co_await nextFrame();
  }
  slide_ = {};
}

// Decides the throw before the knife moves. Rays go up from its left edge, right edge and centre,
// chooseProbe picks the one that counts, and flight() merely plays out the result, so whatever
// turns into the way during the flight does not alter it.
void DynamicKnifeController::MoveUp(float speed) {
  // A slide still running would pull the knife off its flight path.
  stopRoutine(slide_);
  PhysicsWorld2D& physics = PhysicsWorld2D::of(app());
  physics.syncBodies();  // the target has turned since the last step
  Vec2 at = worldPosition(gameObject());
  BoxCollider2D* b = box();
  Vec2 size = b ? b->size() : Vec2{0.3f, 2};
  QueryFilter filter;
  // The rays start at the knife itself, so its own collider has to be left out.
  filter.ignore.push_back(&gameObject());
  auto probe = [&](float dx) { return physics.raycast({at.x + dx, at.y}, {0, 1}, 10, filter); };
  auto kindOf = [](const std::optional<RaycastHit2D>& h) {
    if (!h) return ProbeHit::Nothing;
    return h->object->compareTag("Finish") ? ProbeHit::Blocker : ProbeHit::Target;
  };
  std::optional<RaycastHit2D> left = probe(-size.x * 0.5f), right = probe(size.x * 0.5f), centre = probe(0);
  Probe chosen = chooseProbe(kindOf(left), kindOf(right), kindOf(centre));
  const std::optional<RaycastHit2D>& hit = chosen == Probe::Left ? left : chosen == Probe::Right ? right : centre;
  // With nothing above (a stage without a target), the knife flies off the top and is lost.
  Vec2 hitPoint = hit ? hit->point : Vec2{at.x, at.y + 10};
  bool fails = !hit || hit->object->compareTag("Finish");
  // The knife's position is its middle, so it stops half its height below the hit: a hit at y = 1
  // with a height of 2 ends at y = 0, the tip touching.
  Vec2 end{at.x, hitPoint.y - size.y * 0.5f};
  // Distance over speed, so 6 units at speed 30 take 0.2 s; a speed of zero or less arrives at
  // once.
  float duration = speed > 0 ? length(end - at) / speed : 0;
  flying_ = true;
  if (fails) app().log(std::string("knife throw fails on ") + (hit ? hit->object->name() : "nothing"));
  startRoutine(flight(end, duration, fails));
}

// Moves the knife to `end`, then follows one of two courses: a failed throw tumbles off and leaves
// the rest to fallAndReset, a good one is attached to the target and either calls up the next
// knife or finishes the stage.
Routine DynamicKnifeController::flight(Vec2 end, float duration, bool fails) {
  Vec2 start = worldPosition(gameObject());
  float t = 0;
  while (true) {
    t += float(app().time().deltaTime());
    float f = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
    setWorldPosition(gameObject(), start + (end - start) * f);
    if (f >= 1) break;
    co_await nextFrame();
  }
  flying_ = false;
  GameManager_KS* gm = GameManager_KS::Instance();
  if (fails) {
    // Requested before the knife starts to tumble.
    if (auto* share = Quillmoor::ShareManager_KS::Instance()) share->CreateScreenshot();
    play(&SoundManager_KS::gameOver);
    if (gm) gm->PlayHitTargetParticle(worldPosition(gameObject()) + Vec2{0, box() ? box()->size().y * 0.5f : 1});
    shakeCamera(app(), 0.18f, 0.3f);
    // With its collider off, the falling knife cannot strike the target or the knives on it.
    if (auto* b = box()) b->setEnabled(false);
    auto* rb = gameObject().getComponent<Rigidbody2D>();
    if (rb) {
      rb->setBodyType(BodyType::Dynamic);
      rb->addAngularImpulse(10);
    }
    startRoutine(fallAndReset());
    co_return;
  }
  // Stuck: its centre on the lowest point of the rim, half of it inside, turning with the target.
  TargetController_KS* target = targetControl.get();
  play(&SoundManager_KS::hitTarget);
  if (target) {
    // Posed before it is attached, as attaching keeps the world pose: a target at (0, 2) with
    // radius 1.2 puts the knife's middle at (0, 0.8), upright. From then on it turns with its
    // parent.
    setWorldPose(gameObject(), target->centre() - Vec2{0, target->radius()}, 0);
    attachKeepingWorldPose(gameObject(), &target->gameObject());
    rideOnTarget(gameObject());
    target->BounceTarget();
  }
  stuck_ = true;
  shakeCamera(app(), 0.06f, 0.12f);
  if (gm) gm->PlayHitTargetParticle(worldPosition(gameObject()) + Vec2{0, box() ? box()->size().y * 0.5f : 1});
  // Knives remain, so this one gets the ordinary fly-off values and the next moves into place.
  // Otherwise it was the last, whose stronger values also mark it as such in onStateChanged.
  if (gm && gm->knifeCount > 0) {
    forceUp = normalKnifeForceUp;
    torque = normalKnifeTorque;
    gm->MoveKnifeToKnifePosition();
  } else {
    forceUp = lastKnifeForceUp;
    torque = lastKnideTorque;
    // One physics step for the coins this knife reached to hear of it while the stage is still on.
    co_await nextPhysicsStep();
    // Looked up again because the manager may have gone during the wait.
    if (auto* g = GameManager_KS::Instance()) g->FinishState();
  }
}

// Waits until the fallen knife has left the view, puts it back at its first position, hidden, and
// then reports the game over. The game thus ends when the knife is out of sight, not at the moment
// of the hit.
Routine DynamicKnifeController::fallAndReset() {
  while (true) {
    co_await nextFrame();
    // If something else has hidden the knife meanwhile, the wait ends without reporting a game
    // over.
    if (!gameObject().activeInHierarchy()) co_return;
    Camera2D* cam = Camera2D::main(app());
    if (!cam) continue;
    Vec2 v = cam->worldToViewport(worldPosition(gameObject()));
    // The view spans 0 to 1 on both axes; the extra tenth on each side lets the knife clear the
    // edge before it is reset.
    if (v.x >= 1.1f || v.y >= 1.1f || v.x <= -0.1f || v.y <= -0.1f) break;
  }
  // Made static first, so that physics no longer moves it after it is put back.
  if (auto* rb = gameObject().getComponent<Rigidbody2D>()) rb->setBodyType(BodyType::Static);
  setWorldPose(gameObject(), originalPos, 0);
  transform().localEulerAngles = {0, 0, 0};
  if (auto* b = box()) b->setEnabled(true);
  gameObject().setActive(false);
  if (auto* gm = GameManager_KS::Instance()) gm->GameOver();
}

void DynamicKnifeController::onStateChanged(GameState_KS s) {
  // The knife waiting to be thrown leaves with the game over (the target hides itself then too).
  if (s == GameState_KS::GameOver && !stuck_ && !flying_) {
    gameObject().setActive(false);
    return;
  }
  if (s != GameState_KS::FinishState || !gameObject().activeInHierarchy()) return;
  TargetController_KS* target = targetControl.get();
  Vec2 c = target ? target->centre() : Vec2{0, 0};
  // Only flight() with no knives left copies lastKnifeForceUp into forceUp, so equality picks out
  // the last knife and sends it straight up. The normal and last forces must therefore stay
  // different.
  flyOff(gameObject(), c, {forceUp, torque, forceUp == lastKnifeForceUp, true, 2});
}

// ---- the rim --------------------------------------------------------------------------------------------

void rideOnTarget(GameObject& o) {
  if (auto* rb = o.getComponent<Rigidbody2D>()) rb->setEnabled(false);
}

// The order matters: the object is detached and its own body switched back on before the body is
// made dynamic and pushed, since until then its movement belongs to the target.
void flyOff(GameObject& o, Vec2 centre, const FlyOff& how) {
  attachKeepingWorldPose(o, nullptr);
  if (auto* own = o.getComponent<Rigidbody2D>()) own->setEnabled(true);
  if (how.switchColliderOff)
    for (auto* c : o.getComponentsInChildren<Collider2D>(true)) c->setEnabled(false);
  auto* rb = o.getComponent<Rigidbody2D>();
  if (!rb) return;
  rb->setBodyType(BodyType::Dynamic);
  Vec2 d = flyOffDirection(centre, worldPosition(o), how.straightUp);
  rb->addImpulse(d * how.force, centre);
  rb->addAngularImpulse(how.torque);
  // With a lifetime of 0 no timer is set, and the object stays.
  if (how.lifetime > 0) destroyLater(o, how.lifetime);
}

void StaticKnifeController::awake() {
  // The parent is the fallback target, so the object must already sit on the target when it
  // awakes.
  if (!target && gameObject().parent()) target = Ref<GameObject>(gameObject().parent());
}

void StaticKnifeController::onStateChanged(GameState_KS s) {
  if (s != GameState_KS::FinishState || !target) return;
  // Force 8, torque 7, outward, colliders off, destroyed after 2 s.
  flyOff(gameObject(), worldPosition(*target), {8, 7, false, true, 2});
}

void ObstacleController_KS::awake() {
  if (!target && gameObject().parent()) target = Ref<GameObject>(gameObject().parent());
}

void ObstacleController_KS::onStateChanged(GameState_KS s) {
  if (s != GameState_KS::FinishState || !target) return;
  // A weaker push than a stuck knife gets, but more spin.
  flyOff(gameObject(), worldPosition(*target), {6, 10, false, true, 2});
}

void CoinController_KS::awake() {
  if (!target && gameObject().parent()) target = Ref<GameObject>(gameObject().parent());
}

void CoinController_KS::onStateChanged(GameState_KS s) {
  // A coin already collected is on its way out and must not be thrown too.
  if (s != GameState_KS::FinishState || !target || collected_) return;
  // A rim coin flies straight up and stays until the scene reloads; its trigger stays on.
  flyOff(gameObject(), worldPosition(*target), {10, 3, true, false, 0});
}

void CoinController_KS::scatterPieces(Vec2 from, float force, float spin) { scatter(coinPieces, from, force, spin); }

// Collects the coin when something tagged "Finish" touches it during play. The last knife waits
// one physics step before finishing the stage, because after that the state check here would
// refuse the coin.
void CoinController_KS::onTriggerEnter2D(Collider2D&, Collider2D& other) {
  if (collected_ || !other.gameObject().compareTag("Finish") || currentState() != GameState_KS::Playing) return;
  // Set before anything else, so that a further contact cannot pay out twice.
  collected_ = true;
  play(&SoundManager_KS::hitCoin);
  if (auto* coins = Quillmoor::CoinManager_KS::Instance()) coins->AddCoins(1);
  attachKeepingWorldPose(gameObject(), nullptr);
  if (auto* own = gameObject().getComponent<Rigidbody2D>()) own->setEnabled(true);
  if (picture) picture->setEnabled(false);
  for (auto* c : gameObject().getComponents<Collider2D>()) c->setEnabled(false);
  Vec2 at = worldPosition(gameObject());
  if (auto* gm = GameManager_KS::Instance()) gm->PlayCoinExplodeParticle(at);
  // Must come before the destroy below, as it detaches the pieces from the coin.
  scatterPieces(at, 10, 5);
  world().destroy(&gameObject());
}

void CoinController_KS::PlayRewardCoinsEffect() { startRoutine(rewardFlight()); }

// Throws the coin up with a random impulse of 20 to 40 and bursts it at the top of its path. It
// adds nothing to the coin count; without a body the coin is just detached and left.
Routine CoinController_KS::rewardFlight() {
  attachKeepingWorldPose(gameObject(), nullptr);
  auto* rb = gameObject().getComponent<Rigidbody2D>();
  if (!rb) co_return;
  rb->setBodyType(BodyType::Dynamic);
  rb->addImpulse(Vec2{0, 1} * app().random().range(20.0f, 40.0f));
  rb->addAngularImpulse(3);
  // It is given its speed in the next physics step; until then it counts as rising.
  co_await nextPhysicsStep();
  while (rb->velocity().y > 0) co_await nextFrame();
  play(&SoundManager_KS::hitCoin);
  if (picture) picture->setEnabled(false);
  for (auto* c : gameObject().getComponents<Collider2D>()) c->setEnabled(false);
  Vec2 at = worldPosition(gameObject());
  if (auto* gm = GameManager_KS::Instance()) gm->PlayCoinExplodeParticle(at);
  scatterPieces(at, 8, 4);
  world().destroy(&gameObject());
}

// ---- the player marker ----------------------------------------------------------------------------------

namespace {
// Kept in the app's state, so the marker and its signal belong to one App and not to the whole
// process.
struct PlayerSlot {
  Ref<PlayerController_KS> instance;
  Signal<PlayerState> changed;
};
}  // namespace

PlayerController_KS* PlayerController_KS::Instance() {
  App* a = App::currentOrNull();
  return a ? a->state<PlayerSlot>().instance.get() : nullptr;
}

Signal<PlayerState>& PlayerController_KS::PlayerStateChanged() { return App::current().state<PlayerSlot>().changed; }

void PlayerController_KS::awake() {
  // A newer marker replaces the older one (and its object).
  auto& slot = app().state<PlayerSlot>();
  // The check against `this` keeps a marker that is already registered from destroying its own
  // object.
  if (slot.instance && slot.instance.get() != this) world().destroy(&slot.instance->gameObject());
  slot.instance = Ref<PlayerController_KS>(this);
}

void PlayerController_KS::set(PlayerState s) {
  // Listeners hear real changes only. As the marker starts out as Die, a PlayerDie() before the
  // first Prepare or Living emits nothing.
  if (s == playerState) return;
  playerState = s;
  app().state<PlayerSlot>().changed.emit(s);
}

void PlayerController_KS::onStateChanged(GameState_KS s) {
  if (s == GameState_KS::Prepare) PlayerPrepare();
  else if (s == GameState_KS::Playing) PlayerLiving();
}

void PlayerController_KS::update() {
  if (currentState() != GameState_KS::Playing || !app().input().getKeyDown(Key::O)) return;
  // Listeners hear of the death before the manager is asked for the revive.
  PlayerDie();
  if (auto* gm = GameManager_KS::Instance()) gm->Revive();
}

}  // namespace zx::knife

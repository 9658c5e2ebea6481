/*
 * Turns presses into upward speed for a physics body, and trigger entries into stars or the end of
 * the game. update() watches isGameStart and calls simulate() once to put the body in the world;
 * until then flap() only stores the speed. The star total lives in prefs, and moneyAmout is a copy
 * of it read afresh each frame.
 */
#include "arcade/flybird/player_control.h"

#include <string>

#include "arcade/flybird/flybird_look.h"
#include "arcade/flybird/game_manager_single.h"
#include "arcade/flybird/scrolling.h"
#include "platform/app/app.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"

namespace zx::flybird {

using namespace physics2d;

namespace {
constexpr const char* kMoneyAmout = "MoneyAmout";
}

void PlayerControl::start() {
  core().time().setTimeScale(1);
  isJumping = false;
  // The upward speed the bird is given now takes effect once its body is in the world.
  pendingVelocity_ = {0, flapSpeed};
  // Until the game starts the bird hangs in the air, touching nothing.
  if (rb) rb->setEnabled(false);
  for (Collider2D* c : gameObject().getComponents<Collider2D>()) c->setEnabled(false);
}

void PlayerControl::update() {
  moneyAmout = app().prefs().getInt(kMoneyAmout);
  if (moneyAmoutText) moneyAmoutText->text = std::to_string(moneyAmout);
  // simulated_ makes this run once. It comes before the press is handled, so a press in that same
  // frame sets the body's speed directly.
  if (gameManager && gameManager->isGameStart && !simulated_) simulate();
  Input& in = app().input();
  bool pressed = in.pointerDownThisFrame() || in.getKeyDown(Key::Space);
  if (pressed && !isJumping && !isGameOver) flap();
}

void PlayerControl::simulate() {
  simulated_ = true;
  // The body first, so the colliders join it rather than standing on their own.
  if (rb) rb->setEnabled(true);
  for (Collider2D* c : gameObject().getComponents<Collider2D>()) c->setEnabled(true);
  if (rb) rb->setVelocity(pendingVelocity_);
}

void PlayerControl::flap() {
  // The speed is replaced, not added to, so a flap lifts a fast-falling bird as much as a slow
  // one: from -5 or from 2 it becomes 7.
  if (simulated_ && rb) rb->setVelocity({0, flapSpeed});
  else pendingVelocity_ = {0, flapSpeed};
  if (Fly) Fly->play();
  if (auto* look = gameObject().getComponent<BirdLook>()) look->flap();
}

void PlayerControl::onCollisionEnter2D(const Collision2D&) { isJumping = false; }

void PlayerControl::onTriggerEnter2D(Collider2D&, Collider2D& other) {
  GameObject& o = other.gameObject();
  // The bird can enter two triggers in one step; after the first obstacle the rest, stars
  // included, are ignored.
  if (isGameOver) return;
  if (o.compareTag("GameOver")) {
    core().time().setTimeScale(0);
    isGameOver = true;
    hit(worldPosition(gameObject()));
    if (gameManager) gameManager->GameOver();
  } else if (o.compareTag("StarClam")) {
    collect(o);
  }
}

void PlayerControl::collect(GameObject& star) {
  // A star without a StarOffClam has no such guard and counts on every entry.
  auto* clam = star.getComponent<StarOffClam>();
  if (clam && !clam->take()) return;  // this star was counted already
  moneyAmout = app().prefs().getInt(kMoneyAmout) + 1;
  app().prefs().setInt(kMoneyAmout, moneyAmout);
  if (moneyAmoutText) moneyAmoutText->text = std::to_string(moneyAmout);
  ++starsThisGame;
  if (audioSource) audioSource->play();
  if (auto* fx = world().findComponent<FlyBirdEffects>()) fx->starTaken(worldPosition(star));
}

void PlayerControl::hit(Vec2 where) {
  if (hitSound) hitSound->play();
  if (auto* fx = world().findComponent<FlyBirdEffects>()) fx->birdHit(where);
}

}  // namespace zx::flybird

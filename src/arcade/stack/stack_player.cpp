/*
 * Runs the ball from frame input and physics contacts, with playerState deciding what is live.
 * update reads the press edges and steps the gauge, fixedUpdate turns a held pointer into downward
 * speed, and the contact handlers use the resulting smash and invincible flags to shatter, die,
 * bounce or win. The sound and score keepers are looked up at each use and skipped if absent.
 * After a win the next press stores the following level and reloads the scene. The camera reads
 * the ball's height and moves on its own.
 */
#include "arcade/stack/stack_player.h"

#include "ads/ads_demo.h"
#include "arcade/stack/stack_ads.h"
#include "arcade/stack/stack_keepers.h"
#include "arcade/stack/stack_tower.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/spatial.h"
#include "platform/ui/image.h"
#include "shell/scene_names.h"

namespace zx {

using namespace render3d;
using stack::PlayerState;

namespace {

MeshPtr splashMesh() {
  static const MeshPtr mesh = meshes::extrudedOutline(meshes::splashOutline(1.0f, 5), 0.02f);
  return mesh;
}

MeshPtr confettiMesh() {
  static const MeshPtr mesh = meshes::box({0.12f, 0.12f, 0.02f});
  return mesh;
}

// A piece of the win effect: falls and turns, then goes.
class Confetti : public Component {
 public:
  glm::vec3 velocity{0.0f};
  glm::vec3 spin{0.0f};
  void update() override {
    float dt = float(app().time().deltaTime());
    // Speed changes before position. A piece thrown up at 2 stops rising after about 2/3 of a
    // second.
    velocity.y -= 3.0f * dt;
    Transform& t = transform();
    t.localPosition = t.localPosition + Vec3{velocity.x, velocity.y, velocity.z} * dt;
    t.localEulerAngles = t.localEulerAngles + Vec3{spin.x, spin.y, spin.z} * dt;
  }
};

bool held(App& app) { return app.input().pointerHeld(); }

}  // namespace

Player_SB* Player_SB::instance(App& app) { return instanceOf<Player_SB>(app).get(); }

void Player_SB::awake() { instanceOf<Player_SB>(app()) = Ref<Player_SB>(this); }

void Player_SB::start() {
  // Counted once, so the rings must already exist when the ball starts; the level bar is measured
  // against this number.
  totalStacks = int(world().findComponents<StackController>().size());
  currentBrokenStacks = 0;
}

float Player_SB::height() const { return spatial::worldPosition(gameObject()).y; }

void Player_SB::update() {
  Input& in = app().input();
  if (playerState == PlayerState::Playing) {
    // Press edges are read here because a physics step may run several times or not at all in a
    // frame.
    if (in.pointerDownThisFrame()) smash = true;
    if (in.pointerUpThisFrame()) smash = false;
    gauge_ = stack::stepGauge(gauge_, smash, float(app().time().deltaTime()));
    currentTime = gauge_.currentTime;
    invincible = gauge_.invincible;
    show(fireEffect, invincible);
    bool shown = stack::gaugeShown(gauge_);
    show(invicnbleObj, shown);
    if (ui::Image* fill = invincibleFill.get()) {
      fill->fill.amount = currentTime;
      fill->color = gauge_.red ? Color::hex(0xFF5A3C) : Color::hex(0xFFFFFF);
    }
  }
  if (playerState == PlayerState::Finish && in.pointerDownThisFrame()) {
    // With nothing stored the level reads as 1, so the first win writes 2. It is written before
    // the load so the new scene can read it.
    app().prefs().setInt("Level", app().prefs().getInt("Level", 1) + 1);
    app().scenes().load(scene::kStackBall);
  }
}

void Player_SB::fixedUpdate() {
  physics3d::RigidBody3D* body = rb.get();
  if (!body) return;
  if (playerState == PlayerState::Playing && held(app())) {
    // A finger already down when play begins gives update no press edge, so the held state sets
    // smash too.
    smash = true;
    // At a step of 0.02 s this is -14, set afresh each step, so it overrides a bounce while held.
    // A bounce comes to 5 by the same sum, which is also the cap below.
    body->setVelocity({0, -700.0f * float(app().time().fixedDeltaTime()), 0});
  }
  glm::vec3 v = body->velocity();
  if (v.y > 5) body->setVelocity({v.x, 5, v.z});
}

void Player_SB::bounce() {
  if (physics3d::RigidBody3D* body = rb.get()) body->setVelocity({0, 250.0f * float(app().time().fixedDeltaTime()), 0});
}

void Player_SB::onCollisionEnter(const physics3d::Collision3D& c) {
  // A dead ball is frozen where it broke: what it still touches is not news.
  if (playerState == PlayerState::Died) return;
  GameObject& other = *c.gameObject;
  SoundManager_SB* sound = SoundManager_SB::instance(app());
  // A fast ball sinks a little into what it hits within one step and may then graze the edge of the
  // neighbouring part too: only the part under its middle counts for smashing.
  glm::vec3 centre = spatial::worldPosition(gameObject());
  // Only the horizontal distance is measured: 0.03 and 0.04 off give 0.05 and count, 0.05 and 0.05
  // give about 0.07 and do not.
  bool underneath = glm::length(glm::vec2(c.point.x - centre.x, c.point.z - centre.z)) < 0.06f;
  if (smash && underneath) {
    // The tag "enemy" marks the parts that can be broken and "plane" the ones that kill; an
    // invincible ball breaks both.
    if (!invincible) {
      if (other.compareTag("enemy")) shatter(other);
      else if (other.compareTag("plane")) die();
    } else if (other.compareTag("enemy") || other.compareTag("plane")) {
      shatter(other);
    }
  } else if (!smash) {
    bounce();
    if (sound) sound->PlaySoundFX(bounceOffClip, 0.7f);
    if (!other.compareTag("Finish")) splashOn(other);
  }
  if (ui::Image* bar = levelSlider.get())
    bar->fill.amount = totalStacks > 0 ? float(currentBrokenStacks) / float(totalStacks) : 0.0f;
  if (other.compareTag("Finish") && playerState == PlayerState::Playing) win();
}

void Player_SB::onCollisionStay(const physics3d::Collision3D& c) {
  if (playerState == PlayerState::Died) return;
  // A ball driven against a part is not thrown back up, but the finish platform throws it up even
  // then.
  if (!smash || c.gameObject->compareTag("Finish")) bounce();
}

void Player_SB::shatter(GameObject& part) {
  auto* pc = part.getComponent<StackPartController>();
  StackController* ring = pc ? pc->stackController.get() : nullptr;
  // Only a ring that reports its shattering is counted and scored; a part without a ring does
  // nothing.
  if (!ring || !ring->ShatterAllParts()) return;
  ++currentBrokenStacks;
  if (ScoreManager_SB* score = ScoreManager_SB::instance(app())) score->AddScore(stack::pointsForRing(invincible));
  if (SoundManager_SB* sound = SoundManager_SB::instance(app()))
    sound->PlaySoundFX(invincible ? iDestroyClip : destoryClip, 0.5f);
}

void Player_SB::splashOn(GameObject& touched) {
  Random& random = app().random();
  // As a child of the touched part the splash turns with the tower; 90 degrees about x lays the
  // flat shape level.
  GameObject* splash = world().create("Splash", &touched);
  splash->transform().localEulerAngles = {90, float(random.range(0, 359)), 0};
  float s = random.range(0.18f, 0.25f);
  splash->transform().localScale = {s, s, 1};
  spatial::setWorldPosition(*splash, spatial::worldPosition(gameObject()) - glm::vec3(0, 0.22f, 0));
  Color ballColor = Color::hex(0xFFFFFF);
  if (GameObject* m = mesh.get())
    if (auto* r = m->getComponent<MeshRenderer>()) ballColor = r->color;
  splash->addComponent<MeshRenderer>(splashMesh(), ballColor)->lit = false;
}

void Player_SB::die() {
  if (SoundManager_SB* sound = SoundManager_SB::instance(app())) sound->PlaySoundFX(deadClip, 0.5f);
  if (physics3d::RigidBody3D* body = rb.get()) body->setFrozen(true);
  show(mesh, false);
  show(fireEffect, false);
  playerState = PlayerState::Died;
  stack::showInterstitial(ads.get());
}

void Player_SB::win() {
  if (SoundManager_SB* sound = SoundManager_SB::instance(app())) sound->PlaySoundFX(winClip, 0.7f);
  // onCollisionEnter asks for Playing before it wins, so changing the state keeps later contacts
  // from starting a second effect.
  playerState = PlayerState::Finish;
  smash = false;
  GameObject* parent = winParent.get();
  if (!parent) return;
  GameObject* effect = world().create("WinEffect", parent);
  effect->transform().localPosition = {0, 1.5f, 4};
  Random& random = app().random();
  const Color colors[] = {Color::hex(0xFF4F9A), Color::hex(0xFFC23D), Color::hex(0x2FD37A), Color::hex(0x36C5F0),
                          Color::hex(0x8A4DFF)};
  for (int k = 0; k < 40; ++k) {
    GameObject* bit = world().create("Confetti", effect);
    bit->transform().localPosition = {random.range(-1.5f, 1.5f), random.range(0.0f, 1.2f), random.range(-0.5f, 0.5f)};
    bit->addComponent<MeshRenderer>(confettiMesh(), colors[k % 5])->lit = false;
    auto* c = bit->addComponent<Confetti>();
    c->velocity = {random.range(-1.0f, 1.0f), random.range(0.5f, 2.0f), 0};
    c->spin = {random.range(-360.0f, 360.0f), random.range(-360.0f, 360.0f), 0};
  }
}

void CameraFollow_SB::start() {
  win = Ref<GameObject>(world().findActive("win(Clone)"));
  camFollow = glm::vec3(transform().localPosition.x, transform().localPosition.y, -5);
}

void CameraFollow_SB::update() {
  Player_SB* p = player.get();
  GameObject* w = win.get();
  if (!p || !w) return;
  float ballY = p->height(), camY = transform().localPosition.y;
  // The camera goes down with the ball but not back up with a bounce, and stops following within
  // 4.5 of the platform: with that at -8 it follows while above -3.5.
  if (camY > ballY && camY - spatial::worldPosition(*w).y > 4.5f) camFollow.y = ballY;
  transform().localPosition = {transform().localPosition.x, camFollow.y, -5};
}

}  // namespace zx

/*
 * Runs a round of attack ball: the ball's movement and end, the camera swing, and the labels and
 * buttons. The clock stands still until StartGame(); then a point is added each second once the
 * ground is in place, and a milestone score makes the camera raise startToRotateCamera. The ball
 * and the screen poll that flag: while it is up, movement and scoring stop, and speed and
 * thresholds go up. A round ends through endRun(), which sets the shared gameOver and brings up
 * the replay button after a delay.
 */
#include "arcade/attack/attack_player.h"

#include <cmath>

#include "ads/ads_demo.h"
#include "arcade/attack/attack_ads.h"
#include "arcade/attack/attack_ground.h"
#include "arcade/attack/attack_keepers.h"
#include "arcade/attack/attack_rules.h"
#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/spatial.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/scene_names.h"

namespace zx {

using namespace render3d;

namespace {

// A spark of the coin pickup: flies out, shrinks, goes.
class Spark : public Component {
 public:
  glm::vec3 velocity{0.0f};
  float age = 0;
  void update() override {
    float dt = float(app().time().deltaTime());
    age += dt;
    velocity.y -= 9.0f * dt;
    Transform& t = transform();
    t.localPosition = t.localPosition + Vec3{velocity.x, velocity.y, velocity.z} * dt;
    // Half size at 0.25 s and nothing at 0.5 s, when burst() removes the effect; the max keeps a
    // late frame from giving a negative scale.
    float s = std::max(0.0f, 1 - age / 0.5f);
    t.localScale = {s, s, s};
  }
};

MeshPtr sparkMesh() {
  static const MeshPtr mesh = meshes::box({0.12f, 0.12f, 0.12f}, Color::hex(0xFFE08A));
  return mesh;
}

}  // namespace

// ---- the ball ---------------------------------------------------------------------------------------------

void PlayerController_TA::start() {
  // This state belongs to the app and outlives the scene, so a replay has to clear the last run's
  // end here.
  attackState(app()).gameOver = false;
  touchDisable = false;
  dirTurn = 1;
  startRoutine(Movement());
}

void PlayerController_TA::update() {
  Input& in = app().input();
  GroundManager* ground = groundManager.get();
  // A press on a control must not turn the ball. That includes the full-screen start button, so
  // the tap that starts the round leaves the ball at rest.
  bool overControl = app().ui().controlAt(app().ui().mapping().toReference(in.pointerPosition())) != nullptr;
  if (in.pointerDownThisFrame() && !overControl && ground && ground->finishMoveGround && !touchDisable) {
    if (SoundManager* sound = SoundManager::Instance(app())) sound->PlaySound(sound->click);
    // dir is zero until the first tap, which sends the ball towards +z; the second sends it
    // towards -z, and so on.
    dir = dirTurn > 0 ? Vec3{0, 0, 1} : Vec3{0, 0, -1};
    dirTurn = -dirTurn;
  }
  CameraController_TA* camera = cameraController.get();
  // The 2 s lock outlasts the swing of about 1 s, so one swing raises the speed once: 7, then 7.7,
  // then 8.4.
  if (camera && camera->startToRotateCamera && enableCheck) {
    enableCheck = false;
    movingSpeedOfPlayer += movingSpeedIncreaseOfPlayer;
    invoke([this] { enableCheck = true; }, 2.0);
  }
}

// Makes one pass per frame while the ball exists. It keeps moving the ball after the run has
// ended, because the fall and the sideways exit use the same dir and movingSpeedOfPlayer.
Routine PlayerController_TA::Movement() {
  for (;;) {
    CameraController_TA* camera = cameraController.get();
    GameObject* ball = player.get();
    if (!ball) co_return;
    if (!(camera && camera->startToRotateCamera))
      ball->transform().localPosition = ball->transform().localPosition + dir * (movingSpeedOfPlayer * float(app().time().deltaTime()));
    AttackState& s = attackState(app());
    GroundManager* ground = groundManager.get();
    if (!s.gameOver && ground && ground->finishMoveGround) {
      // The probe: 0.5 down from the ball's middle, through the ball itself.
      auto hit = physics3d::raycast(app(), spatial::worldPosition(*ball), {0, -1, 0}, 0.5f, ball);
      // No ground below. endRun() sets gameOver, which closes this branch from the next frame on,
      // and the new speed and dir turn the run into a fall.
      if (!hit) {
        SoundManager* sound = SoundManager::Instance(app());
        if (!isGameOverSoundPlay && sound) {
          isGameOverSoundPlay = true;
          sound->PlaySound(sound->gameOver);
        }
        endRun();
        if (physics3d::RigidBody3D* b = body.get()) b->setKinematic(false);
        movingSpeedOfPlayer = speedPlayerFalling;
        dir = {0, -1, 0};
      }
    }
    co_await nextFrame();
  }
}

void PlayerController_TA::endRun() {
  AttackState& s = attackState(app());
  touchDisable = true;
  // A fall and an obstacle both lead here; the guard lets the ad and the delayed button be
  // requested once per run.
  if (s.gameOver) return;
  s.gameOver = true;
  attack::showInterstitial(ads.get());
  if (UIManager_TA* ui = uIManager_TA.get()) {
    // The screen may be gone when the 1.5 s are over, so a Ref is kept and looked up again then.
    Ref<UIManager_TA> later(ui);
    invoke([later] {
      if (UIManager_TA* u = later.get()) u->EnableButton();
    }, 1.5);
  }
}

void PlayerController_TA::onTriggerEnter(physics3d::Collider3D& other) {
  GameObject& o = other.gameObject();
  SoundManager* sound = SoundManager::Instance(app());
  if (o.compareTag("Obstacle")) {
    if (sound) sound->PlaySound(sound->playerHitObstacle);
    // Read before endRun() changes it, so that a ball already falling keeps its downward dir when
    // it touches an obstacle.
    bool wasOn = !attackState(app()).gameOver;
    endRun();
    if (wasOn) dir = {-1, 0, 0};  // carried off the strip sideways, at its running speed
    return;
  }
  if (o.compareTag("Item")) {
    if (sound) sound->PlaySound(sound->hitItem);
    if (CoinManager_TA* coins = CoinManager_TA::Instance(app())) coins->AddCoins(1);
    burst(o.transform().localPosition);
    world().destroy(&o);
  }
}

void PlayerController_TA::burst(Vec3 at) {
  GameObject* effect = world().create("Pickup");
  effect->transform().localPosition = at;
  Random& random = app().random();
  for (int k = 0; k < 10; ++k) {
    GameObject* s = world().create("Spark", effect);
    s->addComponent<MeshRenderer>(sparkMesh())->lit = false;
    auto* spark = s->addComponent<Spark>();
    // Ten sparks leave in a ring, 36 degrees apart, each with its own random upward speed.
    float a = 6.2831853f * float(k) / 10;
    spark->velocity = {2.5f * std::cos(a), random.range(2.0f, 4.0f), 2.5f * std::sin(a)};
  }
  GameObject* self = effect;
  invoke([self] { self->world().destroy(self); }, 0.5);
}

// ---- the camera -------------------------------------------------------------------------------------------

void CameraController_TA::start() {
  if (!colors.empty()) {
    Color c = colors[size_t(app().random().range(0, int(colors.size())))];
    if (auto* cam = gameObject().getComponent<Camera3D>()) {
      cam->backgroundTop = lerp(c, Color::hex(0xFFFFFF), 0.25f);
      cam->backgroundBottom = lerp(c, Color::hex(0x000000), 0.35f);
    }
  }
  if (GameObject* t = target.get()) spatial::lookAt(gameObject(), spatial::worldPosition(*t));
}

void CameraController_TA::update() {
  AttackState& s = attackState(app());
  ScoreManager_TA* score = ScoreManager_TA::Instance(app());
  UIManager_TA* ui = UIManager.get();
  PlayerController_TA* player = playerController.get();
  // enableCheck stays off for 5 s after a swing. The score is held during the swing and can still
  // read 40 when it ends, so without the delay the same milestone would start a second swing.
  if (!startToRotateCamera && score && ui && attack::atMilestone(score->Score, ui->scoreToRotateCamera) && !s.gameOver &&
      enableCheck) {
    startToRotateCamera = true;
    s.isCameraRotateFinish = false;
    enableCheck = false;
    turned_ = 0;
    if (SoundManager* sound = SoundManager::Instance(app())) sound->PlaySound(sound->cameraRotate);
    if (player) player->touchDisable = true;
  }
  if (!startToRotateCamera) return;
  float step = rotateSpeed * float(app().time().deltaTime());
  if (GameObject* t = target.get()) spatial::rotateAround(gameObject(), spatial::worldPosition(*t), {0, 1, 0}, step);
  turned_ += step;
  if (turned_ >= rotateAngle) {
    // If the run ended in mid-swing, taps stay off.
    if (player && !s.gameOver) player->touchDisable = false;
    startToRotateCamera = false;
    s.isCameraRotateFinish = true;
    app().log(std::to_string(timToEnableCheck));
    invoke([this] { enableCheck = true; }, timToEnableCheck);
  }
}

// ---- the screen -------------------------------------------------------------------------------------------

void UIManager_TA::start() {
  if (ScoreManager_TA* s = ScoreManager_TA::Instance(app())) s->Reset();
  for (auto* img : {&muteButton, &unMuteButton})
    if (ui::Image* i = img->get()) i->setEnabled(false);
  // With neither icon showing, the switch itself waits for the end of the run.
  if (ui::Image* m = muteButton.get()) show(Ref<GameObject>(m->gameObject().parent()), false);
  if (ui::Image* r = replayButton.get()) r->gameObject().setActive(false);
  show(bestScoreObj, false);
  startRoutine(ScoreCounter());
  app().time().setTimeScale(0);
}

void UIManager_TA::StartGame() {
  app().time().setTimeScale(1);
  show(tutorialPanel, false);
}

Routine UIManager_TA::ScoreCounter() {
  for (;;) {
    GroundManager* ground = groundManager.get();
    CameraController_TA* camera = cameraController.get();
    // The loop keeps ticking while the tiles rise, during a swing and after the end; it just adds
    // nothing, so counting resumes by itself after a swing.
    if (ground && ground->finishMoveGround && !attackState(app()).gameOver && !(camera && camera->startToRotateCamera))
      if (ScoreManager_TA* s = ScoreManager_TA::Instance(app())) s->AddScore(1);
    co_await waitSeconds(1);
  }
}

void UIManager_TA::update() {
  CameraController_TA* camera = cameraController.get();
  // enableCheck is not set back in this class, so the thresholds rise at the first swing only: the
  // camera swings at 20, then at 40, 80 and 120.
  if (camera && camera->startToRotateCamera && enableCheck) {
    enableCheck = false;
    scoreToScaleGround += scoreToScaleGroundIncrease;
    scoreToRotateCamera += scoreToRotateCameraIncrease;
  }
  ScoreManager_TA* s = ScoreManager_TA::Instance(app());
  CoinManager_TA* c = CoinManager_TA::Instance(app());
  if (ui::Text* t = score.get()) t->setText(std::to_string(s ? s->Score : 0));
  if (ui::Text* t = bestScore.get()) t->setText(std::to_string(s ? s->HighScore : 0));
  if (ui::Text* t = gold.get()) t->setText(std::to_string(c ? c->Coins : 0));
}

void UIManager_TA::EnableButton() {
  if (ui::Image* r = replayButton.get()) r->gameObject().setActive(true);
  show(bestScoreObj, true);
  SoundManager* sound = SoundManager::Instance(app());
  bool muted = sound && sound->IsMuted();
  if (ui::Image* m = muteButton.get()) m->setEnabled(muted);
  if (ui::Image* u = unMuteButton.get()) u->setEnabled(!muted);
  if (ui::Image* m = muteButton.get()) show(Ref<GameObject>(m->gameObject().parent()), true);
}

void UIManager_TA::SoundClick() {
  SoundManager* sound = SoundManager::Instance(app());
  if (!sound) return;
  // This is the state before the toggle, so the icons are set the opposite way from
  // EnableButton(). The click is played after ToggleMute() and is therefore silent when the sound
  // has just been switched off.
  bool muted = sound->IsMuted();
  if (ui::Image* u = unMuteButton.get()) u->setEnabled(muted);
  if (ui::Image* m = muteButton.get()) m->setEnabled(!muted);
  sound->ToggleMute();
  sound->PlaySound(sound->hitButton);
}

void UIManager_TA::ReplayButton() {
  if (SoundManager* sound = SoundManager::Instance(app())) sound->PlaySound(sound->hitButton);
  app().scenes().load(app().scenes().activeScene());
  logAnalyticsEvent(app(), "Attack");
}

void UIManager_TA::ClickOnHomeBtn() {
  // start() sets the app's clock to 0, so normal speed is restored before the menu loads.
  app().time().setTimeScale(1);
  app().scenes().load(scene::kMainMenu);
}

}  // namespace zx

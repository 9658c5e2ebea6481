/*
 * Runs a round as a small state machine over started and inAir. CreateScene() resets the round,
 * then update() turns the held pointer or space key into startRun() or jump() and tests whether
 * the ball is lost. landed() clears inAir, which is what permits the next jump. GameOver() stops
 * the score, shows the panel, and replaces the ball with a burst.
 */
#include "arcade/jumpup/game_manager.h"

#include "arcade/jumpup/jumpup_audio.h"
#include "arcade/jumpup/jumpup_look.h"
#include "arcade/jumpup/obstacle.h"
#include "arcade/jumpup/score_manager.h"
#include "arcade/jumpup/ui_manager.h"
#include "arcade/kit2d/effects2d.h"
#include "arcade/kit2d/world_stage.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"

namespace zx::jumpup {

using namespace physics2d;

GameManager* GameManager::Instance(App& app) { return instanceOf<GameManager>(app).get(); }

void GameManager::awake() { claimSingleInstance(this, false); }

void GameManager::start() {
  PhysicsWorld2D::of(app()).setGravity({0, -9.81f});
  // Measured before CreateScene(), because makeBar() passes screenSize on to the first bar.
  if (auto* cam = camObject ? camObject->getComponent<Camera2D>() : nullptr) screenSize = kit2d::screenCorner(*cam);
  CreateScene();
}

void GameManager::CreateScene() {
  // followCameraY() never lowers the camera, so a new round has to put it back at the origin
  // itself.
  if (camObject) setWorldPosition(*camObject, {0, 0});
  lineNumber = 0;
  inAir = false;
  ShowPlayer();
  SpawnObstacle();
}

Color GameManager::drawColor() {
  if (colorTable.empty()) return Color(255, 255, 255);
  return colorTable[size_t(app().random().range(0, int(colorTable.size())))];
}

void GameManager::ShowPlayer() {
  // One draw serves both the colour and colorIndex, so that the ball's picture agrees with its
  // trail and platform. This relies on the field colorTable having the same order as the table
  // behind ballPicture(). An empty table gives white and index 0.
  int pick = colorTable.empty() ? 0 : app().random().range(0, int(colorTable.size()));
  Color c = colorTable.empty() ? Color(255, 255, 255) : colorTable[size_t(pick)];
  started = false;
  trailMaterial = c;
  if (player) {
    // GameOver() switches the ball off, so each new round must switch it on again.
    player->setActive(true);
    setWorldPose(*player, {0, -2}, 0);
    // A new run starts at rest: the ball would otherwise keep the speed it was lost with.
    if (playerBody2D) {
      playerBody2D->setVelocity({0, 0});
      playerBody2D->setAngularVelocity(0);
    }
    if (auto* trail = player->getComponent<kit2d::Trail2D>()) {
      trail->clear();
      trail->emitting = false;
      trail->color = Color(c.r, c.g, c.b, 170);
    }
    if (BallLook* look = ballLook()) look->colorIndex = pick;
  }
  if (startPlatform) {
    startPlatform->setActive(true);
    setWorldPose(*startPlatform, {0, -2.4f}, 0);
    if (auto* look = startPlatform->getComponent<BarLook>()) look->color = c;
  }
}

// Returns null when there is no template or its object has no Obstacle, so callers must test the
// result.
Obstacle* GameManager::makeBar(Vec2 position, float speed, float width, bool createdNewLine) {
  if (!obstacleTemplate) return nullptr;
  Color c = drawColor();
  GameObject* o = obstacleTemplate(world());
  auto* bar = o->getComponent<Obstacle>();
  if (!bar) return nullptr;
  bar->gameManager = Ref<GameManager>(this);
  bar->InitOBstacle(position, speed, c, screenSize.x, screenSize.y, bars.minHorizontalGap, bars.maxHorizontalGap,
                    bars.verticalGapBetweenLines, bars.obstacleHeight, width, createdNewLine);
  return bar;
}

void GameManager::SpawnObstacle() {
  Random& r = app().random();
  float speed = r.range(bars.minHorizontalSpeed, bars.maxHorizontalSpeed);
  float width = r.range(bars.minObstacleWidth, bars.maxObstacleWidth);
  if (Obstacle* bar = makeBar({0, 0}, speed, width, false)) lastObstacle = Ref<GameObject>(&bar->gameObject());
  // With positive speed settings the first bar moves right. lineNumber is then 1, an odd number,
  // for which nextRowSpeed() gives a leftward range.
  lineNumber += 1;
}

void GameManager::update() {
  UIManager* ui = uIManager.get();
  if (!ui || ui->gameState != GameState::PLAYING || ui->playingSince() >= core().time().frameCount()) return;
  if (ui->pointerOverButton()) return;
  Input& in = app().input();
  bool held = in.pointerHeld() || in.getKey(Key::Space);
  // With the finger kept down, the first frame gives StartRun, the next gives Jump, and the
  // following ones give None until landed() clears inAir.
  switch (heldAction(held, started, inAir)) {
    case HeldAction::StartRun: startRun(); break;
    case HeldAction::Jump: jump(); break;
    case HeldAction::None: break;
  }
  if (player && lossOf(worldPosition(*player), cameraY(), screenSize) != Loss::None) GameOver();
}

void GameManager::startRun() {
  started = true;
  if (player)
    if (auto* trail = player->getComponent<kit2d::Trail2D>()) trail->emitting = true;
  if (scoreManager) scoreManager->StartCounting();
  // inAir is still false here, so a finger kept down jumps on the next update() although the
  // platform has gone.
  show(startPlatform, false);
}

void GameManager::jump() {
  if (!playerBody2D) return;
  // The old velocity is dropped first, so a jump gets the same push whether the ball was rising,
  // falling or at rest.
  playerBody2D->setVelocity({0, 0});
  playerBody2D->addForce({0, jumpForce});
  inAir = true;
  if (BallLook* look = ballLook()) look->stretch();
  if (auto* audio = AudioManager_JumpUP::Instance(app())) audio->PlayEffect(audio->jump);
}

void GameManager::landed(Color barColor) {
  inAir = false;
  if (BallLook* look = ballLook()) look->land(6);
  if (player)
    if (auto* dust = world().findComponent<kit2d::Particles2D>()) {
      // The dust starts 0.2 below the ball's centre, just inside its default radius of 0.22, so it
      // appears where the ball meets the bar.
      dust->burst(worldPosition(*player) + Vec2{0, -0.2f}, {.count = 8,
          .color = lerp(barColor, Color(255, 255, 255), 0.35f), .speedMin = 0.6f, .speedMax = 1.8f,
          .sizeMin = 0.03f, .sizeMax = 0.07f, .life = 0.35f, .direction = 90, .spread = 150, .gravity = {0, -3}});
    }
  if (auto* audio = AudioManager_JumpUP::Instance(app())) audio->PlayEffect(audio->land);
}

float GameManager::cameraY() const { return camObject ? worldPosition(*camObject).y : 0; }

BallLook* GameManager::ballLook() const { return player ? player->getComponent<BallLook>() : nullptr; }

void GameManager::GameOver() {
  UIManager* ui = uIManager.get();
  // GameOver() is public, so it checks the state itself: a call outside play changes nothing.
  if (!ui || ui->gameState != GameState::PLAYING) return;
  if (scoreManager) scoreManager->StopCounting();
  if (auto* audio = AudioManager_JumpUP::Instance(app())) {
    audio->PlayEffect(audio->gameOver);
    audio->PlayMusic(audio->menuMusic);
  }
  ui->ShowGameOver();
  if (player) {
    // The ball bursts where it was lost (kept inside the view, so the burst is seen).
    Vec2 at = worldPosition(*player);
    // With screenSize {2.8, 5} and the camera at height 10, a ball lost at (3, 4.6) bursts at
    // (2.5, 5.3).
    at.x = std::clamp(at.x, -screenSize.x + 0.3f, screenSize.x - 0.3f);
    at.y = std::max(at.y, cameraY() - screenSize.y + 0.3f);
    if (auto* burst = world().findComponent<kit2d::Particles2D>()) {
      burst->burst(at, {.count = 36, .color = trailMaterial, .colorB = Color(255, 255, 255), .speedMin = 2,
          .speedMax = 6.5f, .sizeMin = 0.05f, .sizeMax = 0.13f, .life = 0.9f});
    }
    if (camObject)
      if (auto* shake = camObject->getComponent<kit2d::ScreenShake>()) shake->shake(0.25f, 0.45);
    if (auto* trail = player->getComponent<kit2d::Trail2D>()) trail->clear();
    player->setActive(false);
  }
  if (scoreManager) scoreManager->UpdateGameOverScores();
}

}  // namespace zx::jumpup

/*
 * Runs a game in which a ball travels along z through rings to a finish line. The controller
 * builds the tower from the saved level, the ball moves and answers its triggers, and the camera
 * and displays read the results each frame. They meet in helixState(), which holds the ball's z,
 * its colour and the press, and in the two registered instances, set in awake() so that start()
 * and update() can find them. A failure or a finish runs as a routine that waits 1.5 s, sets z
 * back to 0 and calls GenerateLevel() again.
 */
#include "arcade/helix/helix_game.h"

#include <cmath>

#include "ads/ads_demo.h"
#include "arcade/helix/helix_ads.h"
#include "arcade/helix/helix_rules.h"
#include "arcade/helix/helix_tower.h"
#include "platform/audio/audio_source.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/scene_view.h"
#include "platform/render3d/spatial.h"
#include "platform/ui/builder.h"
#include "services/analytics_manager.h"
#include "shell/scene_names.h"

namespace zx {

using namespace render3d;

// ---- the level controller ------------------------------------------------------------------------------

GameController_CH* GameController_CH::instance(App& app) { return instanceOf<GameController_CH>(app).get(); }

void GameController_CH::awake() {
  instanceOf<GameController_CH>(app()) = Ref<GameController_CH>(this);
  GenerateColors();
}

void GameController_CH::start() { GenerateLevel(); }

int GameController_CH::level() const { return std::max(1, app().prefs().getInt("Level", 1)); }

Color GameController_CH::drawColorOtherThan(Color avoid) {
  Color c = avoid;
  // The palette holds at least two different colours, so this ends.
  while (c == avoid) c = colors[size_t(app().random().range(0, int(colors.size())))];
  return c;
}

void GameController_CH::GenerateColors() {
  // With one colour drawColorOtherThan() could never find another and would loop for ever; with
  // none there is nothing to index.
  if (colors.size() < 2) return;
  hitColor = colors[size_t(app().random().range(0, int(colors.size())))];
  failColor = drawColorOtherThan(hitColor);
  helixState(app()).currentColor = hitColor;
}

void GameController_CH::GenerateLevel() {
  GenerateColors();
  int L = level();
  wallsSpawnNumber = helix::wallsSpawnNumber(L);
  z = 7;
  walls2.clear();
  // The old tower is looked up by tag, so it must go before SpawnWalls() adds new pieces that the
  // same search would find.
  for (GameObject* fail : world().findWithTag("Fail", true)) {
    walls2.push_back(Ref<GameObject>(fail));
    if (fail->parent()) world().destroy(fail->parent());
  }
  for (GameObject* bump : world().findWithTag("ColorBump", true)) world().destroy(bump);
  colorBump = false;
  SpawnWalls();
  logAnalyticsEvent(app(), "ColorHelix");
}

void GameController_CH::SpawnWalls() {
  int L = level();
  Random& random = app().random();
  auto draw = [&random] { return random.value(); };
  for (int i = 0; i < wallsSpawnNumber; ++i) {
    helix::WallKind kind = helix::pickWall(i, wallsSpawnNumber, L, colorBump, draw);
    GameObject* made = nullptr;
    if (kind == helix::WallKind::ColorBump) {
      colorBump = true;
      made = helix::makeColorBump(world(), helix.get());
    } else {
      made = helix::makeRing(world(), helix.get(), kind == helix::WallKind::Walls);
    }
    made->transform().localPosition = {0, 0, z};
    made->transform().localEulerAngles = {0, 0, float(random.range(0, 360))};
    z += 7;
    // The line moves on with every piece and ends 7 beyond the last: three pieces stand at 7, 14
    // and 21, the line at 28.
    if (GameObject* f = finishLine.get()) spatial::setWorldPosition(*f, {0, 0.03f, z});
  }
}

// Scores by watching how many Wall1 objects are left. A rise, as after a new tower, is only noted;
// a fall adds the points for one ring, however many went in that frame.
void GameController_CH::update() {
  int count = 0;
  for (GameObject* w : world().findWithTag("Wall1"))
    if (!w->isPendingDestroy()) ++count;
  if (count > wallsCount) {
    wallsCount = count;
  } else if (count < wallsCount) {
    wallsCount = count;
    Ball_CH* ball = Ball_CH::instance(app());
    bool perfect = ball && ball->perfectStar;
    score += helix::pointsForRing(level(), perfect);
    // The star is used up here rather than in the ball's trigger code, which reads the same flag
    // for the popup's text.
    if (perfect) ball->perfectStar = false;
  }
}

// ---- the ball ---------------------------------------------------------------------------------------------

Ball_CH* Ball_CH::instance(App& app) { return instanceOf<Ball_CH>(app).get(); }

void Ball_CH::awake() {
  instanceOf<Ball_CH>(app()) = Ref<Ball_CH>(this);
  helixState(app()).z = 0;
}

void Ball_CH::start() {
  show(TutorialPanel, true);
  if (physics3d::Collider3D* c = trigger.get()) c->setEnabled(false);
}

void Ball_CH::update() {
  HelixState& s = helixState(app());
  GameController_CH* game = GameController_CH::instance(app());
  bool over = game && game->isGameOver;
  // After a failure isGameOver holds the ball still, even under a steady press, until
  // ClickOnRestart() clears it.
  if (s.pressing && !over) {
    show(TutorialPanel, false);
    move = true;
    if (physics3d::Collider3D* c = trigger.get()) c->setEnabled(true);
  }
  // A fixed step a frame, as the game has always moved: faster where frames come faster.
  if (move) s.z += speed * 0.025f;
  transform().localPosition = {0, height, s.z};
  displayed = false;
  MeshRenderer* view = meshView.get();
  if (view) view->color = s.currentColor;
  if (isRising) {
    // The blend starts from the colour reached so far, not from the old one, so it closes in
    // faster than a straight fade: at 0.5, half of what is still left goes in that frame.
    s.currentColor = lerp(view ? view->color : s.currentColor, bumpColor, std::clamp(lerpAmount, 0.0f, 1.0f));
    lerpAmount += float(app().time().deltaTime());
    if (lerpAmount >= 1) isRising = false;
  }
}

// Sorts what the ball enters by tag. A Hit destroys the piece's parent but adds no points here;
// GameController_CH::update() does that when it sees fewer Wall1 objects.
void Ball_CH::onTriggerEnter(physics3d::Collider3D& other) {
  GameObject& o = other.gameObject();
  GameController_CH* game = GameController_CH::instance(app());
  int L = game ? game->level() : 1;
  if (o.compareTag("Hit")) {
    if (!displayed) {
      displayed = true;
      if (game && game->popupLayer) {
        GameObject* popup = world().create("PointDisplay", game->popupLayer.get());
        auto* text = ui::label(popup, "Text", helix::pointsText(L, perfectStar), perfectStar ? 84 : 96,
                               theme::kTextOnDark, true);
        text->shadowColor = theme::kTextShadow;
        auto* pd = popup->addComponent<PointDisplay>();
        pd->floatingText = Ref<ui::Text>(text);
        pd->worldPoint = transform().localPosition;
      }
    }
    if (AudioSource* a = hitSound.get()) a->play();
    if (o.parent()) world().destroy(o.parent());
    return;
  }
  if (o.compareTag("ColorBump")) {
    lerpAmount = 0;
    isRising = true;
    if (auto* b = o.getComponent<ColorBump>()) bumpColor = b->color;
    return;
  }
  // A fatal fragment reports itself; its group carries the tag.
  if (o.compareTag("Fail") || (o.parent() && o.parent()->compareTag("Fail"))) {
    // GameOver() sets isGameOver and clears move before it waits, so touching another fragment
    // during the wait does not start it again.
    if (game && !game->isGameOver && move) startRoutine(GameOver());
    return;
  }
  if (o.compareTag("FinishLine")) {
    if (move) startRoutine(LevelComplete());
    return;
  }
  if (o.compareTag("Star")) perfectStar = true;
}

Routine Ball_CH::GameOver() {
  GameController_CH* game = GameController_CH::instance(app());
  if (!game) co_return;
  // range() leaves out its upper end for whole numbers, so this draws 1 to 4, and 2, 3 and 4 ask
  // for the advert.
  if (app().random().range(1, 5) >= 2) helix::showInterstitial(ads.get());
  if (AudioSource* a = failSound.get()) a->play();
  game->isGameOver = true;
  HelixState& s = helixState(app());
  if (GameObject* sp = splash.get()) {
    if (auto* r = sp->getComponentInChildren<MeshRenderer>(true)) r->color = s.currentColor;
    spatial::setWorldPosition(*sp, {0, 0.7f, s.z - 0.05f});
    sp->transform().localEulerAngles = {0, 0, app().random().range(0.0f, 360.0f)};
    sp->setActive(true);
  }
  if (MeshRenderer* view = meshView.get()) view->setEnabled(false);
  if (physics3d::Collider3D* c = trigger.get()) c->setEnabled(false);
  move = false;
  co_await waitSeconds(1.5);
  flash();
  // Score_CH and Level_CH take z at 0 as the sign that no run is on: the best score shows and the
  // bar empties.
  s.z = 0;
  game->GenerateLevel();
  helix::requestInterstitial(ads.get());
  show(splash, false);
  if (MeshRenderer* view = meshView.get()) view->setEnabled(true);
  show(gameoverCanvas, true);
}

Routine Ball_CH::LevelComplete() {
  GameController_CH* game = GameController_CH::instance(app());
  if (AudioSource* a = levelCompleteSound.get()) a->play();
  auto* camera = world().findComponent<CameraFollow_CH>();
  // The ball keeps move through the wait and flies on past the line while the camera stays behind.
  if (camera) camera->following = false;
  co_await waitSeconds(1.5);
  move = false;
  flash();
  // Raised after the wait, so Level_CH still names the finished level in its message, and before
  // GenerateLevel(), which reads it.
  app().prefs().setInt("Level", app().prefs().getInt("Level", 1) + 1);
  if (camera) camera->following = true;
  helixState(app()).z = 0;
  if (physics3d::Collider3D* c = trigger.get()) c->setEnabled(false);
  if (game) game->GenerateLevel();
}

void Ball_CH::flash() {
  if (auto* camera = world().findComponent<CameraFollow_CH>()) camera->Flash();
}

void Ball_CH::ClickOnRestart() {
  show(gameoverCanvas, false);
  if (GameController_CH* game = GameController_CH::instance(app())) game->isGameOver = false;
}

void Ball_CH::ClickOnHomeBtn() {
  helix::hideBanner(ads.get());
  app().scenes().load(scene::kMainMenu);
}

// ---- the camera -------------------------------------------------------------------------------------------

void CameraFollow_CH::update() {
  float dt = float(app().time().deltaTime());
  float z = helixState(app()).z;
  if (time < 1) {
    time += dt * speed;
    // Glides from wherever the camera is to -2.95, its place for a ball at z 0. Flash() sets time
    // to 0 and so starts the glide again.
    cameraZ = lerp(transform().localPosition.z, -2.95f, std::min(time, 1.0f));
  } else if (following) {
    cameraZ = z - 2.95f;
  }
  transform().localPosition = {0, 2.2f, cameraZ};
  if (ui::Image* f = flashImage.get()) {
    // Unscaled time is used, so the flash fades whatever the time scale is. It runs out over 0.5
    // s: after 0.25 s a is 0.5 and the alpha 115.
    double since = app().time().unscaledTime() - flashAt_;
    float a = since < 0.5 ? float(1 - since / 0.5) : 0;
    f->color = Color(255, 255, 255, uint8_t(std::lround(a * 230)));
    f->gameObject().setActive(a > 0);
  }
}

void CameraFollow_CH::Flash() {
  flashAt_ = app().time().unscaledTime();
  cameraZ = 0;
  time = 0;
}

// ---- point popups -----------------------------------------------------------------------------------------

void PointDisplay::start() { bornAt_ = app().time().time(); }

void PointDisplay::lateUpdate() {
  double age = app().time().time() - bornAt_;
  // Leaving here keeps the alpha below from going negative, which would not fit in a uint8_t.
  if (age >= 1.2) {
    world().destroy(&gameObject());
    return;
  }
  worldPoint.z = helixState(app()).z;
  auto at = worldToReference(app(), {worldPoint.x, worldPoint.y + 0.35f + float(age) * 0.4f, worldPoint.z});
  if (at) ui::anchorAt(&gameObject(), {0, 0}, {700, 140}, *at);
  // Opaque until the last third of a second, then fading: at age 1.0 the factor is 0.6 and the
  // alpha 153.
  if (ui::Text* t = floatingText.get()) t->color = Color(255, 255, 255, uint8_t(std::lround(255 * std::min(1.0, (1.2 - age) * 3))));
}

// ---- score and level displays -----------------------------------------------------------------------------

void Score_CH::update() {
  GameController_CH* game = GameController_CH::instance(app());
  if (!game) return;
  bool travelling = helixState(app()).z != 0;
  if (ui::Text* s = scoreText.get()) {
    s->gameObject().setActive(travelling);
    s->setText(std::to_string(game->score));
  }
  if (game->score > app().prefs().getInt("HighScore", 0)) app().prefs().setInt("HighScore", game->score);
  if (ui::Text* b = bestScoreText.get()) {
    b->gameObject().parent()->setActive(!travelling);
    b->setText(std::to_string(app().prefs().getInt("HighScore", 0)));
  }
}

void Level_CH::update() {
  GameController_CH* game = GameController_CH::instance(app());
  ui::Image* bar = progression.get();
  if (!game || !bar) return;
  float z = helixState(app()).z;
  float finish = game->finishLine ? spatial::worldPosition(*game->finishLine).z : 1;
  float progress = bar->fill.amount;
  // A ball at 14 with the line at 28 gives 0.5. Once full, the bar stays full until z is back at
  // 0, which keeps the level message up while the ball flies on.
  if (bar->fill.amount < 1) progress = z / finish;
  else if (z == 0) progress = 0;
  progress = std::clamp(progress, 0.0f, 1.0f);
  bar->fill.amount = progress;
  if (GameObject* tick = currentTickBox.get()) {
    auto& r = tick->transform().rect;
    r.anchorMin = {progress, 0};
    r.anchorMax = {progress, 0};
  }
  if (ui::Text* t = currentTickBoxText.get()) t->setText(helix::progressText(progress));
  Color ball = helixState(app()).currentColor;
  for (auto& img : alwaysColoredImages)
    if (ui::Image* i = img.get()) i->color = ball;
  bar->color = ball;
  if (ui::Image* i = currentTickBoxImage.get()) i->color = ball;
  bool full = progress >= 1;
  if (ui::Image* e = endLevel.get()) e->color = full ? ball : Color::hex(0xFFFFFF);
  if (ui::Text* t = endLevelText.get()) t->color = full ? Color::hex(0xFFFFFF) : ball;
  int L = game->level();
  if (ui::Text* m = levelCompleteMessage.get()) {
    m->gameObject().setActive(full);
    m->setText("Level " + std::to_string(L) + " Complete!");
  }
  if (ui::Text* t = startLevelText.get()) t->setText(std::to_string(L));
  if (ui::Text* t = endLevelText.get()) t->setText(std::to_string(L + 1));
}

}  // namespace zx

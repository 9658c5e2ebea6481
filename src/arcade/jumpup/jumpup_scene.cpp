// The scene "JumpUp": the world (camera, ball, start platform, side borders, the bars made at run time)
// drawn under the game's screens: the title panel, the score while playing, pause and game over.
#include "ads/ads_demo.h"
#include "arcade/jumpup/camera_follow.h"
#include "arcade/jumpup/game_manager.h"
#include "arcade/jumpup/jumpup_audio.h"
#include "arcade/jumpup/jumpup_look.h"
#include "arcade/jumpup/jumpup_module.h"
#include "arcade/jumpup/obstacle.h"
#include "arcade/jumpup/score_manager.h"
#include "arcade/jumpup/ui_manager.h"
#include "arcade/kit2d/arcade_screens.h"
#include "arcade/kit2d/effects2d.h"
#include "arcade/kit2d/world_stage.h"
#include "platform/app/app.h"
#include "platform/audio/audio_source.h"
#include "platform/physics2d/physics2d.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"

namespace zx {

namespace {

using namespace ui;
using namespace physics2d;
using namespace jumpup;

// Draw order of the world.
enum Order { kSky = -100, kSides = 2, kBars = 5, kTrail = 8, kBall = 10, kEffects = 20 };

// The collider, the drawn ball and the trail width all derive from this one radius, so changing it
// keeps what the player sees and what touches the bars in step.
constexpr float kBallRadius = 0.22f;

// Makes a bare bar with no place, size, colour or speed of its own; Obstacle::InitOBstacle fills
// those in. The tag matters: UIManager::RestartGame finds the bars of the last run by it, so a bar
// without the tag would survive into the next run.
GameObject* makeObstacle(World& world) {
  GameObject* o = world.create("Obstacle");
  o->setTag("Obstacle");
  // A kinematic body moves at the velocity Obstacle::update sets and is not pushed by gravity or
  // by the ball landing on it, so a bar keeps its height and pace under load.
  o->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
  auto* box = o->addComponent<BoxCollider2D>();
  box->setMaterial(1, 0.9f, 0);
  o->addComponent<BarLook>()->sortingOrder = kBars;
  o->addComponent<Obstacle>();
  return o;
}

// The world objects that buildJumpUpScene still has to hand to the game manager and the camera
// follower once those exist.
struct World2D {
  GameObject* camera;
  GameObject* ball;
  GameObject* platform;
};

// Creates the camera before the borders, because their positions come from its half width. The
// returned objects are wired to the game's components later; nothing here starts a run.
World2D buildWorld(World& world) {
  kit2d::addWorldView(world);
  Camera2D* cam = kit2d::addCamera(world, 5);
  cam->gameObject().addComponent<kit2d::ScreenShake>();
  GameObject* sky = kit2d::worldObject(world, "Backdrop", {0, 0});
  Backdrop* b = sky->addComponent<Backdrop>();
  b->sortingOrder = kSky;
  b->top = Color::hex(0x2A0E63);
  b->bottom = Color::hex(0x16368F);

  // The side borders glow where the ball would slide off.
  float edge = cam->halfWidth();
  // `side` serves both as the sign of the position and as the glow's direction. With a half width
  // of 2.8, for example, the borders stand at x = -2.8 and x = 2.8.
  for (float side : {-1.0f, 1.0f}) {
    GameObject* s = kit2d::worldObject(world, side < 0 ? "SideLeft" : "SideRight", {side * edge, 0});
    s->addComponent<Side>()->cam = Ref<GameObject>(&cam->gameObject());
    SideGlow* glow = s->addComponent<SideGlow>();
    glow->direction = side;
    glow->color = Color(255, 79, 154, 110);
    glow->sortingOrder = kSides;
  }

  // The platform looks like a bar but has neither the "Obstacle" tag nor an Obstacle component, so
  // it does not slide and the sweep at a restart leaves it in place. Its scale is its size: 1.3
  // wide and 0.2 high, the default height of a bar.
  GameObject* platform = kit2d::worldObject(world, "StartPlatform", {0, -2.4f});
  platform->transform().localScale = {1.3f, 0.2f, 1};
  platform->addComponent<BoxCollider2D>()->setMaterial(1, 0.9f, 0);
  platform->addComponent<BarLook>()->sortingOrder = kBars;

  // The ball starts just clear of the platform: its lowest point is -2 - 0.22 = -2.22 and the
  // platform's top is -2.4 + 0.1 = -2.3. Moving or resizing either one must keep that gap from
  // turning into an overlap.
  GameObject* ball = kit2d::worldObject(world, "Player", {0, -2});
  ball->setTag("Player");
  // The ball does not roll: a bar it stands on carries it along at the bar's own speed (to the side, in
  // the end, unless it jumps in time).
  auto* body = ball->addComponent<Rigidbody2D>();
  body->setMass(0.5f);
  body->setFixedRotation(true);
  auto* circle = ball->addComponent<CircleCollider2D>();
  circle->setRadius(kBallRadius);
  circle->setMaterial(1, 1.0f, 0);
  auto* trail = ball->addComponent<kit2d::Trail2D>();
  // The trail is 0.22 * 1.6 = 0.352 wide, a little narrower than the ball's 0.44, so it stays
  // hidden behind the ball at rest. It is created with emission off and has to be switched on
  // elsewhere.
  trail->width = kBallRadius * 1.6f;
  trail->seconds = 0.28;
  trail->sortingOrder = kTrail;
  trail->emitting = false;
  BallLook* look = ball->addComponent<BallLook>();
  look->radius = kBallRadius;
  look->sortingOrder = kBall;

  GameObject* fx = kit2d::worldObject(world, "Effects", {0, 0});
  fx->addComponent<kit2d::Particles2D>()->sortingOrder = kEffects;
  return {&cam->gameObject(), ball, platform};
}

// The best score in a dark pill with a crown, shown on every screen.
Text* bestPill(GameObject* parent, RectF where) {
  Image* pill = pillShape(parent, "BestPill", theme::kShade);
  place(&pill->gameObject(), where);
  Image* crown = picture(&pill->gameObject(), "Crown", "glyph_crown", theme::kGold);
  // The parts are laid out from the pill's height. For the 420 by 90 pill used here, the crown is
  // 62 square, the heading runs from x = 96 to 206, and the value from 206 to 396, which leaves 24
  // free at the right end.
  place(&crown->gameObject(), {26, 14, where.h - 28, where.h - 28});
  Text* heading = label(&pill->gameObject(), "BestHeading", "BEST", theme::kSmallSize, theme::kGold, true);
  place(&heading->gameObject(), {where.h + 6, 0, 110, where.h});
  heading->halign = HAlign::Left;
  Text* value = label(&pill->gameObject(), "highScoreLabel", "0.0", theme::kBodySize, theme::kTextOnDark, true);
  place(&value->gameObject(), {where.h + 116, 0, where.w - where.h - 140, where.h});
  value->halign = HAlign::Left;
  return value;
}

// Collects what the builders make so that buildJumpUpScene can connect it afterwards. Restart,
// home and audio buttons are lists because several panels carry them; a panel that adds such a
// button must push it here, or the button gets no click handler.
struct Screens {
  GameObject* mainMenu;
  GameObject* gameplay;
  GameObject* pause;
  GameObject* gameOver;
  Text* score;
  Text* best;
  Text* overScore;
  Text* overBest;
  GameObject* newBest;
  std::vector<std::pair<AudioButton*, Button*>> audioButtons;
  std::vector<Button*> restart, home;
  Button* pauseButton;
  Button* resume;
};

// Places the music toggle at `at` and the effects toggle 140 further right, which leaves 20
// between the 120 wide buttons. On the title panel they start at 780 and 920, so the pair ends at
// 1040, level with the pause button of the play screen.
void audioPair(GameObject* parent, Vec2 at, Screens& s) {
  for (int i = 0; i < 2; ++i) {
    bool efx = i == 1;
    Button* b = iconButton(parent, efx ? "ToggleEfx" : "ToggleMusic", efx ? "glyph_sound_on" : "glyph_music");
    place(&b->gameObject(), {at.x + float(i) * 140, at.y, 120, 120});
    AudioButton* a = b->gameObject().addComponent<AudioButton>();
    a->efx = efx;
    // The toggle receives the icon child, not the button's own background image; buildPause tints
    // that background separately.
    a->spriteButton = Ref<Image>(b->gameObject().require<Image>("Icon"));
    s.audioButtons.push_back({a, b});
  }
}

// There is no start button here: UIManager::update reads the tap itself while the title is up and
// ignores presses that lie over a button, so home and the audio toggles can be used without
// starting a run.
void buildTitlePanel(GameObject* screen, Screens& s) {
  GameObject* panel = node(screen, "mainMenuGui");
  s.mainMenu = panel;
  Button* home = iconButton(panel, "ShowMainMenu", "glyph_home");
  place(&home->gameObject(), {40, 44, 120, 120});
  s.home.push_back(home);
  audioPair(panel, {780, 44}, s);

  Image* icon = picture(panel, "Icon", "icon_jumpup");
  place(&icon->gameObject(), {390, 330, 300, 300});
  icon->gameObject().addComponent<Bob>()->amplitude = 10;
  kit2d::headline(panel, "Title", "Jump Up", 120, {40, 650, 1000, 150});
  Text* hint = label(panel, "Hint", "Hold to jump from bar to bar.\nDon't fall below or slide off the sides!",
                     theme::kBodySize, Color(255, 255, 255, 220));
  place(&hint->gameObject(), {90, 810, 900, 150});
  Text* tap = kit2d::headline(panel, "TapToStart", "Tap to start", theme::kHeadingSize, {140, 1560, 800, 100}, theme::kGold);
  tap->gameObject().addComponent<Bob>()->amplitude = 8;
}

void buildPlayHud(GameObject* screen, Screens& s) {
  GameObject* panel = node(screen, "gameplayGui");
  s.gameplay = panel;
  s.score = kit2d::headline(panel, "currentScoreLabel", "0.0", 150, {240, 60, 600, 180});
  Button* pause = iconButton(panel, "ShowPauseMenu", "arcade_pause");
  place(&pause->gameObject(), {920, 60, 120, 120});
  s.pauseButton = pause;
}

// Returns the card's parent and not the card, because UIManager has to show and hide the whole
// dialog panel.
GameObject* buildPause(GameObject* dialogs, Screens& s) {
  Image* card = dialog(dialogs, "pauseGui", 860, "Paused");
  GameObject* c = &card->gameObject();
  s.resume = button(c, "HidePauseMenu", "Resume", ButtonStyle::green(), "glyph_play");
  place(&s.resume->gameObject(), {90, 170, 720, 150});
  Button* restart = button(c, "RestartGame", "Restart", ButtonStyle::purple(), "glyph_refresh");
  place(&restart->gameObject(), {90, 350, 720, 150});
  Button* home = button(c, "ShowMainMenu", "Home", ButtonStyle::grey(), "glyph_home");
  place(&home->gameObject(), {90, 530, 720, 150});
  s.restart.push_back(restart);
  s.home.push_back(home);
  audioPair(c, {310, 710}, s);
  // By now the list also holds the title panel's toggles, so the parent test limits the purple
  // background to the two on this card.
  for (auto& [a, b] : s.audioButtons)
    if (b->gameObject().parent() == c) b->gameObject().getComponent<Image>()->color = theme::kPurple;
  return c->parent();
}

GameObject* buildGameOver(GameObject* dialogs, Screens& s) {
  Image* card = dialog(dialogs, "gameOverGui", 1000, "Game Over");
  GameObject* c = &card->gameObject();
  // Has to follow dialog(), which makes the card and its panel: popInLate switches off the card's
  // own entrance if it has one and replaces it with a delayed one.
  kit2d::popInLate(c, 0.55);
  Text* heading = label(c, "ScoreHeading", "SCORE", theme::kSmallSize, theme::kTextMuted, true);
  place(&heading->gameObject(), {40, 150, 820, 50});
  s.overScore = label(c, "currentScoreGameOverLabel", "0.0", 170, theme::kPurple, true);
  placeCentred(&s.overScore->gameObject(), {40, 200, 820, 200});
  s.overScore->gameObject().addComponent<Appear>()->duration = 0.45;
  Image* badge = pillShape(c, "NewBest", theme::kPink);
  badge->gradientBottom = theme::kPinkDark;
  place(&badge->gameObject(), {290, 410, 320, 74});
  Text* badgeText = label(&badge->gameObject(), "Text", "NEW BEST!", theme::kSmallSize, theme::kTextOnDark, true);
  stretch(&badgeText->gameObject());
  badge->gameObject().addComponent<Bob>()->amplitude = 5;
  // ScoreManager hides the badge at its start and at each score reset, and shows it at game over
  // if the run beat the best score.
  s.newBest = &badge->gameObject();
  Image* bestRow = pillShape(c, "BestRow", theme::kCardTint);
  place(&bestRow->gameObject(), {190, 510, 520, 100});
  Image* crown = picture(&bestRow->gameObject(), "Crown", "glyph_crown", theme::kGold);
  place(&crown->gameObject(), {30, 18, 64, 64});
  Text* bestHeading = label(&bestRow->gameObject(), "BestHeading", "BEST", theme::kSmallSize, theme::kTextMuted, true);
  place(&bestHeading->gameObject(), {110, 0, 120, 100});
  s.overBest = label(&bestRow->gameObject(), "highScoreGameOverLabel", "0.0", theme::kHeadingSize, theme::kTextDark, true);
  place(&s.overBest->gameObject(), {230, 0, 260, 100});
  Button* again = button(c, "RestartGame", "Play again", ButtonStyle::green(), "glyph_refresh");
  place(&again->gameObject(), {90, 660, 720, 150});
  Button* home = button(c, "ShowMainMenu", "Home", ButtonStyle::grey(), "glyph_home");
  place(&home->gameObject(), {90, 830, 720, 130});
  s.restart.push_back(again);
  s.home.push_back(home);
  return c->parent();
}

// Two canvases are used: the title, play screen and best pill share the safe area at order 0, and
// the dialogs lie above them at order 10. No panel is hidden here; UIManager::start leaves just
// the title showing.
Screens buildScreens(World& world) {
  Screens s{};
  GameObject* screen = kit2d::safeScreen(world);
  buildTitlePanel(screen, s);
  buildPlayHud(screen, s);
  // The pill hangs on the screen node and not on a panel, so UIManager's panel switching does not
  // touch it. It starts at y = 250, just under the score's box, which ends at 60 + 180 = 240.
  s.best = bestPill(screen, {330, 250, 420, 90});
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  s.pause = buildPause(dialogs, s);
  s.gameOver = buildGameOver(dialogs, s);
  return s;
}

}  // namespace

// Builds the world and the screens first, then creates the managers and fills in their references,
// and connects the buttons last, when everything their handlers call exists.
void buildJumpUpScene(App& app) {
  World& world = app.world();
  World2D w = buildWorld(world);
  Screens s = buildScreens(world);

  GameObject* audioObject = world.create("AudioManager_JumpUP");
  auto* audio = audioObject->addComponent<AudioManager_JumpUP>();
  // Effects and music have separate sources on the same object, so looping and the 0.6 volume
  // apply to the music alone.
  audio->efxSource = Ref<AudioSource>(audioObject->addComponent<AudioSource>());
  auto* music = audioObject->addComponent<AudioSource>();
  music->loop = true;
  music->volume = 0.6f;
  audio->musicSource = Ref<AudioSource>(music);

  AdsDemo* ads = world.create("AdsDemo")->addComponent<AdsDemo>();

  UIManager* ui = world.create("UIManager")->addComponent<UIManager>();
  ui->mainMenuGui = Ref<GameObject>(s.mainMenu);
  ui->gameplayGui = Ref<GameObject>(s.gameplay);
  ui->pauseGui = Ref<GameObject>(s.pause);
  ui->gameOverGui = Ref<GameObject>(s.gameOver);
  ui->adsDemo = Ref<AdsDemo>(ads);

  ScoreManager* score = world.create("ScoreManager")->addComponent<ScoreManager>();
  score->currentScoreLabel = Ref<Text>(s.score);
  score->highScoreLabel = Ref<Text>(s.best);
  score->currentScoreGameOverLabel = Ref<Text>(s.overScore);
  score->highScoreGameOverLabel = Ref<Text>(s.overBest);
  score->newBestBadge = Ref<GameObject>(s.newBest);

  GameManager* gm = world.create("GameManager")->addComponent<GameManager>();
  gm->uIManager = Ref<UIManager>(ui);
  gm->scoreManager = Ref<ScoreManager>(score);
  gm->camObject = Ref<GameObject>(w.camera);
  gm->player = Ref<GameObject>(w.ball);
  gm->playerBody2D = Ref<Rigidbody2D>(w.ball->getComponent<Rigidbody2D>());
  gm->startPlatform = Ref<GameObject>(w.platform);
  gm->colorTable = colorTable();
  // The template is a function, not a hidden object in the world, so there is no spare bar for the
  // tag search at restart to find.
  gm->obstacleTemplate = makeObstacle;
  // The two managers refer to each other, so this half of the link has to wait until the game
  // manager has been created.
  ui->gameManager = Ref<GameManager>(gm);

  CameraFollowTarget* follow = w.camera->addComponent<CameraFollowTarget>();
  follow->TargetYFollow = Ref<GameObject>(w.ball);
  follow->uIManager = Ref<UIManager>(ui);

  // The handlers capture plain pointers, so the components they call must live as long as the
  // buttons do.
  s.pauseButton->onClick.subscribe([ui] { ui->ShowPauseMenu(); });
  s.resume->onClick.subscribe([ui] { ui->HidePauseMenu(); });
  for (Button* b : s.restart) b->onClick.subscribe([ui] { ui->RestartGame(); });
  for (Button* b : s.home) b->onClick.subscribe([ui] { ui->ShowMainMenu(); });
  for (auto& [a, b] : s.audioButtons) b->onClick.subscribe([a] { a->Click(); });
}

}  // namespace zx

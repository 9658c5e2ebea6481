// The scene "Stack Ball": the tower of rings on its pole under the turning Rotator (built by the
// LevelSpawner for the stored "Level"), the bouncing ball in front of it, the camera rig that follows it
// down, the sun, and the screens over the 3D view.
#include "arcade/stack/stack_scene.h"

#include "ads/ads_demo.h"
#include "arcade/stack/stack_keepers.h"
#include "arcade/stack/stack_player.h"
#include "arcade/stack/stack_sounds.h"
#include "arcade/stack/stack_tower.h"
#include "arcade/stack/stack_ui.h"
#include "platform/app/app.h"
#include "platform/physics3d/physics3d.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/scene_view.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/screen_components.h"

namespace zx {

using namespace ui;
using namespace render3d;

namespace {

// The collider and the visible sphere are both made with this radius, so the ball touches where it
// is seen to touch. The fire shell is 1.55 times as large, about 0.39.
constexpr float kBallRadius = 0.25f;

// A round badge with a number (the level bar's ends).
std::pair<Image*, Text*> badge(GameObject* parent, const std::string& name, const std::string& textName, float x) {
  Image* disc = image(parent, name, theme::kPink);
  disc->cornerRadius = theme::kPillRadius;
  disc->outlineColor = Color(255, 255, 255, 230);
  disc->outlineWidth = 8;
  disc->raycastTarget = false;
  place(&disc->gameObject(), {x, 0, 120, 120});
  // The "1" only holds the place: GameUI_SB::start() writes the stored level into one badge and
  // the level after it into the other.
  Text* t = label(&disc->gameObject(), textName, "1", 54, theme::kTextOnDark, true);
  stretch(&t->gameObject());
  return {disc, t};
}

// A white card that pops in, with a title.
Image* panelCard(GameObject* parent, const std::string& name, float y, float h) {
  // Two objects are made, the panel and the card inside it, and the card is the one returned. A
  // caller that wants to hide the whole thing must go through the card's parent(), as the finish
  // panel does.
  GameObject* panel = node(parent, name);
  Image* c = card(panel, "Card");
  place(&c->gameObject(), {90, y, 900, h});
  c->gameObject().addComponent<Appear>();
  return c;
}

// Makes the widgets and hands references to them to gameUi and player, so both must exist before
// the call. The buttons' lambdas hold the bare gameUi pointer; it sits on the canvas above this
// screen node and must live as long as the buttons do. Full-width pieces are centred on x = 540:
// the bar runs from 130 to 950, the cards from 90 to 990.
void buildScreens(GameObject* screen, GameUI_SB* gameUi, Player_SB* player) {
  // The level bar across the top, with the level's and the next level's badges.
  GameObject* bar = node(screen, "LevelBar");
  // Inside the bar the frame runs from x 90 to 730, while the badges cover 0 to 120 and 700 to
  // 820. Each badge thus overlaps an end of the frame by 30, which leaves no gap between them.
  place(bar, {130, 90, 820, 120});
  // GameUI_SB::pressOverControl() treats a control with this component as open screen, so a press
  // on the bar can still start the game.
  bar->addComponent<Ignore>();
  Image* frame = image(bar, "levelFrame", Color(255, 255, 255, 90));
  frame->cornerRadius = theme::kPillRadius;
  frame->raycastTarget = false;
  place(&frame->gameObject(), {90, 34, 640, 52});
  Image* fill = image(&frame->gameObject(), "levelSlider", theme::kPink);
  fill->cornerRadius = theme::kPillRadius;
  fill->raycastTarget = false;
  fill->fill = {FillMethod::Horizontal, 0, 0};
  stretch(&fill->gameObject(), 8, 8, 8, 8);
  auto [current, currentText] = badge(bar, "currentLevetImg", "currentLevelText", 0);
  auto [next, nextText] = badge(bar, "nextLevelImg", "nextLevelText", 700);
  gameUi->levelFrame = Ref<Image>(frame);
  gameUi->levelSlider = Ref<Image>(fill);
  gameUi->currentLevetImg = Ref<Image>(current);
  gameUi->nextLevelImg = Ref<Image>(next);
  gameUi->currentLevelText = Ref<Text>(currentText);
  gameUi->nextLevelText = Ref<Text>(nextText);
  // The player gets the same image that GameUI_SB colours in start(), so both components share
  // this one fill.
  player->levelSlider = Ref<Image>(fill);

  // Home and settings in the corners (home appears once play has begun).
  Button* home = onClick(iconButton(screen, "homeBtn", "glyph_home"), [gameUi] { gameUi->ClickOnHomeBtn(); });
  place(&home->gameObject(), {40, 250, 120, 120});
  home->gameObject().setActive(false);
  gameUi->homeBtn = Ref<GameObject>(&home->gameObject());
  Button* settings = onClick(iconButton(screen, "Settings", "glyph_settings"), [gameUi] { gameUi->Settings(); });
  place(&settings->gameObject(), {920, 250, 120, 120});
  // Left active here; GameUI_SB::start() puts it in the state of btns, which begins false, and
  // Settings() flips it after that.
  GameObject* all = node(screen, "allbtns");
  Button* sound = onClick(iconButton(all, "soundBtn", "glyph_sound_on"), [gameUi] { gameUi->SoundButton(); });
  place(&sound->gameObject(), {920, 390, 120, 120});
  gameUi->allbtns = Ref<GameObject>(all);
  // The reference is to the icon's image, not to the button itself, because GameUI_SB swaps its
  // sprite between sound on and off. Without an "Icon" child it is null, and GameUI_SB checks for
  // that before each use.
  gameUi->soundBtn = Ref<Image>(sound->gameObject().find("Icon") ? sound->gameObject().find("Icon")->getComponent<Image>() : nullptr);

  // The score, big under the bar, during play.
  GameObject* inGame = node(screen, "inGameUI");
  Text* score = label(inGame, "ScoreText", "0", 120, theme::kTextOnDark, true);
  place(&score->gameObject(), {240, 240, 600, 150});
  score->shadowColor = theme::kTextShadow;
  gameUi->inGameUI = Ref<GameObject>(inGame);

  // The power gauge at the right edge.
  GameObject* gauge = node(screen, "invicnbleObj");
  place(gauge, {968, 700, 64, 560});
  Image* track = image(gauge, "GaugeTrack", Color(20, 8, 60, 120));
  track->cornerRadius = theme::kPillRadius;
  track->raycastTarget = false;
  stretch(&track->gameObject());
  Image* gaugeFill = image(gauge, "invincibleFill", Color::hex(0xFFFFFF));
  gaugeFill->cornerRadius = theme::kPillRadius;
  gaugeFill->raycastTarget = false;
  gaugeFill->fill = {FillMethod::Vertical, 0, 0};
  stretch(&gaugeFill->gameObject(), 10, 10, 10, 10);
  gauge->setActive(false);
  player->invicnbleObj = Ref<GameObject>(gauge);
  player->invincibleFill = Ref<Image>(gaugeFill);

  // Before the first tap.
  GameObject* homePanel = node(screen, "homeUI");
  Text* tap = label(homePanel, "TapToPlay", "TAP TO PLAY", 88, theme::kTextOnDark, true);
  place(&tap->gameObject(), {90, 1460, 900, 120});
  tap->shadowColor = theme::kTextShadow;
  tap->gameObject().addComponent<Bob>();
  Text* hint = label(homePanel, "Hint", "Hold to smash down, let go to bounce.\nBlack parts break only when you're on fire!",
                     theme::kSmallSize, theme::kTextOnDark);
  place(&hint->gameObject(), {90, 1590, 900, 130});
  hint->shadowColor = theme::kTextShadow;
  gameUi->homeUI = Ref<GameObject>(homePanel);

  // The level is done.
  Image* finishCard = panelCard(screen, "finishUI", 620, 520);
  // The panel, not the card, is what gets switched on and off, so it is fetched back from the
  // card.
  GameObject* finishPanel = finishCard->gameObject().parent();
  Text* done = label(&finishCard->gameObject(), "finishLevelText", "Level 1", theme::kTitleSize, theme::kTextDark, true);
  place(&done->gameObject(), {40, 60, 820, 110});
  Text* complete = label(&finishCard->gameObject(), "Completed", "COMPLETED!", theme::kHeadingSize, theme::kGreenDark, true);
  place(&complete->gameObject(), {40, 180, 820, 90});
  Text* next2 = label(&finishCard->gameObject(), "TapToContinue", "Tap to play the next level", theme::kBodySize, theme::kTextMuted);
  place(&next2->gameObject(), {40, 330, 820, 90});
  next2->gameObject().addComponent<Bob>();
  finishPanel->setActive(false);
  gameUi->finishUI = Ref<GameObject>(finishPanel);
  gameUi->finishLevelText = Ref<Text>(done);

  // The ball broke on a dark part.
  GameObject* over = node(screen, "gameOverUI");
  scrim(over, "Scrim");
  Image* overCard = card(over, "Card");
  place(&overCard->gameObject(), {90, 560, 900, 760});
  overCard->gameObject().addComponent<Appear>();
  GameObject* oc = &overCard->gameObject();
  Text* title = label(oc, "GameOverTitle", "GAME OVER", theme::kTitleSize, theme::kRedDark, true);
  place(&title->gameObject(), {40, 50, 820, 110});
  Text* finalScore = label(oc, "gameOverScoreText", "0", 150, theme::kTextDark, true);
  place(&finalScore->gameObject(), {40, 170, 820, 180});
  Text* best = label(oc, "gameOverBestText", "BEST 0", theme::kHeadingSize, theme::kGoldDark, true);
  place(&best->gameObject(), {40, 360, 820, 80});
  Button* restart = onClick(button(oc, "Restart", "Play again", ButtonStyle::green(), "glyph_refresh"),
                            [gameUi] { gameUi->Restart(); });
  place(&restart->gameObject(), {150, 490, 600, 150});
  over->setActive(false);
  gameUi->gameOverUI = Ref<GameObject>(over);
  gameUi->gameOverScoreText = Ref<Text>(finalScore);
  gameUi->gameOverBestText = Ref<Text>(best);
}

}  // namespace

// Creates the objects in the order of their dependencies: the spawner refers to the rotator and
// the ball's renderer, the camera rig to the player, and the screens to both the player and
// GameUI_SB. No ring is made here; that is the work of LevelSpawner::awake().
void buildStackBallScene(App& app) {
  registerStackSounds();
  World& world = app.world();
  // The two keepers of the whole visit (a later load's copies remove themselves).
  world.create("ScoreManager")->addComponent<ScoreManager_SB>();
  world.create("SoundManager")->addComponent<SoundManager_SB>();
  auto* ads = world.create("AdsDemo")->addComponent<AdsDemo>();  // its banner is asked for when it starts

  GameObject* sun = world.create("Sun");
  sun->transform().localEulerAngles = {55, 25, 0};
  auto* light = sun->addComponent<Light3D>();
  light->intensity = 0.8f;

  GameObject* rotator = world.create("Rotator");
  rotator->addComponent<Rotator>();

  GameObject* ball = world.create("Ball");
  ball->setTag("Player");
  // The ball stands 1.3 from the tower's axis and so covers 1.05 to 1.55. Every ring theme reaches
  // from at most 0.6 to at least 1.9, so the ball is over the parts whatever theme is drawn. Keep
  // this true when changing either.
  ball->transform().localPosition = {0, 1.0f, -1.3f};
  physics3d::Collider3D::sphere(ball, kBallRadius);
  auto* body = ball->addComponent<physics3d::RigidBody3D>();
  // The ball only goes up and down in front of the tower.
  body->linearFactor = {0, 1, 0};
  body->freezeRotation = true;
  body->setKinematic(false);
  GameObject* mesh = world.create("Mesh", ball);
  // No colour is given: LevelSpawner::awake() paints this renderer in the colour of the level's
  // breakable parts.
  auto* ballView = mesh->addComponent<MeshRenderer>(meshes::sphere(kBallRadius, 18, 28));
  ballView->shininess = 0.8f;
  GameObject* fire = world.create("Fire", ball);
  // A shell around the ball, unlit and with an alpha of 140 out of 255, so the ball still shows
  // through it.
  auto* flame = fire->addComponent<MeshRenderer>(meshes::sphere(kBallRadius * 1.55f, 14, 20), Color(255, 120, 40, 140));
  flame->lit = false;
  fire->setActive(false);
  auto* player = ball->addComponent<Player_SB>();
  player->rb = Ref<physics3d::RigidBody3D>(body);
  player->mesh = Ref<GameObject>(mesh);
  player->fireEffect = Ref<GameObject>(fire);
  player->ads = Ref<AdsDemo>(ads);
  player->bounceOffClip = stack::kBounceClip;
  player->deadClip = stack::kDeadClip;
  player->winClip = stack::kWinClip;
  player->destoryClip = stack::kDestroyClip;
  player->iDestroyClip = stack::kInvincibleDestroyClip;

  auto* spawner = world.create("LevelSpawner")->addComponent<LevelSpawner>();
  // LevelSpawner::awake() reads both references, so it must not run before they are set.
  spawner->rotator = Ref<GameObject>(rotator);
  spawner->playerMesh = Ref<MeshRenderer>(ballView);

  GameObject* rig = world.create("CameraRig");
  rig->transform().localPosition = {0, 1.0f, -5};
  auto* follow = rig->addComponent<CameraFollow_SB>();
  follow->player = Ref<Player_SB>(player);
  GameObject* eye = world.create("Main Camera", rig);
  // The eye starts at (0, 4.4, -5.6) in the world and looks down by 33 degrees, so its line of
  // sight meets the tower's axis near y = 0.8, close to the ball's starting height.
  eye->transform().localPosition = {0, 3.4f, -0.6f};
  eye->transform().localEulerAngles = {33, 0, 0};
  eye->addComponent<Camera3D>()->fieldOfView = 64;
  // Set here and not with the player's other references because the rig is made later. What is
  // parented to it moves with the camera.
  player->winParent = Ref<GameObject>(rig);

  addSceneView(world);
  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  // The component sits on the canvas root, above the panels it hides, so hiding a panel never
  // stops its update().
  auto* gameUi = root->addComponent<GameUI_SB>();
  gameUi->player = Ref<Player_SB>(player);
  gameUi->ads = Ref<AdsDemo>(ads);
  buildScreens(screen, gameUi, player);
}

}  // namespace zx

// The scene "Attack": the middle tile of the strip (the ground manager adds five on each side, rising
// from below), the lanes' origin to the right of the strip, the ball on the middle tile, the camera
// looking down at the strip from behind and to the side, the sun, and the screen over the 3D view: the
// score, the coins, the mute switch, home, the tutorial pause, and the best score and replay at the end.
#include "arcade/attack/attack_scene.h"

#include "ads/ads_demo.h"
#include "arcade/attack/attack_ground.h"
#include "arcade/attack/attack_keepers.h"
#include "arcade/attack/attack_player.h"
#include "arcade/attack/attack_sounds.h"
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

// Runs on every load of the scene. After the first load the earlier managers stay the instances
// and the ones made here remove themselves, so score, coins and sound slots carry over.
void keepers(World& world) {
  world.create("ScoreManager")->addComponent<ScoreManager_TA>();
  world.create("CoinManager")->addComponent<CoinManager_TA>()->INITIAL_COINS = 0;
  auto* sound = world.create("SoundManager")->addComponent<SoundManager>();
  sound->hitButton.clip = attack::kButtonClip;
  sound->hitItem.clip = attack::kItemClip;
  sound->cameraRotate.clip = attack::kCameraClip;
  sound->createGround.clip = "";  // carried by the scene, never played
  sound->scaleGround.clip = attack::kScaleClip;
  sound->playerHitObstacle.clip = attack::kHitClip;
  sound->click.clip = attack::kClickClip;
  sound->gameOver.clip = attack::kGameOverClip;
}

// Builds the controls and then hands the screen manager references to the ones it updates, shows
// or hides. The button callbacks capture the manager's plain pointer, so it has to live as long as
// the buttons.
void buildScreen(GameObject* screen, UIManager_TA* ui) {
  Text* score = label(screen, "score", "0", 150, theme::kTextOnDark, true);
  place(&score->gameObject(), {240, 150, 600, 180});
  score->shadowColor = theme::kTextShadow;
  Text* gold = coinCounter(screen, "Gold", "gold");
  // coinCounter() returns the label, so it is the label's parent, the whole counter, that is
  // placed.
  place(gold->gameObject().parent(), {700, 40, 340, 110});
  Button* mute = onClick(iconButton(screen, "SoundClick", ""), [ui] { ui->SoundClick(); });
  place(&mute->gameObject(), {40, 40, 110, 110});
  // The result of find() is used unchecked: iconButton() has to go on making a child named "Icon".
  mute->gameObject().find("Icon")->setActive(false);  // the switch shows one of its own two icons
  Image* muted = picture(&mute->gameObject(), "muteButton", "glyph_sound_off");
  stretch(&muted->gameObject(), 22, 22, 22, 22);
  // The icon lies over its button; as a raycast target it would take the tap meant for the switch.
  muted->raycastTarget = false;
  Image* unmuted = picture(&mute->gameObject(), "unMuteButton", "glyph_sound_on");
  stretch(&unmuted->gameObject(), 22, 22, 22, 22);
  unmuted->raycastTarget = false;
  Button* home = onClick(iconButton(screen, "ClickOnHomeBtn", "glyph_home"), [ui] { ui->ClickOnHomeBtn(); });
  place(&home->gameObject(), {170, 40, 110, 110});

  // The card hangs under a node of its own, so the manager hides and shows the whole panel through
  // bestScoreObj.
  GameObject* best = node(screen, "bestScoreObj");
  Image* bestCard = card(best, "Card");
  place(&bestCard->gameObject(), {190, 640, 700, 360});
  bestCard->gameObject().addComponent<Appear>();
  Text* caption = label(&bestCard->gameObject(), "Caption", "BEST SCORE", theme::kHeadingSize, theme::kTextMuted, true);
  place(&caption->gameObject(), {20, 40, 660, 80});
  Text* bestScore = label(&bestCard->gameObject(), "bestScore", "0", 150, theme::kGoldDark, true);
  place(&bestScore->gameObject(), {20, 130, 660, 180});

  Button* replay = onClick(button(screen, "ReplayButton", "Play again", ButtonStyle::green(), "glyph_refresh"),
                           [ui] { ui->ReplayButton(); });
  place(&replay->gameObject(), {240, 1080, 600, 160});

  GameObject* tutorial = node(screen, "tutorialPanel");
  // Stretched over the whole safe area, this button lets a tap anywhere start the round. It also
  // counts as a control under the pointer, so the same tap does not turn the ball.
  Button* start = onClick(button(tutorial, "StartGame", "", ButtonStyle::grey()), [ui] { ui->StartGame(); });
  stretch(&start->gameObject());
  // Restyles the button as a see-through veil, darker towards the bottom (alpha 90 to 150 of 255),
  // with no rounded corners or shadow, so that the strip shows behind the tutorial.
  if (auto* img = start->gameObject().getComponent<Image>()) {
    img->color = Color(20, 8, 60, 90);
    img->gradientBottom = Color(20, 8, 60, 150);
    img->cornerRadius = 0;
    img->shadowColor = Color(0, 0, 0, 0);
  }
  Text* tap = label(tutorial, "TapToStart", "TAP TO START", 96, theme::kTextOnDark, true);
  place(&tap->gameObject(), {60, 1280, 960, 130});
  tap->shadowColor = theme::kTextShadow;
  tap->gameObject().addComponent<Bob>();
  Text* hint = label(tutorial, "Hint", "Tap to send the ball the other way.\nDodge the blocks, grab the coins,\nstay on the ground!",
                     theme::kBodySize, theme::kTextOnDark);
  place(&hint->gameObject(), {60, 1440, 960, 200});
  hint->shadowColor = theme::kTextShadow;

  ui->score = Ref<Text>(score);
  ui->bestScore = Ref<Text>(bestScore);
  ui->gold = Ref<Text>(gold);
  // Both icons must stay direct children of the switch: the manager reaches the switch as the
  // parent of muteButton to hide it at the start and show it at the end.
  ui->muteButton = Ref<Image>(muted);
  ui->unMuteButton = Ref<Image>(unmuted);
  // The image on the replay button's own object, since the manager switches that whole object on
  // and off through it.
  ui->replayButton = Ref<Image>(replay->gameObject().getComponent<Image>());
  ui->bestScoreObj = Ref<GameObject>(best);
  ui->tutorialPanel = Ref<GameObject>(tutorial);
}

}  // namespace

// Creates the objects and components first and wires them afterwards, because they refer to one
// another in circles. The wiring has to be complete before their start() runs: the camera, for
// one, aims at its target there.
void buildAttackScene(App& app) {
  registerAttackSounds();
  World& world = app.world();
  keepers(world);
  auto* ads = world.create("AdsDemo")->addComponent<AdsDemo>();  // its banner is asked for when it starts

  GameObject* sun = world.create("Sun");
  sun->transform().localEulerAngles = {55, -35, 0};
  sun->addComponent<Light3D>()->intensity = 0.8f;

  GameObject* groundRoot = world.create("Grounds");
  GameObject* middle = world.create("Ground", groundRoot);
  // 0.4 thick and centred on y = 0, the tile has its top at y = 0.2, the height the ball's start
  // position relies on.
  middle->transform().localScale = {2.4f, 0.4f, 1.0f};
  middle->addComponent<MeshRenderer>(meshes::box({1, 1, 0.94f}, Color::hex(0xFF9EC9)))->shininess = 0.15f;
  // The collider is a full unit long in z while the mesh is 0.94, so the ball's ground probe still
  // hits over the narrow margin at each end of the mesh.
  physics3d::Collider3D::box(middle, {1, 1, 1});
  middle->addComponent<GroundController>();
  // Must match the localScale above, as it is the size the tile has when fully grown.
  middle->addComponent<TileAnimator>()->fullScale = {2.4f, 0.4f, 1.0f};

  // An empty object that the camera looks at and turns around. As it is not the ball, the view
  // stays on the strip instead of following the ball.
  GameObject* target = world.create("Target");
  GameObject* lanes = world.create("ObstaclesManager");
  lanes->setTag("ObstacleManager");
  // Nearly 8 units to the right of the strip, whose edge is at x = 1.2; obstacles and items move
  // towards -x from this side.
  lanes->transform().localPosition = {9, 0.62f, 0};

  GameObject* ball = world.create("Player");
  // With a radius of 0.3 the ball rests exactly on the tile's top at 0.2. Its downward probe of
  // 0.5 reaches y = 0, so it meets the ground 0.3 below the middle; a change to the tile's
  // thickness or the radius has to keep that reach.
  ball->transform().localPosition = {0, 0.5f, 0};
  ball->addComponent<MeshRenderer>(meshes::sphere(0.3f, 18, 28), Color::hex(0xFF4F9A))->shininess = 0.85f;
  physics3d::Collider3D::sphere(ball, 0.3f);
  auto* body = ball->addComponent<physics3d::RigidBody3D>();

  GameObject* eye = world.create("Main Camera");
  // Each swing turns this position 90 degrees about the vertical axis through the target, keeping
  // the height of 10.5 and a horizontal distance of about 11.
  eye->transform().localPosition = {5.5f, 10.5f, -9.5f};
  auto* cam = eye->addComponent<Camera3D>();
  cam->fieldOfView = 52;

  auto* groundManager = world.create("GroundManager")->addComponent<GroundManager>();
  auto* obstacles = lanes->addComponent<ObstaclesManager>();
  auto* player = ball->addComponent<PlayerController_TA>();
  auto* camera = eye->addComponent<CameraController_TA>();

  addSceneView(world);
  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  // Sits on the canvas root and not on a panel, so hiding the tutorial or the best score leaves
  // its updates running.
  auto* ui = root->addComponent<UIManager_TA>();
  buildScreen(screen, ui);

  groundManager->firstGround = Ref<GameObject>(middle);
  groundManager->parentObject = Ref<GameObject>(groundRoot);
  groundManager->UIManager = Ref<UIManager_TA>(ui);
  groundManager->cameraController = Ref<CameraController_TA>(camera);
  obstacles->groundManager = Ref<GroundManager>(groundManager);
  obstacles->playerController = Ref<PlayerController_TA>(player);
  obstacles->cameraController = Ref<CameraController_TA>(camera);
  obstacles->obstaclesManager = Ref<GameObject>(lanes);
  // The manager component and the object it moves are the same here, but Movement() goes through
  // this reference and ends for good if it is empty.
  player->player = Ref<GameObject>(ball);
  player->groundManager = Ref<GroundManager>(groundManager);
  player->cameraController = Ref<CameraController_TA>(camera);
  player->uIManager_TA = Ref<UIManager_TA>(ui);
  player->ads = Ref<AdsDemo>(ads);
  player->body = Ref<physics3d::RigidBody3D>(body);
  camera->playerController = Ref<PlayerController_TA>(player);
  camera->UIManager = Ref<UIManager_TA>(ui);
  camera->target = Ref<GameObject>(target);
  // The camera draws one of these at the start of each scene load and shades it into the
  // background's top and bottom colours.
  camera->colors = {Color::hex(0x5B2BB5), Color::hex(0x1B5FC6), Color::hex(0x0F7C80), Color::hex(0x9A2A74),
                    Color::hex(0xD9573A)};
  // ScoreCounter() adds no points without the ground manager, and it needs the camera to hold the
  // score during a swing.
  ui->groundManager = Ref<GroundManager>(groundManager);
  ui->cameraController = Ref<CameraController_TA>(camera);
}

}  // namespace zx

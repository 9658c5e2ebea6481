// The scene "ColorHelix": the helix turning about the track (its striped pole, the rings the level
// controller makes, the checkered finish line), the ball travelling along the top of it, the camera
// behind the ball, the sun, and the screens over the 3D view: the level bar, the score, the hint, the
// game-over panel and the flash.
#include "arcade/helix/helix_scene.h"

#include <cmath>

#include "ads/ads_demo.h"
#include "arcade/helix/helix_game.h"
#include "arcade/helix/helix_sounds.h"
#include "arcade/helix/helix_tower.h"
#include "platform/audio/audio_source.h"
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

// The pole: stripes of two colours round it, so its turning shows. Twelve stripes of three flat sides
// each along the track, closed at both ends; only its skin, as nothing ever sees inside it.
MeshPtr poleMesh() {
  // Twelve stripes of three sides make 36 flat sides of 10 degrees each. The mesh is centred on z
  // = 0 and reaches 130 both ways, so where the pole starts and ends depends on where its object
  // is placed.
  constexpr int kStripes = 12, kSides = 3;
  constexpr float kRadius = 0.3f, kHalfLength = 130.0f, kPi = 3.14159265358979f;
  auto m = std::make_shared<Mesh>();
  auto corner = [&](int i, float z) {
    float a = 2 * kPi * float(i) / float(kStripes * kSides);
    return glm::vec3(kRadius * std::cos(a), kRadius * std::sin(a), z);
  };
  for (int i = 0; i < kStripes * kSides; ++i) {
    // Sides 0 to 2 take the darker colour, 3 to 5 the lighter, and so on. The stripe count must
    // stay even, or the last stripe would match the first where they meet.
    Color c = (i / kSides) % 2 ? Color::hex(0xF3EDFF) : Color::hex(0xD9CCF5);
    // One normal for the whole side, taken at its middle, keeps each side flat: side 0 runs from 0
    // to 10 degrees and its normal points at 5.
    float mid = 2 * kPi * (float(i) + 0.5f) / float(kStripes * kSides);
    m->addQuad(corner(i, -kHalfLength), corner(i, kHalfLength), corner(i + 1, kHalfLength), corner(i + 1, -kHalfLength),
               {std::cos(mid), std::sin(mid), 0}, c);
    // Each side also adds one slice to both end caps, fanned out from the axis. The two caps list
    // their corners in opposite orders because they face opposite ways.
    m->addTriangle({{0, 0, -kHalfLength}, {0, 0, -1}, c}, {corner(i, -kHalfLength), {0, 0, -1}, c},
                   {corner(i + 1, -kHalfLength), {0, 0, -1}, c});
    m->addTriangle({{0, 0, kHalfLength}, {0, 0, 1}, c}, {corner(i + 1, kHalfLength), {0, 0, 1}, c},
                   {corner(i, kHalfLength), {0, 0, 1}, c});
  }
  return m;
}

// A checkered band round the pole: black and white squares.
MeshPtr finishMesh() {
  auto m = std::make_shared<Mesh>();
  // 24 steps of 15 degrees close the circle, and the two bands cover radii 0.3 to 0.65 and 0.65 to
  // 1.0, so the inner edge meets the pole's skin.
  for (int k = 0; k < 24; ++k)
    for (int band = 0; band < 2; ++band) {
      // The parity of step plus band alternates the squares both round the circle and outwards.
      // With an even number of steps the pattern also alternates across the seam.
      Color c = (k + band) % 2 ? Color::hex(0x1B1533) : Color::hex(0xFFFFFF);
      m->append(*meshes::ringSegment(0.3f + 0.35f * float(band), 0.65f + 0.35f * float(band), 0.12f, 15.0f * float(k),
                                     15.0f * float(k + 1), 1, c));
    }
  return m;
}

// Makes a world object that carries one audio source. The clip is given by name, so it has to be
// one of the names that registerHelixSounds adds to the bank.
AudioSource* soundObject(World& world, const std::string& name, const std::string& clip) {
  auto* a = world.create(name)->addComponent<AudioSource>();
  a->clip = clip;
  return a;
}

// A square of 130 units with the pill radius comes out as a disc. It sits at the top of its
// parent, x units from the left, and takes no pointer input.
Image* roundBadge(GameObject* parent, const std::string& name, float x, Color c) {
  Image* disc = image(parent, name, c);
  disc->cornerRadius = theme::kPillRadius;
  disc->outlineColor = Color(255, 255, 255, 235);
  disc->outlineWidth = 8;
  disc->raycastTarget = false;
  place(&disc->gameObject(), {x, 0, 130, 130});
  return disc;
}

void buildLevelBar(GameObject* screen, Level_CH* level) {
  GameObject* bar = node(screen, "LevelBar");
  // The 860 units are shared out as a badge from 0 to 130, the track from 150 to 710 and the
  // second badge from 730 to 860, which leaves gaps of 20. Changing one width means moving its
  // neighbours.
  place(bar, {110, 90, 860, 130});
  Image* start = roundBadge(bar, "StartBadge", 0, theme::kPink);
  Text* startText = label(&start->gameObject(), "startLevelText", "1", 56, theme::kTextOnDark, true);
  stretch(&startText->gameObject());
  Image* track = image(bar, "Track", Color(255, 255, 255, 200));
  track->cornerRadius = theme::kPillRadius;
  track->raycastTarget = false;
  place(&track->gameObject(), {150, 42, 560, 46});
  Image* fill = image(&track->gameObject(), "progression", theme::kPink);
  fill->cornerRadius = theme::kPillRadius;
  fill->raycastTarget = false;
  fill->fill = {FillMethod::Horizontal, 0, 0};
  // The inset of 6 on each side leaves a rim of the pale track showing round the coloured fill.
  stretch(&fill->gameObject(), 6, 6, 6, 6);
  Image* end = roundBadge(bar, "endLevel", 730, Color::hex(0xFFFFFF));
  Text* endText = label(&end->gameObject(), "endLevelText", "2", 56, theme::kPink, true);
  stretch(&endText->gameObject());
  // The tick box rides along the bar with the percentage.
  GameObject* tick = node(&track->gameObject(), "currentTickBox");
  tick->transform().rect = RectLayout{{0, 0}, {0, 0}, {0.5f, 1}, {0, -10}, {150, 64}};
  Image* tickImage = image(tick, "currentTickBoxImage", theme::kPink);
  tickImage->cornerRadius = 20;
  tickImage->raycastTarget = false;
  stretch(&tickImage->gameObject());
  Text* percent = label(tick, "currentTickBoxText", "0 %", 34, theme::kTextOnDark, true);
  stretch(&percent->gameObject());
  Text* complete = label(screen, "levelCompleteMessage", "Level 1 Complete!", theme::kTitleSize, theme::kTextOnDark, true);
  place(&complete->gameObject(), {60, 620, 960, 120});
  complete->shadowColor = theme::kTextShadow;
  complete->gameObject().addComponent<Appear>();
  // Built hidden. Level_CH reaches it through the reference set below, not by searching for its
  // name.
  complete->gameObject().setActive(false);
  level->progression = Ref<Image>(fill);
  level->endLevel = Ref<Image>(end);
  level->endLevelText = Ref<Text>(endText);
  level->startLevelText = Ref<Text>(startText);
  level->currentTickBox = Ref<GameObject>(tick);
  level->currentTickBoxImage = Ref<Image>(tickImage);
  level->currentTickBoxText = Ref<Text>(percent);
  level->levelCompleteMessage = Ref<Text>(complete);
  // The end badge is left out of this list: it starts white with pink digits, unlike these three,
  // which start in the accent pink.
  level->alwaysColoredImages = {Ref<Image>(start), Ref<Image>(tickImage), Ref<Image>(fill)};
}

void buildScreens(GameObject* screen, Ball_CH* ball, Score_CH* score, Level_CH* level) {
  buildLevelBar(screen, level);
  Text* scoreText = label(screen, "scoreText", "0", 130, theme::kTextOnDark, true);
  // This box and the best score's box below are both centred on x = 540 and overlap (240 + 600 / 2
  // and 290 + 500 / 2), so moving or enlarging one affects how the other reads.
  place(&scoreText->gameObject(), {240, 250, 600, 160});
  scoreText->shadowColor = theme::kTextShadow;
  GameObject* bestBox = node(screen, "BestScore");
  place(bestBox, {290, 260, 500, 150});
  Text* bestCaption = label(bestBox, "BestCaption", "BEST", theme::kBodySize, theme::kTextOnDark, true);
  place(&bestCaption->gameObject(), {0, 0, 500, 56});
  Text* best = label(bestBox, "bestScoreText", "0", 90, theme::kGold, true);
  place(&best->gameObject(), {0, 50, 500, 100});
  best->shadowColor = theme::kTextShadow;
  score->scoreText = Ref<Text>(scoreText);
  score->bestScoreText = Ref<Text>(best);

  GameObject* tutorial = node(screen, "TutorialPanel");
  Image* hand = picture(tutorial, "Hand", "glyph_play", Color(255, 255, 255, 230));
  place(&hand->gameObject(), {440, 1290, 200, 200});
  hand->gameObject().addComponent<Bob>();
  // A shade behind the lines keeps them readable over the white pole.
  Image* shade = pillShape(tutorial, "HintShade", theme::kShade);
  shade->raycastTarget = false;
  place(&shade->gameObject(), {70, 1490, 940, 200});
  Text* hint = label(tutorial, "Hint", "SWIPE TO TURN THE TOWER", 64, theme::kTextOnDark, true);
  place(&hint->gameObject(), {60, 1500, 960, 100});
  hint->shadowColor = theme::kTextShadow;
  Text* hint2 = label(tutorial, "Hint2", "Smash through your own colour only!", theme::kBodySize, theme::kTextOnDark);
  place(&hint2->gameObject(), {60, 1600, 960, 80});
  hint2->shadowColor = theme::kTextShadow;
  ball->TutorialPanel = Ref<GameObject>(tutorial);

  GameObject* over = node(screen, "gameoverCanvas");
  scrim(over, "Scrim");
  Image* overCard = card(over, "Card");
  place(&overCard->gameObject(), {110, 600, 860, 700});
  overCard->gameObject().addComponent<Appear>();
  GameObject* oc = &overCard->gameObject();
  Text* title = label(oc, "Title", "WRONG COLOUR!", theme::kTitleSize, theme::kRedDark, true);
  place(&title->gameObject(), {30, 60, 800, 110});
  Text* sub = label(oc, "Subtitle", "Only your ball's colour breaks.", theme::kBodySize, theme::kTextMuted);
  place(&sub->gameObject(), {30, 180, 800, 80});
  // The button's handler keeps a plain pointer to the ball, as does the one for Home, so the ball
  // has to live as long as these buttons do.
  Button* restart = onClick(button(oc, "ClickOnRestart", "Try again", ButtonStyle::green(), "glyph_refresh"),
                            [ball] { ball->ClickOnRestart(); });
  place(&restart->gameObject(), {130, 320, 600, 150});
  Button* home = onClick(button(oc, "ClickOnHomeBtn", "Home", ButtonStyle::purple(), "glyph_home"),
                         [ball] { ball->ClickOnHomeBtn(); });
  place(&home->gameObject(), {130, 500, 600, 150});
  // Hidden from the start; the ball holds the reference through which the panel can be shown.
  over->setActive(false);
  ball->gameoverCanvas = Ref<GameObject>(over);
}

}  // namespace

void buildColorHelixScene(App& app) {
  // Comes before the audio sources are made, so the clip names they are given already stand in the
  // sound bank.
  registerHelixSounds();
  World& world = app.world();
  auto* ads = world.create("AdsDemo")->addComponent<AdsDemo>();  // its banner is asked for when it starts
  AudioSource* fail = soundObject(world, "FailSound", helix::kFailClip);
  AudioSource* hit = soundObject(world, "HitSound", helix::kHitClip);
  AudioSource* done = soundObject(world, "LevelCompleteSound", helix::kLevelCompleteClip);

  GameObject* sun = world.create("Sun");
  sun->transform().localEulerAngles = {40, 30, 0};
  sun->addComponent<Light3D>()->intensity = 0.75f;

  GameObject* helixObj = world.create("Helix");
  helixObj->addComponent<Helix>();
  GameObject* pole = world.create("HelixCylinder");
  // With its half length of 130 the pole covers z from -10 to 250, so it begins behind the
  // camera's starting place at -2.95.
  pole->transform().localPosition = {0, 0, 120};
  pole->addComponent<MeshRenderer>(poleMesh())->shininess = 0.2f;
  // The pole is no child of the helix: HelixCylinder copies the helix's turn about z on each
  // update, through this reference, so the helix object has to be made first.
  pole->addComponent<HelixCylinder>()->helix = Ref<GameObject>(helixObj);

  GameObject* finish = world.create("FinishLine");
  finish->setTag("FinishLine");
  finish->addComponent<MeshRenderer>(finishMesh())->lit = false;
  // The trigger is 3 units wide and high, more than the band's diameter of 2, so the ball at
  // height 0.58 meets it however the helix is turned.
  physics3d::Collider3D::box(finish, {3, 3, 0.3f}, {0, 0, 0}, true);

  GameObject* rig = world.create("Main Camera");
  // From here the ball at height 0.58 lies 1.62 below and 2.95 ahead, about 29 degrees down. As
  // the camera tilts 20 degrees, the ball shows some 9 degrees under the middle of the view.
  rig->transform().localPosition = {0, 2.2f, -2.95f};
  rig->transform().localEulerAngles = {20, 0, 0};
  auto* camera = rig->addComponent<Camera3D>();
  camera->fieldOfView = 60;
  camera->backgroundTop = Color::hex(0x8EC9FF);
  camera->backgroundBottom = Color::hex(0xF3C6FF);
  auto* follow = rig->addComponent<CameraFollow_CH>();
  follow->time = 1;

  GameObject* ballObj = world.create("Ball");
  // The same height as Ball_CH's default and the centre of a colour bump's trigger. With a radius
  // of 0.16 the ball spans 0.42 to 0.74, clear of the pole (0.3) and within a ring's 0.32 to 0.95.
  ballObj->transform().localPosition = {0, 0.58f, 0};
  // As a child of the ball the splash moves along with it; it stays inactive until it is wanted.
  GameObject* splash = world.create("Splash", ballObj);
  splash->addComponent<MeshRenderer>(meshes::extrudedOutline(meshes::splashOutline(0.3f, 6), 0.02f))->lit = false;
  splash->setActive(false);
  auto* ballView = ballObj->addComponent<MeshRenderer>(meshes::sphere(0.16f, 16, 24));
  ballView->shininess = 0.8f;
  // The collider has the radius of the drawn sphere, so contacts agree with the picture. Change
  // both together.
  auto* trigger = physics3d::Collider3D::sphere(ballObj, 0.16f, true);
  ballObj->addComponent<physics3d::RigidBody3D>();
  // Ball_CH receives the trigger contacts, so it sits on the same object as the collider and the
  // body.
  auto* ball = ballObj->addComponent<Ball_CH>();
  ball->meshView = Ref<MeshRenderer>(ballView);
  ball->splash = Ref<GameObject>(splash);
  ball->trigger = Ref<physics3d::Collider3D>(trigger);
  ball->failSound = Ref<AudioSource>(fail);
  ball->hitSound = Ref<AudioSource>(hit);
  ball->levelCompleteSound = Ref<AudioSource>(done);
  ball->ads = Ref<AdsDemo>(ads);

  GameObject* controller = world.create("GameController");
  auto* game = controller->addComponent<GameController_CH>();
  // drawColorOtherThan needs at least two colours here, and they should differ from each other: a
  // fatal arc is told from the passable one by its colour alone. Colour bumps draw from this list
  // too.
  game->colors = {theme::kPink, theme::kPurple, theme::kGreen, theme::kGold, Color::hex(0x36C5F0), Color::hex(0xFF7A45)};
  game->finishLine = Ref<GameObject>(finish);
  game->helix = Ref<GameObject>(helixObj);

  addSceneView(world);
  // Popups get a canvas of their own with order 5, above the main screens at 0 and below the flash
  // at 20.
  GameObject* popups = canvas(world, "Popups", 5);
  game->popupLayer = Ref<GameObject>(popups);
  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  // The score and level components sit on the canvas root, outside the safe area node, which holds
  // only what they display.
  auto* score = root->addComponent<Score_CH>();
  auto* level = root->addComponent<Level_CH>();
  buildScreens(screen, ball, score, level);
  GameObject* flashLayer = canvas(world, "Flash", 20);
  // Starts fully transparent as well as inactive, so switching it on shows nothing until its alpha
  // is raised.
  Image* white = image(flashLayer, "FlashImage", Color(255, 255, 255, 0));
  // The image covers the whole screen, so as a pointer target it would keep taps from the buttons
  // beneath it.
  white->raycastTarget = false;
  stretch(&white->gameObject());
  white->gameObject().setActive(false);
  // The camera was made long before this canvas, so its reference to the flash can only be filled
  // in here.
  follow->flashImage = Ref<Image>(white);
}

}  // namespace zx

// The scene "FlyBird": the world (the sky, clouds, hills and ground, the bird, the ground and ceiling it
// meets, the obstacle groups and stars made at run time) under the game's screens: the star count and
// pause button, the tutorial hint that starts the game, the pause panel and the game-over text.
#include "ads/ads_demo.h"
#include "arcade/flybird/flybird_controls.h"
#include "arcade/flybird/flybird_look.h"
#include "arcade/flybird/flybird_module.h"
#include "arcade/flybird/game_manager_single.h"
#include "arcade/flybird/obstacles.h"
#include "arcade/flybird/player_control.h"
#include "arcade/flybird/scrolling.h"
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
using namespace flybird;

// Sorting orders from back to front: the ground at 8 lies over the hills but behind the bird at
// 12, and the gaps leave room for layers between.
enum Order { kSky = -100, kClouds = -90, kFarHills = -80, kGround = 8, kBird = 12, kEffects = 20 };

// Pieces that get their game links later: buildWorld runs before the game manager exists, so
// buildFlyBirdScene attaches the manager to the scenery and the player control to the bird.
struct World2D {
  GameObject* camera;
  GameObject* bird;
  std::vector<Movement*> scenery;
};

// A band of hills that rolls one period at `speed` and starts over.
Movement* scenery(World& world, const std::string& name, float speed, const HillsStyle& style, int order) {
  GameObject* o = kit2d::worldObject(world, name, {0, 0});
  auto* m = o->addComponent<Movement>();
  // The way is exactly one picture period long, and Hills lays its copies one period apart, so the
  // jump back to the start shows the same image. At speed 2.5 the ground's 0.9 period takes 0.36
  // s.
  m->speed = speed, m->start = 0, m->end = -style.period;
  Hills* hills = o->addComponent<Hills>();
  hills->style = style;
  hills->sortingOrder = order;
  return m;
}

World2D buildWorld(World& world) {
  kit2d::addWorldView(world);
  Camera2D* cam = kit2d::addCamera(world, 5);
  // Must be on the camera before the effects below look it up there.
  cam->gameObject().addComponent<kit2d::ScreenShake>();
  kit2d::worldObject(world, "Sky", {0, 0})->addComponent<Sky>()->sortingOrder = kSky;

  // Clouds drift from the start; hills and ground roll once the bird flies.
  const struct {
    float x, y, w, speed;
    uint8_t alpha;
  } clouds[] = {{-1.6f, 2.9f, 2.4f, 0.35f, 210}, {1.9f, 1.2f, 1.8f, 0.5f, 170}, {0.2f, -1.4f, 2.8f, 0.25f, 120},
                {3.6f, 3.9f, 1.6f, 0.45f, 190}};
  for (auto& c : clouds) {
    GameObject* o = kit2d::worldObject(world, "Cloud", {c.x, c.y});
    auto* m = o->addComponent<ClamMove>();
    m->Speed = c.speed, m->Head = 4.6f, m->Off = -4.6f;
    auto* look = o->addComponent<CloudLook>();
    look->size = {c.w, c.w * 0.55f};
    look->alpha = c.alpha;
    look->sortingOrder = kClouds;
  }
  World2D w{&cam->gameObject(), nullptr, {}};
  // The top has to match what the picture was painted for: paintHills puts its upper edge at -2.09
  // and spans 2.91 units, down to -5. The ground's top of -4.2 and depth of 0.8 end at -5 too.
  w.scenery.push_back(scenery(world, "FarHills", 0.6f, {"flybird_hills_band", -2.09f, 4.6f}, kFarHills));
  w.scenery.push_back(scenery(world, "Ground", 2.5f, {"flybird_ground_band", -4.2f, 0.9f}, kGround));

  // The ground ends the game; the sky's ceiling only stops the bird.
  GameObject* floor = kit2d::worldObject(world, "GroundZone", {0, -4.7f});
  floor->setTag("GameOver");
  auto* zone = floor->addComponent<BoxCollider2D>();
  // Centred at -4.7 and 1 high, the zone's upper edge is at -4.2, where the ground picture begins.
  // With its 0.28 radius the bird touches it at a height of -3.92.
  zone->setSize({20, 1});
  zone->setTrigger(true);
  GameObject* ceiling = kit2d::worldObject(world, "Ceiling", {0, 5.4f});
  // Left solid, unlike the ground's trigger, so it blocks the bird; the bird's centre can rise to
  // about 5.12.
  ceiling->addComponent<EdgeCollider2D>()->setPoints({{-10, 0}, {10, 0}});

  GameObject* bird = kit2d::worldObject(world, "Bird", {-1.1f, 0.6f});
  auto* rb = bird->addComponent<Rigidbody2D>();
  rb->setGravityScale(2.0f);
  // Physics must not turn the body: the tilt is only drawn, by BirdLook from the vertical speed.
  rb->setFixedRotation(true);
  rb->setMass(1);
  // Smaller than the picture, which is 0.85 across, so an obstacle can graze the drawn edge
  // without a contact.
  bird->addComponent<CircleCollider2D>()->setRadius(0.28f);
  BirdLook* look = bird->addComponent<BirdLook>();
  look->body = Ref<Rigidbody2D>(rb);
  look->sortingOrder = kBird;
  w.bird = bird;

  GameObject* fx = kit2d::worldObject(world, "Effects", {0, 0});
  auto* particles = fx->addComponent<kit2d::Particles2D>();
  particles->unscaledTime = true;  // the feathers keep flying over the frozen game
  particles->sortingOrder = kEffects;
  // The flash is still unset here because its layer is built with the screens; buildFlyBirdScene
  // fills it in afterwards.
  auto* effects = fx->addComponent<FlyBirdEffects>();
  effects->particles = Ref<kit2d::Particles2D>(particles);
  effects->shake = Ref<kit2d::ScreenShake>(cam->gameObject().getComponent<kit2d::ScreenShake>());
  return w;
}

// A dark pill with the star and a count.
Text* starCounter(GameObject* parent, const std::string& name, const std::string& labelName, RectF where) {
  // The contents follow from the pill's height. At 300 by 110 the star is 94 square, and the count
  // starts at x 114 and is 160 wide.
  Image* pill = pillShape(parent, name, theme::kShade);
  place(&pill->gameObject(), where);
  Image* star = picture(&pill->gameObject(), "Star", "flybird_star");
  place(&star->gameObject(), {10, 8, where.h - 16, where.h - 16});
  Text* t = label(&pill->gameObject(), labelName, "0", theme::kHeadingSize, theme::kGold, true);
  place(&t->gameObject(), {where.h + 4, 0, where.w - where.h - 30, where.h});
  t->halign = HAlign::Left;
  t->shadowColor = theme::kTextShadow;
  return t;
}

// Collects what the build functions make and the wiring needs. The menu list holds the buttons of
// both dialogs because they share one action.
struct Screens {
  GameObject* tutorial;
  Button* tutorialButton;
  Text* stars;
  GameObject* pausePanel;
  Button* pause;
  Button* resume;
  Button* restart;
  std::vector<Button*> menu;
  GameObject* textOver;
  Button* again;
  Text* runStars;
  Text* totalStars;
  kit2d::ScreenFlash* flash;
};

void buildTutorial(GameObject* screen, Screens& s) {
  // The whole screen is the start button; the hint sits on it.
  Image* panel = image(screen, "TutorialPanel", Color(0, 0, 0, 0));
  stretch(&panel->gameObject());
  s.tutorial = &panel->gameObject();
  s.tutorialButton = panel->gameObject().addComponent<Button>();
  // This button fills the screen and is the parent of the whole hint, so scaling it on a press
  // would shrink everything at once.
  s.tutorialButton->pressScale = false;
  Image* icon = picture(s.tutorial, "Icon", "icon_flybird");
  place(&icon->gameObject(), {410, 190, 260, 260});
  icon->gameObject().addComponent<Bob>()->amplitude = 10;
  kit2d::headline(s.tutorial, "Title", "Fly Bird", 120, {40, 460, 1000, 150});
  Text* hint = label(s.tutorial, "Hint", "Tap to flap. Fly through the gaps\nand pick up the stars!", theme::kBodySize,
                     Color(255, 255, 255, 230));
  place(&hint->gameObject(), {90, 600, 900, 140});
  hint->shadowColor = theme::kTextShadow;
  Image* ring = pillShape(s.tutorial, "TapRing", Color(255, 255, 255, 70));
  placeCentred(&ring->gameObject(), {440, 1180, 200, 200});
  ring->gameObject().addComponent<Bob>()->amplitude = 12;
  Text* tap =
      kit2d::headline(s.tutorial, "TapToFly", "Tap to fly!", theme::kHeadingSize, {140, 1400, 800, 100}, theme::kGold);
  tap->gameObject().addComponent<Bob>()->amplitude = 8;
}

void buildHud(GameObject* screen, Screens& s) {
  s.stars = starCounter(screen, "StarCounter", "moneyAmoutText", {40, 50, 300, 110});
  s.pause = iconButton(screen, "StopGame", "arcade_pause");
  place(&s.pause->gameObject(), {920, 50, 120, 120});
}

void buildPause(GameObject* dialogs, Screens& s) {
  Image* card = dialog(dialogs, "pausePanel", 720, "Paused");
  GameObject* c = &card->gameObject();
  s.resume = button(c, "StartGame", "Resume", ButtonStyle::green(), "glyph_play");
  place(&s.resume->gameObject(), {90, 170, 720, 150});
  s.restart = button(c, "Play", "Restart", ButtonStyle::purple(), "glyph_refresh");
  place(&s.restart->gameObject(), {90, 350, 720, 150});
  Button* menu = button(c, "Menu", "Menu", ButtonStyle::grey(), "glyph_home");
  place(&menu->gameObject(), {90, 530, 720, 150});
  s.menu.push_back(menu);
  // The dialog's root is the card's parent, so that is what gets shown and hidden, not the card
  // alone.
  s.pausePanel = c->parent();
  // Sitting on the panel ties the guard to its visibility: a press while paused sets the scale to
  // 0 again, and resuming hides the panel along with the guard.
  s.pausePanel->addComponent<TuchStop>();
  s.pausePanel->setActive(false);
}

void buildGameOver(GameObject* dialogs, Screens& s) {
  Image* card = dialog(dialogs, "textOver", 1000, "Game Over");
  GameObject* c = &card->gameObject();
  kit2d::popInLate(c, 0.6);
  Image* bird = picture(c, "Bird", "flybird_bird");
  placeCentred(&bird->gameObject(), {360, 130, 180, 180});
  bird->gameObject().addComponent<Bob>()->amplitude = 6;
  // A child of the bird picture, so it bobs along. Its size keeps BirdLook's proportions: 0.5 and
  // 0.36 of 180 are 90 and about 65.
  Image* wing = picture(&bird->gameObject(), "Wing", "flybird_wing");
  place(&wing->gameObject(), {30, 72, 90, 65});
  Text* heading = label(c, "RunHeading", "STARS THIS FLIGHT", theme::kSmallSize, theme::kTextMuted, true);
  place(&heading->gameObject(), {40, 320, 820, 50});
  s.runStars = label(c, "runStarsText", "+0", 130, theme::kGoldDark, true);
  placeCentred(&s.runStars->gameObject(), {40, 370, 820, 150});
  s.runStars->gameObject().addComponent<Appear>()->duration = 0.45;
  Image* total = pillShape(c, "TotalRow", theme::kCardTint);
  place(&total->gameObject(), {210, 530, 480, 96});
  Image* star = picture(&total->gameObject(), "Star", "flybird_star");
  place(&star->gameObject(), {24, 14, 68, 68});
  Text* totalHeading = label(&total->gameObject(), "TotalHeading", "TOTAL", theme::kSmallSize, theme::kTextMuted, true);
  place(&totalHeading->gameObject(), {104, 0, 130, 96});
  // Has the same object name as the label in the star counter, so keep them apart by their
  // pointers, not by a search by name.
  s.totalStars = label(&total->gameObject(), "moneyAmoutText", "0", theme::kHeadingSize, theme::kTextDark, true);
  place(&s.totalStars->gameObject(), {236, 0, 220, 96});
  s.again = button(c, "ResGame", "Play again", ButtonStyle::green(), "glyph_refresh");
  place(&s.again->gameObject(), {90, 660, 720, 150});
  Button* menu = button(c, "Menu", "Menu", ButtonStyle::grey(), "glyph_home");
  place(&menu->gameObject(), {90, 830, 720, 130});
  s.menu.push_back(menu);
  s.textOver = c->parent();
  s.textOver->setActive(false);
}

Screens buildScreens(World& world) {
  Screens s{};
  GameObject* screen = kit2d::safeScreen(world);
  buildTutorial(screen, s);
  buildHud(screen, s);
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  buildPause(dialogs, s);
  buildGameOver(dialogs, s);
  s.flash = kit2d::addFlashLayer(world);
  return s;
}

}  // namespace

// Builds the world and the screens first, then creates the components that run the game and links
// them to both. Objects made before the manager, such as the scenery, receive it here, and the
// buttons are subscribed once their targets exist. A new piece that needs the manager has to be
// linked after it is created.
void buildFlyBirdScene(App& app) {
  World& world = app.world();
  World2D w = buildWorld(world);
  Screens s = buildScreens(world);

  AdsDemo* ads = world.create("AdsDemo")->addComponent<AdsDemo>();
  GameManager_Single* gm = world.create("GameManager_Single")->addComponent<GameManager_Single>();
  gm->TutorialPanel = Ref<GameObject>(s.tutorial);
  gm->textOver = Ref<GameObject>(s.textOver);
  gm->adsDemo = Ref<AdsDemo>(ads);
  for (Movement* m : w.scenery) m->gameManager_Single = Ref<GameManager_Single>(gm);

  PlayerControl* bird = w.bird->addComponent<PlayerControl>();
  bird->rb = Ref<Rigidbody2D>(w.bird->getComponent<Rigidbody2D>());
  bird->moneyAmoutText = Ref<Text>(s.stars);
  bird->gameManager = Ref<GameManager_Single>(gm);
  // The bird carries three audio sources, so a lookup by type could not tell them apart; each is
  // handed to the player control by its own reference.
  auto* starSound = w.bird->addComponent<AudioSource>();
  starSound->clip = "FlyBirdStar";
  bird->audioSource = Ref<AudioSource>(starSound);
  auto* flapSound = w.bird->addComponent<AudioSource>();
  flapSound->clip = "FlyBirdFlap";
  bird->Fly = Ref<AudioSource>(flapSound);
  auto* hitSound = w.bird->addComponent<AudioSource>();
  hitSound->clip = "FlyBirdHit";
  bird->hitSound = Ref<AudioSource>(hitSound);
  if (auto* fx = world.findComponent<FlyBirdEffects>()) fx->flash = Ref<kit2d::ScreenFlash>(s.flash);

  Obstacles* spawner = world.create("Obstacles")->addComponent<Obstacles>();
  spawner->obstacle = obstacleGroups();
  spawner->gameManager_Single = Ref<GameManager_Single>(gm);
  world.create("Score")->addComponent<Score>();
  // On the game-over dialog, so the saved total is read again on updates while the dialog is
  // active, not during the flight.
  MenuInfo* info = s.textOver->addComponent<MenuInfo>();
  info->moneyAmoutText = Ref<Text>(s.totalStars);
  StartStopGame* pause = world.create("StartStopGame")->addComponent<StartStopGame>();
  pause->pausePanel = Ref<GameObject>(s.pausePanel);

  // The handlers capture plain pointers, so the manager and the pause component must live as long
  // as the buttons that call them.
  s.tutorialButton->onClick.subscribe([gm] { gm->StartGame(); });
  s.pause->onClick.subscribe([pause] { pause->StopGame(); });
  s.resume->onClick.subscribe([pause] { pause->StartGame(); });
  s.restart->onClick.subscribe([gm] { gm->Play(); });
  s.again->onClick.subscribe([gm] { gm->ResGame(); });
  for (Button* b : s.menu) b->onClick.subscribe([gm] { gm->Menu(); });
  gm->runStarsText = Ref<Text>(s.runStars);
  // Manager and player refer to each other, so this second link can be set only after both exist.
  gm->player = Ref<PlayerControl>(bird);
}

}  // namespace zx

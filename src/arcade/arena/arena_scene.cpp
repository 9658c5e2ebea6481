// The scene "GameScene": the court (walls, spawn portals, five balls; the chaser made at run time) under
// the arena's screens: the choice of the number of players, the play screen with a joystick in each
// corner and the start countdown, and the win panel.
#include <string>

#include "arcade/arena/arena_look.h"
#include "arcade/arena/arena_module.h"
#include "arcade/arena/border.h"
#include "arcade/arena/enemy.h"
#include "arcade/arena/enemy_manager.h"
#include "arcade/arena/game_manager_pc.h"
#include "arcade/arena/joystick.h"
#include "arcade/arena/player_movement.h"
#include "arcade/kit2d/arcade_screens.h"
#include "arcade/kit2d/effects2d.h"
#include "arcade/kit2d/world_stage.h"
#include "platform/app/app.h"
#include "platform/physics2d/physics2d.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "results/results_view.h"

namespace zx {

namespace {

using namespace ui;
using namespace physics2d;
using namespace arena;

// Sorting orders, lowest at the back. The court fills the whole view, so it must stay below
// everything else; the trail lies over the balls but under the chaser.
enum Order { kCourt = -100, kSpawns = -50, kWalls = -40, kBalls = 10, kTrail = 14, kChaser = 15, kEffects = 20 };

constexpr float kBallRadius = 0.5f;
// Half the height of the view in world units, so the court is 16 units tall.
constexpr float kOrthographicSize = 8;

// Where the balls start, in player order: each player's ball near that player's joystick corner.
constexpr Vec2 kStarts[] = {{-2.2f, -4.5f}, {2.2f, 4.5f}, {2.2f, -4.5f}, {-2.2f, 4.5f}, {0, 0.2f}};
// The joysticks' middles (reference pixels), in player order: bottom left, top right, bottom right, top left.
constexpr Vec2 kSticks[] = {{215, 1705}, {865, 215}, {865, 1705}, {215, 215}};

// Builds one complete chaser, and is handed to the EnemyManager as its template instead of being
// called here, so the scene starts without one.
GameObject* makeChaser(World& world) {
  GameObject* o = world.create("Enemy");
  o->setTag("Enemy");
  auto* body = o->addComponent<Rigidbody2D>();
  // A kinematic body moves only as it is told; balls that touch it cannot push it away.
  body->setBodyType(BodyType::Kinematic);
  auto* zone = o->addComponent<CircleCollider2D>();
  // A little smaller than ChaserLook's default radius of 0.55, so a ball has to overlap the drawn
  // body slightly before it touches. As a trigger the zone reports contact without bouncing the
  // ball.
  zone->setRadius(0.5f);
  zone->setTrigger(true);
  auto* trail = o->addComponent<kit2d::Trail2D>();
  trail->color = Color(255, 71, 87, 150);
  trail->width = 0.8f;
  trail->seconds = 0.35;
  trail->sortingOrder = kTrail;
  o->addComponent<ChaserLook>()->sortingOrder = kChaser;
  o->addComponent<Enemy>()->mybody = Ref<Rigidbody2D>(body);
  return o;
}

// Plain pointers passed from buildWorld to buildArenaScene, which wraps them in Refs for the
// managers. Nothing keeps this struct after the scene is built.
struct World2D {
  std::vector<PlayerMovement*> balls;
  std::vector<GameObject*> spawns;
  kit2d::ScreenShake* shake;
};

// The camera has to come first: its half width places the side walls and the portals, and the
// screen shake sits on its object.
World2D buildWorld(World& world) {
  kit2d::addWorldView(world);
  Camera2D* cam = kit2d::addCamera(world, kOrthographicSize);
  World2D w{};
  w.shake = cam->gameObject().addComponent<kit2d::ScreenShake>();
  kit2d::worldObject(world, "Court", {0, 0})->addComponent<CourtLook>()->sortingOrder = kCourt;

  // The walls, centred on the screen's edges (the Border puts them there when the scene starts).
  float halfW = cam->halfWidth(), halfH = kOrthographicSize;
  Border* border = world.create("Border")->addComponent<Border>();
  // Each wall is 1 thick and centred on an edge, so half of it lies inside the view. The extra 1
  // in length carries it half a unit past both corners (17 for the side walls), which leaves no
  // gap for a ball. The top and bottom walls start in the middle and depend on the Border to move
  // them.
  const struct {
    Vec2 at, size;
  } walls[] = {{{-halfW, 0}, {1, 2 * halfH + 1}},
               {{halfW, 0}, {1, 2 * halfH + 1}},
               {{0, 0}, {2 * halfW + 1, 1}},
               {{0, 0}, {2 * halfW + 1, 1}}};
  for (int i = 0; i < 4; ++i) {
    GameObject* o = kit2d::worldObject(world, "Wall" + std::to_string(i), walls[i].at);
    // The scale alone carries the wall's size: the collider gets none of its own, and WallLook
    // draws its object's scaled rectangle.
    o->transform().localScale = {walls[i].size.x, walls[i].size.y, 1};
    o->addComponent<BoxCollider2D>()->setMaterial(1, 0, 0.4f);
    auto* look = o->addComponent<WallLook>();
    look->color = kAccent;
    look->sortingOrder = kWalls;
    // The slot in the Border is the wall's index in the table above: left, right, then the two
    // level walls. Reordering the table changes which wall each slot holds.
    border->borders[size_t(i)] = Ref<GameObject>(o);
  }

  for (int i = 0; i < 2; ++i) {
    // Portal 0 is on the left and portal 1 on the right, matching spawnAngle, which turns a chaser
    // from point 0 to face right. The disc of radius 0.75, centred 1.2 from the edge, reaches 0.05
    // under the wall, which sorts above it.
    GameObject* o = kit2d::worldObject(world, "spawnPlace" + std::to_string(i), {i == 0 ? -halfW + 1.2f : halfW - 1.2f, 0});
    o->addComponent<SpawnLook>()->sortingOrder = kSpawns;
    w.spawns.push_back(o);
  }

  const auto& colors = ballColors();
  // The same index picks the colour, start and picture, so kStarts needs an entry for each colour:
  // a sixth colour without one would read past its end.
  for (size_t i = 0; i < colors.size(); ++i) {
    GameObject* o = kit2d::worldObject(world, colors[i].first, kStarts[i]);
    // All balls begin alike as computer balls, because the number of players is not chosen until
    // the selection panel is used.
    o->setTag("PlayerAi");
    auto* body = o->addComponent<Rigidbody2D>();
    // The court is seen from above, so nothing may fall towards the bottom of the screen.
    body->setGravityScale(0);
    // Collisions must not spin the body; BallLook takes the direction of the eyes from
    // PlayerMovement instead.
    body->setFixedRotation(true);
    body->setMass(0.3f);
    auto* circle = o->addComponent<CircleCollider2D>();
    circle->setRadius(kBallRadius);
    circle->setMaterial(1, 0, 0.3f);
    PlayerMovement* m = o->addComponent<PlayerMovement>();
    m->myBody = Ref<Rigidbody2D>(body);
    m->color = colors[i].second;
    BallLook* look = o->addComponent<BallLook>();
    look->pictureIndex = int(i);
    look->radius = kBallRadius;
    // Through this reference the look learns the ball's angle and whether it belongs to a player.
    look->ball = Ref<PlayerMovement>(m);
    look->sortingOrder = kBalls;
    // Kept in the order of ballColors, which is player order and becomes the order of the
    // EnemyManager's list.
    w.balls.push_back(m);
  }
  return w;
}

// The widgets that buildArenaScene wires up after all panels exist. The button lists gather
// buttons of the same purpose from different panels, so one loop can give them the same action.
struct Screens {
  GameObject* selection;
  GameObject* play;
  GameObject* win;
  GameObject* controls;
  Text* winner;
  Text* detail;
  Goanim* countdown;
  std::vector<Button*> restart, home, counts;
  kit2d::ScreenFlash* flash;
};

void buildSelection(GameObject* screen, Screens& s) {
  Image* dim = image(screen, "SelectionPanel", Color(14, 6, 34, 120));
  stretch(&dim->gameObject());
  GameObject* p = &dim->gameObject();
  s.selection = p;
  Button* home = iconButton(p, "GoToMenu", "glyph_home");
  place(&home->gameObject(), {40, 44, 120, 120});
  s.home.push_back(home);
  // The qualifier is needed: inside its own initialiser, a bare card would mean the variable being
  // declared.
  Image* card = ui::card(p, "Card");
  place(&card->gameObject(), {70, 300, 940, 1300});
  card->gameObject().addComponent<Appear>();
  GameObject* c = &card->gameObject();
  Image* icon = picture(c, "Icon", "icon_arena");
  place(&icon->gameObject(), {340, 40, 260, 260});
  icon->gameObject().addComponent<Bob>()->amplitude = 8;
  Text* title = label(c, "Title", "Color Chase", theme::kTitleSize, theme::kTextDark, true);
  place(&title->gameObject(), {40, 310, 860, 100});
  Text* rules = label(c, "Rules",
                      "Steer your ball with your joystick and keep away from the chaser. The portals show the colour "
                      "it will hunt. The last ball rolling wins!",
                      theme::kSmallSize, theme::kTextMuted);
  place(&rules->gameObject(), {60, 420, 820, 200});
  Text* ask = label(c, "Ask", "How many players?", theme::kHeadingSize, theme::kPurple, true);
  place(&ask->gameObject(), {40, 640, 860, 90});
  // One style for each player count, in the order of the first four balls' colours.
  ButtonStyle styles[] = {ButtonStyle::pink(), ButtonStyle::accent(Color::hex(0x36A2FF)), ButtonStyle::green(),
                          ButtonStyle::gold()};
  for (ButtonStyle& st : styles) st.fontSize = 50;
  for (int i = 1; i <= 4; ++i) {
    std::string caption = std::to_string(i) + (i == 1 ? " Player" : " Players");
    Button* b = button(c, "SelectionPlayer(" + std::to_string(i) + ")", caption, styles[i - 1]);
    // Two columns and two rows, using integer division for the row: button 2 lands at (480, 760)
    // and button 3 at (60, 950).
    place(&b->gameObject(), {60 + float((i - 1) % 2) * 420, 760 + float((i - 1) / 2) * 190, 400, 160});
    // The index is the number of players itself, counted from 1. buildArenaScene later finds this
    // component again on the button's own object.
    b->gameObject().addComponent<Selection_PC>()->index = i;
    s.counts.push_back(b);
  }
  Text* hint = label(c, "Hint", "Several players share the screen, one joystick each.", theme::kSmallSize,
                     theme::kTextMuted);
  place(&hint->gameObject(), {60, 1150, 820, 100});
}

// Makes four sticks, one for each possible player, in the colour of the ball with the same index.
// The fifth ball has no stick, so it can never be a player's here.
void buildJoysticks(GameObject* panel, Screens& s) {
  GameObject* parent = node(panel, "ControlParent");
  s.controls = parent;
  const auto& colors = ballColors();
  for (int i = 0; i < 4; ++i) {
    Image* base = pillShape(parent, "Joystick" + std::to_string(i + 1), Color(255, 255, 255, 40));
    base->outlineColor = colors[size_t(i)].second;
    base->outlineWidth = 8;
    // Half the size is taken off each coordinate, so the stick's middle lands exactly on its
    // kSticks point.
    placeCentred(&base->gameObject(), {kSticks[i].x - 150, kSticks[i].y - 150, 300, 300});
    Image* knob = pillShape(&base->gameObject(), "Knob", colors[size_t(i)].second);
    knob->gradientBottom = lerp(colors[size_t(i)].second, Color(0, 0, 0), 0.25f);
    knob->shadowColor = theme::kSoftShadow;
    anchorAt(&knob->gameObject(), {0.5f, 0.5f}, {130, 130});
    // The tag is a child of the knob, so it travels with the knob as the stick is dragged.
    Text* tag =
        label(&knob->gameObject(), "Player", "P" + std::to_string(i + 1), theme::kSmallSize, theme::kTextOnDark, true);
    stretch(&tag->gameObject());
    base->gameObject().addComponent<CanvasGroup>();
    Joystick* stick = base->gameObject().addComponent<Joystick>();
    stick->knob = Ref<GameObject>(&knob->gameObject());
    stick->radius = 120;
    // Every stick starts hidden, since how many are needed depends on the choice still to be made.
    base->gameObject().setActive(false);
  }
}

// The win panel is a child of the play panel, so it can show only while the play panel is active.
// Both restart buttons and two of the home buttons are made here.
void buildPlay(GameObject* screen, Screens& s) {
  GameObject* p = node(screen, "PlayPanel");
  s.play = p;
  buildJoysticks(p, s);
  Button* restart = iconButton(p, "RestartGame", "glyph_refresh");
  place(&restart->gameObject(), {400, 44, 120, 120});
  Button* home = iconButton(p, "GoToMenu", "glyph_home");
  place(&home->gameObject(), {560, 44, 120, 120});
  s.restart.push_back(restart);
  s.home.push_back(home);
  Text* count = kit2d::headline(p, "Countdown", "", 260, {0, 0, 600, 360}, theme::kGold);
  placeCentred(&count->gameObject(), {240, 780, 600, 360});
  s.countdown = count->gameObject().addComponent<Goanim>();
  // The label starts empty and its object inactive, so no countdown is seen before a game starts.
  s.countdown->label = Ref<Text>(count);
  count->gameObject().setActive(false);

  // The dimmed court behind the win card lets taps through to the buttons above it.
  Image* win = decor(p, "WinPanel", Color(14, 6, 34, 150));
  stretch(&win->gameObject());
  // This is the whole layer and not just the card, so switching it on or off takes the dimming,
  // the confetti and the card together.
  s.win = &win->gameObject();
  GameObject* rain = node(s.win, "Confetti");
  rain->addComponent<ConfettiRain>()->pieces = 60;
  Image* card = ui::card(s.win, "Card");
  placeCentred(&card->gameObject(), {110, 560, 860, 820});
  card->gameObject().addComponent<Appear>();
  GameObject* c = &card->gameObject();
  kit2d::popInLate(c, 0.7);
  Image* cup = picture(c, "Trophy", "winner_cup");
  place(&cup->gameObject(), {310, 30, 240, 220});
  cup->gameObject().addComponent<Bob>()->amplitude = 8;
  // Left empty for the GameManager_PC, which receives a reference to it. The fixed word "wins!" is
  // a separate label below, so this text needs only the winner's name.
  s.winner = label(c, "WhoisWinTxt", "", 120, theme::kPurple, true);
  placeCentred(&s.winner->gameObject(), {40, 250, 780, 140});
  s.winner->gameObject().addComponent<Appear>()->duration = 0.45;
  Text* wins = label(c, "Wins", "wins!", theme::kHeadingSize, theme::kTextDark, true);
  place(&wins->gameObject(), {40, 385, 780, 80});
  s.detail = label(c, "winDetail", "", theme::kSmallSize, theme::kTextMuted);
  place(&s.detail->gameObject(), {40, 460, 780, 70});
  Button* again = button(c, "RestartGame", "Play again", ButtonStyle::green(), "glyph_refresh");
  place(&again->gameObject(), {70, 550, 720, 140});
  Button* menu = button(c, "GoToMenu", "Menu", ButtonStyle::grey(), "glyph_home");
  place(&menu->gameObject(), {70, 700, 720, 100});
  s.restart.push_back(again);
  s.home.push_back(menu);
}

// The selection panel is added after the play panel as its later sibling on the same safe screen.
// The flash gets a layer of its own, outside that screen.
Screens buildScreens(World& world) {
  Screens s{};
  GameObject* screen = kit2d::safeScreen(world);
  buildPlay(screen, s);
  buildSelection(screen, s);
  s.flash = kit2d::addFlashLayer(world);
  return s;
}

}  // namespace

// Builds the court and the screens first, then the managers and effects that refer to them, and
// connects the buttons last because their actions need the finished managers.
void buildArenaScene(App& app) {
  World& world = app.world();
  World2D w = buildWorld(world);
  Screens s = buildScreens(world);

  GameManager_PC* gm = world.create("GameManager_PC")->addComponent<GameManager_PC>();
  gm->ControlParent = Ref<GameObject>(s.controls);
  gm->WhoisWinTxt = Ref<Text>(s.winner);
  gm->winDetail = Ref<Text>(s.detail);
  gm->SelectionPanel = Ref<GameObject>(s.selection);
  gm->PlayPanel = Ref<GameObject>(s.play);
  gm->WinPanel = Ref<GameObject>(s.win);

  EnemyManager* em = world.create("EnemyManager")->addComponent<EnemyManager>();
  // The list keeps player order, so a ball's number at the start is also its index in ballColors.
  for (PlayerMovement* b : w.balls) em->movements.push_back(Ref<PlayerMovement>(b));
  // The left portal goes in first, as spawnAngle expects of index 0.
  for (GameObject* o : w.spawns) em->spawnPlace.push_back(Ref<GameObject>(o));
  em->enemyTemplate = makeChaser;

  // One object at the origin holds the particles and ArenaEffects, while the shake lives on the
  // camera's object and the flash on its own layer. ArenaEffects joins all three.
  GameObject* fx = kit2d::worldObject(world, "Effects", {0, 0});
  auto* particles = fx->addComponent<kit2d::Particles2D>();
  particles->sortingOrder = kEffects;
  auto* effects = fx->addComponent<ArenaEffects>();
  effects->particles = Ref<kit2d::Particles2D>(particles);
  effects->shake = Ref<kit2d::ScreenShake>(w.shake);
  effects->flash = Ref<kit2d::ScreenFlash>(s.flash);

  for (Button* b : s.counts) {
    Selection_PC* choice = b->gameObject().getComponent<Selection_PC>();
    // The component is captured by pointer value; it sits on the same object as the button that
    // calls it.
    b->onClick.subscribe([choice] { choice->SelectionPlayer(); });
  }
  // The handlers hold a plain pointer to the manager, so its object must live as long as these
  // buttons do.
  for (Button* b : s.restart) b->onClick.subscribe([gm] { gm->RestartGame(); });
  for (Button* b : s.home) b->onClick.subscribe([gm] { gm->GoToMenu(); });
}

}  // namespace zx

// The scene "KnifeShoot": the 2D world (camera, target, the knives and rim objects made at run time from
// the templates below) drawn under the knife game's screens (title and game over, play, revive offer,
// settings), with the game's long-lived services and its advertising layer.
#include "arcade/knife/knife_scenes.h"

#include "ads/ads_demo.h"
#include "ads/knife_ad_manager.h"
#include "arcade/knife/character_manager_ks.h"
#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/daily_reward_manager.h"
#include "arcade/knife/game_manager_ks.h"
#include "arcade/knife/knife_effects.h"
#include "arcade/knife/knife_objects.h"
#include "arcade/knife/knife_widgets.h"
#include "arcade/knife/share_manager_ks.h"
#include "arcade/knife/sound_manager_ks.h"
#include "arcade/knife/stage_records.h"
#include "arcade/knife/state_manager.h"
#include "arcade/knife/ui_manager_ks.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/physics2d/physics2d.h"
#include "platform/ui/builder.h"
#include "shell/screen_components.h"

namespace zx::knife {

using namespace physics2d;
using namespace ui;

namespace {

// The target's collider, its picture and the broken quarters are all scaled from this radius, so
// changing it resizes them together.
constexpr float kTargetRadius = 2.1f;
constexpr Vec2 kTargetAt{0, 2.6f};
// The collision box is narrower and a little shorter than the picture below. The same value goes
// out as KnifeTemplates::knifeSize, so users of the templates see the size the colliders really
// have.
constexpr Vec2 kKnifeBox{0.32f, 2.3f};
constexpr Vec2 kKnifePicture{0.62f, 2.45f};

// Draw order of the world: knives behind the target, so the buried half of a stuck knife is hidden.
enum Order { kKnives = 5, kObstacles = 6, kTarget = 10, kPieces = 11, kCoins = 12, kEffects = 20 };

// Puts the picture on a child object of its own, so it can be shifted or turned without moving the
// parent's body and collider.
Sprite2D* sprite(GameObject* parent, const std::string& name, const std::string& picture, Vec2 size, int order,
                 Vec2 at = {0, 0}, float angle = 0) {
  GameObject* o = parent->world().create(name, parent);
  o->transform().localPosition = {at.x, at.y, 0};
  o->transform().localEulerAngles.z = angle;
  auto* s = o->addComponent<Sprite2D>();
  s->sprite = picture;
  s->size = size;
  s->sortingOrder = order;
  return s;
}

// Every caller here starts its body as Static, so mass and gravity scale have no effect until
// something changes the body's type; they are set now to be ready for that moment.
Rigidbody2D* body(GameObject* o, BodyType type, float mass, float gravity = 1) {
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->setBodyType(type);
  rb->setMass(mass);
  rb->setGravityScale(gravity);
  return rb;
}

// Small fragments under `parent`, hidden until they scatter.
std::vector<Ref<Rigidbody2D>> fragments(GameObject* parent, const std::string& picture, int count, float spread,
                                        float size) {
  std::vector<Ref<Rigidbody2D>> out;
  for (int i = 0; i < count; ++i) {
    // Pieces sit on the diagonals at 45, 135, 225 and 315 degrees. A fifth would land on the first
    // again, so a count above 4 needs another step. With spread 0.15 the first piece is at about
    // (0.106, 0.106).
    float a = 45.0f + 90.0f * float(i);
    Vec2 at = rotated({spread, 0}, a);
    GameObject* o = parent->world().create("Piece" + std::to_string(i), parent);
    o->transform().localPosition = {at.x, at.y, 0};
    o->transform().localEulerAngles.z = a;
    sprite(o, "Sprite", picture, {size, size}, kCoins + 1);
    auto* rb = body(o, BodyType::Static, 0.2f, 2);
    o->addComponent<CircleCollider2D>()->setRadius(size * 0.3f);
    o->setActive(false);
    out.push_back(Ref<Rigidbody2D>(rb));
  }
  return out;
}

GameObject* makeKnifeBody(World& w, const std::string& name, const std::string& picture, float spriteTurn) {
  GameObject* o = w.create(name);
  // This tag is what makes a throw's probes report a blocker, so knives made from either knife
  // template carry it.
  o->setTag("Finish");
  body(o, BodyType::Static, 1, 2.5f);
  o->addComponent<BoxCollider2D>()->setSize(kKnifeBox);
  // Only the picture takes spriteTurn. The box is centred on the object, so it fits the knife
  // equally well with the picture at 0 or 180 degrees.
  sprite(o, "Sprite", picture, kKnifePicture, kKnives, {0, 0}, spriteTurn);
  return o;
}

// Makes an otherwise default burst; the effect templates below fill in its style, and whatever
// they leave out keeps the ParticleBurst defaults. Each effect passes its own fixed seed.
ParticleBurst* burst(World& w, const std::string& name, uint32_t seed) {
  GameObject* o = w.create(name);
  auto* b = o->addComponent<ParticleBurst>();
  b->sortingOrder = kEffects;
  b->seed = seed;
  return b;
}

// Each template is a callable that builds a new object per call. They hold the World by reference
// and so must not be called after it is gone. The GameObject argument is ignored except by
// knifeIcon, which uses it as the parent row.
KnifeTemplates templates(App& app) {
  World& w = app.world();
  KnifeTemplates t;
  t.knifeSize = kKnifeBox;
  t.dynamicKnife = [&w](GameObject*) {
    GameObject* o = makeKnifeBody(w, "Knife", "knife_classic", 0);
    o->addComponent<DynamicKnifeController>();
    return o;
  };
  t.staticKnife = [&w](GameObject*) {
    // A stuck knife's blade points into the target: its picture is turned round.
    GameObject* o = makeKnifeBody(w, "StaticKnife", "knife_hunter", 180);
    o->addComponent<StaticKnifeController>();
    return o;
  };
  t.obstacle = [&w](GameObject*) {
    GameObject* o = w.create("Obstacle");
    o->setTag("Finish");
    body(o, BodyType::Static, 0.8f, 2);
    // An edge collider is an open chain of points, so the first point is repeated at the end to
    // close the triangle. Its tip lies along the object's up axis, the direction that rimAngle
    // turns away from the target's centre.
    o->addComponent<EdgeCollider2D>()->setPoints({{-0.42f, -0.1f}, {0, 0.95f}, {0.42f, -0.1f}, {-0.42f, -0.1f}});
    sprite(o, "Sprite", "knife_obstacle", {0.95f, 0.95f}, kObstacles, {0, 0.45f});
    o->addComponent<ObstacleController_KS>();
    return o;
  };
  // Builds both kinds of coin. A rim coin has its box, picture and pieces moved 0.45 along its up
  // axis, and the three offsets must stay equal or the coin would be hit or burst away from where
  // it is drawn. A reward coin is centred on its object and is heavier, 2.5 against 0.5.
  auto coin = [&w](const std::string& name, bool onRim) {
    GameObject* o = w.create(name);
    body(o, BodyType::Static, onRim ? 0.5f : 2.5f, 2);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({0.7f, 0.7f});
    box->setOffset({0, onRim ? 0.45f : 0});
    // As a trigger the box reports the overlap without pushing back, so a coin does not deflect
    // the knife that passes through it.
    box->setTrigger(true);
    auto* c = o->addComponent<CoinController_KS>();
    c->picture = Ref<Sprite2D>(sprite(o, "Sprite", "knife_coin", {0.72f, 0.72f}, kCoins, {0, onRim ? 0.45f : 0}));
    GameObject* pieces = w.create("Pieces", o);
    pieces->transform().localPosition = {0, onRim ? 0.45f : 0, 0};
    c->coinPieces = fragments(pieces, "knife_coin_piece", 4, 0.15f, 0.3f);
    return o;
  };
  // The helper is captured by copy because the local variable is gone once this function returns,
  // long before the templates are called.
  t.coin = [coin](GameObject*) { return coin("Coin", true); };
  t.rewardCoin = [coin](GameObject*) { return coin("RewardCoin", false); };
  t.knifeIcon = [](GameObject* row) {
    // Read before the new icon is added, so it is the icon's own index: the first sits at y -70
    // and the third at -70 - 156 = -226. An icon's place thus depends on how many children the row
    // already holds.
    int i = int(row->childCount());
    Image* img = knifePicture(row, "KnifeIcon", "knife_icon");
    img->raycastTarget = false;
    anchorAt(&img->gameObject(), {0.5f, 1}, {36, 130}, {0, -70.0f - 78.0f * float(i)});
    img->rotation = -20;
    return &img->gameObject();
  };
  t.hitEffect = [&w]() {
    ParticleBurst* b = burst(w, "HitEffect", 11);
    b->style.count = 18;
    b->style.directionDeg = -90;
    b->style.spreadDeg = 150;
    b->style.speedMin = 4;
    b->style.speedMax = 11;
    b->style.streaks = true;
    b->style.colors = {Color::hex(0xfff3b0), Color::hex(0xffc21a), Color::hex(0xe8ab68), Color::hex(0xffffff)};
    return &b->gameObject();
  };
  t.coinExplosion = [&w]() {
    ParticleBurst* b = burst(w, "CoinExplosion", 23);
    b->style.count = 22;
    b->style.speedMin = 2;
    b->style.speedMax = 7;
    b->style.sizeMax = 0.14f;
    b->style.colors = {Color::hex(0xffe27a), Color::hex(0xffc21a), Color::hex(0xfff8e0)};
    return &b->gameObject();
  };
  t.bossExplosion = [&w]() {
    ParticleBurst* b = burst(w, "BossExplosion", 37);
    b->style.count = 70;
    b->style.speedMin = 3;
    b->style.speedMax = 16;
    b->style.sizeMin = 0.08f;
    b->style.sizeMax = 0.26f;
    b->style.lifetime = 1.1f;
    b->style.streaks = true;
    b->style.colors = {Color::hex(0xff4f9a), Color::hex(0xffc21a), Color::hex(0x8a4dff), Color::hex(0xffffff),
                       Color::hex(0x3da5ff)};
    return &b->gameObject();
  };
  return t;
}

// Builds the camera, the target with its hidden quarters, and the player, and gives the game
// manager its reference to the target's controller.
void buildWorld(App& app, GameManager_KS* gm) {
  World& w = app.world();
  GameObject* cam = w.create("Main Camera");
  cam->addComponent<Camera2D>()->orthographicSize = 8;
  cam->addComponent<CameraShake>();

  GameObject* target = w.create("Target");
  target->transform().localPosition = {kTargetAt.x, kTargetAt.y, 0};
  auto* tc = target->addComponent<TargetController_KS>();
  tc->spRender = Ref<Sprite2D>(target->addComponent<Sprite2D>());
  tc->spRender->sprite = "knife_target";
  // The picture is 4.452 across and the collider 4.2, so the drawn edge reaches 0.126 beyond the
  // collision circle on each side.
  tc->spRender->size = {kTargetRadius * 2.12f, kTargetRadius * 2.12f};
  tc->spRender->sortingOrder = kTarget;
  // The target's body carries the colliders of everything stuck in its rim (see rideOnTarget).
  body(target, BodyType::Static, 1);
  auto* circle = target->addComponent<CircleCollider2D>();
  circle->setRadius(kTargetRadius);
  tc->circleCollider = Ref<CircleCollider2D>(circle);
  // The order is tied to the numbered pictures: piece 0 is the upper right quarter, then upper
  // left, lower left and lower right.
  const Vec2 quarterAt[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    // Half of a quarter's side. Each quarter is 1.06 radii wide and centred 0.53 radii from the
    // middle on both axes, so the four tile exactly the 2.12 radii square of the whole picture.
    float h = kTargetRadius * 0.53f;
    GameObject* p = w.create("BrokenPiece" + std::to_string(i), target);
    p->transform().localPosition = {quarterAt[i].x * h, quarterAt[i].y * h, 0};
    auto* s = p->addComponent<Sprite2D>();
    s->sprite = "knife_target_piece_" + std::to_string(i);
    s->size = {kTargetRadius * 1.06f, kTargetRadius * 1.06f};
    s->sortingOrder = kPieces;
    tc->brokenPieces.push_back(Ref<Rigidbody2D>(body(p, BodyType::Static, 2, 2)));
    p->addComponent<CircleCollider2D>()->setRadius(kTargetRadius * 0.3f);
    p->setActive(false);
  }
  gm->targetControl = Ref<TargetController_KS>(tc);
  w.create("Player")->addComponent<PlayerController_KS>();
}

struct ServicesSlot {
  Ref<GameObject> object;
};

// The knife game's services live on one object that survives the reloads between stages. (Their instance
// slots fill only when the scene's objects wake, after the builder: the object is remembered here.)
GameObject* ensureServices(App& app) {
  // Taken by reference, so the assignment below writes into the slot kept with the App and the
  // next scene build finds the object.
  Ref<GameObject>& kept = app.state<ServicesSlot>().object;
  // Later scene builds leave here, before the subscription below. Subscribing again on each load
  // would report one state change to the advertising layer several times.
  if (kept) return kept.get();
  GameObject* o = app.world().create("QuillmoorServices");
  kept = Ref<GameObject>(o);
  o->addComponent<Quillmoor::StateManager>();
  o->addComponent<Quillmoor::CoinManager_KS>();
  o->addComponent<Quillmoor::SoundManager_KS>();
  o->addComponent<Quillmoor::ShareManager_KS>();
  o->addComponent<Quillmoor::DailyRewardManager>();
  o->addComponent<CharacterManager_KS>();
  auto* ads = o->addComponent<Quillmoor::AdManager>();
  // The layer knows game states only as plain integers, so this conversion must match the one in
  // the subscription below.
  ads->listShowInterstitialAdConfig.push_back({int(GameState_KS::GameOver), 3, 0.2f, {Quillmoor::InterstitialAdType::VideoAd}});
  ads->listRewardedAdType = {Quillmoor::RewardedAdType::VideoAd};
  o->addComponent<Quillmoor::VideoAdController>();
  o->addComponent<Quillmoor::BannerAdController>();
  app.world().keepAcrossLoads(o);
  // The layer hears of the game's states for its interstitial rules, once for the whole run.
  knifeStatics(app).GameStateChanged.subscribe([&app](GameState_KS s) {
    // The manager is looked up at each event instead of being captured, because its instance slot
    // is not yet filled when the subscription is made.
    if (auto* a = instanceOf<Quillmoor::AdManager>(app).get()) a->onGameStateChanged(int(s));
  });
  return o;
}

// The advertising layer reports to this scene's game and screens.
void wireAds(App& app, GameObject* services, GameManager_KS* gm, UIManager_KS* ui, GameObject* overlay, Image* overlayFill) {
  auto* ads = services->getComponent<Quillmoor::AdManager>();
  if (!ads) return;
  // The hooks live on the services object, which outlasts the scene, while the game manager and
  // screens are built anew with each load. Hence this runs on every build to replace the hooks,
  // and each hook tests its Ref before using it.
  Ref<GameManager_KS> game(gm);
  Ref<UIManager_KS> screens(ui);
  ads->hooks.continueGame = [game] {
    if (game) game->SetContinueGame();
  };
  ads->hooks.rewardCoins = [game](int coins, float delay) {
    if (game) game->CreateCoinsForReward(coins, delay);
  };
  ads->hooks.gameOver = [game] {
    if (game) game->GameOver();
  };
  // Answers false when the screens are gone, so no continue is requested on behalf of a scene that
  // has ended.
  ads->hooks.wantsContinue = [screens] { return screens && screens->IsWatchAdToContinue; };
  ui->requestRewardedVideo = [&app] {
    auto* a = Quillmoor::AdManager::Instance();
    if (!a) return;
    // If no video is ready the request ends with a log line; this handler itself grants nothing
    // and changes no game state.
    if (a->IsRewardedVideoAdReady()) a->ShowRewardedVideoAd();
    else app.log("ads: no rewarded video ready");
  };
  if (auto* video = services->getComponent<Quillmoor::VideoAdController>()) {
    video->videoOverlay = Ref<GameObject>(overlay);
    Ref<Image> fillRef(overlayFill);
    video->onProgress = [fillRef](float p) {
      if (fillRef) fillRef->fill.amount = p;
    };
  }
}

}  // namespace

// Order matters here: the services and the game manager must exist before the world and the hooks
// are attached to them, and wireAds comes last because it also needs the finished screens.
void buildKnifeShootScene(App& app) {
  World& w = app.world();
  GameObject* services = ensureServices(app);
  w.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  w.create("AdsDemo")->addComponent<AdsDemo>();

  GameObject* gmObject = w.create("GameManager");
  auto* gm = gmObject->addComponent<GameManager_KS>();
  const StageRecords& records = stageRecords(app);
  gm->listSavedState = records.checkpoints;
  gm->listNormalStateConfig = records.normals;
  gm->listBossStateConfig = records.bosses;
  gm->templates = templates(app);
  // Found by name, so the object created above must come first and keep the name "AdsDemo".
  gm->adsDemo = Ref<AdsDemo>(w.findActive("AdsDemo")->getComponent<AdsDemo>());
  buildWorld(app, gm);

  // The world is drawn on a canvas of its own under the screens.
  GameObject* worldCanvas = canvas(w, "WorldCanvas", -1);
  Image* backdrop = image(worldCanvas, "Backdrop", Color::hex(0x2a1160));
  backdrop->gradientBottom = Color::hex(0x0f2a78);
  // Keeps the full-screen backdrop from catching touches.
  backdrop->raycastTarget = false;
  stretch(&backdrop->gameObject());
  GameObject* view = node(worldCanvas, "WorldView");
  stretch(view);
  view->addComponent<WorldView2D>();

  KnifeScreens screens = buildKnifeScreens(app);
  // The manager gets the play screen's knife counter only now, because it is made together with
  // the screens.
  gm->knifeCountUI = screens.ui->knifeCountUI;
  wireAds(app, services, gm, screens.ui, screens.videoOverlay, screens.videoFill);
}

}  // namespace zx::knife

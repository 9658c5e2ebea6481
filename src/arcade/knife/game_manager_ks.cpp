/*
 * Drives one stage from scene start to its end. start() runs prepare(), which picks a stage
 * record, builds its knives and leaves a routine to fill the rim; PlayingGame() then brings a
 * knife and update() turns a tap into a throw. knifeCount is both the number of knives left and
 * one past the index of the next, so the queue is used from its back. disableTouch closes input
 * from a throw until the next knife has arrived. FinishState() and GameOver() set IsRestart, which
 * makes a later scene start play without waiting.
 */
#include "arcade/knife/game_manager_ks.h"

#include <algorithm>

#include "arcade/knife/character_manager_ks.h"
#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/knife_ad_hooks.h"
#include "arcade/knife/knife_effects.h"
#include "arcade/knife/knife_objects.h"
#include "arcade/knife/share_manager_ks.h"
#include "arcade/knife/sound_manager_ks.h"
#include "arcade/knife/state_manager.h"
#include "arcade/knife/ui_manager_ks.h"
#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"
#include "platform/prefs/prefs.h"
#include "services/analytics_manager.h"

namespace zx::knife {

using namespace physics2d;
using Quillmoor::SoundManager_KS;
using Quillmoor::StateManager;

KnifeStatics& knifeStatics(App& app) { return app.state<KnifeStatics>(); }

GameManager_KS* GameManager_KS::Instance() {
  App* a = App::currentOrNull();
  return a ? knifeStatics(*a).Instance.get() : nullptr;
}

Signal<GameState_KS>& GameManager_KS::GameStateChanged() { return knifeStatics(App::current()).GameStateChanged; }
bool GameManager_KS::IsRestart() { return knifeStatics(App::current()).IsRestart; }

// Defined here and not in the header, where EffectPool is merely declared: the unique_ptr members
// need the full type to destroy the pools.
GameManager_KS::GameManager_KS() = default;
GameManager_KS::~GameManager_KS() = default;

void GameManager_KS::awake() {
  Ref<GameManager_KS>& slot = knifeStatics(app()).Instance;
  if (!slot) slot = Ref<GameManager_KS>(this);
  hitPool_ = std::make_unique<EffectPool>(templates.hitEffect);
  coinPool_ = std::make_unique<EffectPool>(templates.coinExplosion);
}

void GameManager_KS::onDestroy() {
  Ref<GameManager_KS>& slot = knifeStatics(app()).Instance;
  // A manager that did not get the slot in awake() must not empty it for the one that holds it.
  if (slot.get() == this) slot.reset();
}

void GameManager_KS::setGameState(GameState_KS s) {
  if (s == state_) return;
  // Stored before the signal goes out, so a listener that asks gameState() gets the new state.
  // Setting the current state again announces nothing.
  state_ = s;
  knifeStatics(app()).GameStateChanged.emit(s);
}

void GameManager_KS::start() { prepare(); }

void GameManager_KS::prepare() {
  setGameState(GameState_KS::Prepare);
  IsRevived = false;
  IsBossState = false;
  // The throwing position: the bottom centre of the view, raised by the knife's height.
  Camera2D* cam = Camera2D::main(app());
  // Without a camera the point (0, -8) stands in for the bottom centre; with the default knife
  // height of 2.3 the knife then waits at y -5.7.
  Vec2 bottom = cam ? cam->viewportToWorld({0.5f, 0}) : Vec2{0, -8};
  knifePosition = bottom + Vec2{0, templates.knifeSize.y};
  listTargetPos.clear();
  if (TargetController_KS* t = targetControl.get())
    for (Vec2 d : rimSlotDirections()) listTargetPos.push_back(t->centre() + d * t->radius());
  Prefs& prefs = app().prefs();
  // A marker of 0 counts as not yet set. It has to be filled before selectAndBuildStage() below,
  // which passes it to chooseStage.
  if (prefs.getInt(BossState_PPK, 0) == 0 && !listBossStateConfig.empty())
    prefs.setInt(BossState_PPK, listBossStateConfig.front().FinishedState);
  selectAndBuildStage();
  disableTouch = true;
  // Taps are ignored for the first second, even if the rim is filled sooner.
  invoke([this] { disableTouch = false; }, 1.0);
}

void GameManager_KS::selectAndBuildStage() {
  StateManager* sm = StateManager::Instance();
  if (!sm) {
    app().log("knife game: no stage counter in this scene");
    return;
  }
  // A normal-stage test starts from a reset counter on each prepare, whatever progress was stored.
  if (testingNormalState > 0) sm->ResetState();
  Prefs& prefs = app().prefs();
  StageInputs in;
  in.counter = sm->CurrentState();
  in.bossMarker = prefs.getInt(BossState_PPK, 0);
  in.savedPoint = prefs.hasKey(StateSavedPoint_PPK) ? prefs.getInt(StateSavedPoint_PPK) : 1;
  in.testingNormalState = testingNormalState;
  in.testingBossState = testingBossState;
  StageChoice choice = chooseStage(in, listNormalStateConfig, listBossStateConfig);
  // The counter moves first and is read again below, so the stage shown includes the advance.
  if (choice.advancedBy != 0) sm->AddState(choice.advancedBy);
  stage = sm->CurrentState();
  if (choice.kind == StageChoice::Kind::Boss) {
    buildBoss(listBossStateConfig[size_t(choice.index)]);
  } else if (choice.kind == StageChoice::Kind::Normal) {
    buildNormal(listNormalStateConfig[size_t(choice.index)]);
  } else if (!listNormalStateConfig.empty()) {
    // The records do not cover this stage: it is played with the last record rather than with no knives.
    app().log("knife game: no stage record covers stage " + std::to_string(stage) + "; playing the last one");
    buildNormal(listNormalStateConfig.back());
  }
  if (auto* ui = UIManager_KS::Instance()) ui->showStage(stage, IsBossState, bossName);
}

void GameManager_KS::buildNormal(const NormalStateConfig& c) {
  Random& rnd = app().random();
  // The draws run in a fixed order: knife count, speed, rim counts, then the slots in
  // placeRimObjects. Moving one changes the stages a given seed produces.
  knifeCount = rnd.range(c.MinKnifeNumber, c.MaxKnifeNumber);
  createKnifeIcons();
  ListLerpType = c.LerpTypes;
  TargetRotatingSpeed = float(rnd.range(c.MinTargetRotatingSpeed, c.MaxTargetRotatingSpeed));
  createKnives();
  // The rim is drawn from the app's seeded generator (not reseeded from the clock), so --seed repeats.
  RimCounts n = drawRimCounts(c, rnd);
  startRoutine(placeRimObjects(n.coins, n.staticKnives, n.obstacles));
}

void GameManager_KS::buildBoss(const BossStateConfig& b) {
  IsBossState = true;
  if (TargetController_KS* t = targetControl.get()) {
    t->SetTargetSprite(b.BossSprite);
    // The boss behaviour is added to the target's own object at run time; buildNormal adds none.
    t->gameObject().addComponent<BossController>();
  }
  knifeCount = b.KnifeNumber;
  createKnifeIcons();
  bossName = upperCase(b.BossName);
  if (auto* ui = UIManager_KS::Instance()) ui->SetBossName(bossName);
  TargetRotatingSpeed = float(app().random().range(b.MinRotatingSpeed, b.MaxRotatingSpeed));
  ListLerpType = b.LerpTypes;
  createKnives();
  startRoutine(placeRimObjects(b.CoinNumber, b.StaticKnifeNumber, b.ObstacleNumber));
}

DynamicKnifeController* GameManager_KS::addKnife(int index) {
  if (!templates.dynamicKnife) return nullptr;
  GameObject* o = templates.dynamicKnife(nullptr);
  Camera2D* cam = Camera2D::main(app());
  // The knife is made a tenth of the view's height below the bottom edge, out of sight, and stays
  // inactive until MoveKnifeToKnifePosition() wakes it.
  setWorldPose(*o, cam ? cam->viewportToWorld({0.5f, -0.1f}) : Vec2{0, -10}, 0);
  std::string picture = CharacterManager_KS::Instance() ? CharacterManager_KS::Instance()->selectedPicture() : "knife_classic";
  if (auto* s = o->getComponentInChildren<Sprite2D>(true)) s->sprite = picture;
  auto* k = o->getComponent<DynamicKnifeController>();
  if (k) k->targetControl = targetControl;
  o->setActive(false);
  // An index equal to the size is allowed and appends; with 7 knives in the list, 9 becomes 7.
  // Knives from the index on move up one place.
  index = std::clamp(index, 0, int(listDynamicKnifeControl.size()));
  listDynamicKnifeControl.insert(listDynamicKnifeControl.begin() + index, Ref<DynamicKnifeController>(k));
  return k;
}

void GameManager_KS::createKnives() {
  // The list starts empty in a new manager, so i is its end and the knives are appended in turn.
  for (int i = 0; i < knifeCount; ++i) addKnife(i);
}

void GameManager_KS::createKnifeIcons() {
  GameObject* row = knifeCountUI.get();
  if (!row || !templates.knifeIcon) return;
  for (int i = 0; i < knifeCount; ++i) templates.knifeIcon(row);
  recolourIcons();
}

void GameManager_KS::recolourIcons() {
  if (auto* ui = UIManager_KS::Instance()) ui->UpdateKnifesImg(knifeCount, knifeDisableColor, knifeEnableColor);
}

Routine GameManager_KS::placeRimObjects(int coins, int staticKnives, int obstacles) {
  TargetController_KS* target = targetControl.get();
  if (!target) co_return;
  // Kinds and counts are paired by position. Coins are placed first, so when slots run short the
  // obstacles go missing first: 10 free slots with counts 8, 6 and 2 give 8 coins, 2 knives and no
  // obstacle.
  const std::function<GameObject*(GameObject*)>* kinds[] = {&templates.coin, &templates.staticKnife, &templates.obstacle};
  const int counts[] = {coins, staticKnives, obstacles};
  Vec2 c = target->centre();
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < counts[k] && !listTargetPos.empty(); ++i) {
      int at = app().random().range(0, int(listTargetPos.size()));
      Vec2 slot = listTargetPos[size_t(at)];
      // A kind without a template still uses up its slot and its frame.
      if (*kinds[k]) {
        GameObject* o = (*kinds[k])(nullptr);
        // The pose is set in world space before attaching, because the attach keeps whatever world
        // pose the object has by then.
        setWorldPose(*o, slot, rimAngle(slot - c));
        attachKeepingWorldPose(*o, &target->gameObject());
        rideOnTarget(*o);
      }
      listTargetPos.erase(listTargetPos.begin() + at);
      co_await nextFrame();
      // The target may have been destroyed during the frame, which would leave the plain pointer
      // dangling; the routine then ends and play is not started.
      if (!targetControl) co_return;
    }
  }
  target->SetRenderers(false);
  // On the first run the stage stays in Prepare until PlayingGame() is called from elsewhere.
  // After a stage end or a game over it begins as soon as the rim is full.
  if (knifeStatics(app()).IsRestart) PlayingGame();
}

void GameManager_KS::PlayingGame() {
  logAnalyticsEvent(app(), "KnifeShoot");
  setGameState(GameState_KS::Playing);
  KnifeStatics& st = knifeStatics(app());
  // The flag outlives scene reloads, so the music plays on from stage to stage. GameOver() clears
  // it, and the next PlayingGame() starts the music again.
  if (!st.isPlayMusic) {
    st.isPlayMusic = true;
    StartBackgroundMusic(0.5f);
  }
  MoveKnifeToKnifePosition();
}

void GameManager_KS::update() {
  if (state_ != GameState_KS::Playing || disableTouch || !app().input().pointerDownThisFrame()) return;
  throwKnife();
}

void GameManager_KS::throwKnife() {
  DynamicKnifeController* k = currentDynamicKnifeControl.get();
  if (!k || knifeCount <= 0) return;
  if (auto* s = SoundManager_KS::Instance()) s->PlaySound(s->throwKnife, true, 1);
  // Touch stays closed until MoveKnifeToKnifePosition() reopens it. With 7 knives the one at index
  // 6 is thrown and the count drops to 6, so the next one brought is index 5; the thrown knife
  // keeps its place in the list.
  disableTouch = true;
  --knifeCount;
  currentDynamicKnifeControl.reset();
  k->MoveUp(knifeUpSpeed);
  recolourIcons();
}

void GameManager_KS::MoveKnifeToKnifePosition() {
  int i = knifeCount - 1;
  // With no knives left nothing is brought and touch is not reopened.
  if (i < 0 || i >= int(listDynamicKnifeControl.size())) return;
  DynamicKnifeController* k = listDynamicKnifeControl[size_t(i)].get();
  if (!k) return;
  k->gameObject().setActive(true);
  k->MoveToPosition(knifePosition, knifeDelayTime);
  currentDynamicKnifeControl = Ref<DynamicKnifeController>(k);
  disableTouch = true;
  // Touch opens just after the move's time is up: 0.05 + 0.01 = 0.06 seconds by default.
  invoke([this] { disableTouch = false; }, knifeDelayTime + 0.01);
}

void GameManager_KS::FinishState() {
  setGameState(GameState_KS::FinishState);
  showAppInterstitial(app(), adsDemo.get());
  KnifeStatics& st = knifeStatics(app());
  st.IsRestart = true;
  Prefs& prefs = app().prefs();
  // Test settings leave the stored progress alone, here and for the boss marker below.
  if (testingNormalState <= 0) {
    int counter = StateManager::Instance() ? StateManager::Instance()->CurrentState() : 0;
    // A finished stage becomes the saved point when its counter is listed in listSavedState; other
    // stages keep the earlier point.
    if (std::find(listSavedState.begin(), listSavedState.end(), counter) != listSavedState.end())
      prefs.setInt(StateSavedPoint_PPK, counter);
  }
  auto* s = SoundManager_KS::Instance();
  if (!IsBossState) {
    if (s) s->PlaySound(s->finishState, true, 1);
  } else {
    if (s) s->PlaySound(s->bossExplode, true, 1);
    if (testingBossState <= 0) prefs.setInt(BossState_PPK, nextBossMarker(prefs.getInt(BossState_PPK, 0), listBossStateConfig));
  }
}

void GameManager_KS::GameOver() {
  setGameState(GameState_KS::GameOver);
  showAppInterstitial(app(), adsDemo.get());
  StopBackgroundMusic(0.5f);
  KnifeStatics& st = knifeStatics(app());
  st.IsRestart = true;
  st.isPlayMusic = false;
  // The counter is reset but the saved point stays in the preferences, where the next
  // selectAndBuildStage() reads it.
  if (auto* sm = StateManager::Instance()) sm->ResetState();
}

// This changes the state and nothing else; the extra knife comes with SetContinueGame().
void GameManager_KS::Revive() { setGameState(GameState_KS::Revive); }

void GameManager_KS::SetContinueGame() {
  IsRevived = true;
  ++knifeCount;
  // The knife the continue brings must be one still to throw: after a revive asked for during play the
  // knife at that place in the queue is already stuck in the target, so a fresh one is put there (and its
  // icon added) instead of taking the stuck one off the target.
  int i = knifeCount - 1;
  DynamicKnifeController* k = i < int(listDynamicKnifeControl.size()) ? listDynamicKnifeControl[size_t(i)].get() : nullptr;
  // With 3 of 7 knives left the count becomes 4 and index 3 holds the knife thrown last. If that
  // one is stuck or flying, the new knife goes in at 3, the old one moves to 4 and the list grows
  // to 8. An empty reference or an index past the end also gets a new knife.
  if (!k || k->stuck() || k->flying()) {
    addKnife(i);
    // One icon per knife of the stage, the new one among those still to throw.
    GameObject* row = knifeCountUI.get();
    while (row && templates.knifeIcon && row->childCount() < listDynamicKnifeControl.size()) templates.knifeIcon(row);
  }
  recolourIcons();
  // This comes last because it brings the knife at knifeCount - 1, which must be in the list by
  // now.
  PlayingGame();
}

void GameManager_KS::CreateCoinsForReward(int coinNumber, float delay) {
  if (auto* ui = UIManager_KS::Instance()) ui->DisableGameOverUI();
  startRoutine(rewardShower(coinNumber, delay));
}

Routine GameManager_KS::rewardShower(int coinNumber, float delay) {
  co_await waitSeconds(delay);
  Camera2D* cam = Camera2D::main(app());
  for (int i = 0; i < coinNumber; ++i) {
    if (templates.rewardCoin && cam) {
      Vec2 left = cam->viewportToWorld({0.4f, 0}), right = cam->viewportToWorld({0.9f, 0});
      float x = app().random().range(left.x, right.x);
      GameObject* coin = templates.rewardCoin(nullptr);
      setWorldPose(*coin, {x, left.y}, 0);
      if (auto* c = coin->getComponent<CoinController_KS>()) c->PlayRewardCoinsEffect();
    }
    // The balance grows even when no coin can be shown for want of a camera or template. One coin
    // is added and stored per frame, so a shower cut short keeps what it has paid.
    if (auto* coins = Quillmoor::CoinManager_KS::Instance()) coins->AddCoins(1);
    co_await nextFrame();
  }
}

void GameManager_KS::PlayHitTargetParticle(Vec2 pos) {
  if (hitPool_) hitPool_->playAt(pos);
}

void GameManager_KS::PlayCoinExplodeParticle(Vec2 pos) {
  if (coinPool_) coinPool_->playAt(pos);
}

void GameManager_KS::PlayBossExplodeParticle(Vec2 pos) {
  if (!templates.bossExplosion) return;
  // Unlike the pooled hit and coin effects, this object is made for one use and removed after 3
  // seconds.
  GameObject* o = templates.bossExplosion();
  setWorldPose(*o, pos, 0);
  o->forEachComponent<ParticleBurst>([](ParticleBurst& b) { b.play(); });
  destroyLater(*o, 3);
}

void GameManager_KS::LoadScene(std::string sceneName, float delay) {
  if (delay <= 0) {
    app().scenes().load(sceneName);
    return;
  }
  // The name is captured by copy, since the call runs after this function has returned.
  invoke([this, sceneName] { app().scenes().load(sceneName); }, delay);
}

std::string GameManager_KS::LoadedScrenshot() {
  auto* share = Quillmoor::ShareManager_KS::Instance();
  return share ? share->LoadScreenshotPicture() : "";
}

void GameManager_KS::StartBackgroundMusic(float delay) {
  invoke([this] {
    // The sound manager is looked up when the delay has passed, not when the music is asked for.
    if (auto* s = SoundManager_KS::Instance(); s && !s->background.clip.empty()) s->PlayMusic(s->background, true);
  }, delay);
}

void GameManager_KS::StopBackgroundMusic(float delay) {
  invoke([this] {
    if (auto* s = SoundManager_KS::Instance(); s && !s->background.clip.empty()) s->StopMusic();
  }, delay);
}

}  // namespace zx::knife

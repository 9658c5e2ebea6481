#pragma once
// GameManager_KS: the controller of the scene "KnifeShoot". It prepares a stage (the chosen knife, the
// throwing position, the rim slots, the stage record picked by chooseStage), places the rim objects one a
// frame, takes the taps that throw knives, brings the next knife, and runs the stage end, the game over,
// the revive and the continue. Its state changes are announced through GameStateChanged, which the
// target, the knives, the rim objects, the screens and the advertising layer listen to.
//
// The "static" members of the game (Instance, GameStateChanged, IsRestart, isPlayMusic) are per app and
// outlive the scene reloads between stages: see KnifeStatics.
#include <functional>
#include <vector>

#include "arcade/knife/knife_rules.h"
#include "arcade/knife/stage_records.h"
#include "platform/core/object.h"
#include "platform/core/signal.h"

namespace zx {
class AdsDemo;
}

namespace zx::knife {

class TargetController_KS;
class DynamicKnifeController;
class EffectPool;
class GameManager_KS;

struct KnifeStatics {
  Signal<GameState_KS> GameStateChanged;
  bool IsRestart = false;    // set at the first game over or stage end of the run; never cleared
  bool isPlayMusic = false;  // the background music was started for this run
  Ref<GameManager_KS> Instance;
};
KnifeStatics& knifeStatics(App& app);

// The objects a stage makes at run time (the scene's templates), each made under `parent`.
struct KnifeTemplates {
  std::function<GameObject*(GameObject* parent)> coin, staticKnife, dynamicKnife, obstacle, knifeIcon, rewardCoin;
  std::function<GameObject*()> hitEffect, coinExplosion, bossExplosion;
  Vec2 knifeSize{0.32f, 2.3f};  // the throwable knife's collision box
};

class GameManager_KS : public Component {
 public:
  static constexpr const char* StateSavedPoint_PPK = "STATE_SAVED_POINT";
  static constexpr const char* BossState_PPK = "BOSS_SAVED_STATE";

  GameManager_KS();
  ~GameManager_KS() override;
  static GameManager_KS* Instance();
  static Signal<GameState_KS>& GameStateChanged();
  static bool IsRestart();

  // Settings (scene content).
  int testingNormalState = 0;
  int testingBossState = 0;
  float knifeDelayTime = 0.05f;
  float knifeUpSpeed = 100;
  Color knifeDisableColor{255, 255, 255, 70};
  Color knifeEnableColor{255, 255, 255, 255};
  float reviveWaitTime = 4;
  std::vector<int> listSavedState;
  std::vector<BossStateConfig> listBossStateConfig;
  std::vector<NormalStateConfig> listNormalStateConfig;

  // References set in the scene.
  Ref<TargetController_KS> targetControl;
  Ref<GameObject> knifeCountUI;
  Ref<AdsDemo> adsDemo;
  KnifeTemplates templates;

  // Run-time members.
  float TargetRotatingSpeed = 0;
  std::vector<LerpType> ListLerpType;
  bool IsRevived = false;
  bool IsBossState = false;
  std::vector<Vec2> listTargetPos;  // free rim slots, world points
  std::vector<Ref<DynamicKnifeController>> listDynamicKnifeControl;
  Ref<DynamicKnifeController> currentDynamicKnifeControl;
  Vec2 knifePosition{0, 0};
  int knifeCount = 0;
  bool disableTouch = false;
  int stage = 0;  // the stage counter this stage was chosen at (shown on the play screen)
  std::string bossName;

  GameState_KS gameState() const { return state_; }
  // Raises GameStateChanged when the value differs from the current one.
  void setGameState(GameState_KS s);

  void PlayingGame();
  void GameOver();
  void FinishState();
  void Revive();
  void SetContinueGame();
  void CreateCoinsForReward(int coinNumber, float delay);
  void MoveKnifeToKnifePosition();
  bool IsOutOfKnifeCount() const { return knifeCount == 0; }
  void PlayHitTargetParticle(Vec2 pos);
  void PlayCoinExplodeParticle(Vec2 pos);
  void PlayBossExplodeParticle(Vec2 pos);
  void LoadScene(std::string sceneName, float delay);
  std::string LoadedScrenshot();  // spelled so; the picture name of the failed throw's screenshot
  void StartBackgroundMusic(float delay);
  void StopBackgroundMusic(float delay);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void prepare();
  void selectAndBuildStage();
  void buildNormal(const NormalStateConfig& c);
  void buildBoss(const BossStateConfig& b);
  void createKnives();
  void createKnifeIcons();
  void recolourIcons();
  Routine placeRimObjects(int coins, int staticKnives, int obstacles);
  Routine rewardShower(int coinNumber, float delay);
  void throwKnife();
  DynamicKnifeController* addKnife(int index);

  GameState_KS state_ = GameState_KS::GameOver;  // so the change to Prepare at scene start is announced
  std::unique_ptr<EffectPool> hitPool_, coinPool_;
};

}  // namespace zx::knife

/*
 * Switches the knife game's screens in answer to the game state. While enabled it listens to
 * GameStateChanged, and onStateChanged either flips panels at once or starts a routine that waits,
 * fades or counts down over several frames. The game and sound managers are looked up at each use
 * and skipped when absent. update polls the sound switches and the coins every frame, so nothing
 * has to tell the labels about a change.
 */
#include "arcade/knife/ui_manager_ks.h"

#include <algorithm>

#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/daily_reward_manager.h"
#include "arcade/knife/game_manager_ks.h"
#include "arcade/knife/sound_manager_ks.h"
#include "arcade/knife/state_manager.h"
#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "shell/scene_names.h"

namespace zx::knife {

namespace {
struct UiSlot {
  Ref<UIManager_KS> instance;
};
}  // namespace

// Starts from wherever the group stands now, so a clip played in the middle of another carries on
// without a jump. An unknown name is logged and leaves the running slide alone.
void ClipPlayer::Play(const std::string& name) {
  auto it = clips.find(name);
  if (it == clips.end()) {
    app().log("clip not found: " + name);
    return;
  }
  from_ = transform().rect.anchoredPosition;
  to_ = it->second.position;
  auto* g = gameObject().getComponent<ui::CanvasGroup>();
  alphaFrom_ = g ? g->alpha : 1;
  alphaTo_ = it->second.alpha;
  t_ = 0;
  gameObject().setActive(true);
}

void ClipPlayer::update() {
  if (t_ >= 1) return;
  t_ = std::min(1.0f, t_ + float(app().time().unscaledDeltaTime()) / 0.25f);
  float e = float(easeOutBack(t_, 1.2));
  transform().rect.anchoredPosition = from_ + (to_ - from_) * e;
  auto* g = gameObject().getOrAddComponent<ui::CanvasGroup>();
  // The fade runs half as fast again as the slide: at t_ 0.5 the alpha is 0.75 of the way, and
  // from two thirds on it is done.
  g->alpha = alphaFrom_ + (alphaTo_ - alphaFrom_) * std::clamp(t_ * 1.5f, 0.0f, 1.0f);
  // Decided by the target and not by the current alpha, so a group on its way out refuses taps
  // from its first frame.
  g->interactable = g->blocksRaycasts = alphaTo_ > 0.5f;
  if (t_ >= 1 && alphaTo_ <= 0) gameObject().setActive(false);
}

UIManager_KS* UIManager_KS::Instance() {
  App* a = App::currentOrNull();
  return a ? a->state<UiSlot>().instance.get() : nullptr;
}

void UIManager_KS::awake() {
  // A newer screen controller replaces an older one (and its object).
  auto& slot = app().state<UiSlot>();
  if (slot.instance && slot.instance.get() != this) world().destroy(&slot.instance->gameObject());
  slot.instance = Ref<UIManager_KS>(this);
}

void UIManager_KS::onDestroy() {
  auto& slot = app().state<UiSlot>();
  // A replaced controller may be destroyed after the new one took the slot; the check keeps it
  // from clearing its successor.
  if (slot.instance.get() == this) slot.instance.reset();
}

void UIManager_KS::onEnable() {
  // The callback holds this object's address, so onDisable must remove it under the same id before
  // the object goes.
  sub_ = knifeStatics(app()).GameStateChanged.subscribe([this](GameState_KS s) { onStateChanged(s); });
}

void UIManager_KS::onDisable() { knifeStatics(app()).GameStateChanged.unsubscribe(sub_); }

// A restart goes straight to the play screen. Otherwise the shared screen is dressed as the title,
// with the game name and play button on and the end-of-run items off; showGameOver makes the
// opposite choice.
void UIManager_KS::start() {
  if (knifeStatics(app()).IsRestart) {
    show(gameOverUI, false);
    show(reviveUI, false);
    show(gameplayUI, true);
    return;
  }
  show(gameplayUI, false);
  show(reviveUI, false);
  show(gameOverUI, true);
  if (shareImage) show(Ref<GameObject>(&shareImage->gameObject()), false);
  show(freeCoinsBtn, false);
  show(dailyRewardBtn, false);
  show(restartBtn, false);
  show(playBtn, true);
  show(gameOverTitle, false);
  if (gameNameTxt) show(Ref<GameObject>(&gameNameTxt->gameObject()), true);
}

void UIManager_KS::update() {
  auto* sound = Quillmoor::SoundManager_KS::Instance();
  bool musicOff = sound && sound->IsMusicOff(), muted = sound && sound->IsMuted();
  show(musicOffBtn, musicOff);
  show(musicOnBtn, !musicOff);
  show(soundOffBtn, muted);
  show(soundOnBtn, !muted);
  if (coinsTxt)
    if (auto* coins = Quillmoor::CoinManager_KS::Instance()) coinsTxt->text = std::to_string(coins->Coins());
}

void UIManager_KS::UpdateKnifesImg(int knifeCount, Color disableColor, Color enableColor) {
  GameObject* row = knifeCountUI.get();
  if (!row) return;
  int n = int(row->childCount());
  int used = usedKnifeIcons(n, knifeCount);
  // The icons are spent from the first child on: with 8 children and 3 used, 0 to 2 take
  // disableColor and 3 to 7 enableColor.
  for (int i = 0; i < n; ++i)
    if (auto* img = row->child(size_t(i))->getComponent<ui::Image>()) img->color = i < used ? disableColor : enableColor;
}

void UIManager_KS::SetBossName(const std::string& name) {
  if (bossNameTxt) bossNameTxt->text = name;
}

void UIManager_KS::showStage(int stage, bool boss, const std::string& bossName) {
  // A boss stage is named by its banner.
  if (stageTxt) stageTxt->text = boss ? "" : "STAGE " + std::to_string(stage);
  if (bestTxt)
    if (auto* sm = Quillmoor::StateManager::Instance()) bestTxt->text = "BEST " + std::to_string(sm->HighestState());
  if (boss) SetBossName(bossName);
}

void UIManager_KS::onStateChanged(GameState_KS s) {
  switch (s) {
    case GameState_KS::Playing: {
      show(gameOverUI, false);
      show(reviveUI, false);
      show(gameplayUI, true);
      GameManager_KS* gm = GameManager_KS::Instance();
      // Read at this moment, so the game manager must have set IsBossState before it announces
      // Playing. Without a manager the coins are shown.
      bool boss = gm && gm->IsBossState;
      show(coinUI, !boss);
      show(bossFightUI, boss);
      startRoutine(fade(0, true));
      break;
    }
    case GameState_KS::Revive:
      invoke([this] {
        // Shown before the countdown starts, because reviveCountdown ends at once when it finds
        // the offer inactive.
        show(reviveUI, true);
        startRoutine(reviveCountdown());
      }, 0.5);
      break;
    case GameState_KS::GameOver: startRoutine(showGameOver()); break;
    case GameState_KS::FinishState: startRoutine(finishStage()); break;
    case GameState_KS::Prepare: break;
  }
}

// Takes about one second of game time from the cover's present alpha to toAlpha, given from 0 to 1
// (1 becomes 255). Without a cover it ends at once, and a caller awaiting it goes straight on.
Routine UIManager_KS::fade(float toAlpha, bool hideAfter) {
  ui::Image* cover = gameplayPanel.get();
  if (!cover) co_return;
  cover->gameObject().setActive(true);
  Color from = cover->color, to = from.withAlpha(uint8_t(toAlpha * 255));
  float t = 0;
  while (t < 1) {
    t += float(app().time().deltaTime());
    cover->color = lerp(from, to, std::clamp(t, 0.0f, 1.0f));
    co_await nextFrame();
  }
  if (hideAfter) cover->gameObject().setActive(false);
}

Routine UIManager_KS::reviveCountdown() {
  GameManager_KS* gm = GameManager_KS::Instance();
  float wait = gm ? gm->reviveWaitTime : 4;
  float t = 0;
  while (true) {
    if (t >= wait) {
      show(reviveUI, false);
      if (auto* g = GameManager_KS::Instance()) g->GameOver();
      co_return;
    }
    if (!reviveUI || !reviveUI->activeSelf()) co_return;  // a button closed the offer
    t += float(app().time().deltaTime());
    // With a wait of 4 the ring is at 0.75 after one second.
    if (reviveCoverImg) reviveCoverImg->fill.amount = std::max(0.0f, 1 - t / wait);
    co_await nextFrame();
  }
}

Routine UIManager_KS::showGameOver() {
  co_await waitSeconds(0.5);
  show(gameplayUI, false);
  show(gameOverUI, true);
  if (gameNameTxt) show(Ref<GameObject>(&gameNameTxt->gameObject()), false);
  show(playBtn, false);
  show(restartBtn, true);
  show(dailyRewardBtn, true);
  show(gameOverTitle, true);
  GameManager_KS* gm = GameManager_KS::Instance();
  // max keeps the best from reading lower than the stage just played: stage 7 with a stored best
  // of 5 shows 7 for both.
  if (bestTxt && gm)
    if (auto* sm = Quillmoor::StateManager::Instance())
      bestTxt->text = "STAGE " + std::to_string(gm->stage) + "   BEST " + std::to_string(std::max(sm->HighestState(), gm->stage));
  if (shareImage) {
    // Without a failed throw (the revive offer refused) there is no picture to show.
    std::string shot = gm ? gm->LoadedScrenshot() : "";
    shareImage->sprite = shot;
    show(Ref<GameObject>(&shareImage->gameObject()), !shot.empty());
  }
}

Routine UIManager_KS::finishStage() {
  co_await waitSeconds(1.5);
  if (ui::Image* cover = gameplayPanel.get()) cover->color = cover->color.withAlpha(0);
  // Awaited, so the reload begins only once the cover is opaque, about 2.5 seconds after the stage
  // was finished.
  co_await fade(1, false);
  if (auto* gm = GameManager_KS::Instance()) gm->LoadScene(app().scenes().activeScene(), 0);
}

void UIManager_KS::DisableGameOverUI() {
  show(gameOverUI, false);
  invoke([this] { show(gameOverUI, true); }, 3.0);
}

void UIManager_KS::PlayBtn() {
  if (auto* gm = GameManager_KS::Instance()) gm->PlayingGame();
}

void UIManager_KS::RestartBtn(float delay) {
  std::string scene = app().scenes().activeScene();
  if (delay <= 0) app().scenes().load(scene);
  else invoke([this, scene] { app().scenes().load(scene); }, delay);
}

void UIManager_KS::CharacterBtn() {
  invoke([this] { app().scenes().load(scene::kCharacter); }, 0.5);
}

// The two groups swap places, and BackBtn plays the opposite pair. A name that has no clip is only
// logged, and that group then stays where it is.
void UIManager_KS::SettingBtn() {
  if (servicesAnim) servicesAnim->Play("servicesBtns_Hide");
  if (settingAnim) settingAnim->Play("settingBtns_Show");
}

void UIManager_KS::BackBtn() {
  if (settingAnim) settingAnim->Play("settingBtns_Hide");
  if (servicesAnim) servicesAnim->Play("servicesBtns_Show");
}

void UIManager_KS::ToggleSound() {
  if (auto* s = Quillmoor::SoundManager_KS::Instance()) s->ToggleMute();
}

void UIManager_KS::ToggleMusic() {
  if (auto* s = Quillmoor::SoundManager_KS::Instance()) s->ToggleMusic();
}

void UIManager_KS::DailyRewardBtn() {
  auto* daily = Quillmoor::DailyRewardManager::Instance();
  if (!daily) return;
  daily->ResetNextRewardTime();
  if (auto* gm = GameManager_KS::Instance()) gm->CreateCoinsForReward(daily->GetRandomReward(), 0.5f);
}

void UIManager_KS::FreeCoinsBtn() {
  show(freeCoinsBtn, false);
  // One video hook serves two buttons. This flag, false here and true in ReviveBtn, tells them
  // apart, so it is set before the request goes out.
  IsWatchAdToContinue = false;
  if (requestRewardedVideo) requestRewardedVideo();
}

void UIManager_KS::ReviveBtn() {
  show(reviveUI, false);
  IsWatchAdToContinue = true;
  if (requestRewardedVideo) requestRewardedVideo();
}

void UIManager_KS::SkipBtn() {
  show(reviveUI, false);
  if (auto* gm = GameManager_KS::Instance()) gm->GameOver();
}

void UIManager_KS::ClickOnHome() {
  // The knife game's music belongs to its run: it stops when the player leaves for the menu.
  if (auto* s = Quillmoor::SoundManager_KS::Instance()) s->StopMusic();
  knifeStatics(app()).isPlayMusic = false;
  app().scenes().load(scene::kMainMenu);
}

void UIManager_KS::PlayButtonSound() {
  if (auto* s = Quillmoor::SoundManager_KS::Instance()) s->PlaySound(s->button, true, 1);
}

}  // namespace zx::knife

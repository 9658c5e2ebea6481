#include "rewards/fortune_wheel_manager.h"

#include <cmath>

#include "ads/ads_demo.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "rewards/coin_flight.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "shell/player_profile.h"

namespace zx {

namespace {

// The prize due: "P" once drawn; "P@B" just before it is credited to a balance of B.
struct PrizeDue {
  int prize = 0;
  std::optional<int> balanceBefore;
};
std::optional<PrizeDue> readPrizeDue(Prefs& prefs) {
  if (!prefs.hasKey(FortuneWheelManager::kPrizeDueKey)) return std::nullopt;
  std::string text = prefs.getString(FortuneWheelManager::kPrizeDueKey);
  PrizeDue due;
  size_t at = text.find('@');
  try {
    due.prize = std::stoi(text.substr(0, at));
    if (at != std::string::npos) due.balanceBefore = std::stoi(text.substr(at + 1));
  } catch (const std::exception&) {
    return PrizeDue{};  // unreadable: nothing to pay, the key is removed
  }
  return due;
}

void addCoins(App& app, int coins) {
  if (auto* profile = PlayerFabManager::instance(app)) {
    profile->SetCoins(coins, false);
  } else {
    Prefs& prefs = app.prefs();
    prefs.setInt("coin", int32_t(uint32_t(int64_t(prefs.getInt("coin")) + coins)));
  }
}

}  // namespace

void FortuneWheelManager::settleInterruptedSpin(App& app) {
  Prefs& prefs = app.prefs();
  auto due = readPrizeDue(prefs);
  if (!due) return;
  int balance = prefs.getInt("coin");
  // With the credit's start marked, a balance past it means the credit was made before the app stopped.
  bool credited = due->balanceBefore && balance != *due->balanceBefore;
  if (due->prize > 0 && !credited) {
    addCoins(app, due->prize);
    app.log("wheel: credited the " + std::to_string(due->prize) + " coins of a spin that was not paid out");
  }
  prefs.deleteKey(kPrizeDueKey);
}

void FortuneWheelManager::start() {
  settleInterruptedSpin(app());
  auto* profile = PlayerFabManager::instance(app());
  CurrentCoinsAmount = profile ? profile->GetCoins() : app().prefs().getInt("coin");
  if (CurrentCoinsText) CurrentCoinsText->text = std::to_string(CurrentCoinsAmount);
  show(Ref<GameObject>(CoinsDeltaText ? &CoinsDeltaText->gameObject() : nullptr), false);
}

void FortuneWheelManager::onEnable() {
  // The panel opens: with today's free spin used, a video should be ready for the paid one.
  auto* profile = PlayerFabManager::instance(app());
  if (profile && profile->isUsedFreeWheel && adsDemo &&
      !(adsDemo->rewardedAd && (adsDemo->rewardedAd->isLoaded() || adsDemo->rewardedAd->isLoading())))
    adsDemo->RequestRewardAd();
}

void FortuneWheelManager::TurnWheel() {
  if (adsDemo) adsDemo->RequestRewardAd();
  show(TurnButton, false);
  Prefs& prefs = app().prefs();
  if (CurrentCoinsAmount >= TurnCost) {
    _currentLerpRotationTime = 0;
    _sectorsAngles = wheel::kStopAngles;
    int index = app().random().range(0, wheel::kSectors);
    _finalAngle = wheel::finalAngle(_sectorsAngles[size_t(index)]);
    _isStarted = true;
    // The counter shows the stored balance: a spin takes no coins from it, so none come off the counter
    // either (two different balances on one screen would tell the player that coins were lost).
    PreviousCoinsAmount = CurrentCoinsAmount;
    // The prize is decided now; kept until credited (an interrupted spin before it pays nothing).
    int prize = wheel::prizeForRestingAngle(wheel::restingAngle(_finalAngle));
    prefs.setString(kPrizeDueKey, std::to_string(prize));
    lastTick_ = int(std::floor(_startAngle / 30.0f));
  }
  prefs.setInt("UsedFreeWheel", 1);
  if (auto* profile = PlayerFabManager::instance(app())) profile->isUsedFreeWheel = true;
  prefs.setInt("PlayedWheel", 1);
}

void FortuneWheelManager::update() {
  if (!_isStarted) return;
  _currentLerpRotationTime += float(app().time().deltaTime());
  bool ended = false;
  if (_currentLerpRotationTime > wheel::kSpinSeconds) {
    _currentLerpRotationTime = wheel::kSpinSeconds;
    _isStarted = false;
    ended = true;
  }
  float angle = wheel::spinRotation(_startAngle, _finalAngle, _currentLerpRotationTime);
  if (Circle) Circle->transform().localEulerAngles = {0, 0, angle};
  // A tick each time a sector boundary passes the pointer.
  int tick = int(std::floor(angle / 30.0f));
  if (tick != lastTick_) {
    lastTick_ = tick;
    playSound("WheelTick");
  }
  if (ended) {
    _startAngle = float(wheel::restingAngle(_finalAngle));
    GiveAwardByAngle();
    startRoutine(HideCoinsDelta());
  }
}

void FortuneWheelManager::GiveAwardByAngle() { RewardCoins(wheel::prizeForRestingAngle(int(_startAngle))); }

void FortuneWheelManager::RewardCoins(int awardCoins) {
  CurrentCoinsAmount += awardCoins;
  if (CoinsDeltaText) {
    CoinsDeltaText->text = "+" + std::to_string(awardCoins);
    CoinsDeltaText->color = Color::hex(0x17A85B);
    CoinsDeltaText->gameObject().setActive(true);
  }
  rewardedCoins = awardCoins;
  playSound("WheelWin");
  flyCoins();
  startRoutine(UpdateCoinsAmount());
}

Routine FortuneWheelManager::HideCoinsDelta() {
  co_await waitSeconds(1);
  if (CoinsDeltaText) CoinsDeltaText->gameObject().setActive(false);
}

Routine FortuneWheelManager::UpdateCoinsAmount() {
  counting_ = true;
  float elapsed = 0;
  while (elapsed < wheel::kCountSeconds) {
    if (CurrentCoinsText)
      CurrentCoinsText->text = std::to_string(wheel::countingValue(PreviousCoinsAmount, CurrentCoinsAmount, elapsed));
    elapsed += float(app().time().deltaTime());
    co_await endOfFrame();
  }
  if (CurrentCoinsText) CurrentCoinsText->text = std::to_string(CurrentCoinsAmount);
  credit();
  counting_ = false;
  show(TurnButton, false);
  show(WatchAdButton, true);
  if (auto* menu = MainMenu1::Instace(app())) menu->ShowUpdatedCoins();
}

void FortuneWheelManager::credit() {
  Prefs& prefs = app().prefs();
  auto due = readPrizeDue(prefs);
  if (!due) return;  // already settled (a restart paid it)
  // Mark the balance the credit starts from, credit, then clear: a stop between two of these three
  // writes is finished at the next start without paying twice.
  prefs.setString(kPrizeDueKey, std::to_string(due->prize) + "@" + std::to_string(prefs.getInt("coin")));
  addCoins(app(), due->prize);
  prefs.deleteKey(kPrizeDueKey);
}

void FortuneWheelManager::onDestroy() {
  // Left mid-spin (a scene load, the app closing): the spin was paid for, so its prize is credited.
  if (_isStarted || counting_) settleInterruptedSpin(app());
}

void FortuneWheelManager::playSound(const char* name) {
  if (auto* audio = AudioManager::instance(app())) audio->Play(name);
}

void FortuneWheelManager::flyCoins() {
  if (!Circle || !coinTarget) return;
  launchCoinFlight(app(), *Circle, *coinTarget, 8);
}

}  // namespace zx

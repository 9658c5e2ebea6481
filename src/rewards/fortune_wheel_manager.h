#pragma once
// The coin wheel on the menu's wheel panel: a spin (free once a day, else paid by a rewarded video) turns
// the wheel with an eased rotation for just over 4 s and stops on one of twelve sectors; the prize under
// the pointer counts up on the panel's counter and is then credited to the stored balance, and the
// menu's coin labels are refreshed. The panel's counter shows the stored balance; a spin needs at least
// the turn cost in it and takes nothing.
//
// A spin is paid exactly once, even if the app quits or the menu is left mid-spin: the prize is kept in
// the preference store ("WheelPrizeDue") the moment it is drawn, and the credit that ends the count
// marks the balance it started from first, so an interrupted credit is finished at the next start
// (settleInterruptedSpin) and never made twice. An interrupted spin's prize is credited when the panel
// goes away, as if the spin had ended.
#include <array>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "rewards/wheel_rules.h"

namespace zx {

namespace ui {
class Text;
}
class AdsDemo;

class FortuneWheelManager : public Component {
 public:
  static constexpr const char* kPrizeDueKey = "WheelPrizeDue";

  bool _isStarted = false;
  std::array<float, wheel::kSectors> _sectorsAngles{};
  float _finalAngle = 0;
  float _startAngle = 0;
  float _currentLerpRotationTime = 0;
  Ref<GameObject> TurnButton;
  Ref<GameObject> WatchAdButton;
  Ref<GameObject> Circle;
  Ref<ui::Text> CoinsDeltaText;
  Ref<ui::Text> CurrentCoinsText;
  int TurnCost = 300;  // the least balance a spin needs (it takes no coins)
  int CurrentCoinsAmount = 0;
  int PreviousCoinsAmount = 0;
  int rewardedCoins = 0;

  // The menu's advertising object (the paid spin's video) and where the small coins fly to.
  Ref<AdsDemo> adsDemo;
  Ref<GameObject> coinTarget;

  void TurnWheel();
  void GiveAwardByAngle();
  void RewardCoins(int awardCoins);
  Routine HideCoinsDelta();
  Routine UpdateCoinsAmount();

  // Finishes the credit of a spin the app did not live to pay (called when the wheel starts).
  static void settleInterruptedSpin(App& app);

  void start() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

 private:
  void credit();
  void playSound(const char* name);
  void flyCoins();
  int lastTick_ = 0;
  bool counting_ = false;
};

}  // namespace zx

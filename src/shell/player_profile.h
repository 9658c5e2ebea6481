#pragma once
// The player's profile: the app-wide coin balance, the once-a-day bookkeeping of the free wheel spin, and
// a few one-shot flags, all kept in the preference store. One profile object lives for the whole run.
#include <string>

#include "platform/core/object.h"

namespace zx {

// PlayerFabManager, iscurrantDate and deductEntryFreeCoins are kept as spelled: saved games, room messages, other players' devices and automation use these names.
class PlayerFabManager : public Component {
 public:
  static constexpr int kStartingCoins = 2000;
  static constexpr int kEntryFee = 500;

  static PlayerFabManager* instance(App& app);
  // The same for the app whose frame is running (tests and tools poking at an app between frames).
  static PlayerFabManager* instance();

  bool isDeleteAll = false;  // wipe the whole store each time the profile starts (a debug setting)
  std::string ratePanelOn = "ratePanel";
  std::string singlePlayerModeOn = "singlePlayerModeOn";
  std::string date = "Date";
  std::string usedFreeWheel = "UsedFreeWheel";
  bool iscurrantDate = false;
  bool isUsedFreeWheel = false;

  int GetCoins() const;
  // Adds `val` to the balance, or takes it off with `deduct`; never sets the balance directly.
  void SetCoins(int val, bool deduct);
  // Charges the 500-coin entry fee of a party game.
  void deductEntryFreeCoins();
  void SetSinglePlayerMode();
  bool CheckHasKey(const std::string& keyName) const;

  void awake() override;
  void start() override;
};

}  // namespace zx

/*
 * Keeps coins and daily wheel flags in the preference store, so the balance is read back from
 * there each time it is needed. On start it seeds a missing balance and compares the stored date
 * with today's. The member flags mirror the result for the wheel.
 */
#include "shell/player_profile.h"

#include <string>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"

namespace zx {

PlayerFabManager* PlayerFabManager::instance(App& app) { return instanceOf<PlayerFabManager>(app).get(); }
PlayerFabManager* PlayerFabManager::instance() { return currentInstance<PlayerFabManager>(); }

void PlayerFabManager::awake() { claimSingleInstance(this, true); }

void PlayerFabManager::start() {
  Prefs& prefs = app().prefs();
  if (isDeleteAll) prefs.deleteAll();
  // Comes after the optional wipe, so a wiped store is seeded with 2000 coins again. A stored
  // balance of 0 still counts as present.
  if (!prefs.hasKey("coin")) SetCoins(kStartingCoins, false);

  // Daily bookkeeping: a new calendar day opens one free wheel spin.
  std::string today = app().clock().format("MM/dd/yyyy");
  if (prefs.hasKey(date)) {
    if (prefs.getString(date) == today) {
      iscurrantDate = true;
      // The key may be absent on the same day, because the first-run branch below writes only the
      // date; absent means unused.
      isUsedFreeWheel = prefs.hasKey(usedFreeWheel) && prefs.getInt(usedFreeWheel) == 1;
      logLine("Same date - " + today);
    } else {
      prefs.setString(date, today);
      prefs.setInt(usedFreeWheel, 0);
      isUsedFreeWheel = false;
      logLine("date change - " + today);
    }
  } else {
    prefs.setString(date, today);
    logLine("First time - " + today);
  }
}

int PlayerFabManager::GetCoins() const { return app().prefs().getInt("coin", 0); }

void PlayerFabManager::SetCoins(int val, bool deduct) {
  int old = GetCoins();
  // Wraps like the 32-bit balance it is, instead of overflowing.
  int64_t next = deduct ? int64_t(old) - val : int64_t(old) + val;
  // 2147483647 plus 1 is computed in 64 bits as 2147483648 and stored as -2147483648.
  app().prefs().setInt("coin", int32_t(uint32_t(next)));
  logLine(std::to_string(old) + "- GetCoin \n" + std::to_string(val));
}

void PlayerFabManager::deductEntryFreeCoins() {
  logLine("Before deduct - " + std::to_string(GetCoins()));
  SetCoins(kEntryFee, true);
  logLine("after deduct - " + std::to_string(GetCoins()));
}

void PlayerFabManager::SetSinglePlayerMode() { app().prefs().setInt(singlePlayerModeOn, 1); }

bool PlayerFabManager::CheckHasKey(const std::string& keyName) const { return app().prefs().hasKey(keyName); }

}  // namespace zx

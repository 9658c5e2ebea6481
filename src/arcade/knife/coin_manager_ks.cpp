/*
 * Holds a coin total in memory and mirrors it to the preferences. awake() loads it; AddCoins,
 * RemoveCoins and ResetCoins change it and end in store(), which saves before it emits
 * CoinsUpdated, so a listener finds the new balance already stored.
 */
#include "arcade/knife/coin_manager_ks.h"

#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"

namespace zx::Quillmoor {

CoinManager_KS* CoinManager_KS::Instance() { return currentInstance<CoinManager_KS>(); }

void CoinManager_KS::awake() {
  Ref<CoinManager_KS>& slot = instanceOf<CoinManager_KS>(app());
  // A second manager leaves the slot with the first one.
  if (!slot) slot = Ref<CoinManager_KS>(this);
  currentCoins_ = app().prefs().getInt(PPK_COINS, initialCoins);
  if (!app().prefs().hasKey(PPK_COINS)) currentCoins_ = initialCoins;
}

void CoinManager_KS::store() {
  app().prefs().setInt(PPK_COINS, currentCoins_);
  CoinsUpdated.emit(currentCoins_);
}

void CoinManager_KS::AddCoins(int amount) {
  currentCoins_ += amount;
  store();
}

void CoinManager_KS::RemoveCoins(int amount) {
  currentCoins_ -= amount;
  store();
}

void CoinManager_KS::ResetCoins() {
  currentCoins_ = initialCoins;
  store();
}

}  // namespace zx::Quillmoor

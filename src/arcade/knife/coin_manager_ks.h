#pragma once
// Quillmoor::CoinManager_KS: the knife game's own coin balance ("QUILLMOOR_COINS"), apart from the app's
// coins. Every change is stored at once. It sets no bounds: callers check the balance before spending.
#include "platform/core/object.h"
#include "platform/core/signal.h"

namespace zx::Quillmoor {

class CoinManager_KS : public Component {
 public:
  static constexpr const char* PPK_COINS = "QUILLMOOR_COINS";
  static CoinManager_KS* Instance();

  int initialCoins = 50;  // the balance before anything is stored
  Signal<int> CoinsUpdated;

  int Coins() const { return currentCoins_; }
  void AddCoins(int amount);
  void RemoveCoins(int amount);
  void ResetCoins();

  void awake() override;

 private:
  void store();
  int currentCoins_ = 0;
};

}  // namespace zx::Quillmoor

#pragma once
// Quillmoor::StateManager: the knife game's stage counter and the highest stage reached, kept under
// "CurrentState" and "HIGHESTSTATE". One per app (Instance), on the knife game's long-lived services
// object, so the counter holds its value across the scene reloads between stages.
#include "platform/core/object.h"
#include "platform/core/signal.h"

namespace zx::Quillmoor {

class StateManager : public Component {
 public:
  static constexpr const char* HIGHESTSTATE = "HIGHESTSTATE";
  static constexpr const char* kCurrentStateKey = "CurrentState";

  static StateManager* Instance();

  int CurrentState() const { return currentState_; }
  int HighestState() const { return highestState_; }
  bool HasNewBestState() const { return hasNewBestState_; }

  Signal<int> StateUpdated, HighestStateUpdated;

  // Reloads both counters from the store (absent: 0).
  void ResetState();
  // Advances the counter and stores it; a new highest value is stored too.
  void AddState(int amount);
  void UpdateHighState(int newHighState);

  void awake() override;

 private:
  int currentState_ = 0, highestState_ = 0;
  bool hasNewBestState_ = false;
};

}  // namespace zx::Quillmoor

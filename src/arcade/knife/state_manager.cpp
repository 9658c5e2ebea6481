/*
 * Keeps the current stage and the best one in memory and writes each change straight to the
 * preferences. AddState stores and announces the new count before it passes a new best to
 * UpdateHighState, so listeners of StateUpdated still read the old best.
 */
#include "arcade/knife/state_manager.h"

#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"

namespace zx::Quillmoor {

StateManager* StateManager::Instance() { return currentInstance<StateManager>(); }

void StateManager::awake() {
  // A newly made one takes the slot only when it is empty (or its holder is gone).
  Ref<StateManager>& slot = instanceOf<StateManager>(app());
  if (!slot) slot = Ref<StateManager>(this);
  ResetState();
}

void StateManager::ResetState() {
  Prefs& p = app().prefs();
  currentState_ = p.hasKey(kCurrentStateKey) ? p.getInt(kCurrentStateKey) : 0;
  highestState_ = p.getInt(HIGHESTSTATE, 0);
  hasNewBestState_ = false;
}

void StateManager::AddState(int amount) {
  currentState_ += amount;
  app().prefs().setInt(kCurrentStateKey, currentState_);
  StateUpdated.emit(currentState_);
  // Equalling the best is not a new best: reaching 7 with a best of 7 leaves the flag false.
  if (highestState_ < currentState_) {
    UpdateHighState(currentState_);
    hasNewBestState_ = true;
  } else {
    hasNewBestState_ = false;
  }
}

void StateManager::UpdateHighState(int v) {
  if (v <= highestState_) return;
  highestState_ = v;
  app().prefs().setInt(HIGHESTSTATE, v);
  HighestStateUpdated.emit(v);
}

}  // namespace zx::Quillmoor

#pragma once
// "The first one becomes the instance, a later one removes its own object." Used by every process-wide
// component (the profile, the sound player, the menu and lobby controllers). The instance is held per
// app, as a weak handle, so it reads empty once its object is gone.
#include "platform/core/app_core.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace zx {

// Per-app slot of a single-instance component type T.
template <class T>
struct InstanceSlot {
  Ref<T> instance;
};

template <class T>
Ref<T>& instanceOf(AppCore& app) {
  return app.state<InstanceSlot<T>>().instance;
}
template <class T>
T* currentInstance() {
  AppCore* app = AppCore::currentOrNull();
  return app ? instanceOf<T>(*app).get() : nullptr;
}

// Call from awake(): true if `self` became the instance; false if another live one exists, in which case
// self's object has been destroyed. With `keepAcrossLoads` the instance's object survives scene loads.
template <class T>
bool claimSingleInstance(T* self, bool keepAcrossLoads) {
  Ref<T>& slot = instanceOf<T>(self->core());
  if (slot && slot.get() != self) {
    self->world().destroy(&self->gameObject());
    return false;
  }
  slot = Ref<T>(self);
  if (keepAcrossLoads) self->world().keepAcrossLoads(&self->gameObject());
  return true;
}

}  // namespace zx

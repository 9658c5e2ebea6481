/*
 * Switches scenes by name. load() only records a known name; processPendingLoad() and loadNow()
 * hand one to perform(), which clears the world and runs the builder inside a batch.
 */
#include "platform/core/scenes.h"

#include "platform/core/app_core.h"
#include "platform/core/world.h"

namespace zx {

bool SceneManager::load(std::string_view name) {
  if (!registry_.find(name)) {
    core_.log("scene not found: " + std::string(name));
    return false;
  }
  pending_ = std::string(name);
  return true;
}

bool SceneManager::loadNow(std::string_view name) {
  if (!registry_.find(name)) {
    core_.log("scene not found: " + std::string(name));
    return false;
  }
  pending_.reset();
  perform(std::string(name));
  return true;
}

void SceneManager::processPendingLoad() {
  if (!pending_) return;
  // Taken out and cleared before perform(), so a load requested by a builder or listener stays
  // pending for the next call.
  std::string name = std::move(*pending_);
  pending_.reset();
  perform(name);
}

void SceneManager::perform(const std::string& name) {
  const SceneBuilder* builder = registry_.find(name);
  core_.world().clearScene();
  active_ = name;
  {
    BuildBatch batch(core_.world());
    (*builder)(core_.self());
  }
  loaded.emit(name);
}

}  // namespace zx

#pragma once
// The objects of one app: the roots of the loaded scene, the roots that survive scene loads, and the
// bookkeeping that calls the components' lifecycle in the frame order:
//
//   input -> physics steps -> update -> routines and delayed calls -> late update -> room-client dispatch
//   -> drawing -> end-of-frame routines -> destruction and scene loads
//
// Objects created while a scene is built (or inside a build batch) are awoken and enabled together when
// the batch ends, so controllers can reach every object of their scene from awake().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace zx {

class App;
class AppCore;

class World {
 public:
  explicit World(AppCore& core);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  App& app() const;
  AppCore& core() const { return core_; }

  // A new active object under `parent` (nullptr: a root of the current scene).
  GameObject* create(std::string name, GameObject* parent = nullptr);
  // Destruction takes effect at the end of the frame; handles read empty from then on.
  void destroy(GameObject* object);
  void destroy(Component* component);
  // Marks a root object (or the root of the given object) to survive scene loads.
  void keepAcrossLoads(GameObject* object);

  // Build batches: lifecycle of objects created inside waits until the outermost batch ends.
  void beginBatch() { ++batchDepth_; }
  void endBatch();
  bool inBatch() const { return batchDepth_ > 0; }

  // Lookup in hierarchy order: scene roots first, then the roots that survive loads.
  GameObject* findActive(std::string_view name) const;            // first active in hierarchy
  std::vector<GameObject*> findAll(std::string_view name) const;  // active or not
  std::vector<GameObject*> findWithTag(std::string_view tag, bool includeInactive = false) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (auto* roots : {&roots_, &persistent_})
      for (auto& r : *roots)
        if (auto* t = r->template getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* roots : {&roots_, &persistent_})
      for (auto& r : *roots)
        for (auto* t : r->template getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  // Visits every root in hierarchy order.
  void forEachRoot(const std::function<void(GameObject&)>& fn) const;
  size_t objectCount() const;

  // Frame phases, called by the app.
  void runStarts();
  void runFixedUpdate();
  void runUpdate();
  void runLateUpdate();
  void processDestroyed();
  // Destroys every object that does not survive loads (their disable/destroy callbacks run).
  void clearScene();

  // Internal: used by GameObject and Component.
  void onComponentAdded(Component* component);
  void onActiveChanged(GameObject* object, bool wasActiveInHierarchy);
  void onComponentEnabledChanged(Component* component);
  std::vector<std::unique_ptr<GameObject>>& rootsOf(GameObject* object);
  void reparent(GameObject* object, GameObject* newParent, int index);

 private:
  void activateTree(GameObject* object);    // awake/enable components of newly active objects
  void deactivateTree(GameObject* object);  // disable components, stop routines
  void enableComponent(Component* c);
  void disableComponent(Component* c);
  void queueStart(Component* c);
  void markDead(GameObject* object, std::vector<Component*>& dead);
  void destroyNow(std::vector<GameObject*> objects, std::vector<Component*> components);
  void runPhase(std::vector<Component*>& list, void (Component::*fn)());

  AppCore& core_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> persistent_;
  std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<GameObject*> batchRoots_;  // objects created in the current batch whose parent is older
  int batchDepth_ = 0;
};

// RAII build batch.
class BuildBatch {
 public:
  explicit BuildBatch(World& w) : world_(w) { world_.beginBatch(); }
  ~BuildBatch() { world_.endBatch(); }
  BuildBatch(const BuildBatch&) = delete;
  BuildBatch& operator=(const BuildBatch&) = delete;

 private:
  World& world_;
};

}  // namespace zx

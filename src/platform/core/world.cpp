/*
 * Owns the object trees and drives the callbacks of their components. Trees hang from roots_ or,
 * if they survive scene loads, from persistent_. A component gets awake() and onEnable() when its
 * object becomes active, then waits in startQueue_ for runStarts(); only started and enabled ones
 * take part in the update phases. destroy() only queues, and processDestroyed() passes the queues
 * to destroyNow(), which runs the disable and destroy callbacks before it frees anything.
 * Callbacks can change the lists being walked, so flags and sizes are read again after them.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/app_core.h"
#include "platform/core/log.h"

namespace zx {

namespace {
template <class Fn>
void forEachInTree(GameObject* o, const Fn& fn) {
  fn(o);
  for (size_t i = 0; i < o->childCount(); ++i) forEachInTree(o->child(i), fn);
}

GameObject* findActiveIn(GameObject* o, std::string_view name) {
  // An inactive object, or one waiting to be destroyed, hides its whole subtree from the search.
  if (!o->activeSelf() || o->isPendingDestroy()) return nullptr;
  if (o->name() == name) return o;
  for (size_t i = 0; i < o->childCount(); ++i)
    if (auto* hit = findActiveIn(o->child(i), name)) return hit;
  return nullptr;
}
}  // namespace

World::World(AppCore& core) : core_(core) {}

App& World::app() const { return core_.self(); }

World::~World() {
  // Tear everything down with the callbacks a scene change would make.
  clearScene();
  // clearScene() leaves the persistent trees alone, so they are torn down here, after the scene's
  // own objects.
  std::vector<GameObject*> all;
  for (auto& r : persistent_) all.push_back(r.get());
  destroyNow(all, {});
  processDestroyed();
}

std::vector<std::unique_ptr<GameObject>>& World::rootsOf(GameObject* object) {
  return object->persistent_ ? persistent_ : roots_;
}

GameObject* World::create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
  GameObject* o = owned.get();
  o->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    roots_.push_back(std::move(owned));
  if (batchDepth_ > 0) {
    o->born_ = false;
    // Only the top of each new tree is noted, since endBatch() walks down from it. A child added
    // to an object born before the batch is a top too.
    if (!parent || parent->born_) batchRoots_.push_back(o);
  }
  return o;
}

void World::endBatch() {
  // Batches nest; only the end of the outermost one wakes the objects.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<GameObject*> roots;
  // Swapped out first, because the callbacks below may open a batch of their own and add to
  // batchRoots_.
  roots.swap(batchRoots_);
  // Everything is born before anything is activated: changes to an unborn object's active state
  // trigger no callbacks, so an awake() that shows or hides another new object would otherwise
  // have no effect there.
  for (auto* r : roots) forEachInTree(r, [](GameObject* o) { o->born_ = true; });
  for (auto* r : roots)
    if (!r->destroyed_ && r->activeInHierarchy()) activateTree(r);
}

// The component joins its phase lists at once, even on a hidden object; runPhase() passes over it
// until it is started and enabled.
void World::onComponentAdded(Component* c) {
  if (c->phases_ & kPhaseUpdate) updaters_.push_back(c);
  if (c->phases_ & kPhaseFixedUpdate) fixedUpdaters_.push_back(c);
  if (c->phases_ & kPhaseLateUpdate) lateUpdaters_.push_back(c);
  GameObject& o = c->gameObject();
  if (!o.born_ || !o.activeInHierarchy()) return;  // woken when the batch ends or the object is shown
  // Set before the call, so that awake() cannot run a second time if it causes this component to
  // be activated again.
  c->awoken_ = true;
  c->awake();
  // All conditions are read after awake(), which may have disabled the component, hidden the
  // object or already caused the enabling.
  if (c->enabled_ && !c->dead_ && !c->enabledCalled_ && o.activeInHierarchy()) enableComponent(c);
}

void World::onActiveChanged(GameObject* object, bool wasActiveInHierarchy) {
  bool now = object->activeInHierarchy();
  // Switching an object under a hidden parent changes nothing in the hierarchy, so no callbacks
  // run. An unborn object waits for endBatch().
  if (now == wasActiveInHierarchy || !object->born_) return;
  if (now)
    activateTree(object);
  else
    deactivateTree(object);
}

void World::onComponentEnabledChanged(Component* c) {
  GameObject& o = c->gameObject();
  if (!o.born_ || !o.activeInHierarchy()) return;
  if (c->enabled_) {
    // This happens, for instance, when a sibling's awake() enables this component before
    // activateTree() has reached it.
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    if (!c->enabledCalled_ && c->enabled_) enableComponent(c);
  } else if (c->enabledCalled_) {
    disableComponent(c);
  }
}

void World::activateTree(GameObject* o) {
  if (!o->born_ || !o->activeSelf_ || o->destroyed_) return;
  // Walked by index with the size read each round, because awake() and onEnable() may add
  // components.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->dead_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && !c->dead_ && o->activeInHierarchy()) enableComponent(c);
  }
  for (size_t i = 0; i < o->children_.size(); ++i) {
    if (!o->activeInHierarchy()) break;  // a callback hid this object again
    activateTree(o->children_[i].get());
  }
}

void World::deactivateTree(GameObject* o) {
  if (!o->born_) return;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->enabledCalled_) disableComponent(c);
    // Routines stop even for a component that was not enabled; its delayed calls go on. Disabling
    // a component by itself stops neither.
    core_.scheduler().stopAllOf(c, false);
  }
  for (size_t i = 0; i < o->children_.size(); ++i) {
    GameObject* ch = o->children_[i].get();
    // A child switched off by itself is already inactive, and so is its subtree.
    if (ch->activeSelf_) deactivateTree(ch);
  }
}

void World::enableComponent(Component* c) {
  c->enabledCalled_ = true;
  c->onEnable();
  // Queued even if onEnable() disabled the component again; runStarts() checks that.
  queueStart(c);
}

void World::disableComponent(Component* c) {
  c->enabledCalled_ = false;
  c->onDisable();
}

void World::queueStart(Component* c) {
  // start() runs once in a component's life, so enabling it again later does not queue it.
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void World::runStarts() {
  // Starting may enable further components; they start in the same pass.
  for (int pass = 0; pass < 64 && !startQueue_.empty(); ++pass) {
    std::vector<Component*> batch;
    batch.swap(startQueue_);
    for (Component* c : batch) {
      // Cleared before the checks, so a component skipped because it is disabled can be queued
      // again when it is next enabled.
      c->startQueued_ = false;
      if (c->dead_ || c->started_ || !c->enabledCalled_) continue;
      c->started_ = true;
      c->start();
    }
  }
  if (!startQueue_.empty())
    logError("start pass gave up after 64 rounds with " + std::to_string(startQueue_.size()) +
             " components still to start (components that keep enabling others); they start next frame");
}

void World::runPhase(std::vector<Component*>& list, void (Component::*fn)()) {
  // The length is fixed at the beginning, so components added by a callback are not visited in
  // this run; the second bound covers a list that shrinks.
  size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->dead_ || !c->started_ || !c->enabledCalled_) continue;
    (c->*fn)();
  }
}

void World::runFixedUpdate() { runPhase(fixedUpdaters_, &Component::fixedUpdate); }
void World::runUpdate() { runPhase(updaters_, &Component::update); }
void World::runLateUpdate() { runPhase(lateUpdaters_, &Component::lateUpdate); }

// The object is only marked and queued here. It keeps getting its updates until processDestroyed()
// runs.
void World::destroy(GameObject* object) {
  if (!object || object->pendingDestroy_ || object->destroyed_) return;
  object->pendingDestroy_ = true;
  destroyQueue_.push_back(object);
}

void World::destroy(Component* component) {
  if (!component || component->dead_) return;
  // Components carry no pending mark, so the queue itself is searched to keep out duplicates.
  if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), component) !=
      componentDestroyQueue_.end())
    return;
  componentDestroyQueue_.push_back(component);
}

void World::keepAcrossLoads(GameObject* object) {
  // Persistence applies to whole trees: asking for a child keeps its root and everything under it.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  if (root->persistent_) return;
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == root; });
  if (it == roots_.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  root->persistent_ = true;
  persistent_.push_back(std::move(owned));
}

void World::reparent(GameObject* object, GameObject* newParent, int index) {
  if (newParent == object || (newParent && newParent->isDescendantOf(object))) {
    logError("reparent refused: \"" + object->path() + "\" cannot go under \"" + newParent->path() +
             "\", which is itself or one of its own children");
    return;
  }
  // Read before the move, so that onActiveChanged() can tell whether the new place shows or hides
  // the object.
  bool was = object->activeInHierarchy();
  auto& from = object->parent_ ? object->parent_->children_ : rootsOf(object);
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == object; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  // Only roots carry the persistent mark. A child later moved back to the top therefore lands in
  // roots_ and goes with the next scene load.
  if (newParent) object->persistent_ = false;
  auto& to = newParent ? newParent->children_ : rootsOf(object);
  // The index counts after the object has been taken out: moving A to index 1 in A, B, C gives B,
  // A, C. A negative or too large index means the end.
  if (index < 0 || size_t(index) > to.size()) index = int(to.size());
  to.insert(to.begin() + index, std::move(owned));
  object->parent_ = newParent;
  onActiveChanged(object, was);
}

void World::markDead(GameObject* object, std::vector<Component*>& dead) {
  forEachInTree(object, [&](GameObject* o) {
    o->pendingDestroy_ = true;
    for (auto& c : o->components_) dead.push_back(c.get());
  });
}

void World::destroyNow(std::vector<GameObject*> objects, std::vector<Component*> components) {
  // An object whose ancestor goes too is taken care of with the ancestor.
  std::vector<GameObject*> tops;
  // If both A and its child B are queued, only A becomes a top; the same object queued twice is
  // taken once.
  for (GameObject* o : objects) {
    bool covered = false;
    for (GameObject* p = o->parent_; p; p = p->parent_)
      if (p->pendingDestroy_ && std::find(objects.begin(), objects.end(), p) != objects.end()) covered = true;
    if (!covered && !o->destroyed_ && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
  }
  std::vector<Component*> dying = components;
  for (GameObject* o : tops) {
    // Done before markDead(), so the onDisable() calls for the trees come before any onDestroy()
    // below.
    if (o->born_ && o->activeInHierarchy()) deactivateTree(o);
    markDead(o, dying);
  }
  for (Component* c : components)
    if (c->enabledCalled_) disableComponent(c);
  for (Component* c : dying) {
    if (c->dead_) continue;
    // Unlike deactivation, destruction also stops the delayed calls.
    core_.scheduler().stopAllOf(c, true);
    // A component that never had awake() gets no onDestroy() either.
    if (c->awoken_) c->onDestroy();
  }
  // A second loop, so that during the onDestroy() calls above the other dying components are not
  // yet marked dead.
  for (Component* c : dying) {
    c->dead_ = true;
    c->life_.reset();
  }
  // These lists hold plain pointers, so dead components must leave them before their memory is
  // freed below.
  auto gone = [](Component* c) { return c->dead_; };
  std::erase_if(updaters_, gone);
  std::erase_if(fixedUpdaters_, gone);
  std::erase_if(lateUpdaters_, gone);
  std::erase_if(startQueue_, gone);
  std::erase_if(componentDestroyQueue_, gone);
  // Single components leave their (surviving) object now.
  for (Component* c : components) {
    GameObject& o = c->gameObject();
    // The object is going too, and its components are freed with it.
    if (o.pendingDestroy_) continue;
    std::erase_if(o.components_, [c](auto& p) { return p.get() == c; });
  }
  std::unordered_set<const GameObject*> freed;
  for (GameObject* o : tops)
    forEachInTree(o, [&](GameObject* x) {
      x->destroyed_ = true;
      x->life_.reset();
      freed.insert(x);
    });
  // A callback above may have asked for an object of these trees (or one of its components) to be
  // destroyed before the tree was marked: it goes now, with its tree, so nothing is left queued for later.
  std::erase_if(destroyQueue_, [&](GameObject* x) { return freed.count(x) > 0; });
  // This reads the components, so it must come before the trees that own them are freed.
  std::erase_if(componentDestroyQueue_, [&](Component* c) { return freed.count(c->object_) > 0; });
  // Erasing the owning pointer frees the object with all its children and components.
  for (GameObject* o : tops) {
    auto& list = o->parent_ ? o->parent_->children_ : rootsOf(o);
    std::erase_if(list, [o](auto& p) { return p.get() == o; });
  }
}

void World::processDestroyed() {
  for (int pass = 0; pass < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++pass) {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    // Destroy callbacks may queue more while this batch is handled; those go to the emptied queues
    // and are taken in the next pass.
    objects.swap(destroyQueue_);
    components.swap(componentDestroyQueue_);
    destroyNow(std::move(objects), std::move(components));
  }
  if (!destroyQueue_.empty() || !componentDestroyQueue_.empty())
    logError("destroy pass gave up after 64 rounds with " +
             std::to_string(destroyQueue_.size() + componentDestroyQueue_.size()) +
             " objects and components still to destroy (destroy callbacks that keep destroying); they go next frame");
}

void World::clearScene() {
  // Objects already waiting for the end of the frame go first, with their callbacks: clearing the scene
  // frees them, and the queue must not hold them afterwards.
  processDestroyed();
  std::vector<GameObject*> all;
  for (auto& r : roots_) all.push_back(r.get());
  // Marked before any callback runs, so a destroy() call on one of these roots returns at once and
  // does not queue it again.
  for (auto* o : all) o->pendingDestroy_ = true;
  destroyNow(all, {});
  // The callbacks may have queued persistent objects or single components; they go now.
  processDestroyed();
}

// Scene objects are searched before persistent ones, each tree from the parent down, and the first
// match wins.
GameObject* World::findActive(std::string_view name) const {
  for (auto* roots : {&roots_, &persistent_})
    for (auto& r : *roots)
      if (auto* hit = findActiveIn(r.get(), name)) return hit;
  return nullptr;
}

std::vector<GameObject*> World::findAll(std::string_view name) const {
  std::vector<GameObject*> out;
  for (auto* roots : {&roots_, &persistent_})
    for (auto& r : *roots)
      forEachInTree(r.get(), [&](GameObject* o) {
        // Inactive objects are included, unlike in findActive().
        if (o->name() == name && !o->isPendingDestroy()) out.push_back(o);
      });
  return out;
}

std::vector<GameObject*> World::findWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> out;
  for (auto* roots : {&roots_, &persistent_})
    for (auto& r : *roots)
      forEachInTree(r.get(), [&](GameObject* o) {
        if (o->tag() == tag && !o->isPendingDestroy() && (includeInactive || o->activeInHierarchy()))
          out.push_back(o);
      });
  return out;
}

void World::forEachRoot(const std::function<void(GameObject&)>& fn) const {
  // The size is read each round, so roots that fn adds to the list being walked are visited as
  // well.
  for (auto* roots : {&roots_, &persistent_})
    for (size_t i = 0; i < roots->size(); ++i) fn(*(*roots)[i]);
}

// Counts inactive objects and those still waiting to be destroyed as well.
size_t World::objectCount() const {
  size_t n = 0;
  for (auto* roots : {&roots_, &persistent_})
    for (auto& r : *roots) forEachInTree(r.get(), [&](GameObject*) { ++n; });
  return n;
}

}  // namespace zx

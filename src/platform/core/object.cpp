/*
 * Implements the parts of components and objects that need the world or the scheduler. Flag
 * changes are stored here first and then reported to the world, while timed work goes to the
 * scheduler with the component as its owner. Children are owned by their parent's list and roots
 * by a list the world hands out, so sibling operations pick one of the two. Path look-ups walk the
 * child lists by name, and upward walks follow the parent pointers.
 */
#include "platform/core/object.h"

#include "platform/core/app_core.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace zx {

// ---- Component ------------------------------------------------------------------------------------------

Transform& Component::transform() const { return object_->transform(); }
App& Component::app() const { return object_->world().app(); }
AppCore& Component::core() const { return object_->world().core(); }
World& Component::world() const { return object_->world(); }

// Follows the callbacks rather than the flag, so it can be false while enabled() is true.
bool Component::isActiveAndEnabled() const { return !dead_ && enabledCalled_; }

void Component::setEnabled(bool on) {
  if (enabled_ == on || dead_) return;
  enabled_ = on;
  object_->world().onComponentEnabledChanged(this);
}

RoutineHandle Component::startRoutine(Routine routine) {
  if (dead_) return {};
  // The last argument is true here and false for invoke and invokeRepeating, whose calls outlast a
  // deactivation of the object.
  return core().scheduler().start(this, std::move(routine), true);
}

void Component::stopRoutine(RoutineHandle& handle) {
  if (handle) core().scheduler().stop(handle);
  // Clearing the caller's handle makes a second stop do nothing.
  handle = {};
}

void Component::stopAllRoutines() { core().scheduler().stopAllOf(this, false); }

namespace {
// The callable is taken by value so that it lives in the coroutine frame across the wait; a
// reference could dangle by the time it is called.
Routine delayedCall(std::function<void()> fn, double seconds) {
  co_await waitSeconds(seconds);
  fn();
}
Routine repeatingCall(std::function<void()> fn, double seconds, double repeat) {
  co_await waitSeconds(seconds);
  // Has no exit of its own, so it runs until the scheduler stops it. With seconds = 2 and repeat =
  // 0.5 the calls come at about 2, 2.5 and 3 seconds.
  for (;;) {
    fn();
    co_await waitSeconds(repeat);
  }
}
}  // namespace

RoutineHandle Component::invoke(std::function<void()> fn, double seconds) {
  if (dead_) return {};
  return core().scheduler().start(this, delayedCall(std::move(fn), seconds), false);
}

RoutineHandle Component::invokeRepeating(std::function<void()> fn, double seconds, double repeat) {
  if (dead_) return {};
  return core().scheduler().start(this, repeatingCall(std::move(fn), seconds, repeat), false);
}

void Component::cancelInvokes() { core().scheduler().stopInvokesOf(this); }

// ---- GameObject -----------------------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

App& GameObject::app() const { return world_->app(); }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  // Must be read before the flag changes, because it depends on that flag. Under an inactive
  // parent it is false both before and after.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  world_->onActiveChanged(this, was);
}

void GameObject::setParent(GameObject* parent, int index) { world_->reparent(this, parent, index); }

int GameObject::siblingIndex() const {
  // Returns the position in the owning list, or -1 when the object is not in it.
  auto& list = parent_ ? parent_->children_ : world_->rootsOf(const_cast<GameObject*>(this));
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  return -1;
}

void GameObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->rootsOf(this);
  int from = siblingIndex();
  if (from < 0) return;
  auto owned = std::move(list[size_t(from)]);
  list.erase(list.begin() + from);
  // The index applies to the list after removal: moving A to 1 in A, B, C leaves B, C and then
  // gives B, A, C. A negative or too large index means last.
  if (index < 0 || size_t(index) > list.size()) index = int(list.size());
  list.insert(list.begin() + index, std::move(owned));
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // Takes the first live child with the name and does not backtrack: if two children are called
    // "Panel" and only the second holds "OK", "Panel/OK" finds nothing.
    for (auto& ch : at->children_)
      if (ch->name_ == part && !ch->pendingDestroy_) {
        next = ch.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // An empty path never leaves this object, and that counts as not found.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

void GameObject::reportMissingComponent(std::string_view path, const char* type) const {
  logError("required object \"" + std::string(path) + "\" under \"" + this->path() + "\" has no component " + type);
}

GameObject* GameObject::require(std::string_view path) const {
  GameObject* found = find(path);
  if (!found) logError("required object \"" + std::string(path) + "\" is missing under \"" + this->path() + "\"");
  return found;
}

std::string GameObject::path() const {
  std::string out = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) out = o->name_ + "/" + out;
  return out;
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
  // Starts at the parent, so an object is not its own descendant.
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void GameObject::attachComponent(std::unique_ptr<Component> component, unsigned phases) {
  Component* c = component.get();
  // The owner is set only now, so a component's constructor cannot use its object. Owner, phases
  // and list entry are all in place before the world is told.
  c->object_ = this;
  c->phases_ = phases;
  // Bits are only ever added, so mayHave can stay true after the component is gone.
  kinds_ |= c->componentKinds();
  components_.push_back(std::move(component));
  world_->onComponentAdded(c);
}

}  // namespace zx

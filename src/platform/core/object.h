#pragma once
// Objects and components. An object has a name, a tag, an own active flag, a parent, children, a transform
// and components; a component carries behaviour through lifecycle callbacks that the world calls in the
// frame order (see world.h). Objects are created through the World, never by hand.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace zx {

class App;
class AppCore;
class World;
class GameObject;

// Layout data of a UI object, in reference pixels with y down: the object's rectangle is placed between
// the anchors (fractions of the parent rectangle), moved by anchoredPosition and grown by sizeDelta, about
// its pivot (a fraction of its own size).
// Where a UI object keeps to when the window is not 9:16: the UI is laid out in a 9:16 frame centred
// in the window, and these reach beyond it. Top and Bottom move the object (and its children) by as
// much as the safe area's top or bottom edge lies beyond that frame; Window makes it cover the whole
// window (backdrops, dim layers).
enum class ScreenEdge : uint8_t { None, Top, Bottom, Window };

struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  ScreenEdge edge = ScreenEdge::None;
  // An extra scale about the rectangle's centre, whatever its pivot (a pressed control's squeeze).
  float centreScale = 1;
};

struct Transform {
  Vec3 localPosition{};
  Vec3 localEulerAngles{};  // degrees
  Vec3 localScale{1, 1, 1};
  RectLayout rect;
};

// Kinds of components the engine looks up often up the hierarchy; an object remembers which kinds it ever
// carried, so such look-ups skip the objects that have none.
enum ComponentKind : unsigned {
  kKindGroup = 1u << 0,  // a group that sets interactivity and opacity of its subtree
  kKindScene3D = 1u << 1,  // a camera, light or mesh of the 3D view (the drawing layer's walk asks only these)
};

// Which lifecycle callbacks a component class overrides, found when it is added, so the per-frame lists
// only hold components that do something in that phase.
enum ComponentPhase : unsigned {
  kPhaseUpdate = 1u << 0,
  kPhaseFixedUpdate = 1u << 1,
  kPhaseLateUpdate = 1u << 2,
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  // The app the component runs in (game code reaches its services here), and the engine's part of it
  // (what engine components use).
  App& app() const;
  AppCore& core() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return dead_; }
  const LifeToken& lifeToken() const { return life_; }

  // Lifecycle, overridden as needed (keep overrides public: the world detects them by address).
  virtual void awake() {}      // created: once, the first time the object is active
  virtual void onEnable() {}   // enabled while its object is active
  virtual void start() {}      // once, before the component's first frame
  virtual void update() {}     // every frame
  virtual void fixedUpdate() {}  // every physics step (0.02 s of scaled time)
  virtual void lateUpdate() {}   // after the frame's routines
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Which ComponentKind bits this component stands for (none by default).
  virtual unsigned componentKinds() const { return 0; }

  // Timed routines owned by this component: they stop when its object is deactivated or destroyed.
  // The routine runs at once up to its first wait.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle& handle);
  void stopAllRoutines();
  // A call after `seconds` of scaled time; it stops only when this component is destroyed.
  RoutineHandle invoke(std::function<void()> fn, double seconds);
  // A call after `seconds`, then every `repeat` seconds.
  RoutineHandle invokeRepeating(std::function<void()> fn, double seconds, double repeat);
  void cancelInvokes();

 private:
  friend class World;
  friend class GameObject;
  GameObject* object_ = nullptr;
  LifeToken life_ = makeLifeToken();
  unsigned phases_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  bool dead_ = false;
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Shows or hides the object; components of objects that become active or inactive get their
  // enable/disable callbacks, and routines of deactivated objects stop.
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves the object under a new parent (nullptr: a root of the scene), at `index` (-1: last).
  void setParent(GameObject* parent, int index = -1);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(-1); }
  // A descendant by name or by slash-separated path of names ("Panel/OK"); nullptr if none. Quiet: for
  // what may be missing.
  GameObject* find(std::string_view path) const;
  // The same for what must be there: a missing one is logged as an error with this object's path and the
  // path asked for, then nullptr.
  GameObject* require(std::string_view path) const;
  // The component T of the descendant at `path`, which must be there and carry one (logged otherwise).
  template <class T>
  T* require(std::string_view path) const {
    GameObject* o = require(path);
    T* t = o ? o->getComponent<T>() : nullptr;
    if (o && !t) reportMissingComponent(path, typeid(T).name());
    return t;
  }
  // Slash-separated names from the root, for automation answers.
  std::string path() const;
  bool isDescendantOf(const GameObject* ancestor) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  App& app() const;
  World& world() const { return *world_; }
  bool isDestroyed() const { return destroyed_; }
  bool isPendingDestroy() const { return pendingDestroy_; }
  const LifeToken& lifeToken() const { return life_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->dead_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The component of type T here, added first if the object has none (fades that need an opacity group).
  template <class T>
  T* getOrAddComponent() {
    if (auto* t = getComponent<T>()) return t;
    return addComponent<T>();
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    forEachComponent<T>([&](T& t) { out.push_back(&t); });
    return out;
  }
  // Calls fn(T&) for every component of type T here, in the order they were added. Builds no list, so
  // the per-frame walks (drawing, hit-testing) can ask every object.
  template <class T, class Fn>
  void forEachComponent(Fn&& fn) const {
    for (size_t i = 0; i < components_.size(); ++i)
      if (!components_[i]->dead_)
        if (auto* t = dynamic_cast<T*>(components_[i].get())) fn(*t);
  }
  // The first component of type T here for which pred(T&) holds; nullptr if none.
  template <class T, class Pred>
  T* getComponentIf(Pred&& pred) const {
    for (auto& c : components_)
      if (!c->dead_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && pred(*t)) return t;
    return nullptr;
  }
  // First component of type T on this object or a descendant (depth first, hierarchy order).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether a component of that kind was ever added here (see ComponentKind).
  bool mayHave(ComponentKind kind) const { return (kinds_ & kind) != 0; }

 private:
  friend class World;
  friend class Component;
  GameObject(World& world, std::string name);
  void reportMissingComponent(std::string_view path, const char* type) const;
  void attachComponent(std::unique_ptr<Component> component, unsigned phases);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    forEachComponent<T>([&](T& t) { out.push_back(&t); });
    for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  bool persistent_ = false;  // survives scene loads (set on roots)
  bool born_ = true;         // false while the build batch that created it is open
  unsigned kinds_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  LifeToken life_ = makeLifeToken();
};

namespace detail {
template <class T>
constexpr unsigned componentPhases() {
  unsigned p = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) p |= kPhaseUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) p |= kPhaseFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) p |= kPhaseLateUpdate;
  return p;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  attachComponent(std::move(owned), detail::componentPhases<T>());
  return raw;
}

// Shows or hides an object a controller refers to; an empty handle (the object is not in this scene, or
// is gone) is left alone.
inline void show(const Ref<GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace zx

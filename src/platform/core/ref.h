#pragma once
// Weak handles between objects: a Ref reads as empty once its target is destroyed, so a controller can
// keep references to objects of its scene without owning them.
#include <memory>
#include <type_traits>

namespace zx {

// The token whose lifetime marks an object or component as alive. Handles watch it weakly.
using LifeToken = std::shared_ptr<const int>;
inline LifeToken makeLifeToken() { return std::make_shared<const int>(0); }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T must offer lifeToken() (GameObject and Component do).
  Ref(T* target) {
    if (target) {
      life_ = target->lifeToken();
      ptr_ = target;
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : life_(other.life()), ptr_(other.get()) {}

  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }
  const std::weak_ptr<const int>& life() const { return life_; }

 private:
  std::weak_ptr<const int> life_;
  T* ptr_ = nullptr;
};

}  // namespace zx

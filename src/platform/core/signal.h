#pragma once
// A multicast notification: listeners subscribe (typically when enabled) and unsubscribe (when
// disabled). Emitting calls a snapshot of the listeners, so a listener may unsubscribe while called.
//
// connect() returns a Subscription that unsubscribes by itself when it is reset or destroyed (and does
// nothing if the signal went first), so a component cannot pair the wrong id with the wrong signal.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zx {

// Ends a listener's subscription when reset or destroyed. Move-only; empty when default-made.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
  Subscription(Subscription&& o) noexcept : end_(std::exchange(o.end_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      end_ = std::exchange(o.end_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto end = std::exchange(end_, nullptr)) end();
  }
  explicit operator bool() const { return bool(end_); }

 private:
  std::function<void()> end_;
};

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = unsigned;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  Id subscribe(Listener fn) {
    Id id = ++next_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void unsubscribe(Id id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  // Subscribes for as long as the returned Subscription lives.
  [[nodiscard]] Subscription connect(Listener fn) {
    Id id = subscribe(std::move(fn));
    std::weak_ptr<bool> alive = alive_;
    return Subscription([this, id, alive] {
      if (!alive.expired()) unsubscribe(id);
    });
  }
  void emit(Args... args) const {
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot)
      if (stillSubscribed(id)) fn(args...);
  }
  size_t size() const { return listeners_.size(); }
  void clear() { listeners_.clear(); }

 private:
  bool stillSubscribed(Id id) const {
    for (auto& l : listeners_)
      if (l.first == id) return true;
    return false;
  }
  std::vector<std::pair<Id, Listener>> listeners_;
  Id next_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zx

#pragma once
// A multicast notification: listeners subscribe (typically when enabled) and unsubscribe (when
// disabled). Emitting calls a snapshot of the listeners, so a listener may unsubscribe while called.
#include <functional>
#include <utility>
#include <vector>

namespace zx {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = unsigned;

  Id subscribe(Listener fn) {
    Id id = ++next_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void unsubscribe(Id id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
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
};

}  // namespace zx

#pragma once
// Hands work from worker threads (sockets, HTTP, mail) to the app's main thread, where it runs during
// the frame. The only locked structure of the engine; game code never sees the lock.
#include <functional>
#include <mutex>
#include <vector>

namespace zx {

class MainThreadQueue {
 public:
  void post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
  }
  // Runs everything posted so far, in order. Called by the app once a frame.
  void drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& fn : batch) fn();
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace zx

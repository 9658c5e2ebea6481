#pragma once
// Timed routines on C++20 coroutines. A routine is a member function returning Routine that waits with
// co_await:
//
//   Routine Foo::showResult() {
//     co_await waitSeconds(2);          // scaled game time
//     co_await waitRealSeconds(1);      // unscaled time
//     co_await nextFrame();
//     co_await endOfFrame();            // after the frame has been drawn
//     co_await nextPhysicsStep();
//     co_await waitUntil([this] { return ready; });
//     co_await otherRoutine();          // runs it and waits for it to finish
//   }
//
// Routines are started with Component::startRoutine and belong to that component; the app's scheduler
// resumes them in the frame order.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace zx {

class Component;
class Scheduler;

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Until, Child };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;         // for the two kinds of seconds: the time to reach
  int64_t frame = 0;        // for NextFrame: the frame the wait began in
  int64_t step = 0;         // for PhysicsStep: the step count the wait began at
  std::function<bool()> condition;
  std::shared_ptr<bool> childDone;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  explicit operator bool() const { return bool(handle_); }

  // co_await on a routine inside another routine: the child runs under the same owner and the parent
  // continues when it has finished.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine so it can be stopped; empty when the routine already finished.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Awaitables. Each records in the waiting routine's promise what it waits for.
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};

WaitAwaiter waitSeconds(double seconds);
WaitAwaiter waitRealSeconds(double seconds);
WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();
WaitAwaiter nextPhysicsStep();
WaitAwaiter waitUntil(std::function<bool()> condition);

}  // namespace zx

#pragma once
// Runs the timed routines of one app. Each routine belongs to a component; the world stops a
// component's routines when its object is deactivated or destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace zx {

class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();

  // Runs the routine at once up to its first wait, then keeps it; an empty handle if it finished at once.
  RoutineHandle start(Component* owner, Routine routine, bool stopsOnDeactivate = true);
  void stop(RoutineHandle handle);
  // Stops the owner's routines (not its delayed calls, which stop only with the component).
  void stopAllOf(const Component* owner, bool includingInvokes);
  void stopInvokesOf(const Component* owner);
  size_t count() const;

  // Resume points of the frame.
  void resumeFrame();        // seconds, next frame, until, finished children
  void resumePhysicsStep();  // after each physics step
  void resumeEndOfFrame();   // after drawing

  // Used by Routine::await_suspend: start a child under the current routine's owner.
  bool startChild(Routine::Handle child);

 private:
  struct Entry {
    uint64_t id;
    Routine::Handle handle;
    Component* owner;
    bool stopsOnDeactivate;
    bool stopped = false;
    bool running = false;
  };
  enum class Phase { Frame, PhysicsStep, EndOfFrame };
  bool ready(const Entry& e, Phase phase) const;
  void resumeEntry(Entry& e);
  void resumePhase(Phase phase);
  void sweep();

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses while routines start others
  uint64_t nextId_ = 1;
  Entry* current_ = nullptr;
};

}  // namespace zx

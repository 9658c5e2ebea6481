/*
 * Builds the wait states that routines suspend on and resumes the routines at the matching points
 * of the frame. start() runs a routine to its first wait; after that, resumePhase() checks the
 * entries that are neither stopped nor running against their WaitState and resumes the ready ones.
 * Stopping only sets a flag, and sweep() destroys the coroutine later, so a routine can stop
 * itself while it runs.
 */
#include "platform/core/scheduler.h"

#include <exception>
#include <string>

#include "platform/core/app_core.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace zx {

// ---- awaitables -----------------------------------------------------------------------------------------

WaitAwaiter waitSeconds(double seconds) {
  WaitState w;
  w.kind = WaitKind::ScaledSeconds;
  w.until = AppCore::current().time().time() + seconds;
  return {std::move(w)};
}

WaitAwaiter waitRealSeconds(double seconds) {
  WaitState w;
  w.kind = WaitKind::RealSeconds;
  w.until = AppCore::current().time().unscaledTime() + seconds;
  return {std::move(w)};
}

WaitAwaiter nextFrame() {
  WaitState w;
  w.kind = WaitKind::NextFrame;
  // ready() needs a larger frame number: a routine that starts waiting in frame 7, before that
  // frame's pass, resumes in frame 8.
  w.frame = AppCore::current().time().frameCount();
  return {std::move(w)};
}

WaitAwaiter endOfFrame() {
  WaitState w;
  w.kind = WaitKind::EndOfFrame;
  return {std::move(w)};
}

WaitAwaiter nextPhysicsStep() {
  WaitState w;
  w.kind = WaitKind::PhysicsStep;
  w.step = AppCore::current().time().physicsStepCount();
  return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> condition) {
  WaitState w;
  w.kind = WaitKind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type. The error is logged and does not reach the code that
    // resumed the routine.
    throw;
  } catch (const std::exception& e) {
    logError(std::string("a routine stopped on an error: ") + e.what());
  } catch (...) {
    logError("a routine stopped on an unknown error");
  }
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  Handle child = release();
  // Taken before the child runs: the parent's wait reads this flag, not the child's handle, which
  // sweep() may destroy.
  auto done = child.promise().done;
  bool running = AppCore::current().scheduler().startChild(child);
  if (!running) return false;  // finished at once: carry on without waiting
  WaitState w;
  w.kind = WaitKind::Child;
  w.childDone = std::move(done);
  parent.promise().wait = std::move(w);
  return true;
}

// ---- scheduler ------------------------------------------------------------------------------------------

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

RoutineHandle Scheduler::start(Component* owner, Routine routine, bool stopsOnDeactivate) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  entries_.push_back(std::make_unique<Entry>(Entry{nextId_++, h, owner, stopsOnDeactivate}));
  Entry& e = *entries_.back();
  uint64_t id = e.id;
  resumeEntry(e);
  // Stopped covers a routine that ran to its end and one that was stopped during its first run.
  // The entry itself stays until a sweep.
  return e.stopped ? RoutineHandle{} : RoutineHandle{id};
}

bool Scheduler::startChild(Routine::Handle child) {
  // The child takes owner and stop rule from the running routine, so stopAllOf() reaches parent
  // and child alike.
  bool stops = current_ ? current_->stopsOnDeactivate : true;
  Component* owner = current_ ? current_->owner : nullptr;
  return bool(start(owner, Routine(child), stops));
}

void Scheduler::stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e->id == handle.id) e->stopped = true;
}

void Scheduler::stopAllOf(const Component* owner, bool includingInvokes) {
  for (auto& e : entries_)
    if (e->owner == owner && (includingInvokes || e->stopsOnDeactivate)) e->stopped = true;
}

void Scheduler::stopInvokesOf(const Component* owner) {
  for (auto& e : entries_)
    if (e->owner == owner && !e->stopsOnDeactivate) e->stopped = true;
}

size_t Scheduler::count() const {
  size_t n = 0;
  for (auto& e : entries_) n += e->stopped ? 0 : 1;
  return n;
}

bool Scheduler::ready(const Entry& e, Phase phase) const {
  const WaitState& w = e.handle.promise().wait;
  switch (w.kind) {
    // A little slack: sums of frame times such as ten times 0.1 land just below the exact value.
    case WaitKind::ScaledSeconds: return phase == Phase::Frame && time_.time() + 1e-7 >= w.until;
    case WaitKind::RealSeconds: return phase == Phase::Frame && time_.unscaledTime() + 1e-7 >= w.until;
    case WaitKind::NextFrame: return phase == Phase::Frame && time_.frameCount() > w.frame;
    case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
    case WaitKind::PhysicsStep: return phase == Phase::PhysicsStep && time_.physicsStepCount() > w.step;
    case WaitKind::Until: return phase == Phase::Frame && (!w.condition || w.condition());
    // No phase is required here. A parent stands before its child in entries_, so when the child
    // finishes during a pass, the parent resumes in the next pass, whichever phase that is.
    case WaitKind::Child: return !w.childDone || *w.childDone;
    case WaitKind::None: return phase == Phase::Frame;
  }
  return false;
}

void Scheduler::resumeEntry(Entry& e) {
  // Routines can start others, so these calls nest; the outer one must be current again
  // afterwards, or its next child would get the wrong owner.
  Entry* previous = current_;
  current_ = &e;
  e.running = true;
  // Cleared before resuming, because the routine stores its next wait while it runs.
  e.handle.promise().wait = {};
  e.handle.resume();
  e.running = false;
  current_ = previous;
  if (e.handle.done()) e.stopped = true;
}

void Scheduler::resumePhase(Phase phase) {
  // Routines started during this pass have already run to their first wait; they are not checked
  // until a later pass.
  size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.running) continue;
    if (ready(e, phase)) resumeEntry(e);
  }
  // A pass made from inside a routine must not sweep: the outer loop still holds indexes into
  // entries_.
  if (!current_) sweep();
}

void Scheduler::sweep() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    // A coroutine must not be destroyed while it runs, so a running entry is left for a later
    // sweep.
    if (!e->stopped || e->running) return false;
    e->handle.destroy();
    return true;
  });
}

void Scheduler::resumeFrame() { resumePhase(Phase::Frame); }
void Scheduler::resumePhysicsStep() { resumePhase(Phase::PhysicsStep); }
void Scheduler::resumeEndOfFrame() { resumePhase(Phase::EndOfFrame); }

}  // namespace zx

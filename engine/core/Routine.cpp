#include "engine/core/Routine.h"

#include <new>
#include <string>
#include <utility>

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"

namespace sc {
namespace {

void LogRoutineException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in routine: ") + e.what());
  } catch (...) {
    Log::Error("Exception in routine: unknown exception");
  }
}

}  // namespace

// --- Routine ------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = std::exchange(other.h_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

BlockPool& RoutineFramePool() {
  // Never destroyed: frames may be freed by static destruction at exit.
  static BlockPool* pool = [] {
    auto* p = new BlockPool("Routines");
    // Frames are a few hundred bytes to a few kilobytes: their locals, awaiters and arguments.
    for (size_t size = 128; size <= 4096; size *= 2) p->Reserve(size, 32);
    return p;
  }();
  return *pool;
}

void* Routine::promise_type::operator new(std::size_t size) {
  if (void* frame = RoutineFramePool().Allocate(size)) return frame;
  throw std::bad_alloc();
}

void Routine::promise_type::operator delete(void* frame, std::size_t) noexcept {
  RoutineFramePool().Free(frame);
}

void Routine::promise_type::unhandled_exception() noexcept {
  if (continuation) {
    error = std::current_exception();
  } else {
    LogRoutineException(std::current_exception());
  }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // A nested routine hands control straight back to the routine awaiting it; the outermost
  // one stops here and the scheduler sees it done.
  if (auto next = h.promise().continuation) return next;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  uint32_t task = parent.promise().task;
  // A stopped chain takes no further steps; the scheduler destroys it once control returns.
  if (detail::Routines().stopping(task)) return std::noop_coroutine();
  child.promise().task = task;
  child.promise().continuation = parent;
  return child;
}

void Routine::Awaiter::await_resume() const {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

// --- awaitables ---------------------------------------------------------------------------

using detail::RoutineWait;
using detail::Routines;

void NextFrame::await_suspend(Routine::Handle h) const {
  Routines().Suspend(h.promise().task, h, RoutineWait::Frame);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  Routines().Suspend(h.promise().task, h, RoutineWait::Seconds, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  Routines().Suspend(h.promise().task, h, RoutineWait::Realtime,
                     Time::realtimeSinceStartupAsDouble() + seconds);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  Routines().Suspend(h.promise().task, h, RoutineWait::Fixed);
}

bool WaitUntil::await_suspend(Routine::Handle h) const {
  uint32_t task = h.promise().task;
  if (!Routines().stopping(task) && (!predicate || predicate())) return false;
  Routines().Suspend(task, h, RoutineWait::Until, 0, &predicate);
  return true;
}

bool WaitWhile::await_suspend(Routine::Handle h) const {
  uint32_t task = h.promise().task;
  if (!Routines().stopping(task) && (!predicate || !predicate())) return false;
  Routines().Suspend(task, h, RoutineWait::While, 0, &predicate);
  return true;
}

// --- scheduler ----------------------------------------------------------------------------

namespace detail {

RoutineScheduler& Routines() {
  // Never destroyed: frames left at exit would otherwise run destructors against objects
  // that static destruction has already torn down.
  static RoutineScheduler* scheduler = new RoutineScheduler;
  return *scheduler;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

bool RoutineScheduler::Valid(Entry e) const {
  return e.index < tasks_.size() && tasks_[e.index].live &&
         tasks_[e.index].generation == e.generation;
}

uint32_t RoutineScheduler::Allocate() {
  if (!free_.empty()) {
    uint32_t index = free_.back();
    free_.pop_back();
    return index;
  }
  tasks_.emplace_back();
  return static_cast<uint32_t>(tasks_.size() - 1);
}

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine) {
  if (!routine) {
    Log::Error("StartCoroutine: the routine is empty (already started or moved from)");
    return {};
  }
  if (routine.done()) return {};
  if (owner && !IsAlive(owner)) {
    Log::Error("StartCoroutine: the owner no longer exists; the routine was not started");
    return {};
  }
  uint32_t index = Allocate();
  Task& t = tasks_[index];
  t.root = std::move(routine);
  t.root.h_.promise().task = index;
  t.leaf = t.root.h_;
  t.owner = owner;
  t.wait = RoutineWait::None;
  t.predicate = nullptr;
  t.live = true;
  t.executing = false;
  t.stopRequested = false;
  Entry e{index, t.generation};
  ++live_;
  Run(index);
  if (!Valid(e)) return {};
  return {e.index, e.generation};
}

void RoutineScheduler::Run(uint32_t index) {
  std::coroutine_handle<> leaf;
  {
    Task& t = tasks_[index];
    t.executing = true;
    t.wait = RoutineWait::None;
    t.predicate = nullptr;
    leaf = t.leaf;
  }
  // The routine may start others (tasks_ may reallocate): no reference survives this call.
  leaf.resume();
  Task& t = tasks_[index];
  t.executing = false;
  if (t.stopRequested || t.root.done()) Destroy(index);
}

void RoutineScheduler::Suspend(uint32_t task, std::coroutine_handle<> leaf, RoutineWait wait,
                               double until, const std::function<bool()>* predicate) {
  Task& t = tasks_[task];
  t.leaf = leaf;
  t.wait = wait;
  t.until = until;
  t.predicate = predicate;
  t.frame = Clock().frameCount;
  if (t.stopRequested) return;  // destroyed as soon as control returns to Run
  Entry e{task, t.generation};
  if (wait == RoutineWait::Fixed) {
    fixedWaiters_.push_back(e);
  } else {
    frameWaiters_.push_back(e);
  }
}

bool RoutineScheduler::stopping(uint32_t task) const {
  return task < tasks_.size() && tasks_[task].stopRequested;
}

void RoutineScheduler::Destroy(uint32_t index) {
  Routine doomed;
  {
    Task& t = tasks_[index];
    doomed = std::move(t.root);
    t.live = false;
    t.executing = false;
    t.stopRequested = false;
    t.predicate = nullptr;
    t.leaf = {};
    t.owner = {};
    t.wait = RoutineWait::None;
    t.generation = t.generation + 1 == 0 ? 1 : t.generation + 1;
    free_.push_back(index);
    --live_;
  }
  // Destroying the frames runs the routines' local destructors, which may call back in; the
  // slot is already free by then.
}

void RoutineScheduler::StopTask(uint32_t index) {
  Task& t = tasks_[index];
  if (!t.live) return;
  if (t.executing) {
    t.stopRequested = true;
  } else {
    Destroy(index);
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle || !Valid({handle.index, handle.generation})) return;
  StopTask(handle.index);
}

void RoutineScheduler::StopAll(ObjectId owner) {
  // Index loop: destroying a frame may start routines and grow tasks_.
  for (uint32_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i].live && tasks_[i].owner == owner) StopTask(i);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return handle && Valid({handle.index, handle.generation}) &&
         !tasks_[handle.index].stopRequested;
}

void RoutineScheduler::Clear() {
  for (uint32_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i].live) StopTask(i);
  }
  // Every waiting entry is stale now (a routine still executing was only marked stopped and
  // will not wait again), so the lists can go even in the middle of a pass.
  frameWaiters_.clear();
  fixedWaiters_.clear();
}

bool RoutineScheduler::CheckPredicate(uint32_t index, bool& satisfied) {
  const std::function<bool()>* predicate;
  RoutineWait wait;
  {
    Task& t = tasks_[index];
    t.executing = true;  // the predicate may try to stop its own routine
    predicate = t.predicate;
    wait = t.wait;
  }
  bool value = false;
  bool threw = false;
  try {
    value = (*predicate)();
  } catch (...) {
    LogRoutineException(std::current_exception());
    threw = true;
  }
  Task& t = tasks_[index];
  t.executing = false;
  if (threw || t.stopRequested) {
    Destroy(index);
    return false;
  }
  satisfied = wait == RoutineWait::Until ? value : !value;
  return true;
}

void RoutineScheduler::ResumeFrame() {
  if (inFrame_) {
    Log::Error("ResumeFrame called while routines are already being resumed; ignored");
    return;
  }
  inFrame_ = true;
  // Routines suspending during this pass land in the emptied frameWaiters_ and are looked at
  // on the next pass; the order of waiting routines is kept.
  frameBatch_.swap(frameWaiters_);
  const TimeState& clock = Clock();
  for (size_t i = 0; i < frameBatch_.size(); ++i) {
    Entry e = frameBatch_[i];
    if (!Valid(e)) continue;
    const Task& t = tasks_[e.index];
    if (t.owner && !IsAlive(t.owner)) {
      Destroy(e.index);
      continue;
    }
    bool ready = clock.frameCount > t.frame;
    if (ready) {
      switch (t.wait) {
        case RoutineWait::Seconds: ready = Time::timeAsDouble() >= t.until; break;
        case RoutineWait::Realtime: ready = Time::realtimeSinceStartupAsDouble() >= t.until; break;
        case RoutineWait::Until:
        case RoutineWait::While:
          if (!CheckPredicate(e.index, ready)) continue;
          break;
        default: break;
      }
    }
    if (!ready) {
      frameWaiters_.push_back(e);
      continue;
    }
    Run(e.index);
  }
  frameBatch_.clear();
  inFrame_ = false;
}

void RoutineScheduler::ResumeFixed() {
  if (inFixed_) {
    Log::Error("ResumeFixed called while routines are already being resumed; ignored");
    return;
  }
  inFixed_ = true;
  fixedBatch_.swap(fixedWaiters_);
  for (size_t i = 0; i < fixedBatch_.size(); ++i) {
    Entry e = fixedBatch_[i];
    if (!Valid(e)) continue;
    ObjectId owner = tasks_[e.index].owner;
    if (owner && !IsAlive(owner)) {
      Destroy(e.index);
      continue;
    }
    Run(e.index);
  }
  fixedBatch_.clear();
  inFixed_ = false;
}

}  // namespace detail
}  // namespace sc

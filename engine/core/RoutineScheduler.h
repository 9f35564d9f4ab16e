#pragma once
// The one scheduler behind Behaviour::StartCoroutine. The frame loop calls ResumeFixed() after
// each physics step and ResumeFrame() after the Update hooks; the object layer calls
// StopAll(owner) when an owner's object is deactivated or destroyed. Main thread only.
//
// Re-entrancy: routines may start, stop and finish routines (themselves included) while they
// run. A routine stopped while it is executing keeps running until its next co_await, which
// then suspends for good and its frame is destroyed; any other stopped routine's frame is
// destroyed at once. A routine started while the scheduler resumes a phase waits for that
// phase's next pass.
//
// Steady state does not allocate: suspending, checking and resuming only move slot numbers
// between lists that keep their capacity.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace sc::detail {

enum class RoutineWait : uint8_t { None, Frame, Seconds, Realtime, Fixed, Until, While };

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs `routine` at once up to its first suspension, then keeps it until it ends, is stopped
  // or `owner` dies. An empty owner (ObjectId{}) means nobody: only Stop, StopAll({}) or Clear
  // end it early. Returns an empty handle when the routine already ended, was empty, or the
  // owner is not alive (then it never runs; an error is logged for the last two).
  RoutineHandle Start(ObjectId owner, Routine routine);
  // Stale or empty handles are ignored.
  void Stop(RoutineHandle handle);
  void StopAll(ObjectId owner);
  // Whether the routine named by `handle` has neither ended nor been stopped.
  bool IsRunning(RoutineHandle handle) const;

  // Routines waiting for a frame, a time or a condition.
  void ResumeFrame();
  // Routines waiting for a physics step.
  void ResumeFixed();

  // Live routines (a routine whose owner died counts until its next check).
  int count() const { return live_; }
  // Destroys every routine (tests, shutdown).
  void Clear();

  // Called by the awaitables from inside a running routine.
  void Suspend(uint32_t task, std::coroutine_handle<> leaf, RoutineWait wait, double until = 0,
               const std::function<bool()>* predicate = nullptr);
  // Whether the routine running in `task` has been stopped: its next co_await must suspend.
  bool stopping(uint32_t task) const;

 private:
  struct Task {
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost frame of the chain, resumed next
    const std::function<bool()>* predicate = nullptr;  // lives in the awaiting frame
    double until = 0;
    ObjectId owner;
    uint32_t generation = 1;
    int frame = 0;  // frame in which the routine suspended
    RoutineWait wait = RoutineWait::None;
    bool live = false;
    bool executing = false;  // on the call stack: must not be destroyed yet
    bool stopRequested = false;
  };
  struct Entry {
    uint32_t index;
    uint32_t generation;
  };

  bool Valid(Entry e) const;
  uint32_t Allocate();
  // Resumes the chain's innermost frame; afterwards destroys the task if it ended or was
  // stopped meanwhile.
  void Run(uint32_t index);
  // Evaluates a WaitUntil/WaitWhile predicate in the scheduler's own pass; false when the
  // task is gone afterwards (the predicate threw or stopped it).
  bool CheckPredicate(uint32_t index, bool& satisfied);
  void Destroy(uint32_t index);
  void StopTask(uint32_t index);

  std::vector<Task> tasks_;
  std::vector<uint32_t> free_;
  std::vector<Entry> frameWaiters_, frameBatch_;
  std::vector<Entry> fixedWaiters_, fixedBatch_;
  int live_ = 0;
  bool inFrame_ = false;
  bool inFixed_ = false;
};

RoutineScheduler& Routines();

}  // namespace sc::detail

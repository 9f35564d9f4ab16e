#pragma once
// The game's job queue: the only way work from other threads (ad network and analytics
// callbacks) and start-up steps reach game code. Jobs run on the main thread, one per frame,
// drained by a component on a persistent object created by Init() before the first scene.
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/Action.h"

namespace sc {

class MainThreadQueue : public Behaviour {
  SC_OBJECT(MainThreadQueue, Behaviour)

  using Action = sc::Action;

  MainThreadQueue();

  // Any thread, also before the host exists. Appends the jobs in argument order under one
  // lock, so jobs of one call are never interleaved with another thread's. Empty actions are
  // skipped.
  static void AddJob(std::convertible_to<Action> auto&&... jobs) {
    AddJobs({Action(std::forward<decltype(jobs)>(jobs))...});
  }
  static void AddJobs(std::initializer_list<Action> jobs);

  // Main thread, once per application run before the first scene loads: creates the
  // persistent object "MainThreadQueue" that drains the queue. Does nothing while a host
  // exists.
  static void Init();

  // The host component, or null before Init (and after the engine was reset).
  static MainThreadQueue* Inst();

  // Jobs waiting to run (any thread).
  static size_t pendingJobs();
  // Drops every waiting job. Tests only: a fresh engine starts with an empty queue.
  static void DropPendingJobsForTests();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace sc

/*
 * Turns activation changes into hook calls and runs a behaviour's routines and delayed calls.
 * Activation sets live_ and registers the per-frame hooks; deactivation undoes both, and each
 * returns early if it has nothing to change. Delayed calls are ordinary routines whose handles are
 * also kept in invokes_, so they can be cancelled apart from the rest.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"

namespace sc {

Behaviour::~Behaviour() {
  // Normally unregistered by deactivation; this covers objects torn down without it.
  if (live_) detail::UnregisterHooks(this);
}

// The flag is stored even while the object is inactive or not yet awake; EngineActivate reads it
// when activation comes.
void Behaviour::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy() || !awoken_) return;
  if (value)
    detail_lifecycle::ActivateComponent(this);
  else
    detail_lifecycle::DeactivateComponent(this);
}

void Behaviour::EngineAwake() {
  detail::Guarded(this, "Awake", [&] { Awake(); });
}

void Behaviour::EngineActivate() {
  if (live_ || !enabled_ || destroyed_) return;
  // Set before OnEnable runs, so an OnEnable that disables its own behaviour finds a complete
  // registration to undo.
  live_ = true;
  detail::RegisterHooks(this);
  if (!started_) detail::QueueStart(this);
  detail::Guarded(this, "OnEnable", [&] { OnEnable(); });
}

void Behaviour::EngineDeactivate() {
  if (!live_) return;
  live_ = false;
  detail::UnregisterHooks(this);
  detail::Guarded(this, "OnDisable", [&] { OnDisable(); });
}

void Behaviour::EngineDestroy() { OnDestroy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy()) {
    Log::Error("Routine couldn't be started on '" + name() + "': its object is inactive");
    return {};
  }
  return detail::Routines().Start(id(), std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { detail::Routines().Stop(handle); }
void Behaviour::StopAllCoroutines() { detail::Routines().StopAll(id()); }

void Behaviour::Invoke(std::string method, float seconds) {
  InvokeRepeating(std::move(method), seconds, 0.f);
}

void Behaviour::InvokeRepeating(std::string method, float seconds, float repeatRate) {
  RoutineHandle h = StartCoroutine(InvokeRoutine(std::move(method), seconds, repeatRate));
  if (h) invokes_.push_back(h);
}

// Takes the name by value so that it lives in the routine across waits. With seconds 2 and
// repeatRate 0.5, calls fall due at about 2, 2.5 and 3 s; a rate of 0 ends after one.
Routine Behaviour::InvokeRoutine(std::string method, float seconds, float repeatRate) {
  co_await WaitForSeconds{seconds};
  for (;;) {
    if (const MethodInfo* m = type().FindMethod(method)) {
      detail::Guarded(this, method, [&] { m->Invoke(*this, MessageArg{}); });
    } else {
      Log::Error("Invoke: '" + std::string(type().name()) + "' has no method " + method);
      co_return;
    }
    if (repeatRate <= 0) co_return;
    co_await WaitForSeconds{repeatRate};
  }
}

void Behaviour::CancelInvoke() {
  for (RoutineHandle h : invokes_) detail::Routines().Stop(h);
  invokes_.clear();
}

bool Behaviour::IsInvoking() const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [](RoutineHandle h) { return detail::Routines().IsRunning(h); });
}

}  // namespace sc

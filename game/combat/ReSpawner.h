#pragma once
// Brings struck objects back. A respawnable object (Effects::respawn) that is about to take
// its first strike is hidden and replaced by a copy that takes the strike instead; the object
// itself comes back in place 15 s later, with its flag clear so that it is not replaced again.
//
//   Effects* target = ReSpawner::getObject(hit);   // hit itself, or its stand-in
//   target->owner = launcher;
//   target->GetComponent<DamageManager>()->ApplyForce(dir, depth);
//
// The queue is static and outlives scenes; return times count from the current level's load.
// Each frame at most one object returns, in the order they were queued. Entries whose object
// has been removed meanwhile are dropped, so they never hold back the ones behind them.
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc {

class Effects;

class ReSpawner : public Behaviour {
  SC_OBJECT(ReSpawner, Behaviour)

  // An object waiting to come back and the time (Time::timeSinceLevelLoad) it returns at.
  using Entry = std::pair<Ref<Effects>, float>;

  static constexpr float kReturnDelay = 15.f;

  ReSpawner() { UseHooks(kUpdate); }

  // The one instance; created on demand as a scene object named "Respawner".
  static ReSpawner* Inst();
  // The object that is to take a strike: `obj` itself, or, for a respawnable one, a fresh copy
  // at its pose under the same parent while `obj` is hidden and queued. Null for null.
  static Effects* getObject(Effects* obj);

  static const std::vector<Entry>& queue();
  // Empties the queue (tests, a new run).
  static void Clear();

  void Update() override;
};

}  // namespace sc

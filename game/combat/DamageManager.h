#pragma once
// Health and death of one strikeable object. ApplyDamage (weapons, attacks) and ApplyForce (a
// strike: knocked away, dead 4 s later) are the two ways into destruction.
//
// A death runs once per life of the object. When it runs it spawns the death effect and
// reports by the first that matches: an enabled Destructible breaks and counts as a building;
// a StrikeReceiver that takes the death over (bosses, minions); an enemy body scores a kill
// and gives its item back; an ambient item scores as traffic and goes back to its pool; any
// other object is destroyed. From then on the manager ignores damage, strikes and further
// deaths (a second strike within the delay schedules a second death, which is dropped) until
// its object is shown again, the way a pooled item comes back. A death still pending when the
// object is hidden (given back to its pool) or removed is dropped as well, so a pool never
// receives the same item twice.
//
// Pooled items go back through the reflected method "Release" of their AIItem kind, with
// reset true; an item kind without one is destroyed instead.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"

namespace sc {

class DamageManager : public Behaviour {
  SC_OBJECT(DamageManager, Behaviour)

  // Death effect spawned where the object dies (may be unset).
  Ref<GameObject> Effect;
  // Current health; -1 once the object died from damage.
  float HP = 100.f;
  // Set when created: the health component's maximum if there is one, else HP rounded.
  float MaxHP = 100.f;
  // After every accepted damage.
  Event<> onDamageReceived;

  static void Reflect(Reflector<DamageManager>& r) {
    r.Field("Effect", &DamageManager::Effect)
        .Field("HP", &DamageManager::HP)
        .Field("MaxHP", &DamageManager::MaxHP)
        .Field("onDamageReceived", &DamageManager::onDamageReceived)
        .Method("ApplyDamage", &DamageManager::ApplyDamage);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Ignored unless HP > 0 and alive; at or below 0 the object dies (HP -1) at the next
  // dispatch.
  void ApplyDamage(float damage);
  // A strike: enables the impact record with chain depth `depth`, switches off whatever moves
  // the object by itself, knocks it away with `dir` (a velocity change, where it has a body)
  // and kills it 4 s of real time later. Every strike kills; there is no health test. A strike
  // on an object that is dead or being removed does nothing.
  void ApplyForce(Vector3 dir, int depth);
  // The object's death, `after` seconds of real time from now (rounded up to a whole
  // millisecond), continued on the main thread; it keeps counting while the game is paused.
  void Dead(float after);

  // Not dead, and the object is not being removed.
  bool alive() const { return !dead_ && !gameObject()->destroyPending(); }

 private:
  void Die();
  void Report();
  void StopSelfMovers();

  // Counts the object's lives and hidings; a scheduled death belongs to the one it was
  // scheduled in.
  uint32_t life_ = 0;
  bool dead_ = false;
};

}  // namespace sc

#pragma once
// Health and death of one strikeable object. ApplyDamage (weapons, attacks) and ApplyForce (a
// strike: knocked away, dead 4 s later) are the two ways into destruction.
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
  // Ignored unless HP > 0; at or below 0 the object dies (HP -1).
  void ApplyDamage(float damage);
  // Knocks the object away with `dir` (a velocity change) and kills it 4 s later.
  void ApplyForce(Vector3 dir, int depth);
  // The object's death, `after` seconds of real time from now; abandoned if the object is gone
  // by then.
  void Dead(float after);
};

}  // namespace sc

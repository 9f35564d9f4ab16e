#include "game/combat/DamageManager.h"

#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/core/MainThread.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/Health.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

void DamageManager::Awake() {
  if (Health* health = GetComponent<Health>())
    MaxHP = static_cast<float>(health->maxHealth);
  else
    MaxHP = Mathf::Round(HP);
}

void DamageManager::ApplyDamage(float damage) {
  if (!(HP > 0.f)) return;
  HP -= damage;
  onDamageReceived.Invoke();
  if (HP <= 0.f) {
    HP = -1.f;
    Dead(0.f);
  }
}

void DamageManager::ApplyForce(Vector3 dir, int depth) {
  (void)depth;  // the chain-reaction budget belongs to the object's impact record
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    body->isKinematic(false);
    body->constraints(RigidbodyConstraints::None);
    body->AddForce(dir * body->mass(), ForceMode::Impulse);
  }
  Dead(4.f);
}

void DamageManager::Dead(float after) {
  const double delay = std::ceil(static_cast<double>(after) * 1000.0) / 1000.0;
  Ref<DamageManager> self(this);
  MainThread::After(delay, [self] {
    if (!self) return;
    Transform* t = self->transform();
    if (self->Effect) Instantiate(self->Effect.get(), t->position(), t->rotation());
    Destroy(self->gameObject());
  });
}

}  // namespace sc

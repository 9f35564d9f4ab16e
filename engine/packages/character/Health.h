#pragma once
// Hit points of a character. Weapons reach it by the message "ApplyDamage" (see
// weapons/Damage.h); game code may also set currentHealth directly (a shared health copied
// between bodies), which raises no event.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflector.h"

namespace sc {

class Health : public Behaviour {
  SC_OBJECT(Health, Behaviour)

  float currentHealth = 100.f;
  int maxHealth = 100;
  // After each damage that was taken, with the amount.
  Event<float> onDamageReceived;
  // Once, when a damage brings the health to zero.
  Event<> onDead;

  static void Reflect(Reflector<Health>& r) {
    r.Field("currentHealth", &Health::currentHealth)
        .Field("maxHealth", &Health::maxHealth)
        .Field("onDamageReceived", &Health::onDamageReceived)
        .Field("onDead", &Health::onDead)
        .Method("ApplyDamage", &Health::ApplyDamage)
        .Method("ResetHealth", &Health::ResetHealth);
  }

  // Lowers the health by `damage` (not below zero) and raises onDamageReceived. A dead
  // character takes no more damage; zero does nothing; a negative or non-finite amount is
  // refused with an error line.
  void ApplyDamage(float damage);
  // Back to maxHealth.
  void ResetHealth() { currentHealth = static_cast<float>(maxHealth); }
  bool isDead() const { return currentHealth <= 0.f; }
};

}  // namespace sc

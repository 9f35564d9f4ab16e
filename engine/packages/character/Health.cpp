/*
 * Subtracts valid damage from a living character's health and raises the events for it.
 */
#include "engine/packages/character/Health.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace sc {

void Health::ApplyDamage(float damage) {
  if (!std::isfinite(damage) || damage < 0.f) {
    Log::Error("Health on '" + name() + "': refused damage " + std::to_string(damage));
    return;
  }
  if (damage == 0.f || isDead()) return;
  currentHealth = currentHealth > damage ? currentHealth - damage : 0.f;
  onDamageReceived.Invoke(damage);
  // Tested after the listeners ran: one that restores health in onDamageReceived prevents onDead.
  if (isDead()) onDead.Invoke();
}

}  // namespace sc

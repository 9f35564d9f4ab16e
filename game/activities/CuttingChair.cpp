/*
 * Runs the car's deactivation first, then destroys the chair's object a second later.
 */
#include "game/activities/CuttingChair.h"

#include "engine/core/GameObject.h"

namespace sc {

void CuttingChair::Deactivate(Action callback) {
  PlayerCar::Deactivate(std::move(callback));
  Destroy(gameObject(), 1.f);
}

}  // namespace sc

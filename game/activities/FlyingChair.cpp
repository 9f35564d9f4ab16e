/*
 * Calls Player's deactivation by name, passing over PlayerFly, then destroys the chair a second
 * later.
 */
#include "game/activities/FlyingChair.h"

#include "engine/core/GameObject.h"

namespace sc {

void FlyingChair::Deactivate(Action callback) {
  Player::Deactivate(std::move(callback));
  Destroy(gameObject(), 1.f);
}

}  // namespace sc

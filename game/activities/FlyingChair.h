#pragma once
// The flying chair: a player body that flies like the flyer (HelicopterController, the flyer's
// pad: climb, descend, stick) and lands wherever it comes down. Spawned by its interactable
// spot and handed to the player with TransformTo(transformer); leaving it removes it, 1 s
// later.
#include "engine/core/Reflector.h"
#include "game/shapes/PlayerFly.h"

namespace sc {

class FlyingChair : public PlayerFly {
  SC_OBJECT(FlyingChair, PlayerFly)

  static void Reflect(Reflector<FlyingChair>&) {}

  // The player body's deactivation, then the chair's object goes 1 s later.
  void Deactivate(Action callback) override;
};

}  // namespace sc

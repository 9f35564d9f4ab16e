#pragma once
// The dinosaur: walks like the robot, breathes fire from its mouth between the fire
// animation's events, and shakes the camera with each footstep.
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/packages/weapons/WeaponController.h"
#include "game/shapes/Player.h"

namespace sc {

class PlayerDino : public Player {
  SC_OBJECT(PlayerDino, Player)

  // The mouth.
  Ref<Transform> firePoint;
  // The fire-breath effect template.
  Ref<Transform> FirePrefab;
  // The fire-breath instance while it exists.
  Ref<Transform> fire;

  PlayerDino() { UseHooks(kUpdate); }

  static void Reflect(Reflector<PlayerDino>& r);

  ShapeID shape() const override { return ShapeID::Dino; }
  void Finish() override;
  void Superpower(Power::Type power) override;
  // Animation event: 1 starts the fire breath, 0 ends it.
  void FireEvent(int state);
  // Animation event of the walk.
  void Footstep();

  void Awake() override;
  void Update() override;

 private:
  Routine FireBreath();

  Ref<WeaponController> wc;
};

}  // namespace sc

#pragma once
// The flying machine: flies by HelicopterController, fires three launchers, and its
// super-power damages every ambient item within 15 units.
#include "engine/core/GameObject.h"
#include "engine/packages/weapons/WeaponController.h"
#include "game/shapes/HelicopterController.h"
#include "game/shapes/Player.h"

namespace sc {

class PlayerFly : public Player {
  SC_OBJECT(PlayerFly, Player)

  Ref<HelicopterController> heli;
  // Super-power effect templates.
  Ref<GameObject> poison, swirl;

  PlayerFly() { UseHooks(kUpdate); }

  static void Reflect(Reflector<PlayerFly>& r);

  ShapeID shape() const override { return ShapeID::Fly; }
  void Superpower(Power::Type power) override;

  void Awake() override;
  void Update() override;

 private:
  Ref<WeaponController> wc;
};

}  // namespace sc

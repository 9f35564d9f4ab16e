#pragma once
// The car and the monster truck: the vehicle controller drives; the pad's fire axes fire the
// weapon controller's launchers; nitro doubles the torques found at take-over.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "game/shapes/Player.h"

namespace sc {

class PlayerCar : public Player {
  SC_OBJECT(PlayerCar, Player)

  // Exhaust flames, shown while nitro is on.
  std::vector<Ref<GameObject>> nitrousParticles;
  Ref<VehicleController> car;

  PlayerCar() { UseHooks(kUpdate); }

  static void Reflect(Reflector<PlayerCar>& r);

  ShapeID shape() const override { return ShapeID::Car; }
  void Dead() override;
  void Deactivate(Action callback) override;
  void Finish() override;
  void UseNitro(bool use);

  void Awake() override;
  void Update() override;

 private:
  float MBT = 0.f;  // brake torque at take-over
  float MET = 0.f;  // maximum engine torque at take-over
  Ref<RaceCamera> cam;
  Ref<WeaponController> wc;
};

class PlayerTruck : public PlayerCar {
  SC_OBJECT(PlayerTruck, PlayerCar)

  ShapeID shape() const override { return ShapeID::Truck; }
};

}  // namespace sc

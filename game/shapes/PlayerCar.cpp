/*
 * Finish hands the vehicle to the player: engine on, control granted, race camera and torques
 * remembered, vehicle registered. Deactivate takes engine and control away before the base begins
 * the switch. UseNitro relies on what Finish stored, and it is registered by name because
 * NitroCustom reaches it through SendMessage.
 */
#include "game/shapes/PlayerCar.h"

#include "engine/input/Input.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Manager.h"

namespace sc {

void PlayerCar::Reflect(Reflector<PlayerCar>& r) {
  r.Field("nitrousParticles", &PlayerCar::nitrousParticles)
      .Field("car", &PlayerCar::car)
      .Method("UseNitro", &PlayerCar::UseNitro);
}

void PlayerCar::Awake() {
  Player::Awake();
  wc = GetComponent<WeaponController>();
}

void PlayerCar::Update() {
  if (!wc) return;
  const bool fire1 = Input::GetAxis("Fire1") != 0.f;
  const bool fire2 = Input::GetAxis("Fire2") != 0.f;
  // Fire2 wins when both axes are active; launchers 1 and 2 fire together.
  if (fire2) {
    wc->LaunchWeapon(0);
  } else if (fire1) {
    wc->LaunchWeapon(1);
    wc->LaunchWeapon(2);
  }
}

void PlayerCar::Finish() {
  Player::Finish();
  for (const Ref<GameObject>& flame : nitrousParticles)
    if (flame) flame->SetActive(false);
  if (!car) return;
  car->StartEngine();
  car->SetCanControl(true);
  Associations* a = associations();
  // Stays null when the shape has no entry, rig or race camera, and nitro then leaves the field of
  // view alone.
  cam = a && a->Cam ? a->Cam->GetComponent<RaceCamera>() : nullptr;
  MET = car->maxEngineTorque;
  MBT = car->brakeTorque;
  VehicleSystem::Inst().RegisterPlayerVehicle(car, true);
}

void PlayerCar::Deactivate(Action callback) {
  if (car) {
    car->KillEngine();
    car->SetCanControl(false);
  }
  Player::Deactivate(std::move(callback));
}

void PlayerCar::UseNitro(bool use) {
  if (Manager* m = Manager::Inst())
    if (m->windFX) m->windFX->gameObject()->SetActive(use);
  for (const Ref<GameObject>& flame : nitrousParticles)
    if (flame) flame->SetActive(use);
  if (cam) {
    cam->minimumFOV = use ? 80.f : 50.f;
    cam->maximumFOV = use ? 100.f : 60.f;
  }
  if (!car) return;
  // Scaled from the take-over values, not the current ones, so repeated calls do not compound: a
  // torque of 400 becomes 800 while held, stays 800 on a second press and returns to 400 on
  // release.
  car->brakeTorque = use ? MBT * 2.f : MBT;
  car->maxEngineTorque = use ? MET * 2.f : MET;
  if (use) car->speed(MET * 2.f);
}

void PlayerCar::Dead() { gameObject()->SetActive(false); }

}  // namespace sc

// Stand-in looks and weapons for the player's bodies: box and ball parts in each shape's colour
// and the launchers each body's pad fires. The controller templates carry the physics and the
// gameplay components only, so every scene that plays the real controller dresses its copy.
#include "content/demo/PlayerLooks.h"

#include "content/demo/DemoParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/character/ThirdPersonInput.h"
#include "engine/packages/weapons/Projectile.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/render/LineRenderer.h"
#include "game/core/Manager.h"
#include "game/shapes/ArmGun.h"
#include "game/shapes/CameraConfig.h"
#include "game/shapes/Laser.h"
#include "game/shapes/PlayerCar.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerDino.h"
#include "game/shapes/PlayerFly.h"
#include "game/shapes/PlayerRobot.h"

namespace sc::content::demo {
namespace {

constexpr const char* kShot = "Shapes/Shot";

GameObject* BuildShot() {
  GameObject* shot = MakeShape("Shot", SphereMesh(), MakeMaterial("Shot", Color(1, 0.9f, 0.2f)),
                               Vector3::zero(), Vector3{0.3f, 0.3f, 0.3f}, nullptr, false);
  shot->AddComponent<Projectile>();
  return shot;
}

// Appends a launcher to `wc`'s list (the pads fire launchers by index) under `mount`.
WeaponLauncher* AddLauncher(WeaponController* wc, Transform* mount, const char* name, Vector3 at,
                            float damage, float fireRate) {
  GameObject* go = GameObject::Create(name, mount);
  go->transform()->localPosition(at);
  auto* launcher = go->AddComponent<WeaponLauncher>();
  launcher->damage = damage;
  launcher->fireRate = fireRate;
  launcher->projectileSpeed = 60.f;
  launcher->impactForce = 400.f;
  launcher->projectile = Resources::LoadTemplate(kShot);
  wc->launchers.emplace_back(launcher);
  return launcher;
}

void Part(const char* name, const MaterialPtr& material, Transform* parent, Vector3 at,
          Vector3 size, bool round = false) {
  MakeShape(name, round ? SphereMesh() : CubeMesh(), material, at, size, parent, false);
}

// Weapons for the bodies of the instantiated controller; the templates carry the models, the
// physics and the gameplay components.
void DressRobot(PlayerRobot* robot, GameObject* rig) {
  Transform* t = robot->transform();
  auto steel = MakeMaterial("RobotSteel", Color(0.75f, 0.78f, 0.82f));
  if (rig) {
    auto* input = robot->GetComponent<ThirdPersonInput>();
    if (!input) input = robot->gameObject()->AddComponent<ThirdPersonInput>();
    input->tpCamera = rig->GetComponent<ThirdPersonCamera>();
  }
  auto* wc = robot->GetComponent<WeaponController>();
  for (bool left : {true, false}) {
    // The gun sits at its socket's origin and turns toward the aim point.
    GameObject* socket = GameObject::Create(left ? "LeftArmSocket" : "RightArmSocket", t);
    socket->transform()->localPosition(Vector3{left ? -0.6f : 0.6f, 1.3f, 0.3f});
    GameObject* arm = GameObject::Create(left ? "LeftGun" : "RightGun", socket->transform());
    Part("Barrel", steel, arm->transform(), Vector3{0, 0, 0.2f}, Vector3{0.2f, 0.2f, 0.7f});
    auto* gun = arm->AddComponent<ArmGun>();
    gun->ik = left ? AvatarIKGoal::LeftHand : AvatarIKGoal::RightHand;
    gun->launcher = AddLauncher(wc, arm->transform(), "Muzzle", Vector3{0, 0, 0.6f}, 20.f, 0.25f);
    (left ? robot->LeftArmSocket : robot->RightArmSocket) = socket->transform();
    (left ? robot->LeftGun : robot->RightGun) = gun;
  }
  // The aim probe is a 3 m sphere from the camera: keep the camera clear of the ground, and let
  // the probe pass through the player.
  if (auto* conf = robot->GetComponent<CameraConfig>()) {
    conf->height = 4.f;
    conf->distance = 6.f;
  }
  if (const int player = LayerMask::NameToLayer("Player"); player >= 0)
    robot->targetLayers &= ~(1u << player);
  GameObject* laserGo = GameObject::Create("Laser", t);
  laserGo->transform()->localPosition(Vector3{0.35f, 1.7f, 0});
  auto* beam = laserGo->AddComponent<LineRenderer>();
  beam->startWidth = beam->endWidth = 0.12f;
  beam->startColor = beam->endColor = Color(1, 0.2f, 0.2f, 0.9f);
  beam->enabled(false);  // the laser shows it while firing
  auto* laser = laserGo->AddComponent<Laser>();
  laser->laser = beam;
  laser->damage = 2.f;
  robot->laser = laser;
}

void DressCar(PlayerCar* car, bool truck) {
  Transform* t = car->transform();
  auto* wc = car->GetComponent<WeaponController>();
  const float y = truck ? 2.f : 1.4f;
  AddLauncher(wc, t, "Cannon", Vector3{0, y, 2.3f}, 40.f, 0.5f);
  AddLauncher(wc, t, "LeftGun", Vector3{-0.8f, y - 0.3f, 2.3f}, 15.f, 0.2f);
  AddLauncher(wc, t, "RightGun", Vector3{0.8f, y - 0.3f, 2.3f}, 15.f, 0.2f);
}

void DressDino(PlayerDino* dino) {
  Transform* t = dino->transform();
  auto* wc = dino->GetComponent<WeaponController>();
  AddLauncher(wc, t, "Jaw", Vector3{0, 2.1f, 1.9f}, 30.f, 0.3f);
  AddLauncher(wc, t, "LeftClaw", Vector3{-0.5f, 1.2f, 1.1f}, 15.f, 0.2f);
  AddLauncher(wc, t, "RightClaw", Vector3{0.5f, 1.2f, 1.1f}, 15.f, 0.2f);
}

void DressFly(PlayerFly* fly) {
  Transform* t = fly->transform();
  // The flyer's rig faces the flyer's heading: the camera sits behind it at a negative distance.
  if (auto* conf = fly->GetComponent<CameraConfig>()) {
    conf->distance = -12.f;
    conf->height = 5.f;
    conf->angle = 15.f;
  }
  auto* wc = fly->GetComponent<WeaponController>();
  AddLauncher(wc, t, "LeftWing", Vector3{-0.8f, -0.2f, 1.f}, 15.f, 0.2f);
  AddLauncher(wc, t, "RightWing", Vector3{0.8f, -0.2f, 1.f}, 15.f, 0.2f);
  AddLauncher(wc, t, "Belly", Vector3{0, -0.6f, 0.8f}, 40.f, 0.5f);
}

GameObject* RigOf(Manager* manager, ShapeID shape) {
  for (const Player::Associations& a : manager->associations)
    if (a.shape == shape && a.Cam) return a.Cam.get();
  return nullptr;
}

}  // namespace

void RegisterPlayerLooks() {
  if (!Resources::HasTemplate(kShot)) Resources::RegisterTemplate(kShot, &BuildShot);
}

void DressPlayer(PlayerController* controller, Manager* manager) {
  if (!controller) return;
  for (const Ref<Transformer>& ref : controller->Shapes) {
    Transformer* body = ref.get();
    if (auto* robot = dynamic_cast<PlayerRobot*>(body)) {
      DressRobot(robot, manager ? RigOf(manager, ShapeID::Robot) : nullptr);
    } else if (auto* truck = dynamic_cast<PlayerTruck*>(body)) {
      DressCar(truck, true);
    } else if (auto* car = dynamic_cast<PlayerCar*>(body)) {
      DressCar(car, false);
    } else if (auto* dino = dynamic_cast<PlayerDino*>(body)) {
      DressDino(dino);
    } else if (auto* fly = dynamic_cast<PlayerFly*>(body)) {
      DressFly(fly);
    }
  }
}

}  // namespace sc::content::demo

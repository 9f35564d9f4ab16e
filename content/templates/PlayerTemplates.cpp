#include "content/templates/PlayerTemplates.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/character/ThirdPersonInput.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Slider.h"
#include "game/core/Manager.h"
#include "game/shapes/HelicopterCamera.h"
#include "game/shapes/HelicopterController.h"
#include "game/shapes/PlayerCar.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerDino.h"
#include "game/shapes/PlayerFly.h"
#include "game/shapes/PlayerRobot.h"
#include "game/ui/HUD.h"

namespace sc::content {
namespace {

constexpr const char* kPuff = "Effects/TransformPuff";

std::shared_ptr<AnimatorController> WalkerAnimations(bool robot) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Idle", 1.f, true);
  ctl->AddState("Transform", robot ? 0.8f : 1.f);
  ctl->AddTransition("Transform", "Idle", "TransformDone");
  if (robot) {
    ctl->AddState("Skate_Enter", 0.4f);
    ctl->AddState("Skate_Exit", 0.4f);
    ctl->AddParameter("SkateBoard", AnimatorControllerParameterType::Bool);
  } else {
    AnimatorState& fire = ctl->AddState("Fire", 2.f);
    fire.events.push_back(AnimationEvent::Int(0.2f, "FireEvent", 1));
    fire.events.push_back(AnimationEvent::Int(1.8f, "FireEvent", 0));
    AnimatorState& walk = ctl->AddState("Walk", 1.f, true);
    walk.events.push_back(AnimationEvent::NoArg(0.f, "Footstep"));
    walk.events.push_back(AnimationEvent::NoArg(0.5f, "Footstep"));
  }
  for (const char* power : {"Kick", "Throw", "Tornado", "MultiTornado", "Fire", "Bite"})
    ctl->AddParameter(power, AnimatorControllerParameterType::Trigger);
  return ctl;
}

// The parts every body shares; `animation` empty means the body uses the puff effect.
template <class Body>
Body* Finish(Body* body, Vector3 offset, const char* animation, float length, float distance,
             float height, float angle) {
  GameObject* go = body->gameObject();
  if (!go->GetComponent<Health>()) go->AddComponent<Health>()->maxHealth = 500;
  go->AddComponent<WeaponController>();
  auto* conf = go->AddComponent<CameraConfig>();
  conf->distance = distance;
  conf->height = height;
  conf->angle = angle;
  body->SpawnOffset = offset;
  body->Reset();
  body->_transformation.animation = animation;
  body->_transformation.length = length;
  if (!*animation) body->_transformation.effect = Resources::LoadTemplate(kPuff);
  go->SetActive(false);
  return body;
}

GameObject* BuildController(bool withFlyer) {
  GameObject* root =
      GameObject::Create(withFlyer ? "PlayerController" : "PlayerController (no flyer)");
  auto* controller = root->AddComponent<PlayerController>();
  Transform* parent = root->transform();

  ThirdPersonController* walker = PackagePrefabs::CreateWalker("Robot", Vector3::zero(), parent);
  walker->gameObject()->AddComponent<ThirdPersonInput>();
  auto* robotAnim = walker->gameObject()->AddComponent<Animator>();
  robotAnim->controller = WalkerAnimations(true);
  robotAnim->ikPass = true;
  auto* robot = walker->gameObject()->AddComponent<PlayerRobot>();
  robot->cont = walker;
  robot->HoverBoard = GameObject::Create("HoverBoard", walker->transform());
  robot->HoverBoard->SetActive(false);
  Finish(robot, Vector3::zero(), "Transform", 0.8f, 4.f, 2.f, 10.f);

  VehicleController* carVc =
      PackagePrefabs::CreateCar("Car", Vector3::zero(), Quaternion::identity(), parent);
  auto* car = carVc->gameObject()->AddComponent<PlayerCar>();
  car->car = carVc;
  Finish(car, Vector3(0, 0.5f, 0), "", 0.f, 7.f, 2.5f, 8.f);

  VehicleController* truckVc =
      PackagePrefabs::CreateCar("Truck", Vector3::zero(), Quaternion::identity(), parent);
  truckVc->maxEngineTorque = 2000.f;
  auto* truck = truckVc->gameObject()->AddComponent<PlayerTruck>();
  truck->car = truckVc;
  Finish(truck, Vector3(0, 1.f, 0), "", 0.f, 9.f, 3.5f, 10.f);

  ThirdPersonController* dinoWalker = PackagePrefabs::CreateWalker("Dino", Vector3::zero(), parent);
  GameObject* dinoGo = dinoWalker->gameObject();
  dinoGo->AddComponent<ThirdPersonInput>();
  dinoGo->AddComponent<Animator>()->controller = WalkerAnimations(false);
  auto* dino = dinoGo->AddComponent<PlayerDino>();
  dino->firePoint = GameObject::Create("Mouth", dinoGo->transform())->transform();
  dino->firePoint->localPosition(Vector3(0, 2.f, 1.5f));
  dino->FirePrefab = Resources::LoadTemplate(kPuff)->transform();
  Finish(dino, Vector3::zero(), "Transform", 1.f, 6.f, 3.f, 12.f);

  if (withFlyer) {
    GameObject* flyGo = GameObject::Create("Fly", parent);
    auto* body = flyGo->AddComponent<Rigidbody>();
    body->mass(50.f);
    body->drag(1.f);
    body->angularDrag(2.f);
    flyGo->AddComponent<SphereCollider>();
    auto* heli = flyGo->AddComponent<HelicopterController>();
    heli->HelicopterModel = body;
    auto* mainRotor =
        GameObject::Create("MainRotor", flyGo->transform())->AddComponent<HeliRotorController>();
    auto* tailRotor =
        GameObject::Create("TailRotor", flyGo->transform())->AddComponent<HeliRotorController>();
    tailRotor->RotateAxis = HeliRotorController::Axis::X;
    heli->MainRotors.emplace_back(mainRotor);
    heli->SubRotors.emplace_back(tailRotor);
    auto* fly = flyGo->AddComponent<PlayerFly>();
    fly->heli = heli;
    fly->poison = Resources::LoadTemplate(kPuff);
    fly->swirl = Resources::LoadTemplate(kPuff);
    // The flyer's rig faces the flyer's heading: a negative distance puts the camera behind it.
    Finish(fly, Vector3(0, 3.f, 0), "", 0.f, -12.f, 5.f, 15.f);
  }
  controller->Reset();
  return root;
}

GameObject* BuildPuff() {
  GameObject* puff = GameObject::Create("TransformPuff");
  puff->AddComponent<ParticleSystem>();
  return puff;
}

}  // namespace

void RegisterPlayerTemplates() {
  Resources::RegisterTemplate(kPuff, BuildPuff);
  Resources::RegisterTemplate("Player/Controllers/0", [] { return BuildController(true); });
  Resources::RegisterTemplate("Player/Controllers/1", [] { return BuildController(false); });
}

Manager* BuildPlayerScene() {
  GameObject* managerGo = GameObject::Create("Manager");
  managerGo->SetActive(false);
  auto* manager = managerGo->AddComponent<Manager>();
  GameObject* tc = GameObject::Create("TransformationCam");
  manager->TransformationCam = tc->AddComponent<VirtualCamera>();
  manager->TransformationCam->priority = 20;
  tc->SetActive(false);
  GameObject* wind = GameObject::Create("WindFX");
  manager->windFX = wind->AddComponent<ParticleSystem>();
  wind->SetActive(false);
  manager->Interactables = GameObject::Create("Interactables");

  auto rig = [](const char* name) {
    GameObject* go = GameObject::Create(name);
    GameObject::Create("VirtualCamera", go->transform())->AddComponent<VirtualCamera>();
    return go;
  };
  for (ShapeID shape : {ShapeID::Robot, ShapeID::Dino}) {
    GameObject* go = rig(shape == ShapeID::Robot ? "RobotRig" : "DinoRig");
    go->AddComponent<ThirdPersonCamera>()->virtualCamera =
        go->transform()->children()[0]->gameObject()->GetComponent<VirtualCamera>();
    go->SetActive(false);
    manager->associations.push_back({shape, go, nullptr});
  }
  for (ShapeID shape : {ShapeID::Car, ShapeID::Truck}) {
    GameObject* go = rig(shape == ShapeID::Car ? "CarRig" : "TruckRig");
    go->AddComponent<RaceCamera>()->virtualCamera =
        go->transform()->children()[0]->gameObject()->GetComponent<VirtualCamera>();
    go->SetActive(false);
    manager->associations.push_back({shape, go, nullptr});
  }
  GameObject* flyRig = rig("FlyRig");
  flyRig->AddComponent<HelicopterCamera>()->cam =
      flyRig->transform()->children()[0]->gameObject()->GetComponent<VirtualCamera>();
  flyRig->SetActive(false);
  manager->associations.push_back({ShapeID::Fly, flyRig, nullptr});
  managerGo->SetActive(true);

  GameObject* hudGo = GameObject::Create("HUD");
  auto* hud = hudGo->AddComponent<HUD>();
  hud->HealthBar = GameObject::Create("HealthBar", hudGo->transform())->AddComponent<Slider>();
  hud->StaminaBar = GameObject::Create("StaminaBar", hudGo->transform())->AddComponent<Slider>();
  hud->fadePanel = GameObject::Create("FadePanel", hudGo->transform());
  hud->fadePanel->SetActive(false);
  return manager;
}

}  // namespace sc::content

// The demo's two bodies, built from the gameplay packages: a car on the ray-cast vehicle with a
// race camera, a robot on the third-person controller with its orbit camera and a gun, a few
// target crates with health, and the pilot that switches between the bodies.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/demo/DemoParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/character/ThirdPersonInput.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Text.h"

namespace sc::content::demo {
namespace {

constexpr const char* kAimState = "Aim";
constexpr const char* kDefaultState = "Default";
constexpr Color kTargetColor{0.92f, 0.2f, 0.45f, 1.f};

// What the car adds to the vehicle: the engine note follows the speed, and "Fire1" gives a
// boost (at most one per `boostInterval`) with a puff from the exhaust.
class DemoCarEffects : public Behaviour {
  SC_OBJECT(DemoCarEffects, Behaviour)

 public:
  float boost = 8;  // m/s added by one boost
  float boostInterval = 1.f;
  bool controlled = true;
  Ref<ParticleSystem> exhaust;

  static void Reflect(Reflector<DemoCarEffects>& r) {
    r.Field("boost", &DemoCarEffects::boost)
        .Field("boostInterval", &DemoCarEffects::boostInterval)
        .Field("controlled", &DemoCarEffects::controlled)
        .Field("exhaust", &DemoCarEffects::exhaust);
  }
  DemoCarEffects() { UseHooks(kFixedUpdate | kUpdate); }

  void Update() override {
    if (controlled && Input::GetButtonDown("Fire1") && Time::time() >= nextBoost_) {
      boostPending_ = true;
      nextBoost_ = Time::time() + boostInterval;
    }
    if (auto* hum = GetComponent<AudioSource>()) {
      const auto* car = GetComponent<VehicleController>();
      const float kmh = car ? car->speed() : 0.f;
      hum->pitch = std::clamp(0.7f + kmh / 65.f, 0.5f, 2.5f);
      hum->volume = controlled ? 0.6f : 0.25f;
    }
  }

  // The push goes in with the physics step so that Bullet sees it with the wheels' forces.
  void FixedUpdate() override {
    if (!boostPending_) return;
    boostPending_ = false;
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    body->AddForce(transform()->forward() * boost, ForceMode::VelocityChange);
    if (exhaust) exhaust->Emit(40);
    if (auto* sound = GetComponent<AudioSource>()) sound->PlayOneShot(BoostClip());
  }

 private:
  bool boostPending_ = false;
  double nextBoost_ = 0;
};

// The robot's trigger finger: while the robot is in use, "Fire1" with the stick centred aims
// the gun at the nearest standing target in range (else straight ahead), keeps the trigger
// held and pulls the camera in over the shoulder. "Fire1" while walking is the sprint button
// (ThirdPersonInput reads it), so a sprinting robot never shoots.
class DemoGunner : public Behaviour {
  SC_OBJECT(DemoGunner, Behaviour)

 public:
  Ref<ThirdPersonController> controller;
  Ref<WeaponController> weapons;
  Ref<ThirdPersonCamera> view;
  std::vector<Ref<Health>> targets;
  bool controlled = false;

  static void Reflect(Reflector<DemoGunner>& r) {
    r.Field("controller", &DemoGunner::controller)
        .Field("weapons", &DemoGunner::weapons)
        .Field("view", &DemoGunner::view)
        .Field("targets", &DemoGunner::targets)
        .Field("controlled", &DemoGunner::controlled);
  }
  DemoGunner() { UseHooks(kUpdate); }

  bool aiming() const { return aiming_; }

  void Update() override {
    ThirdPersonController* cc = controller.get();
    const bool standing = cc && cc->moveInput().sqrMagnitude() < 0.04f;
    SetAiming(controlled && standing && Input::GetButton("Fire1"));
    if (!aiming_ || !weapons) return;
    WeaponLauncher* gun = weapons->current();
    if (!gun) return;
    const Vector3 from = gun->transform()->position();
    Health* best = nullptr;
    float bestDistance = gun->range;
    for (const Ref<Health>& t : targets) {
      Health* h = t.get();
      if (!h || h->isDead()) continue;
      const float d = Vector3::Distance(from, h->transform()->position());
      if (d < bestDistance) {
        bestDistance = d;
        best = h;
      }
    }
    gun->AimAt(best ? best->transform()->position()
                    : from + cc->transform()->forward() * gun->range);
    weapons->LaunchCurrent();
  }

  void OnDisable() override { SetAiming(false); }

 private:
  void SetAiming(bool on) {
    if (on == aiming_) return;
    aiming_ = on;
    if (view) view->ChangeState(on ? kAimState : kDefaultState);
  }
  bool aiming_ = false;
};

// A practice crate: when its health runs out it jumps, goes dark and stands up again with
// full health after `reviveDelay` seconds.
class DemoTarget : public Behaviour {
  SC_OBJECT(DemoTarget, Behaviour)

 public:
  float reviveDelay = 4.f;
  Color liveColor = kTargetColor;
  Color deadColor{0.22f, 0.18f, 0.2f, 1.f};

  static void Reflect(Reflector<DemoTarget>& r) {
    r.Field("reviveDelay", &DemoTarget::reviveDelay)
        .Field("liveColor", &DemoTarget::liveColor)
        .Field("deadColor", &DemoTarget::deadColor);
  }
  DemoTarget() { UseHooks(kUpdate); }

  void Update() override {
    auto* health = GetComponent<Health>();
    if (!health) return;
    if (!down_ && health->isDead()) {
      down_ = true;
      deadFor_ = 0;
      Paint(deadColor);
      if (auto* body = GetComponent<Rigidbody>())
        body->AddForce(Vector3{0, 6, 0}, ForceMode::VelocityChange);
    } else if (down_) {
      deadFor_ += Time::deltaTime();
      if (deadFor_ >= reviveDelay) {
        down_ = false;
        health->ResetHealth();
        Paint(liveColor);
      }
    }
  }

 private:
  void Paint(Color c) {
    if (auto* r = GetComponent<MeshRenderer>())
      if (MaterialPtr m = r->material()) m->color = c;
  }
  bool down_ = false;
  float deadFor_ = 0;
};

// Puts its body back where it started, at rest, if it ever leaves the world (sinks below
// `floor`: over the wall at the edge, or through the ground). A body that falls for ever is not
// only lost to the player: the camera's sphere casts that follow it cost more the further it
// has fallen, until they take most of every frame.
class DemoHomecoming : public Behaviour {
  SC_OBJECT(DemoHomecoming, Behaviour)

 public:
  float floor = -10.f;

  static void Reflect(Reflector<DemoHomecoming>& r) { r.Field("floor", &DemoHomecoming::floor); }
  DemoHomecoming() { UseHooks(kFixedUpdate); }

  void Start() override {
    home_ = transform()->position();
    homeRotation_ = transform()->rotation();
  }

  void FixedUpdate() override {
    if (transform()->position().y >= floor) return;
    Log::Info("Demo: " + name() + " fell out of the world; it is back where it started");
    if (auto* body = GetComponent<Rigidbody>()) {
      body->velocity(Vector3::zero());
      body->angularVelocity(Vector3::zero());
      body->position(home_);
      body->rotation(homeRotation_);
    } else {
      transform()->SetPositionAndRotation(home_, homeRotation_);
    }
  }

 private:
  Vector3 home_;
  Quaternion homeRotation_;
};

}  // namespace

// Switches between the car and the robot on "Fire2" (the second touch button): the body in use
// takes the input and its virtual camera goes live, so the camera brain blends over to it. The
// parked car holds its handbrake; the idle robot stands still. The status label says which
// body is in use (with the robot's stamina), the hint label what FIRE1 does; the slider scales
// the car's engine.
class DemoPilot : public Behaviour {
  SC_OBJECT(DemoPilot, Behaviour)

 public:
  Ref<VehicleController> car;
  Ref<DemoCarEffects> carEffects;
  Ref<ThirdPersonController> robot;
  Ref<ThirdPersonInput> robotInput;
  Ref<ThirdPersonCamera> robotCamera;
  Ref<DemoGunner> gunner;
  Ref<VirtualCamera> carView;
  Ref<VirtualCamera> robotView;
  Ref<Text> status;
  Ref<Text> hint;
  float engineTorque = 1600.f;  // the car's torque at a slider value of 1
  static void Reflect(Reflector<DemoPilot>& r) {
    r.Field("car", &DemoPilot::car)
        .Field("carEffects", &DemoPilot::carEffects)
        .Field("robot", &DemoPilot::robot)
        .Field("robotInput", &DemoPilot::robotInput)
        .Field("robotCamera", &DemoPilot::robotCamera)
        .Field("gunner", &DemoPilot::gunner)
        .Field("carView", &DemoPilot::carView)
        .Field("robotView", &DemoPilot::robotView)
        .Field("status", &DemoPilot::status)
        .Field("hint", &DemoPilot::hint)
        .Field("engineTorque", &DemoPilot::engineTorque)
        .Method("SetSpeed", &DemoPilot::SetSpeed);
  }
  DemoPilot() { UseHooks(kUpdate); }

  void Start() override { Apply(); }
  void Update() override {
    if (Input::GetButtonDown("Fire2")) {
      drivingCar_ = !drivingCar_;
      Apply();
    }
    if (!drivingCar_) ShowStatus();
  }
  void SetSpeed(float value) {
    if (car) car->maxEngineTorque = engineTorque * value;
  }

 private:
  void Apply() {
    if (VehicleController* c = car.get()) {
      c->SetCanControl(drivingCar_);
      c->brakeInput = 0;
      c->steerInput = 0;
      if (drivingCar_) VehicleSystem::Inst().RegisterPlayerVehicle(c);
    }
    if (carEffects) carEffects->controlled = drivingCar_;
    if (robotInput) robotInput->enabled(!drivingCar_);
    if (gunner) gunner->controlled = !drivingCar_;
    // The camera pad orbits the robot's camera only while the robot is in use.
    if (robotCamera)
      robotCamera->xMouseSensitivity = robotCamera->yMouseSensitivity = drivingCar_ ? 0.f : 3.f;
    VirtualCamera* live = drivingCar_ ? carView.get() : robotView.get();
    VirtualCamera* other = drivingCar_ ? robotView.get() : carView.get();
    if (live) live->priority = 20;
    if (other) other->priority = 10;
    if (hint)
      hint->text(drivingCar_ ? "FIRE1 boost - joystick drives"
                             : "FIRE1 sprints while walking, shoots standing still");
    shownStamina_ = -1;
    ShowStatus();
  }
  void ShowStatus() {
    if (!status) return;
    if (drivingCar_) {
      status->text("Driving the car - FIRE2 to walk, F1 for help");
      return;
    }
    const int stamina = robot ? static_cast<int>(std::lround(robot->currentStamina)) : 0;
    if (stamina == shownStamina_) return;
    shownStamina_ = stamina;
    status->text("Walking the robot - stamina " + std::to_string(stamina) + " - FIRE2 to drive");
  }
  bool drivingCar_ = true;
  int shownStamina_ = -1;
};

namespace {

VehicleController* BuildCar() {
  VehicleController* car =
      PackagePrefabs::CreateCar("Car", Vector3{0, 0.1f, -6}, Quaternion::identity());
  car->maxEngineTorque = 1600;
  car->topSpeed = 120;
  Transform* ct = car->transform();
  MakeShape("Chassis", CubeMesh(), MakeMaterial("CarPaint", Color(0.85f, 0.12f, 0.1f)),
            Vector3{0, 0.8f, 0}, Vector3{1.8f, 0.7f, 4.2f}, ct, false);
  MakeShape("Cabin", CubeMesh(), MakeMaterial("Glass", Color(0.55f, 0.75f, 0.9f)),
            Vector3{0, 1.45f, -0.3f}, Vector3{1.6f, 0.6f, 2}, ct, false);
  // The visible wheels stand outside the car: the vehicle places them on the simulated ones.
  auto tyre = MakeMaterial("Tyre", Color(0.1f, 0.1f, 0.1f));
  for (int i = 0; i < 4; ++i) {
    GameObject* w = MakeShape("Wheel", CubeMesh(), tyre, ct->position(), Vector3{0.3f, 0.7f, 0.7f},
                              nullptr, false);
    car->wheelModels.emplace_back(w->transform());
  }

  car->gameObject()->AddComponent<DemoHomecoming>();
  auto* effects = car->gameObject()->AddComponent<DemoCarEffects>();
  auto* hum = car->gameObject()->AddComponent<AudioSource>();
  hum->clip = HumClip();
  hum->loop = true;
  hum->volume = 0.6f;
  // A scene being loaded is built inactive: playOnAwake starts the hum when it is shown.
  if (hum->isActiveAndEnabled()) hum->Play();
  auto* trail = car->gameObject()->AddComponent<TrailRenderer>();
  trail->time = 1.2f;
  trail->startWidth = 0.6f;
  trail->endWidth = 0;
  trail->startColor = Color(1, 0.8f, 0.3f, 0.6f);
  trail->endColor = Color(1, 0.5f, 0.1f, 0);
  trail->material(MakeMaterial("Trail", Color(1, 0.8f, 0.3f, 0.6f)));
  GameObject* exhaust = GameObject::Create("Exhaust", ct);
  exhaust->transform()->localPosition(Vector3{0, 0.6f, -2.2f});
  exhaust->transform()->localRotation(Quaternion::Euler(0, 180, 0));
  auto* smoke = exhaust->AddComponent<ParticleSystem>();
  smoke->rateOverTime = 12;
  smoke->startLifetime = 1.2f;
  smoke->startSpeed = 2;
  smoke->startSize = 0.5f;
  smoke->startColor = Color(0.75f, 0.75f, 0.75f, 0.7f);
  smoke->colorOverLifetime = true;
  smoke->endColor = Color(0.6f, 0.6f, 0.6f, 0);
  smoke->endSizeMultiplier = 2.5f;
  smoke->shapeAngle = 15;
  smoke->shapeRadius = 0.2f;
  smoke->maxParticles = 200;
  effects->exhaust = smoke;
  return car;
}

GameObject* BuildSpark() {
  GameObject* spark = GameObject::Create("Spark");
  MakeShape("Flash", SphereMesh(), MakeMaterial("Spark", Color(1, 0.8f, 0.2f)), Vector3::zero(),
            Vector3::one() * 0.35f, spark->transform(), false);
  return spark;
}

GameObject* BuildMuzzleFlash() {
  GameObject* flash = GameObject::Create("MuzzleFlash");
  MakeShape("Flash", SphereMesh(), MakeMaterial("Muzzle", Color(1, 0.95f, 0.6f)), Vector3::zero(),
            Vector3::one() * 0.2f, flash->transform(), false);
  return flash;
}

// The robot stands on its feet (origin) and is 1.8 m tall; its gun sits on the right arm.
ThirdPersonController* BuildRobot(WeaponController*& weapons) {
  ThirdPersonController* robot = PackagePrefabs::CreateWalker("Robot", Vector3{4, 0.05f, -6});
  robot->sprintSpeed = 8;
  robot->gameObject()->AddComponent<DemoHomecoming>();
  Transform* rt = robot->transform();
  auto steel = MakeMaterial("Steel", Color(0.55f, 0.6f, 0.7f));
  auto accent = MakeMaterial("Accent", Color(0.1f, 0.6f, 0.95f));
  MakeShape("Legs", CubeMesh(), steel, Vector3{0, 0.4f, 0}, Vector3{0.6f, 0.8f, 0.42f}, rt, false);
  MakeShape("Torso", CubeMesh(), accent, Vector3{0, 1.15f, 0}, Vector3{0.85f, 0.75f, 0.5f}, rt,
            false);
  MakeShape("Head", CubeMesh(), steel, Vector3{0, 1.65f, 0.04f}, Vector3{0.42f, 0.3f, 0.38f}, rt,
            false);
  MakeShape("Eye", CubeMesh(), MakeMaterial("Eye", Color(1, 0.9f, 0.2f)), Vector3{0, 1.68f, 0.24f},
            Vector3{0.3f, 0.07f, 0.02f}, rt, false);
  MakeShape("ArmL", CubeMesh(), steel, Vector3{-0.55f, 1.1f, 0}, Vector3{0.2f, 0.75f, 0.25f}, rt,
            false);
  MakeShape("ArmR", CubeMesh(), steel, Vector3{0.55f, 1.1f, 0}, Vector3{0.2f, 0.75f, 0.25f}, rt,
            false);

  GameObject* gun = GameObject::Create("Gun", rt);
  gun->transform()->localPosition(Vector3{0.55f, 1.2f, 0.2f});
  MakeShape("Barrel", CubeMesh(), MakeMaterial("Gunmetal", Color(0.15f, 0.15f, 0.17f)),
            Vector3{0, 0, 0.3f}, Vector3{0.14f, 0.14f, 0.6f}, gun->transform(), false);
  auto* launcher = gun->AddComponent<WeaponLauncher>();
  launcher->fireRate = 0.25f;
  launcher->damage = 25;
  launcher->projectileSpeed = 70;
  launcher->range = 40;
  launcher->impactForce = 60;
  launcher->muzzleOffset = Vector3{0, 0, 0.65f};
  launcher->hitEffect = Resources::LoadTemplate("Demo/Spark");
  launcher->hitEffectLife = 0.3f;
  launcher->muzzleEffect = Resources::LoadTemplate("Demo/MuzzleFlash");
  launcher->muzzleEffectLife = 0.08f;
  weapons = robot->gameObject()->AddComponent<WeaponController>();
  weapons->launchers.emplace_back(launcher);
  return robot;
}

// Practice crates beside the robot's starting place.
std::vector<Ref<Health>> BuildTargets() {
  std::vector<Ref<Health>> targets;
  const Vector3 places[] = {{10, 0.6f, -2}, {12, 0.6f, 3}, {8, 0.6f, 8}, {-9, 0.6f, -3}};
  for (const Vector3& p : places) {
    GameObject* crate = MakeShape("TargetCrate", CubeMesh(), MakeMaterial("Target", kTargetColor),
                                  p, Vector3{1.2f, 1.2f, 1.2f}, nullptr, true);
    crate->AddComponent<Rigidbody>()->mass(40);
    auto* health = crate->AddComponent<Health>();
    health->maxHealth = 100;
    health->currentHealth = 100;
    crate->AddComponent<DemoTarget>();
    crate->AddComponent<DemoHomecoming>();
    targets.emplace_back(health);
  }
  return targets;
}

}  // namespace

GameObject* BuildActors() {
  if (!Resources::HasTemplate("Demo/Spark")) Resources::RegisterTemplate("Demo/Spark", &BuildSpark);
  if (!Resources::HasTemplate("Demo/MuzzleFlash"))
    Resources::RegisterTemplate("Demo/MuzzleFlash", &BuildMuzzleFlash);

  VehicleController* car = BuildCar();
  WeaponController* weapons = nullptr;
  ThirdPersonController* robot = BuildRobot(weapons);

  GameObject* cameraObject = GameObject::Create("Main Camera");
  if (Tags::IsDefined("MainCamera")) cameraObject->tag("MainCamera");
  cameraObject->transform()->position(Vector3{0, 7, -18});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->farClipPlane = 400;
  cameraObject->AddComponent<CameraBrain>()->blendTime(1.f);

  // The race camera drives the car's virtual camera, the orbit camera the robot's.
  GameObject* carRig = GameObject::Create("CarCameraRig");
  auto* raceCamera = carRig->AddComponent<RaceCamera>();
  raceCamera->playerCar = car;
  raceCamera->distance = 9;
  raceCamera->height = 3.5f;
  raceCamera->pitchAngle = 12;
  auto* carView =
      GameObject::Create("vcam_Car", carRig->transform())->AddComponent<VirtualCamera>();
  carView->priority = 20;
  raceCamera->virtualCamera = carView;

  GameObject* robotRig = GameObject::Create("RobotCameraRig");
  auto* orbit = robotRig->AddComponent<ThirdPersonCamera>();
  orbit->mainTarget = robot->transform();
  CameraState walk;
  walk.name = kDefaultState;
  walk.height = 2.2f;
  walk.defaultDistance = 6.5f;
  walk.rotationOffset = Vector3{12, 0, 0};
  CameraState aim;
  aim.name = kAimState;
  aim.height = 1.9f;
  aim.defaultDistance = 3.5f;
  aim.rotationOffset = Vector3{6, 0, 0};
  orbit->states = {walk, aim};
  orbit->currentStateName = kDefaultState;
  auto* robotView =
      GameObject::Create("vcam_Robot", robotRig->transform())->AddComponent<VirtualCamera>();
  robotView->priority = 10;
  orbit->virtualCamera = robotView;

  auto* input = robot->gameObject()->AddComponent<ThirdPersonInput>();
  input->tpCamera = orbit;
  input->sprintInput = "Fire1";
  input->enabled(false);
  auto* gunner = robot->gameObject()->AddComponent<DemoGunner>();
  gunner->controller = robot;
  gunner->weapons = weapons;
  gunner->view = orbit;
  gunner->targets = BuildTargets();

  GameObject* pilotObject = GameObject::Create("Pilot");
  auto* pilot = pilotObject->AddComponent<DemoPilot>();
  pilot->car = car;
  pilot->carEffects = car->GetComponent<DemoCarEffects>();
  pilot->robot = robot;
  pilot->robotInput = input;
  pilot->robotCamera = orbit;
  pilot->gunner = gunner;
  pilot->carView = carView;
  pilot->robotView = robotView;
  VehicleSystem::Inst().RegisterPlayerVehicle(car);
  return pilotObject;
}

void SetPilotStatus(GameObject* pilot, Text* status, Text* hint) {
  if (auto* p = pilot ? pilot->GetComponent<DemoPilot>() : nullptr) {
    p->status = status;
    p->hint = hint;
  }
}

}  // namespace sc::content::demo

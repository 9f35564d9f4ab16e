#include "content/templates/PlayerTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/bosses/Bosses.h"
#include "content/templates/PackLooks.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Model.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/character/ThirdPersonInput.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/Manager.h"
#include "game/shapes/HeliRotorController.h"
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
constexpr const char* kFireBreath = "Effects/FireBreath";
constexpr const char* kPoisonCloud = "Effects/PoisonCloud";
constexpr const char* kSwirl = "Effects/Swirl";

// Horizontal speeds (m/s) at which the walkers' animators change gait.
constexpr float kWalkSpeed = 0.5f;
constexpr float kRunSpeed = 5.5f;

// Tells a walker's animator how fast its body moves ("Speed"), which picks idle, walk or run.
class GaitSpeed : public Behaviour {
  SC_OBJECT(GaitSpeed, Behaviour)

 public:
  Ref<ThirdPersonController> cont;
  Ref<Animator> anim;

  GaitSpeed() { UseHooks(kUpdate); }

  static void Reflect(Reflector<GaitSpeed>& r) {
    r.Field("cont", &GaitSpeed::cont).Field("anim", &GaitSpeed::anim);
  }

  void Update() override {
    if (!cont || !anim) return;
    Vector3 v = cont->velocity();
    v.y = 0;
    anim->SetFloat("Speed", cont->enabled() ? v.magnitude() : 0.f);
  }
};

// Rolls a vehicle model's wheels with the car's speed and turns the front pair with its steering.
// Only the visible wheels move: the physics wheels stay as the vehicle controller has them.
class WheelSpin : public Behaviour {
  SC_OBJECT(WheelSpin, Behaviour)

 public:
  Ref<VehicleController> car;
  std::vector<Ref<Transform>> wheels;  // FL, FR, RL, RR
  float radius = 0.35f;
  float spin = 0.f;  // degrees, in (-360, 360)

  WheelSpin() { UseHooks(kUpdate); }

  static void Reflect(Reflector<WheelSpin>& r) {
    r.Field("car", &WheelSpin::car)
        .Field("wheels", &WheelSpin::wheels)
        .Field("radius", &WheelSpin::radius)
        .Field("spin", &WheelSpin::spin);
  }

  void Update() override {
    if (!car || radius <= 0.f) return;
    const float turned = car->forwardSpeed() * Time::deltaTime() / radius * 57.2957795f;
    spin = std::fmod(spin + turned, 360.f);
    const Quaternion roll = Quaternion::Euler(spin, 0, 0);
    const Quaternion steer = Quaternion::Euler(0, car->steerAngle(), 0);
    for (size_t i = 0; i < wheels.size(); ++i)
      if (Transform* w = wheels[i].get()) w->localRotation(i < 2 ? steer * roll : roll);
  }
};

// The robot's pack finish. The robot dresses itself in the fitted parts when it first starts,
// so the finish (shine and glow only: the parts keep their colours) goes on in the first
// LateUpdate after that and then rests.
class RobotFinish : public Behaviour {
  SC_OBJECT(RobotFinish, Behaviour)

 public:
  float smoothness = -1.f;
  Color glow = Color::black();

  RobotFinish() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<RobotFinish>& r) {
    r.Field("smoothness", &RobotFinish::smoothness).Field("glow", &RobotFinish::glow);
  }

  void LateUpdate() override {
    PackFinish f;
    f.smoothness = smoothness;
    f.glow = glow;
    ApplyFinish(transform(), f, true);
    enabled(false);
  }
};

// On a controller without a flyer: hides the gameplay pads' flyer buttons, which would only
// turn the player back into the robot.
class HideMissingFlyer : public Behaviour {
  SC_OBJECT(HideMissingFlyer, Behaviour)

 public:
  HideMissingFlyer() { UseHooks(kUpdate); }

  void Update() override {
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      for (Button* b : root->GetComponentsInChildren<Button>(true))
        if (b->gameObject()->name() == "btn_Fly") b->gameObject()->SetActive(false);
    enabled(false);
  }
};

// The body's look: the model's node tree under the body, or nothing (logged) without the file.
Transform* AddModel(GameObject* body, const char* path) {
  ModelPtr model = Models::Load(path);
  if (!model) return nullptr;
  return model->Instantiate(body->transform())->transform();
}

// A state playing the model's clip (its length and events), or without the model a still
// state of the length and events the gameplay needs.
void ClipState(AnimatorController& ctl, const Model* model, const char* state, const char* clip,
               float length, bool loop, std::vector<AnimationEvent> events = {}) {
  AnimationClipPtr c = model ? model->FindClip(clip) : nullptr;
  if (c) {
    AnimatorState& s = ctl.AddClipState(state, c);
    s.loop = loop;
    return;
  }
  AnimatorState& s = ctl.AddState(state, length, loop);
  s.events = std::move(events);
}

void AddGaits(AnimatorController& ctl) {
  ctl.AddParameter("Speed", AnimatorControllerParameterType::Float);
  using M = AnimatorConditionMode;
  ctl.AddTransition("Idle", "Walk", "Speed", M::Greater, kWalkSpeed);
  ctl.AddTransition("Walk", "Idle", "Speed", M::Less, kWalkSpeed);
  ctl.AddTransition("Walk", "Run", "Speed", M::Greater, kRunSpeed);
  ctl.AddTransition("Run", "Walk", "Speed", M::Less, kRunSpeed);
  ctl.crossFade = 0.2f;
}

std::shared_ptr<AnimatorController> RobotAnimations(const Model* model) {
  auto ctl = std::make_shared<AnimatorController>();
  ClipState(*ctl, model, "Idle", "Idle", 1.f, true);
  ClipState(*ctl, model, "Transform", "Transform", 0.8f, false);
  ctl->AddTransition("Transform", "Idle", "TransformDone");
  ClipState(*ctl, model, "Skate_Enter", "Crouch", 0.4f, false);
  ClipState(*ctl, model, "Skate_Exit", "Crouch", 0.4f, false);
  ctl->AddParameter("SkateBoard", AnimatorControllerParameterType::Bool);
  if (model) {
    ClipState(*ctl, model, "Walk", "Walk", 0.8f, true);
    ClipState(*ctl, model, "Run", "Run", 0.55f, true);
    // The power clips carry the power's start and end events.
    for (const char* power : {"Kick", "Throw", "Tornado", "MultiTornado"})
      ClipState(*ctl, model, power, power, 1.f, false);
    AddGaits(*ctl);
  }
  for (const char* power : {"Kick", "Throw", "Tornado", "MultiTornado", "Fire", "Bite"})
    ctl->AddParameter(power, AnimatorControllerParameterType::Trigger);
  return ctl;
}

std::shared_ptr<AnimatorController> DinoAnimations(const Model* model) {
  auto ctl = std::make_shared<AnimatorController>();
  ClipState(*ctl, model, "Idle", "Idle", 1.f, true);
  ClipState(*ctl, model, "Transform", "Transform", 1.f, false);
  ctl->AddTransition("Transform", "Idle", "TransformDone");
  ClipState(*ctl, model, "Fire", "Fire", 2.f, false,
            {AnimationEvent::Int(0.2f, "FireEvent", 1), AnimationEvent::Int(1.8f, "FireEvent", 0)});
  ClipState(*ctl, model, "Walk", "Walk", 1.f, true,
            {AnimationEvent::NoArg(0.f, "Footstep"), AnimationEvent::NoArg(0.5f, "Footstep")});
  if (model) {
    ClipState(*ctl, model, "Run", "Run", 0.6f, true);
    ClipState(*ctl, model, "Bite", "Bite", 0.8f, false);
    AddGaits(*ctl);
  }
  for (const char* power : {"Kick", "Throw", "Tornado", "MultiTornado", "Fire", "Bite"})
    ctl->AddParameter(power, AnimatorControllerParameterType::Trigger);
  return ctl;
}

void AddGaitSpeed(ThirdPersonController* walker, Animator* anim) {
  auto* gait = walker->gameObject()->AddComponent<GaitSpeed>();
  gait->cont = walker;
  gait->anim = anim;
}

void AddWheels(VehicleController* vc, Transform* model, float radius) {
  if (!model) return;
  auto* spin = vc->gameObject()->AddComponent<WheelSpin>();
  spin->car = vc;
  spin->radius = radius;
  for (const char* name : {"Wheel.FL", "Wheel.FR", "Wheel.RL", "Wheel.RR"})
    spin->wheels.emplace_back(model->Find(name));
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

// Sizes a body's model about its origin (the body's feet or wheels' contact) and gives it the
// pack's finish.
void Dress(Transform* model, const PackLook& look, bool keepHue) {
  if (!model) return;
  model->localScale(Vector3::one() * look.scale);
  ApplyFinish(model, look.finish, keepHue);
}

void Handle(ThirdPersonController* walker, const PackHandling& h) {
  walker->moveSpeed = h.walkSpeed;
  walker->sprintSpeed = h.sprintSpeed;
  walker->jumpHeight = h.jumpHeight;
  walker->turnSpeed = h.turnSpeed;
}

void SetHealth(GameObject* body, const PackHandling& h) {
  if (!body->GetComponent<Health>()) body->AddComponent<Health>();
  body->GetComponent<Health>()->maxHealth = static_cast<int>(h.health);
}

GameObject* BuildController(int pack) {
  const PackLook& look = PackLookOf(pack);
  const PackHandling& h = look.handling;
  const bool withFlyer = look.flyer;
  GameObject* root = GameObject::Create(std::string("PlayerController (") + look.name + ")");
  auto* controller = root->AddComponent<PlayerController>();
  Transform* parent = root->transform();

  ThirdPersonController* walker = PackagePrefabs::CreateWalker("Robot", Vector3::zero(), parent);
  walker->gameObject()->AddComponent<ThirdPersonInput>();
  Transform* robotModel = AddModel(walker->gameObject(), "Models/robot");
  auto* robotAnim = walker->gameObject()->AddComponent<Animator>();
  robotAnim->controller =
      RobotAnimations(robotModel ? Models::Load("Models/robot").get() : nullptr);
  robotAnim->avatarRoot = robotModel;
  robotAnim->ikPass = true;
  if (robotModel) AddGaitSpeed(walker, robotAnim);
  auto* robot = walker->gameObject()->AddComponent<PlayerRobot>();
  robot->cont = walker;
  AddPowerRig(walker->gameObject());
  // The aim probe passes through the robot's own body: aiming at it would make the robot shoot
  // itself whenever the camera looks past its shoulder.
  if (const int layer = LayerMask::NameToLayer("Player"); layer >= 0)
    robot->targetLayers = Physics::DefaultRaycastLayers & ~(1u << layer);
  robot->HoverBoard = GameObject::Create("HoverBoard", walker->transform());
  robot->HoverBoard->SetActive(false);
  Handle(walker, h);
  if (robotModel) robotModel->localScale(Vector3::one() * look.scale);
  if (look.finish.smoothness >= 0 || look.finish.glow != Color::black()) {
    auto* finish = walker->gameObject()->AddComponent<RobotFinish>();
    finish->smoothness = look.finish.smoothness;
    finish->glow = look.finish.glow;
  }
  SetHealth(walker->gameObject(), h);
  Finish(robot, Vector3::zero(), "Transform", 0.8f, 4.f * look.scale, 2.f * look.scale, 10.f);

  VehicleController* carVc =
      PackagePrefabs::CreateCar("Car", Vector3::zero(), Quaternion::identity(), parent);
  Transform* carModel = AddModel(carVc->gameObject(), look.carModel);
  AddWheels(carVc, carModel, look.carWheel * look.scale);
  Dress(carModel, look, false);
  carVc->maxEngineTorque = h.carTorque;
  carVc->topSpeed = h.carTopSpeed;
  carVc->maxSteerAngle = h.carSteer;
  if (auto* rb = carVc->GetComponent<Rigidbody>()) rb->mass(h.carMass);
  SetHealth(carVc->gameObject(), h);
  auto* car = carVc->gameObject()->AddComponent<PlayerCar>();
  car->car = carVc;
  Finish(car, Vector3(0, 0.5f, 0), "", 0.f, 7.f * look.scale, 2.5f * look.scale, 8.f);

  VehicleController* truckVc =
      PackagePrefabs::CreateCar("Truck", Vector3::zero(), Quaternion::identity(), parent);
  truckVc->maxEngineTorque = h.truckTorque;
  if (auto* rb = truckVc->GetComponent<Rigidbody>()) rb->mass(h.truckMass);
  Transform* truckModel = AddModel(truckVc->gameObject(), look.truckModel);
  AddWheels(truckVc, truckModel, look.truckWheel * look.scale);
  Dress(truckModel, look, false);
  SetHealth(truckVc->gameObject(), h);
  auto* truck = truckVc->gameObject()->AddComponent<PlayerTruck>();
  truck->car = truckVc;
  Finish(truck, Vector3(0, 1.f, 0), "", 0.f, 9.f * look.scale, 3.5f * look.scale, 10.f);

  ThirdPersonController* dinoWalker = PackagePrefabs::CreateWalker("Dino", Vector3::zero(), parent);
  GameObject* dinoGo = dinoWalker->gameObject();
  dinoGo->AddComponent<ThirdPersonInput>();
  Transform* dinoModel = AddModel(dinoGo, "Models/dino");
  auto* dinoAnim = dinoGo->AddComponent<Animator>();
  dinoAnim->controller = DinoAnimations(dinoModel ? Models::Load("Models/dino").get() : nullptr);
  dinoAnim->avatarRoot = dinoModel;
  if (dinoModel) AddGaitSpeed(dinoWalker, dinoAnim);
  auto* dino = dinoGo->AddComponent<PlayerDino>();
  // The fire breath leaves the mouth and follows the head while it sweeps.
  Transform* head = dinoModel ? dinoModel->Find("Hips/Spine/Chest/Neck/Head") : nullptr;
  dino->firePoint = GameObject::Create("Mouth", head ? head : dinoGo->transform())->transform();
  dino->firePoint->position(Vector3(0, 2.05f, 1.9f));
  dino->FirePrefab = Resources::LoadTemplate(kFireBreath)->transform();
  Handle(dinoWalker, h);
  // The dino is the slower walker of every pack.
  dinoWalker->moveSpeed = h.walkSpeed * 0.85f;
  dinoWalker->sprintSpeed = h.sprintSpeed * 0.85f;
  Dress(dinoModel, look, false);
  SetHealth(dinoGo, h);
  Finish(dino, Vector3::zero(), "Transform", 1.f, 6.f * look.scale, 3.f * look.scale, 12.f);

  if (withFlyer) {
    GameObject* flyGo = GameObject::Create("Fly", parent);
    auto* body = flyGo->AddComponent<Rigidbody>();
    body->mass(50.f);
    body->drag(1.f);
    body->angularDrag(2.f);
    flyGo->AddComponent<SphereCollider>();
    auto* heli = flyGo->AddComponent<HelicopterController>();
    heli->HelicopterModel = body;
    heli->ForwardForce = h.flyForward;
    heli->TurnForce = h.flyTurn;
    // The rotors spin the model's rotor nodes (empty objects without the model).
    Transform* flyModel = AddModel(flyGo, "Models/flyer");
    auto rotorNode = [&](const char* name) {
      Transform* node = flyModel ? flyModel->Find(name) : nullptr;
      return node ? node->gameObject() : GameObject::Create(name, flyGo->transform());
    };
    auto* mainRotor = rotorNode("MainRotor")->AddComponent<HeliRotorController>();
    auto* tailRotor = rotorNode("TailRotor")->AddComponent<HeliRotorController>();
    tailRotor->RotateAxis = HeliRotorController::Axis::X;
    heli->MainRotors.emplace_back(mainRotor);
    heli->SubRotors.emplace_back(tailRotor);
    auto* fly = flyGo->AddComponent<PlayerFly>();
    fly->heli = heli;
    fly->poison = Resources::LoadTemplate(kPoisonCloud);
    fly->swirl = Resources::LoadTemplate(kSwirl);
    Dress(flyModel, look, false);
    SetHealth(flyGo, h);
    // The flyer's rig faces the flyer's heading: a negative distance puts the camera behind it.
    Finish(fly, Vector3(0, 3.f, 0), "", 0.f, -12.f, 5.f, 15.f);
  }
  if (!withFlyer) root->AddComponent<HideMissingFlyer>();
  controller->Reset();
  return root;
}

// One emitter of an effect's look. Every number here is a look: how many, how fast, how long,
// how big (and how much it grows by the end), the colour from birth to death.
struct Look {
  ParticleSprite sprite;
  int burst;
  float rate;
  float duration;
  bool loop;
  float speed, lifetime, size, grow;
  Color from, to;
  ParticleSystemShape shape;
  float radius, angle, gravity;
  uint32_t seed;
};

ParticleSystem* Emitter(GameObject* go, const Look& look) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->sprite = look.sprite;
  ps->burstCount = look.burst;
  ps->rateOverTime = look.rate;
  ps->duration = look.duration;
  ps->loop = look.loop;
  ps->startSpeed = look.speed;
  ps->startLifetime = look.lifetime;
  ps->startSize = look.size;
  ps->endSizeMultiplier = look.grow;
  ps->startColor = look.from;
  ps->colorOverLifetime = true;
  ps->endColor = look.to;
  ps->shape = look.shape;
  ps->shapeRadius = look.radius;
  ps->shapeAngle = look.angle;
  ps->gravityModifier = look.gravity;
  ps->randomInitState = look.seed;
  ps->maxParticles = 400;
  return ps;
}

GameObject* Child(GameObject* parent, const char* name, const Look& look) {
  GameObject* go = GameObject::Create(name, parent->transform());
  Emitter(go, look);
  return go;
}

using Shape = ParticleSystemShape;

// A body swapped without a clip: a burst of grey smoke that billows out and rises as it thins,
// white-hot sparks that streak out and fall, and a short glow at the heart of it.
GameObject* BuildPuff() {
  GameObject* puff = GameObject::Create("TransformPuff");
  Emitter(puff, {ParticleSprite::Smoke, 18, 6.f, 0.4f, false, 2.2f, 1.5f, 1.4f, 2.6f,
                 Color(0.82f, 0.83f, 0.86f, 0.7f), Color(0.45f, 0.46f, 0.5f, 0.f), Shape::Sphere,
                 1.1f, 25.f, -0.06f, 5u});
  Child(puff, "Sparks",
        {ParticleSprite::Spark, 40, 0.f, 0.1f, false, 9.f, 0.6f, 0.14f, 0.4f,
         Color(1.f, 0.9f, 0.55f, 1.f), Color(1.f, 0.4f, 0.1f, 0.f), Shape::Sphere, 0.6f, 25.f, 1.f,
         9u});
  Child(puff, "Glow",
        {ParticleSprite::Round, 2, 0.f, 0.1f, false, 0.f, 0.25f, 2.4f, 1.5f,
         Color(1.f, 0.95f, 0.8f, 0.9f), Color(1.f, 0.7f, 0.3f, 0.f), Shape::Point, 0.01f, 25.f, 0.f,
         13u})
      ->GetComponent<ParticleSystem>()
      ->blend = ParticleBlend::Additive;
  return puff;
}

// The dino's breath while it lasts: tongues of flame that leave the mouth fast, swell and glow
// (adding light), cooling from yellow to red, with dark smoke rolling off their ends.
GameObject* BuildFireBreath() {
  GameObject* fire = GameObject::Create("FireBreath");
  Emitter(fire, {ParticleSprite::Fire, 0, 80.f, 1.f, true, 13.f, 0.7f, 0.7f, 4.5f,
                 Color(1.f, 0.85f, 0.4f, 1.f), Color(0.9f, 0.15f, 0.02f, 0.f), Shape::Cone, 0.1f,
                 9.f, -0.15f, 17u});
  Child(fire, "Smoke",
        {ParticleSprite::Smoke, 0, 18.f, 1.f, true, 9.f, 1.1f, 1.f, 3.2f,
         Color(0.3f, 0.27f, 0.25f, 0.4f), Color(0.2f, 0.19f, 0.18f, 0.f), Shape::Cone, 0.2f, 14.f,
         -0.2f, 19u});
  Child(fire, "Embers",
        {ParticleSprite::Spark, 0, 30.f, 1.f, true, 11.f, 0.7f, 0.08f, 0.5f,
         Color(1.f, 0.75f, 0.3f, 1.f), Color(1.f, 0.3f, 0.05f, 0.f), Shape::Cone, 0.1f, 16.f, 0.4f,
         23u});
  return fire;
}

// The flyer's poison: a sickly green cloud that spreads low over the ground and hangs.
GameObject* BuildPoisonCloud() {
  GameObject* cloud = GameObject::Create("PoisonCloud");
  Emitter(cloud, {ParticleSprite::Smoke, 30, 24.f, 0.25f, false, 4.f, 1.6f, 2.2f, 2.4f,
                  Color(0.55f, 0.85f, 0.25f, 0.65f), Color(0.3f, 0.45f, 0.15f, 0.f), Shape::Sphere,
                  2.f, 25.f, 0.05f, 29u});
  Child(cloud, "Drops",
        {ParticleSprite::Dust, 40, 0.f, 0.1f, false, 6.f, 1.f, 0.25f, 1.f,
         Color(0.75f, 1.f, 0.35f, 0.9f), Color(0.5f, 0.8f, 0.2f, 0.f), Shape::Sphere, 1.f, 25.f,
         0.8f, 31u});
  return cloud;
}

// The flyer's swirl: dust and grit thrown out in a fast ring of pale brown puffs.
GameObject* BuildSwirl() {
  GameObject* swirl = GameObject::Create("Swirl");
  Emitter(swirl, {ParticleSprite::Smoke, 36, 10.f, 0.5f, false, 10.f, 1.2f, 1.6f, 2.8f,
                  Color(0.8f, 0.72f, 0.58f, 0.6f), Color(0.65f, 0.6f, 0.5f, 0.f), Shape::Sphere,
                  1.5f, 25.f, -0.05f, 37u});
  Child(swirl, "Grit",
        {ParticleSprite::Dust, 60, 0.f, 0.1f, false, 14.f, 0.9f, 0.2f, 0.8f,
         Color(0.9f, 0.82f, 0.65f, 1.f), Color(0.7f, 0.62f, 0.5f, 0.f), Shape::Sphere, 1.f, 25.f,
         0.6f, 41u});
  return swirl;
}

}  // namespace

void RegisterPlayerTemplates() {
  RegisterBossTemplates();
  Resources::RegisterTemplate(kPuff, BuildPuff);
  Resources::RegisterTemplate(kFireBreath, BuildFireBreath);
  Resources::RegisterTemplate(kPoisonCloud, BuildPoisonCloud);
  Resources::RegisterTemplate(kSwirl, BuildSwirl);
  for (int pack = 0; pack < static_cast<int>(PackLooks().size()); ++pack)
    Resources::RegisterTemplate("Player/Controllers/" + std::to_string(pack),
                                [pack] { return BuildController(pack); });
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

#include "content/templates/PopulationTemplates.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/audio/GameSounds.h"
#include "content/demo/DemoParts.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/population/AIDino.h"
#include "game/population/AIFly.h"
#include "game/population/AIHumanoid.h"
#include "game/population/AITransformable.h"
#include "game/population/AIVehicle.h"
#include "game/population/Enemy.h"
#include "game/population/EnemyController.h"
#include "game/population/VehicleControl.h"

namespace sc::content {
namespace {

using demo::CubeMesh;
using demo::MakeMaterial;
using demo::MakeShape;
using demo::SphereMesh;

constexpr const char* kPuff = "Effects/TransformPuff";

// The model each kind of body wears (content/models/<name>.glb). A new model for a kind is a
// change of one line here; a kind whose model cannot be loaded is built of plain boxes.
enum class Kind {
  Taxi,
  Sedan,
  Pedestrian,
  Dino,
  Flyer,
  EnemyRobot,
  EnemyCar,
  EnemyTruck,
  EnemyDino,
  EnemyFly
};
struct KindLook {
  Kind kind;
  const char* model;
};
constexpr KindLook kLooks[] = {
    {Kind::Taxi, "Models/taxi"},
    {Kind::Sedan, "Models/sedan"},
    {Kind::Pedestrian, "Models/pedestrian"},
    {Kind::Dino, "Models/dino"},
    {Kind::Flyer, "Models/flyer"},
    {Kind::EnemyRobot, "Models/enemy_robot"},
    {Kind::EnemyCar, "Models/enemy_car"},
    {Kind::EnemyTruck, "Models/enemy_truck"},
    {Kind::EnemyDino, "Models/enemy_dino"},
    {Kind::EnemyFly, "Models/enemy_flyer"},
};

const char* ModelOf(Kind kind) {
  for (const KindLook& look : kLooks)
    if (look.kind == kind) return look.model;
  return nullptr;
}

// How a model's materials are changed: materials whose name holds "Paint" take `paint` (none:
// kept), and those holding "Light" or "Glow" give off `glow` (black: kept).
struct Paintwork {
  std::optional<Color> paint;
  Color glow = Color::black();
};

// Enemies wear the player's models in a dark crimson with red-glowing lights and eyes, so a
// body of the same shape as the player's is never mistaken for it.
const Paintwork kEnemyPaint{Color(0.42f, 0.06f, 0.07f), Color(1.f, 0.12f, 0.05f)};

bool NameHas(const std::string& name, const char* part) {
  return name.find(part) != std::string::npos;
}

// The kind's model under `body`, its materials repainted (copies: the model's own stay as
// they are for everyone else); null without the model. `main` is its first renderer.
Transform* Dress(GameObject* body, Kind kind, const Paintwork& work, Renderer** main = nullptr) {
  const char* path = ModelOf(kind);
  ModelPtr model = path ? Models::Load(path) : nullptr;
  if (!model) return nullptr;
  Transform* root = model->Instantiate(body->transform())->transform();
  std::vector<std::pair<const Material*, MaterialPtr>> copies;
  auto repaint = [&](const MaterialPtr& m) -> MaterialPtr {
    if (!m) return m;
    const bool paint = work.paint && NameHas(m->name, "Paint");
    const bool glow =
        work.glow != Color::black() && (NameHas(m->name, "Light") || NameHas(m->name, "Glow"));
    if (!paint && !glow) return m;
    for (const auto& [from, to] : copies)
      if (from == m.get()) return to;
    auto copy = std::make_shared<Material>(*m);
    if (paint) copy->color = *work.paint;
    if (glow) copy->emissionColor = work.glow;
    copies.emplace_back(m.get(), copy);
    return copy;
  };
  for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
    for (MaterialPtr& m : r->sharedMaterials) m = repaint(m);
    if (main && !*main) *main = r;
  }
  return root;
}

// Idle and walk of the model's clips; the walk plays at `walkSpeed` over the clip's own pace.
std::shared_ptr<AnimatorController> WalkerAnimations(const Model& model) {
  auto ctl = std::make_shared<AnimatorController>();
  for (const char* clip : {"Idle", "Walk"}) {
    if (AnimationClipPtr c = model.FindClip(clip)) {
      // The clips' events (footsteps) cue the player's own bodies; a crowd plays them silent.
      auto silent = std::make_shared<AnimationClip>(*c);
      silent->events.clear();
      ctl->AddClipState(clip, silent).loop = true;
    } else {
      ctl->AddState(clip, 1.f, true);
    }
  }
  ctl->crossFade = 0.2f;
  return ctl;
}

const Color kPaints[] = {
    {0.78f, 0.12f, 0.1f}, {0.15f, 0.3f, 0.7f}, {0.92f, 0.78f, 0.2f}, {0.85f, 0.85f, 0.82f}};
const Color kClothes[] = {{0.25f, 0.45f, 0.3f}, {0.55f, 0.3f, 0.5f}, {0.3f, 0.35f, 0.55f}};

Color Shade(Color c, float s) { return Color(c.r * s, c.g * s, c.b * s); }

Renderer* Box(const char* name, Color c, Vector3 at, Vector3 size, Transform* parent) {
  return MakeShape(name, CubeMesh(), MakeMaterial(name, c), at, size, parent, false)
      ->GetComponent<MeshRenderer>();
}

Renderer* Ball(const char* name, Color c, Vector3 at, float size, Transform* parent) {
  return MakeShape(name, SphereMesh(), MakeMaterial(name, c), at, Vector3::one() * size, parent,
                   false)
      ->GetComponent<MeshRenderer>();
}

// A gun the body aims by turning it: modest damage, so that a few enemies wear the player down
// over a minute rather than at once.
void AddGun(GameObject* body, Vector3 at, float damage) {
  GameObject* gun = GameObject::Create("Gun", body->transform());
  gun->transform()->localPosition(at);
  auto* launcher = gun->AddComponent<WeaponLauncher>();
  launcher->damage = damage;
  launcher->fireRate = 0.9f;
  launcher->range = 60.f;
  launcher->projectileSpeed = 60.f;
  body->AddComponent<WeaponController>();
}

void AddHealth(GameObject* body, int health) {
  body->AddComponent<Health>()->maxHealth = health;
  body->AddComponent<DamageManager>()->HP = static_cast<float>(health);
}

// Idle and walk from the model's clips on `body`, blending on "InputMagnitude" (the speed
// its mover reports); without the clips the body stands still.
Animator* AddWalkAnimator(GameObject* body, Transform* model, Kind kind, float walkAbove) {
  ModelPtr m = Models::Load(ModelOf(kind));
  if (!m || !model) return nullptr;
  auto ctl = WalkerAnimations(*m);
  ctl->AddParameter("InputMagnitude", AnimatorControllerParameterType::Float);
  ctl->AddTransition("Idle", "Walk", "InputMagnitude", AnimatorConditionMode::Greater, walkAbove);
  ctl->AddTransition("Walk", "Idle", "InputMagnitude", AnimatorConditionMode::Less, walkAbove);
  auto* anim = body->AddComponent<Animator>();
  anim->controller = ctl;
  anim->avatarRoot = model;
  return anim;
}

// The car's look (its model, else a body, cabin and glass of boxes in `boxPaint`) and nose.
AIVehicle* OutfitCar(VehicleController* vc, Kind kind, const Paintwork& work, Color boxPaint,
                     float scale) {
  GameObject* go = vc->gameObject();
  Transform* t = go->transform();
  vc->topSpeed = 50.f;
  vc->maxEngineTorque = std::max(vc->maxEngineTorque, 1500.f);
  vc->maxSteerAngle = 38.f;
  vc->highSpeedSteerAngle = 22.f;
  Renderer* body = nullptr;
  if (!Dress(go, kind, work, &body)) {
    body = Box("Body", boxPaint, Vector3(0, 0.8f, 0), Vector3(1.8f, 0.7f, 4.2f) * scale, t);
    Box("Cabin", Shade(boxPaint, 0.8f), Vector3(0, 1.35f * scale, -0.3f),
        Vector3(1.6f, 0.5f, 2.2f) * scale, t);
    Box("Glass", Color(0.2f, 0.25f, 0.3f), Vector3(0, 1.35f * scale, 0.82f),
        Vector3(1.5f, 0.42f, 0.05f) * scale, t);
  }
  Transform* nose = GameObject::Create("RaycastPoint", t)->transform();
  nose->localPosition(Vector3(0, 0.8f, 2.2f * scale));
  auto* ai = go->AddComponent<AIVehicle>();
  ai->forwardSpeed = 30.f;
  ai->steerSpeed = 1.f;
  ai->raycastPoint = nose;
  ai->myBody = body;
  auto* control = go->AddComponent<VehicleControl>();
  control->Wire();
  AddVehicleSounds(go, scale > 1.f);
  return ai;
}

// The traffic: a taxi and sedans in three paints.
struct TrafficLook {
  Kind kind;
  std::optional<Color> paint;
};
const TrafficLook kTraffic[] = {{Kind::Taxi, std::nullopt},
                                {Kind::Sedan, Color(0.15f, 0.3f, 0.7f)},
                                {Kind::Sedan, Color(0.78f, 0.12f, 0.1f)},
                                {Kind::Sedan, Color(0.85f, 0.85f, 0.82f)}};

GameObject* BuildTrafficCar(int look) {
  const TrafficLook& l = kTraffic[look % 4];
  VehicleController* vc = PackagePrefabs::CreateCar("TrafficCar", Vector3::zero());
  OutfitCar(vc, l.kind, Paintwork{l.paint}, kPaints[look % 4], 1.f);
  vc->gameObject()->AddComponent<DamageManager>()->HP = 100.f;
  vc->gameObject()->AddComponent<Effects>();
  return vc->gameObject();
}

// A person: a capsule on a kinematic body (it walks by moving its transform, and a strike
// makes the body dynamic to knock it over).
GameObject* BuildPedestrian(int look) {
  GameObject* go = GameObject::Create("Pedestrian");
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->center(Vector3(0, 0.9f, 0));
  capsule->radius(0.3f);
  capsule->height(1.8f);
  auto* body = go->AddComponent<Rigidbody>();
  body->mass(70.f);
  body->isKinematic(true);
  Transform* t = go->transform();
  auto* item = go->AddComponent<AIHumanoid>();
  item->walkSpeed = 1.3f + 0.2f * static_cast<float>(look % 3);
  Renderer* torso = nullptr;
  if (Transform* model = Dress(go, Kind::Pedestrian, Paintwork{kClothes[look % 3]}, &torso)) {
    item->anim = AddWalkAnimator(go, model, Kind::Pedestrian, 0.2f);
    // The walk clip's steps match 1.4 m/s.
    if (item->anim) item->anim->speed = item->walkSpeed / 1.4f;
  } else {
    torso = Box("Torso", kClothes[look % 3], Vector3(0, 1.1f, 0), Vector3(0.5f, 0.7f, 0.3f), t);
    Box("Legs", Color(0.2f, 0.2f, 0.25f), Vector3(0, 0.38f, 0), Vector3(0.42f, 0.76f, 0.26f), t);
    Ball("Head", Color(0.85f, 0.68f, 0.55f), Vector3(0, 1.65f, 0), 0.32f, t);
  }
  item->myBody = torso;
  go->AddComponent<DamageManager>()->HP = 30.f;
  go->AddComponent<Effects>();
  return go;
}

// The dinosaur's body on a capsule with a navigation agent, a hunter of the player either free
// or as the body of a shape-shifting enemy.
GameObject* DinoBody(const char* name, Kind kind, Color skin, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->center(Vector3(0, 1.2f, 0));
  capsule->radius(0.7f);
  capsule->height(2.4f);
  go->AddComponent<Rigidbody>()->isKinematic(true);
  Transform* t = go->transform();
  Renderer* body = nullptr;
  if (Transform* model = Dress(go, kind, kEnemyPaint, &body)) {
    AddWalkAnimator(go, model, kind, 0.5f);  // EnemyDino reports its agent's speed to it
  } else {
    body = Box("Body", skin, Vector3(0, 1.4f, 0), Vector3(1.2f, 1.3f, 2.6f), t);
    Box("Head", Shade(skin, 1.1f), Vector3(0, 2.3f, 1.5f), Vector3(0.8f, 0.7f, 1.1f), t);
    Box("Tail", Shade(skin, 0.9f), Vector3(0, 1.3f, -2.f), Vector3(0.5f, 0.5f, 1.8f), t);
    for (float side : {-0.4f, 0.4f})
      Box("Leg", Shade(skin, 0.8f), Vector3(side, 0.4f, 0.2f), Vector3(0.35f, 0.8f, 0.5f), t);
  }
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->speed = 5.f;
  agent->radius = 0.7f;
  agent->height = 2.4f;
  agent->stoppingDistance = 12.f;
  AddGun(go, Vector3(0, 2.3f, 2.1f), 4.f);
  AddHealth(go, 200);
  go->AddComponent<AIDino>()->myBody = body;
  auto* dino = go->AddComponent<EnemyDino>();
  dino->Reset();
  go->AddComponent<Effects>();
  AddBodySounds(go, BodyKind::Dino);
  return go;
}

GameObject* FlyBody(const char* name, Kind kind, Color paint, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<SphereCollider>()->radius(0.8f);
  go->AddComponent<Rigidbody>()->isKinematic(true);
  Transform* t = go->transform();
  Renderer* body = nullptr;
  if (!Dress(go, kind, kEnemyPaint, &body)) {
    body = Ball("Body", paint, Vector3::zero(), 1.4f, t);
    Box("Rotor", Color(0.15f, 0.15f, 0.15f), Vector3(0, 0.8f, 0), Vector3(3.f, 0.05f, 0.2f), t);
    Box("Tail", Shade(paint, 0.8f), Vector3(0, 0.1f, -1.3f), Vector3(0.2f, 0.2f, 1.4f), t);
  }
  AddGun(go, Vector3(0, -0.2f, 0.9f), 3.f);
  AddHealth(go, 80);
  auto* fly = go->AddComponent<AIFly>();
  fly->attackZone = Vector2(14.f, 0.f);
  fly->checkRange = 4.f;
  fly->checkRadius = 0.8f;
  fly->speed = 0.8f;
  fly->myBody = body;
  go->AddComponent<EnemyFly>()->Reset();
  go->AddComponent<Effects>();
  AddBodySounds(go, BodyKind::Flyer);
  return go;
}

// `paint` colours the box look without the model; with it every robot wears the enemy paint.
GameObject* RobotBody(const char* name, Color paint, Transform* parent) {
  ThirdPersonController* walker = PackagePrefabs::CreateWalker(name, Vector3::zero(), parent);
  GameObject* go = walker->gameObject();
  Transform* t = go->transform();
  Renderer* torso = nullptr;
  Animator* anim = nullptr;
  if (Transform* model = Dress(go, Kind::EnemyRobot, kEnemyPaint, &torso))
    anim = AddWalkAnimator(go, model, Kind::EnemyRobot, 0.5f);
  else {
    torso = Box("Torso", paint, Vector3(0, 1.25f, 0), Vector3(0.8f, 0.8f, 0.45f), t);
    Box("Legs", Shade(paint, 0.6f), Vector3(0, 0.45f, 0), Vector3(0.6f, 0.9f, 0.35f), t);
    Box("Head", Color(0.75f, 0.75f, 0.78f), Vector3(0, 1.9f, 0), Vector3(0.4f, 0.4f, 0.4f), t);
  }
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->speed = 3.5f;
  agent->stoppingDistance = 8.f;
  AddGun(go, Vector3(0.5f, 1.3f, 0.4f), 3.f);
  AddHealth(go, 300);
  auto* ai = go->AddComponent<ShooterAI>();
  ai->stoppingDistance = 8.f;
  ai->fireRange = 30.f;
  ai->detectionRange = 80.f;
  auto* item = go->AddComponent<AIHumanoid>();
  item->myBody = torso;
  item->anim = anim;
  go->AddComponent<EnemyRobot>()->Reset();
  go->AddComponent<Effects>();
  AddBodySounds(go, BodyKind::Robot);
  return go;
}

template <class Body>
GameObject* CarBody(const char* name, Kind kind, Color paint, float scale, Transform* parent) {
  VehicleController* vc =
      PackagePrefabs::CreateCar(name, Vector3::zero(), Quaternion::identity(), parent);
  if (scale > 1.f) {
    vc->maxEngineTorque = 2400.f;
    for (Transform* child : vc->transform()->children())
      child->localPosition(child->localPosition() * scale);
    if (auto* box = vc->GetComponent<BoxCollider>()) {
      box->center(box->center() * scale);
      box->size(box->size() * scale);
    }
  }
  OutfitCar(vc, kind, kEnemyPaint, paint, scale);
  GameObject* go = vc->gameObject();
  AddGun(go, Vector3(0, 1.6f * scale, 1.f), 4.f);
  AddHealth(go, 300);
  go->AddComponent<Body>()->Reset();
  go->AddComponent<Effects>();
  return go;
}

// Every body switches with the puff effect and starts hidden; the controller's wiring finds
// them as its candidates.
GameObject* BuildEnemy() {
  GameObject* root = GameObject::Create("Enemy");
  Transform* t = root->transform();
  GameObject* bodies[] = {
      RobotBody("Robot", Color(0.55f, 0.15f, 0.15f), t),
      RobotBody("Robot (dark)", Color(0.2f, 0.2f, 0.25f), t),
      CarBody<EnemyCar>("Car", Kind::EnemyCar, Color(0.1f, 0.1f, 0.1f), 1.f, t),
      CarBody<EnemyCar>("Car (purple)", Kind::EnemyCar, Color(0.4f, 0.1f, 0.5f), 1.f, t),
      CarBody<EnemyTruck>("Truck", Kind::EnemyTruck, Color(0.3f, 0.35f, 0.1f), 1.3f, t),
      DinoBody("Dino", Kind::EnemyDino, Color(0.45f, 0.2f, 0.15f), t),
      FlyBody("Fly", Kind::EnemyFly, Color(0.5f, 0.1f, 0.1f), t),
  };
  GameObject* puff = Resources::HasTemplate(kPuff) ? Resources::LoadTemplate(kPuff) : nullptr;
  for (GameObject* body : bodies) {
    if (auto* enemy = body->GetComponent<Enemy>()) enemy->_transformation.effect = puff;
    body->SetActive(false);
  }
  auto* controller = root->AddComponent<EnemyController>();
  controller->Reset();
  auto* item = root->AddComponent<AITransformable>();
  item->Wire();
  return root;
}

GameObject* BuildDino() {
  GameObject* go = DinoBody("Dino", Kind::Dino, Color(0.3f, 0.5f, 0.2f), nullptr);
  return go;
}

GameObject* BuildFlyer() { return FlyBody("Flyer", Kind::Flyer, Color(0.2f, 0.2f, 0.3f), nullptr); }

}  // namespace

std::vector<std::string> TrafficCarTemplates() {
  return {"Population/TrafficCar/0", "Population/TrafficCar/1", "Population/TrafficCar/2",
          "Population/TrafficCar/3"};
}

std::vector<std::string> PedestrianTemplates() {
  return {"Population/Pedestrian/0", "Population/Pedestrian/1", "Population/Pedestrian/2"};
}

void RegisterPopulationTemplates() {
  if (Resources::HasTemplate(kEnemyTemplate)) return;
  const std::vector<std::string> cars = TrafficCarTemplates();
  for (size_t i = 0; i < cars.size(); ++i)
    Resources::RegisterTemplate(cars[i], [i] { return BuildTrafficCar(static_cast<int>(i)); });
  const std::vector<std::string> people = PedestrianTemplates();
  for (size_t i = 0; i < people.size(); ++i)
    Resources::RegisterTemplate(people[i], [i] { return BuildPedestrian(static_cast<int>(i)); });
  Resources::RegisterTemplate(kDinoTemplate, &BuildDino);
  Resources::RegisterTemplate(kFlyerTemplate, &BuildFlyer);
  Resources::RegisterTemplate(kEnemyTemplate, &BuildEnemy);
}

}  // namespace sc::content

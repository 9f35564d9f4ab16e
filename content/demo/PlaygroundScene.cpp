// The packages' playground: a flat yard with a looped track. An AI driver laps the track in a
// car that the race camera follows; a robot walks figure-eights round the yard, sprinting when
// it has the stamina; a turret shoots at a practice target that heals itself after each kill.
// Everything runs by itself, so the scene plays the same headless and in the desktop app.
#include "content/demo/PlaygroundScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace sc::content {
namespace {

constexpr const char* kSceneName = "Playground";
constexpr const char* kSparkPath = "Playground/Spark";

// ---- looks ----

// A cube of side 1 centred on the origin, with flat faces.
MeshPtr Cube() {
  static MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>("PlaygroundCube");
    std::vector<Vector3> v, n;
    std::vector<int> tris;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a) {
      for (float sign : {1.f, -1.f}) {
        const Vector3 normal = axes[a] * sign;
        const Vector3 u = axes[(a + 1) % 3] * 0.5f;
        const Vector3 w = axes[(a + 2) % 3] * 0.5f * sign;
        const Vector3 c = normal * 0.5f;
        const int base = static_cast<int>(v.size());
        for (const Vector3& p : {c - u - w, c + u - w, c + u + w, c - u + w}) {
          v.push_back(p);
          n.push_back(normal);
        }
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
      }
    }
    m->vertices(std::move(v));
    m->normals(std::move(n));
    m->triangles(std::move(tris));
    return m;
  }();
  return mesh;
}

// A box-shaped look (no collider) under `parent`.
Transform* Look(const char* name, Transform* parent, const Vector3& localPos, const Vector3& size,
                Color color) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->localPosition(localPos);
  go->transform()->localScale(size);
  go->AddComponent<MeshFilter>()->mesh = Cube();
  go->AddComponent<MeshRenderer>()->material(std::make_shared<Material>(name, color));
  return go->transform();
}

// ---- behaviours of the playground ----

// Walks its character in figure-eights round the point it started on, sprinting when it has
// stamina to spare. It chases a point that runs along the figure rather than steering by the
// clock alone: open-loop steering drifts a little each lap (sprints and turns do not cancel
// out), and over a long run that walks the robot off the yard into a fall that never ends.
class PlaygroundWalker : public Behaviour {
  SC_OBJECT(PlaygroundWalker, Behaviour)
  float period = 20.f;  // seconds per figure
  float radius = 12.f;  // half the figure's width; it is half as deep
  PlaygroundWalker() { UseHooks(kFixedUpdate); }
  static void Reflect(Reflector<PlaygroundWalker>& r) {
    r.Field("period", &PlaygroundWalker::period).Field("radius", &PlaygroundWalker::radius);
  }
  void Start() override { center_ = transform()->position(); }
  void FixedUpdate() override {
    auto* cc = GetComponent<ThirdPersonController>();
    if (!cc) return;
    // The phase is taken modulo the period in double: after a day and a half of game time a
    // float clock only moves in steps of 1/64 s.
    const double phase = std::fmod(Time::timeAsDouble(), static_cast<double>(period)) / period;
    const float t = static_cast<float>(phase) * 2.f * Mathf::PI;
    const Vector3 goal =
        center_ + Vector3{Mathf::Sin(t), 0.f, Mathf::Sin(t) * Mathf::Cos(t)} * radius;
    Vector3 toGoal = goal - transform()->position();
    toGoal.y = 0.f;
    cc->Move(toGoal * 0.5f);  // full speed from 2 m off the figure
    if (cc->currentStamina >= cc->maxStamina) sprint_ = true;
    if (cc->currentStamina < cc->maxStamina * 0.3f) sprint_ = false;
    cc->Sprint(sprint_);
  }

 private:
  Vector3 center_;
  bool sprint_ = false;
};

// Keeps its weapon controller's current launcher on the target and the trigger held; revives
// the target a moment after it dies.
class PlaygroundTurret : public Behaviour {
  SC_OBJECT(PlaygroundTurret, Behaviour)
  Ref<Health> target;
  Ref<WeaponController> weapons;
  float reviveDelay = 2.f;
  PlaygroundTurret() { UseHooks(kUpdate); }
  static void Reflect(Reflector<PlaygroundTurret>& r) {
    r.Field("target", &PlaygroundTurret::target)
        .Field("weapons", &PlaygroundTurret::weapons)
        .Field("reviveDelay", &PlaygroundTurret::reviveDelay);
  }
  int kills() const { return kills_; }
  void Update() override {
    Health* h = target.get();
    WeaponController* wc = weapons.get();
    if (!h || !wc) return;
    if (h->isDead()) {
      deadFor_ += Time::deltaTime();
      if (deadFor_ >= reviveDelay) {
        h->ResetHealth();
        deadFor_ = 0.f;
        ++kills_;
      }
      return;
    }
    if (WeaponLauncher* l = wc->current()) l->AimAt(h->transform()->position());
    wc->LaunchCurrent();
  }

 private:
  float deadFor_ = 0.f;
  int kills_ = 0;
};

// Counts the car's laps in the log.
class PlaygroundLaps : public Behaviour {
  SC_OBJECT(PlaygroundLaps, Behaviour)
  int laps = 0;
  static void Reflect(Reflector<PlaygroundLaps>& r) {
    r.Field("laps", &PlaygroundLaps::laps).Method("Lap", &PlaygroundLaps::Lap);
  }
  void Lap() {
    ++laps;
    Log::Info("Playground: lap " + std::to_string(laps) + " at " + std::to_string(Time::time()) +
              " s");
  }
};

// ---- building ----

GameObject* BuildSpark() {
  GameObject* spark = GameObject::Create("Spark");
  Look("Flash", spark->transform(), {}, Vector3::one() * 0.3f, Color(1.f, 0.8f, 0.2f, 1.f));
  return spark;
}

void BuildCar(Transform* root) {
  // The track: a 120 m x 70 m rectangle with its corners cut.
  const std::vector<Vector3> track = {{-50, 0, -35}, {50, 0, -35}, {60, 0, -25}, {60, 0, 25},
                                      {50, 0, 35},   {-50, 0, 35}, {-60, 0, 25}, {-60, 0, -25}};
  WaypointContainer* route = PackagePrefabs::CreateRoute("Track", track, root);
  for (const Vector3& p : track)
    Look("Cone", root, p + Vector3{0.f, 0.4f, 0.f}, {0.4f, 0.8f, 0.4f}, Color(1.f, 0.5f, 0.f, 1.f));

  VehicleController* car =
      PackagePrefabs::CreateCar("Car", {-60.f, 0.1f, -15.f}, Quaternion::identity(), root);
  Transform* body = car->transform();
  Look("Body", body, {0.f, 0.8f, 0.f}, {1.8f, 0.7f, 4.2f}, Color(0.8f, 0.1f, 0.1f, 1.f));
  Look("Cabin", body, {0.f, 1.4f, -0.3f}, {1.6f, 0.6f, 2.f}, Color(0.2f, 0.2f, 0.3f, 1.f));
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (const char* n : names) {
    Transform* model = Look(n, root, {}, {0.3f, 0.7f, 0.7f}, Color(0.1f, 0.1f, 0.1f, 1.f));
    car->wheelModels.emplace_back(model);
  }
  auto* driver = car->gameObject()->AddComponent<AIDriver>();
  driver->maximumSpeed = 70.f;
  driver->loop = true;
  driver->waypoints = route;
  auto* laps = car->gameObject()->AddComponent<PlaygroundLaps>();
  driver->onComplete.AddPersistentListener(laps, "Lap");

  GameObject* rig = GameObject::Create("RaceCameraRig", root);
  auto* raceCam = rig->AddComponent<RaceCamera>();
  raceCam->playerCar = car;
  auto* vcam =
      GameObject::Create("RaceVirtualCamera", rig->transform())->AddComponent<VirtualCamera>();
  vcam->priority = 20;
  raceCam->virtualCamera = vcam;
}

void BuildRobot(Transform* root) {
  ThirdPersonController* robot = PackagePrefabs::CreateWalker("Robot", {0.f, 0.05f, 0.f}, root);
  Look("Torso", robot->transform(), {0.f, 1.1f, 0.f}, {0.8f, 1.0f, 0.5f},
       Color(0.3f, 0.5f, 0.9f, 1.f));
  Look("Head", robot->transform(), {0.f, 1.8f, 0.f}, {0.4f, 0.4f, 0.4f},
       Color(0.9f, 0.9f, 0.9f, 1.f));
  Look("Legs", robot->transform(), {0.f, 0.3f, 0.f}, {0.6f, 0.6f, 0.4f},
       Color(0.2f, 0.2f, 0.4f, 1.f));
  robot->gameObject()->AddComponent<Health>();
  robot->gameObject()->AddComponent<PlaygroundWalker>();

  GameObject* rig = GameObject::Create("RobotCameraRig", root);
  auto* tpCam = rig->AddComponent<ThirdPersonCamera>();
  tpCam->mainTarget = robot->transform();
  auto* vcam =
      GameObject::Create("RobotVirtualCamera", rig->transform())->AddComponent<VirtualCamera>();
  vcam->priority = 10;
  tpCam->virtualCamera = vcam;
}

void BuildRange(Transform* root) {
  Transform* target =
      PackagePrefabs::CreateBlock("Target", {20.f, 1.f, 10.f}, {1.f, 2.f, 1.f}, root);
  Look("TargetLook", target, {}, {1.f, 2.f, 1.f}, Color(0.9f, 0.9f, 0.1f, 1.f));
  auto* hp = target->gameObject()->AddComponent<Health>();
  hp->maxHealth = 60;
  hp->currentHealth = 60.f;

  GameObject* turret = GameObject::Create("Turret", root);
  turret->transform()->position({20.f, 0.f, -5.f});
  Look("Base", turret->transform(), {0.f, 0.5f, 0.f}, {1.2f, 1.f, 1.2f},
       Color(0.4f, 0.4f, 0.4f, 1.f));
  GameObject* barrel = GameObject::Create("Barrel", turret->transform());
  barrel->transform()->localPosition({0.f, 1.2f, 0.f});
  Look("BarrelLook", barrel->transform(), {0.f, 0.f, 0.5f}, {0.2f, 0.2f, 1.f},
       Color(0.2f, 0.2f, 0.2f, 1.f));
  auto* launcher = barrel->AddComponent<WeaponLauncher>();
  launcher->fireRate = 0.4f;
  launcher->damage = 10.f;
  launcher->projectileSpeed = 60.f;
  launcher->range = 60.f;
  launcher->muzzleOffset = {0.f, 0.f, 1.1f};
  launcher->showCrosshair = true;
  launcher->hitEffect = Resources::LoadTemplate(kSparkPath);
  launcher->hitEffectLife = 0.3f;
  auto* wc = turret->AddComponent<WeaponController>();
  auto* t = turret->AddComponent<PlaygroundTurret>();
  t->target = hp;
  t->weapons = wc;
}

void BuildPlayground(Scene&) {
  GameObject* root = GameObject::Create("Playground");
  Transform* ground = PackagePrefabs::CreateBlock("Ground", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f},
                                                  root->transform());
  Look("GroundLook", ground, {}, Vector3::one(), Color(0.35f, 0.55f, 0.3f, 1.f));

  GameObject* sun = GameObject::Create("Sun", root->transform());
  sun->transform()->rotation(Quaternion::Euler(50.f, -30.f, 0.f));
  sun->AddComponent<Light>();

  GameObject* main = GameObject::Create("Main Camera", root->transform());
  main->tag("MainCamera");
  main->transform()->position({0.f, 20.f, -60.f});
  main->AddComponent<Camera>();
  main->AddComponent<CameraBrain>();

  BuildCar(root->transform());
  BuildRobot(root->transform());
  BuildRange(root->transform());
}

}  // namespace

void RegisterPlayground() {
  if (!Resources::HasTemplate(kSparkPath)) Resources::RegisterTemplate(kSparkPath, &BuildSpark);
  SceneManager::AddToBuild(kSceneName, &BuildPlayground);
}

}  // namespace sc::content

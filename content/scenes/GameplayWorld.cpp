// A stand-in arena for the gameplay scene until the city arrives: a walled square of ground
// with a crossing of roads, a few blocks, two ramps and some crates to knock about, a sun and a
// sky; the camera rigs of the five shapes, the spawn points and the two modes of the scene.
#include "content/scenes/GameplayWorld.h"

#include <type_traits>

#include "content/demo/DemoParts.h"
#include "content/demo/PlayerLooks.h"
#include "content/scenes/GameplayPopulation.h"
#include "content/templates/PlayerTemplates.h"
#include "content/ui/GameplayScreen.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "game/combat/DamageManager.h"
#include "game/core/Manager.h"
#include "game/modes/Career.h"
#include "game/modes/Freeplay.h"
#include "game/shapes/HelicopterCamera.h"
#include "game/shapes/PlayerController.h"

namespace sc::content {
namespace {

using demo::CubeMesh;
using demo::MakeMaterial;
using demo::MakeShape;

// The mode creates the player's character when the level starts; this gives the copy its
// stand-in looks and weapons as soon as it exists (the templates carry no meshes).
class PlayerOutfit : public Behaviour {
  SC_OBJECT(PlayerOutfit, Behaviour)

 public:
  PlayerOutfit() { UseHooks(kUpdate); }

  void Update() override {
    PlayerController* player = PlayerController::Inst();
    if (!player) return;
    demo::DressPlayer(player, Manager::Inst());
    enabled(false);
  }
};

void BuildArena() {
  RenderSettings::Reset();
  RenderSettings::ambientLight(Color(0.45f, 0.47f, 0.52f));
  RenderSettings::skyboxTop(Color(0.30f, 0.52f, 0.88f));
  RenderSettings::skyboxHorizon(Color(0.82f, 0.88f, 0.95f));
  RenderSettings::skyboxBottom(Color(0.36f, 0.35f, 0.33f));
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->rotation(Quaternion::Euler(50, -35, 0));
  auto* light = sun->AddComponent<Light>();
  light->intensity = 1.05f;
  RenderSettings::sun(light);

  GameObject* arena = GameObject::Create("Arena");
  Transform* a = arena->transform();
  MakeShape("Ground", CubeMesh(), MakeMaterial("Ground", Color(0.36f, 0.46f, 0.32f)),
            Vector3{0, -0.5f, 0}, Vector3{240, 1, 240}, a, true);
  auto asphalt = MakeMaterial("Asphalt", Color(0.24f, 0.25f, 0.27f));
  MakeShape("RoadNS", CubeMesh(), asphalt, Vector3{0, 0.005f, 0}, Vector3{12, 0.01f, 230}, a,
            false);
  MakeShape("RoadEW", CubeMesh(), asphalt, Vector3{0, 0.006f, 0}, Vector3{230, 0.01f, 12}, a,
            false);
  auto wall = MakeMaterial("ArenaWall", Color(0.55f, 0.52f, 0.48f));
  for (int side : {-1, 1}) {
    MakeShape("Wall", CubeMesh(), wall, Vector3{side * 120.f, 2, 0}, Vector3{1, 4, 240}, a, true);
    MakeShape("Wall", CubeMesh(), wall, Vector3{0, 2, side * 120.f}, Vector3{240, 4, 1}, a, true);
  }

  // A block of four buildings in each quarter between the roads.
  const Color facades[] = {{0.78f, 0.74f, 0.68f}, {0.6f, 0.66f, 0.74f}, {0.55f, 0.5f, 0.48f}};
  int n = 0;
  for (int qx : {-1, 1}) {
    for (int qz : {-1, 1}) {
      for (int i = 0; i < 2; ++i, ++n) {
        const float h = 10.f + static_cast<float>((n * 7) % 5) * 4.f;
        const Vector3 at{qx * (24.f + i * 26.f), h / 2, qz * (30.f + (n % 3) * 12.f)};
        MakeShape("Building", CubeMesh(), MakeMaterial("Facade", facades[n % 3]), at,
                  Vector3{16, h, 16}, a, true);
      }
    }
  }

  // Two ramps along the north road to jump the car and the truck.
  auto ramp = MakeMaterial("Ramp", Color(0.85f, 0.7f, 0.2f));
  for (float z : {40.f, -60.f}) {
    GameObject* r =
        MakeShape("Ramp", CubeMesh(), ramp, Vector3{0, 0.9f, z}, Vector3{8, 0.4f, 10}, a, true);
    r->transform()->rotation(Quaternion::Euler(z > 0 ? -12.f : 12.f, 0, 0));
  }

  // Crates stacked by the crossing: pushed by the bodies, broken by their weapons.
  auto wood = MakeMaterial("Crate", Color(0.85f, 0.6f, 0.25f));
  for (int i = 0; i < 6; ++i) {
    const Vector3 at{14.f + (i % 3) * 1.3f, 0.6f + (i / 3) * 1.2f, 14.f};
    GameObject* crate =
        MakeShape("Crate", CubeMesh(), wood, at, Vector3{1.2f, 1.2f, 1.2f}, a, true);
    crate->AddComponent<Rigidbody>()->mass(30);
    crate->AddComponent<DamageManager>()->HP = 80.f;
  }
}

// A camera rig with its virtual camera as the first child, hidden until its shape takes over.
template <class Rig>
Rig* AddRig(const char* name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  auto* vcam = GameObject::Create("VirtualCamera", go->transform())->AddComponent<VirtualCamera>();
  auto* rig = go->AddComponent<Rig>();
  if constexpr (std::is_same_v<Rig, HelicopterCamera>)
    rig->cam = vcam;
  else
    rig->virtualCamera = vcam;
  go->SetActive(false);
  return rig;
}

void BuildRigs(Manager* manager) {
  Transform* parent = GameObject::Create("CameraRigs")->transform();
  struct Entry {
    ShapeID shape;
    GameObject* rig;
  };
  const Entry rigs[] = {
      {ShapeID::Robot, AddRig<ThirdPersonCamera>("RobotRig", parent)->gameObject()},
      {ShapeID::Car, AddRig<RaceCamera>("CarRig", parent)->gameObject()},
      {ShapeID::Truck, AddRig<RaceCamera>("TruckRig", parent)->gameObject()},
      {ShapeID::Dino, AddRig<ThirdPersonCamera>("DinoRig", parent)->gameObject()},
      {ShapeID::Fly, AddRig<HelicopterCamera>("FlyRig", parent)->gameObject()}};
  for (const Entry& e : rigs) manager->associations.push_back({e.shape, e.rig, nullptr});
}

// Spawn points around the crossing, each facing along a road.
Transform* BuildSpawnPoints() {
  GameObject* root = GameObject::Create("PlayerSpawnPositions");
  const struct {
    Vector3 at;
    float heading;
  } points[] = {{{0, 0.1f, -8}, 0.f}, {{-8, 0.1f, 0}, 90.f}, {{8, 0.1f, 0}, -90.f}};
  for (const auto& p : points) {
    Transform* t = GameObject::Create("SpawnPoint", root->transform())->transform();
    t->position(p.at);
    t->eulerAngles(Vector3{0, p.heading, 0});
  }
  return root->transform();
}

// A mode's object starts inactive: the scene manager activates the one the player chose.
template <class M>
M* AddMode(const char* name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetActive(false);
  auto* mode = go->AddComponent<M>();
  mode->defaultPlayerState = ShapeID::Robot;
  return mode;
}

}  // namespace

void BuildGameplayWorld(Manager* manager) {
  // The modes create the player from these templates; they are registered with the game's
  // content, and here as well for a scene list that holds only the game's own scenes.
  if (!Resources::HasTemplate("Player/Controllers/0")) RegisterPlayerTemplates();
  demo::RegisterPlayerLooks();

  BuildArena();
  BuildGameplayPopulation(nullptr);
  if (!manager) return;
  if (manager->TransformationCam) manager->TransformationCam->priority = 20;
  if (!manager->windFX) {
    GameObject* wind = GameObject::Create("WindFX", manager->transform());
    manager->windFX = wind->AddComponent<ParticleSystem>();
    wind->SetActive(false);
  }
  BuildRigs(manager);
  ConnectGameplayScreen(manager);

  Transform* spawns = BuildSpawnPoints();
  Transform* modes = GameObject::Create("Modes")->transform();
  auto* career = AddMode<Career>("Career", modes);
  career->RandomSpawn = true;
  career->playerSpawnPositions = spawns;
  auto* freeplay = AddMode<Freeplay>("Freeplay", modes);
  manager->modes = {career, freeplay};

  GameObject::Create("PlayerOutfit")->AddComponent<PlayerOutfit>();
}

}  // namespace sc::content

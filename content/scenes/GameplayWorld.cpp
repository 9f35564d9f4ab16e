// The gameplay scene's world: the generated city with its spawn points, a sun and a sky; the
// camera rigs of the five shapes and the two modes of the scene.
#include "content/scenes/GameplayWorld.h"

#include <string>
#include <type_traits>
#include <vector>

#include "content/activities/Chairs.h"
#include "content/activities/FootballPitch.h"
#include "content/bosses/Bosses.h"
#include "content/city/City.h"
#include "content/demo/PlayerLooks.h"
#include "content/scenes/GameplayDecor.h"
#include "content/scenes/GameplayPopulation.h"
#include "content/templates/PlayerTemplates.h"
#include "content/ui/GameplayScreen.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "game/bosses/Boss.h"
#include "game/combat/CameraShake.h"
#include "game/core/Manager.h"
#include "game/core/Menu.h"
#include "game/modes/Career.h"
#include "game/modes/Freeplay.h"
#include "game/shapes/HelicopterCamera.h"
#include "game/shapes/PlayerController.h"

namespace sc::content {
namespace {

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

// A bright toy-town day: high sun, blue sky and a light haze that softens the far blocks.
void BuildSky() {
  RenderSettings::Reset();
  RenderSettings::ambientLight(Color(0.47f, 0.49f, 0.55f));
  RenderSettings::skyboxTop(Color(0.30f, 0.52f, 0.88f));
  RenderSettings::skyboxHorizon(Color(0.82f, 0.88f, 0.95f));
  RenderSettings::skyboxBottom(Color(0.36f, 0.35f, 0.33f));
  RenderSettings::fog(true);
  RenderSettings::fogMode(FogMode::Linear);
  RenderSettings::fogColor(Color(0.80f, 0.86f, 0.94f));
  RenderSettings::fogStartDistance(140.f);
  RenderSettings::fogEndDistance(520.f);
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->rotation(Quaternion::Euler(52, -35, 0));
  auto* light = sun->AddComponent<Light>();
  light->intensity = 1.0f;
  RenderSettings::sun(light);
}

// The city's activity spots belong with the scene's interactables, which the robot shows and
// hides (riding the hover board, the rescue mission).
void GatherInteractables(const city::CityInfo& info, Manager* manager) {
  if (!manager || !manager->Interactables || !info.root) return;
  Transform* spots = info.root->Find("Spots");
  if (!spots) return;
  std::vector<Transform*> moving;
  for (Transform* t : spots->children()) {
    const std::string& name = t->gameObject()->name();
    if (name == "InteractableSpot" || name.rfind("ChairSpot_", 0) == 0) moving.push_back(t);
  }
  for (Transform* t : moving) t->SetParent(manager->Interactables->transform(), true);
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

  BuildSky();
  const city::CityInfo info = city::Build(city::kGameplayLayout, nullptr);
  BuildGameplayPopulation(nullptr);
  DecoratePlaza(city::kGameplayLayout);
  if (!manager) return;
  if (manager->TransformationCam) manager->TransformationCam->priority = 20;
  if (!manager->windFX) {
    GameObject* wind = GameObject::Create("WindFX", manager->transform());
    manager->windFX = wind->AddComponent<ParticleSystem>();
    wind->SetActive(false);
  }
  BuildRigs(manager);
  ConnectGameplayScreen(manager);

  GatherInteractables(info, manager);
  // Before the spots are dressed: the rescue's own spot is one of them.
  PlaceRescueStart(manager, info.root);
  // A scene being built is not live yet: its menu is found among its own objects.
  Transform* canvas = nullptr;
  if (const Scene* scene = manager->gameObject()->scene())
    for (GameObject* root : scene->GetRootGameObjects())
      if (root->GetComponent<Menu>()) canvas = root->transform()->Find("Canvas");
  BuildActivities(info.root, manager, canvas);
  Transform* modes = GameObject::Create("Modes")->transform();
  auto* career = AddMode<Career>("Career", modes);
  career->RandomSpawn = true;
  career->playerSpawnPositions = info.playerSpawns;
  RegisterBossTemplates();
  for (Boss* boss : BuildBosses()) career->bosses.emplace_back(boss);
  auto* freeplay = AddMode<Freeplay>("Freeplay", modes);
  manager->modes = {career, freeplay};

  GameObject::Create("PlayerOutfit")->AddComponent<PlayerOutfit>();
  GameObject::Create("CameraShake")->AddComponent<CameraShake>()->enabled(false);
}

}  // namespace sc::content

// The rescue mission's template: the ambulance and its route, the barriers, the hospital, the
// three staged scenes and the countdown.
#include "content/activities/RescueMission.h"

#include <memory>
#include <string>
#include <vector>

#include "content/activities/ChairsMeshes.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/activities/Rescue.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/core/Core.h"
#include "game/core/EffectTemplates.h"
#include "game/shapes/PlayerController.h"

namespace sc::content {
namespace {

using namespace activities;

// Distances along the road from the start (the mission's local +z).
constexpr float kAmbulanceStart = -8.f;
// Measured from the mission's origin, not from the ambulance: the vehicle starts 8 units behind it
// and so has 168 to cover. The route's last point, the goal ring, the hospital and the winning
// shot are all placed from this value.
constexpr float kGoal = 160.f;
constexpr float kBarriers[] = {52.f, 108.f};
// The hospital stands beside the road on the right (+x), its canopy reaching the kerb.
constexpr float kHospitalSide = 15.f;
constexpr int kCanvasOrder = 40;  // over the gameplay screen, under pop-ups

// One slot for the whole program, handed out by reference so that StartRescue can both test it and
// fill it. Nothing here empties it, so another mission can start only once the Ref itself tests
// false.
Ref<Rescue>& Running() {
  static Ref<Rescue> running;
  return running;
}

// Each call makes a material of its own, named after the object, so recolouring one piece leaves
// the others alone. The mesh is taken by value and moved in.
GameObject* Look(const char* name, Transform* parent, MeshPtr mesh, Color emission = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  auto m = std::make_shared<Material>(name, Color::white());
  m->emissionColor = emission;
  go->AddComponent<MeshRenderer>()->material(std::move(m));
  return go;
}

// The van model painted white, with the ambulance's dressing (light bar, stripes, crosses).
void DressAmbulance(GameObject* go) {
  Transform* t = go->transform();
  if (ModelPtr model = Models::Load("Models/van")) {
    Transform* root = model->Instantiate(t)->transform();
    // One white material is shared by every slot whose material name contains "Paint"; other slots
    // and empty ones stay as they are. The loop takes each slot by reference, so it swaps the
    // pointer in the renderer's own list and doesn't edit the model's material.
    auto white = std::make_shared<Material>("AmbulancePaint", Color(0.97f, 0.97f, 0.96f));
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true))
      for (MaterialPtr& m : r->sharedMaterials)
        if (m && m->name.find("Paint") != std::string::npos) m = white;
  }
  // Outside the model check, so the dressing is there even when the van model fails to load.
  Look("Dressing", t, AmbulanceDressingMesh(), Color(0.12f, 0.1f, 0.1f));
}

// Starts from the packaged car and then overrides its weight, hull and wheel places to suit the
// van body. The AIDriver added last is what ties the car to the route, with the player's control
// switched off.
GameObject* BuildAmbulance(Transform* parent, WaypointContainer* route) {
  VehicleController* vc = PackagePrefabs::CreateCar("Ambulance", Vector3(0, 0.3f, kAmbulanceStart),
                                                    Quaternion::identity(), parent);
  GameObject* go = vc->gameObject();
  go->GetComponent<Rigidbody>()->mass(2200.f);
  // Below the wheel centres at 0.6 and far below the hull's centre at 1.3, which keeps the tall
  // body from tipping over in turns.
  go->GetComponent<Rigidbody>()->centerOfMass({0.f, 0.55f, 0.f});
  auto* box = go->GetComponent<BoxCollider>();
  box->center({0.f, 1.3f, 0.f});
  // With the centre at 1.3 the hull spans 0.45 to 2.15 in height. The wheels reach down to 0.6 -
  // 0.38 = 0.22, so the box stays clear of the road.
  box->size({2.0f, 1.7f, 5.0f});
  // Same order as the wheels array below: front left, front right, rear left, rear right. Changing
  // one list without the other puts wheels on the wrong corners.
  const Vector3 places[] = {
      {-0.86f, 0.6f, 1.6f}, {0.86f, 0.6f, 1.6f}, {-0.86f, 0.6f, -1.55f}, {0.86f, 0.6f, -1.55f}};
  WheelCollider* wheels[] = {vc->frontLeftWheel, vc->frontRightWheel, vc->rearLeftWheel,
                             vc->rearRightWheel};
  for (int i = 0; i < 4; ++i) {
    wheels[i]->transform()->localPosition(places[i]);
    wheels[i]->radius(0.38f);
  }
  vc->maxEngineTorque = 3200.f;
  vc->topSpeed = 90.f;
  vc->canControl = false;
  DressAmbulance(go);
  auto* driver = go->AddComponent<AIDriver>();
  driver->waypoints = route;
  driver->maximumSpeed = 55.f;
  // Less than half the shortest gap between waypoints (15, from 145 to 160), so the circles of two
  // neighbours never overlap.
  driver->waypointRadius = 5.f;
  return go;
}

GameObject* BuildBarrier(Transform* parent, float along) {
  constexpr float kWidth = 7.f;
  GameObject* go = Look("RoadBarrier", parent, RoadBarrierMesh(kWidth));
  go->transform()->localPosition({0.f, 0.f, along});
  // The centre at half the height puts the box's bottom on the road, spanning 0 to 0.9. The width
  // is the same constant the mesh was built with, so what is seen and what blocks stay equal.
  auto* box = go->AddComponent<BoxCollider>();
  box->center({0.f, 0.45f, 0.f});
  box->size({kWidth, 0.9f, 0.72f});
  // Too heavy for the ambulance to shove aside; a strike or a few shots clear it.
  go->AddComponent<Rigidbody>()->mass(6000.f);
  auto* dm = go->AddComponent<DamageManager>();
  dm->HP = 80.f;
  dm->MaxHP = 80.f;
  dm->Effect = Resources::LoadTemplate(EffectTemplates::kDust);
  auto* fx = go->AddComponent<Effects>();
  fx->depth = 3;
  // Without a Core the barrier is still built; it just keeps the default effect.
  if (const Core* core = Core::Inst()) fx->Effect = core->sparks;
  return go;
}

// A staged shot: a virtual camera over every other, and a caption at the top of the screen.
GameObject* BuildScene(const char* name, Transform* parent, const char* title, const char* text,
                       Color titleColor) {
  // Camera and caption both hang under this one object, so switching it on or off shows or hides
  // the whole shot. It is returned inactive, or its high-priority camera would compete from the
  // start. The caller still has to aim the camera.
  GameObject* scene = GameObject::Create(name, parent);
  GameObject* cam = GameObject::Create("Camera", scene->transform());
  cam->AddComponent<VirtualCamera>()->priority = 40;
  GameObject* canvas = Stretched("Caption", scene->transform());
  canvas->AddComponent<Canvas>()->sortingOrder(kCanvasOrder);
  // Anchored to the top centre of the screen, so negative offsets go down: the title at 110, the
  // text below it at 200.
  skin::MakeLabel(canvas->transform(), "Title", title, {0.5f, 1.f}, {0.f, -110.f}, {900.f, 110.f},
                  76, TextAnchor::MiddleCenter, titleColor);
  skin::MakeLabel(canvas->transform(), "Text", text, {0.5f, 1.f}, {0.f, -200.f}, {1000.f, 80.f},
                  34);
  scene->SetActive(false);
  return scene;
}

// Relies on the child name BuildScene gives its camera; the two must change together.
Transform* ShotCamera(GameObject* scene) { return scene->transform()->Find("Camera"); }

// Lays everything out around a root at the origin and hands the Rescue component its references as
// the pieces are made. The order matters in places: the route must exist before the ambulance, and
// the ambulance before the losing shot that follows it.
GameObject* BuildRescue() {
  GameObject* root = GameObject::Create("RescueMission");
  Transform* t = root->transform();
  auto* rescue = root->AddComponent<Rescue>();
  // The timer label further down starts with the text "45"; keep the two in step. Covering 168
  // units in this time takes an average of about 3.7 per second, stops at the barriers included.
  rescue->_time = 45.f;
  rescue->InitSceneDuration = 4.f;
  rescue->WinSceneDuration = 4.f;
  rescue->FailSceneDuration = 4.f;
  rescue->clearRadius = 10.f;

  std::vector<Vector3> points;
  // Gives 20, 45, 70, 95, 120 and 145; the next, 170, is past the goal. The goal itself is added
  // after the loop, and the strict comparison keeps it from appearing twice should the steps ever
  // land on it.
  for (float d = 20.f; d < kGoal; d += 25.f) points.emplace_back(0.f, 0.5f, d);
  points.emplace_back(0.f, 0.5f, kGoal);
  WaypointContainer* route = PackagePrefabs::CreateRoute("Route", points, t);
  GameObject* vehicles = GameObject::Create("Vehicles", t);
  GameObject* ambulance = BuildAmbulance(vehicles->transform(), route);
  rescue->ambulance = ambulance->GetComponent<AIDriver>();

  GameObject* barriers = GameObject::Create("Barriers", t);
  for (float along : kBarriers) BuildBarrier(barriers->transform(), along);

  GameObject* hospital = Look("Hospital", t, HospitalMesh());
  hospital->transform()->localPosition({kHospitalSide, 0.f, kGoal + 4.f});
  hospital->transform()->localRotation(Quaternion::Euler(0.f, -90.f, 0.f));
  auto* walls = hospital->AddComponent<BoxCollider>();
  walls->center({0.f, 5.f, 0.f});
  // Sizes are in the hospital's own axes. After the quarter turn the 22 runs along the road (153
  // to 175) and the 12 across it (x from 9 to 21), which leaves the lane free.
  walls->size({22.f, 10.f, 12.f});
  GameObject* goal = Look("Goal", t, SpotRingMesh(), Color(0.6f, 0.1f, 0.1f));
  // Lifted slightly so that the ring doesn't flicker against the road surface.
  goal->transform()->localPosition({0.f, 0.02f, kGoal});
  goal->transform()->localScale({1.6f, 1.f, 1.6f});

  GameObject* robo = GameObject::Create("dummyRobo", t);
  robo->transform()->localPosition({-6.f, 0.1f, 38.f});
  rescue->dummyRobo = robo->transform();

  GameObject* init = BuildScene("InitScene", t, "RESCUE!",
                                "Clear the road: get the ambulance to the hospital in time",
                                skin::Palette::Primary);
  // High over the start, looking down the road at the barriers and the hospital beyond.
  ShotCamera(init)->position({3.f, 10.f, -16.f});
  // These are world coordinates, as is the position above. They match the mission's own only while
  // the root stands at the origin, so the shots must be aimed before PlaceRescue moves the
  // template.
  ShotCamera(init)->LookAt(Vector3(0.f, 0.f, 70.f));
  rescue->InitScene = init;
  GameObject* win = BuildScene("WinScene", t, "PATIENT SAVED!",
                               "The ambulance made it to the hospital", skin::Palette::Good);
  ShotCamera(win)->position({-9.f, 7.f, kGoal + 14.f});
  ShotCamera(win)->LookAt(Vector3(4.f, 1.5f, kGoal));
  rescue->WinScene = win;
  GameObject* fail = BuildScene("FailScene", t, "TOO LATE", "The ambulance did not get through",
                                skin::Palette::Danger);
  // The ambulance can be anywhere along the road when this scene plays, so the shot is tied to it
  // by an offset and not to a fixed place.
  auto* follow = ShotCamera(fail)->gameObject()->GetComponent<VirtualCamera>();
  follow->follow = ambulance->transform();
  follow->lookAt = ambulance->transform();
  follow->followOffset = Vector3(-5.f, 4.f, -10.f);
  rescue->FailScene = fail;

  GameObject* panel = Stretched("TimerPanel", t);
  panel->AddComponent<Canvas>()->sortingOrder(kCanvasOrder);
  rescue->txt_timer = skin::MakeCounter(panel->transform(), "Timer", skin::icon::Heart, "45",
                                        {0.5f, 1.f}, {0.f, -272.f}, {200.f, 64.f});
  skin::MakeLabel(panel->transform(), "Goal", "GET THE AMBULANCE TO THE HOSPITAL", {0.5f, 1.f},
                  {0.f, -324.f}, {700.f, 40.f}, 26);
  panel->SetActive(false);
  rescue->timerPanel = panel;
  return root;
}

}  // namespace

void RegisterRescueTemplate() {
  if (!Resources::HasTemplate(kRescueTemplate))
    Resources::RegisterTemplate(kRescueTemplate, BuildRescue);
}

// Moves the template itself. StartRescue gives Instantiate no pose of its own, so later missions
// begin here, while a copy already made is a separate object and stays where it is.
void PlaceRescue(const Transform& start) {
  RegisterRescueTemplate();
  if (GameObject* source = Resources::LoadTemplate(kRescueTemplate))
    source->transform()->SetPositionAndRotation(start.position(), start.rotation());
}

// Doesn't register the template, so RegisterRescueTemplate or PlaceRescue has to run first. The
// new mission is recorded only once the copy exists, so a failed start doesn't block the next
// attempt.
Rescue* StartRescue() {
  if (Running() || !PlayerController::Inst()) return nullptr;
  GameObject* source = Resources::LoadTemplate(kRescueTemplate);
  GameObject* copy = source ? Instantiate(source) : nullptr;
  if (!copy) return nullptr;
  copy->SetActive(true);
  Rescue* rescue = copy->GetComponent<Rescue>();
  Running() = rescue;
  return rescue;
}

}  // namespace sc::content

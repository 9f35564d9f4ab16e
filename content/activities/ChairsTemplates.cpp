// The chairs' templates, their start functions, and the rescue's place in the gameplay city.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/activities/Chairs.h"
#include "content/activities/ChairsMeshes.h"
#include "content/activities/RescueMission.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/activities/ChairBlade.h"
#include "game/activities/CuttingChair.h"
#include "game/activities/FlyingChair.h"
#include "game/core/Manager.h"
#include "game/shapes/CameraConfig.h"
#include "game/shapes/HeliRotorController.h"
#include "game/shapes/HelicopterController.h"
#include "game/shapes/PlayerController.h"

namespace sc::content {
namespace {

using namespace activities;

// The base colour stays white because the chairs' meshes carry their colours in their vertices; a
// tint here would multiply into them. Black emission adds no glow.
MaterialPtr Painted(const char* name, Color emission = Color::black()) {
  auto m = std::make_shared<Material>(name, Color::white());
  m->emissionColor = emission;
  return m;
}

// Only draws: no collider is added, so the builders shape collisions separately. The caller moves
// the returned object if the part does not belong at the parent's origin.
GameObject* Look(const char* name, Transform* parent, MeshPtr mesh, MaterialPtr material) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->material(std::move(material));
  return go;
}

// A saw biting through: a fast falling buzz over grit, 0.45 s.
AudioClipPtr CutSound() {
  // Built on the first call and kept, so later calls return the same clip without computing the
  // samples again.
  static AudioClipPtr clip = [] {
    const int rate = AudioClip::kDefaultFrequency;
    const int n = static_cast<int>(rate * 0.45f);
    std::vector<float> samples(n);
    // A fixed seed makes the grit the same in every run.
    uint32_t noise = 12345u;
    float phase = 0.f;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / rate;
      // Falls in a straight line from 620 Hz to 240 Hz; halfway, at 0.225 s, it is 430 Hz.
      const float pitch = 620.f - 380.f * (t / 0.45f);
      // The phase is summed sample by sample because the pitch keeps changing, and the wrap below
      // keeps it in 0 to 1 without a jump in the wave.
      phase += pitch / rate;
      phase -= std::floor(phase);
      // Unsigned overflow wraps by definition, which the generator relies on. The top 24 bits,
      // divided by 2^24, become a value from -1 to just under 1.
      noise = noise * 1664525u + 1013904223u;
      const float grit = static_cast<float>(noise >> 8) / 16777216.f * 2.f - 1.f;
      const float saw = phase * 2.f - 1.f;
      // Rises over the first 1/60 s so the clip does not start with a click, then decays to about
      // 0.13 at the end.
      const float envelope = std::min(1.f, t * 60.f) * std::exp(-t * 4.5f);
      // The weights bound the peak at (0.55 + 0.3) * 0.8 = 0.68, inside the -1 to 1 range.
      samples[i] = (saw * 0.55f + grit * 0.3f) * envelope * 0.8f;
    }
    return AudioClip::Create("blade_cut", std::move(samples));
  }();
  return clip;
}

// The chair's guns, fired by the pad's fire buttons by index like the car's and the flyer's: the
// shot the player's other bodies fire, when it is registered.
void AddGuns(GameObject* go, std::initializer_list<Vector3> mounts) {
  auto* wc = go->AddComponent<WeaponController>();
  // With no shot registered the launchers are still built, with a null projectile.
  GameObject* shot =
      Resources::HasTemplate("Shapes/Shot") ? Resources::LoadTemplate("Shapes/Shot") : nullptr;
  int k = 0;
  for (const Vector3& at : mounts) {
    GameObject* mount = GameObject::Create(k == 0 ? "Cannon" : "Gun", go->transform());
    mount->transform()->localPosition(at);
    auto* launcher = mount->AddComponent<WeaponLauncher>();
    launcher->damage = k == 0 ? 40.f : 15.f;
    launcher->fireRate = k == 0 ? 0.5f : 0.2f;
    launcher->projectileSpeed = 60.f;
    launcher->impactForce = 400.f;
    launcher->projectile = shot;
    // Launcher indices follow the order of `mounts`, so reordering a chair's list changes what
    // each pad button fires.
    wc->launchers.emplace_back(launcher);
    ++k;
  }
}

// What every player body needs: the shared health, its camera placement, the puff of a change
// of shape without a clip of its own.
template <class Body>
void FinishBody(Body* body, Vector3 offset, float distance, float height, float angle) {
  GameObject* go = body->gameObject();
  go->AddComponent<Health>()->maxHealth = 500;
  auto* conf = go->AddComponent<CameraConfig>();
  conf->distance = distance;
  conf->height = height;
  conf->angle = angle;
  body->SpawnOffset = offset;
  body->Reset();
  // Written after Reset(), so these values stand whatever Reset() puts in _transformation.
  body->_transformation.animation = "";
  body->_transformation.length = 0.f;
  body->_transformation.effect = Resources::LoadTemplate("Effects/TransformPuff");
  // Switched off last, once every component is set up, so the template itself takes no part in the
  // scene.
  go->SetActive(false);
}

// Takes the package's ready car, with its wheels and controller, and changes its mass, box and
// wheel places into a chair's before hanging the blades, guns and player body on it.
GameObject* BuildBladeChair() {
  VehicleController* vc =
      PackagePrefabs::CreateCar("BladeChair", Vector3::zero(), Quaternion::identity(), nullptr);
  GameObject* go = vc->gameObject();
  Transform* t = go->transform();
  auto* body = go->GetComponent<Rigidbody>();
  body->mass(520.f);
  // Far below the box's centre at 1.05, which helps keep the tall chair from tipping over in
  // turns.
  body->centerOfMass({0.f, 0.35f, 0.f});
  auto* box = go->GetComponent<BoxCollider>();
  box->center({0.f, 1.05f, -0.1f});
  box->size({1.0f, 1.1f, 1.0f});
  // Physics wheels hidden under the disc: wide and short, so the chair spins on the spot.
  const Vector3 places[] = {
      {-0.75f, 0.45f, 0.8f}, {0.75f, 0.45f, 0.8f}, {-0.75f, 0.45f, -0.8f}, {0.75f, 0.45f, -0.8f}};
  // Must keep the order of `places`: front left, front right, rear left, rear right.
  WheelCollider* wheels[] = {vc->frontLeftWheel, vc->frontRightWheel, vc->rearLeftWheel,
                             vc->rearRightWheel};
  for (int i = 0; i < 4; ++i) {
    wheels[i]->transform()->localPosition(places[i]);
    wheels[i]->radius(0.3f);
    wheels[i]->suspensionDistance(0.25f);
  }
  vc->maxEngineTorque = 1100.f;
  vc->topSpeed = 75.f;
  vc->maxSteerAngle = 42.f;
  vc->highSpeedSteerAngle = 20.f;
  vc->driveType = VehicleController::DriveType::AWD;

  Look("Chair", t, BladeChairMesh(), Painted("BladeChair"));
  GameObject* blades = GameObject::Create("Blades", t);
  blades->transform()->localPosition({0.f, 0.34f, 0.f});
  auto* trigger = blades->AddComponent<BoxCollider>();
  trigger->isTrigger(true);
  // Reaches 1.55 from the centre on each side, well past the wheels at 0.75, so the blades touch
  // things before the chair's body does.
  trigger->size({3.1f, 0.44f, 3.1f});
  auto* sound = blades->AddComponent<AudioSource>();
  sound->clip = CutSound();
  sound->playOnAwake = false;
  sound->spatialBlend = 0.6f;
  auto* blade = blades->AddComponent<ChairBlade>();
  blade->_sound = sound;
  GameObject* disc = Look("Disc", blades->transform(), BladeDiscMesh(),
                          Painted("BladeDisc", {0.05f, 0.05f, 0.06f}));
  // The spin sits on the disc, not on its parent, so the trigger box keeps still while the disc
  // makes 2.5 turns a second.
  disc->AddComponent<ChairSpin>()->degreesPerSecond = 900.f;

  // The car pad fires launcher 0 with CANNON and 1 and 2 with GUNS.
  AddGuns(go, {{0.f, 1.3f, 0.7f}, {-0.45f, 1.5f, 0.5f}, {0.45f, 1.5f, 0.5f}});
  auto* chair = go->AddComponent<CuttingChair>();
  chair->car = vc;
  FinishBody(chair, Vector3(0, 0.3f, 0), 6.5f, 3.f, 14.f);
  return go;
}

// Built from an empty object, unlike the blade chair: the rigidbody and box are added here, and
// the same rigidbody is handed to the helicopter controller.
GameObject* BuildFlyingChair() {
  GameObject* go = GameObject::Create("FlyingChair");
  Transform* t = go->transform();
  auto* body = go->AddComponent<Rigidbody>();
  body->mass(50.f);
  body->drag(1.f);
  body->angularDrag(2.f);
  auto* box = go->AddComponent<BoxCollider>();
  box->center({0.f, 1.0f, 0.f});
  box->size({1.2f, 1.9f, 1.2f});
  auto* heli = go->AddComponent<HelicopterController>();
  heli->HelicopterModel = body;
  Look("Chair", t, FlyingChairMesh(), Painted("FlyingChair"));
  GameObject* rotor = Look("Rotor", t, RotorMesh(), Painted("Rotor"));
  // MarkerLook in FootballPitch.cpp repeats this offset for its small copy, so the two have to
  // change together.
  rotor->transform()->localPosition({0.f, 2.72f, -0.56f});
  heli->MainRotors.emplace_back(rotor->AddComponent<HeliRotorController>());
  // The flyer pad fires launchers 0 and 1 with GUNS and 2 with CANNON.
  AddGuns(go, {{-0.5f, 1.2f, 0.6f}, {0.5f, 1.2f, 0.6f}, {0.f, 0.3f, 0.75f}});
  auto* fly = go->AddComponent<FlyingChair>();
  fly->heli = heli;
  fly->poison = Resources::LoadTemplate("Effects/PoisonCloud");
  fly->swirl = Resources::LoadTemplate("Effects/Swirl");
  // Behind and above, looking down at the rider (a negative distance is behind the flyer).
  FinishBody(fly, Vector3(0, 0.2f, 0), -9.f, 4.f, 15.f);
  return go;
}

// Checks the player and the template before copying, so neither failure leaves a chair behind, and
// a copy lacking the wanted component is destroyed. The copy ignores the spot's rotation and
// appears one unit up: a spot at (10, 0, 5) gives (10, 1, 5). Returns null on failure.
template <class Chair>
Chair* StartChair(const char* path, const Vector3& spot) {
  PlayerController* player = PlayerController::Inst();
  if (!player) return nullptr;
  GameObject* source = Resources::LoadTemplate(path);
  if (!source) return nullptr;
  GameObject* copy = Instantiate(source, spot + Vector3::up(), Quaternion::identity());
  auto* chair = copy ? copy->GetComponent<Chair>() : nullptr;
  if (!chair) {
    if (copy) Destroy(copy);
    return nullptr;
  }
  player->TransformTo(chair);
  return chair;
}

// Searches the manager's interactables first and the city's "Spots" second, direct children only.
// The first match wins; null means neither has the name.
Transform* FindSpot(const char* name, Manager* manager, Transform* cityRoot) {
  if (manager && manager->Interactables)
    for (Transform* t : manager->Interactables->transform()->children())
      if (t->gameObject()->name() == name) return t;
  if (cityRoot)
    if (Transform* spots = cityRoot->Find("Spots"))
      for (Transform* t : spots->children())
        if (t->gameObject()->name() == name) return t;
  return nullptr;
}

}  // namespace

// The two templates are registered together, so finding the first is enough to make a repeated
// call do nothing.
void RegisterChairTemplates() {
  if (Resources::HasTemplate(kBladeChairTemplate)) return;
  Resources::RegisterTemplate(kBladeChairTemplate, BuildBladeChair);
  Resources::RegisterTemplate(kFlyingChairTemplate, BuildFlyingChair);
}

CuttingChair* StartBladeChair(const Vector3& spot) {
  return StartChair<CuttingChair>(kBladeChairTemplate, spot);
}

FlyingChair* StartFlyingChair(const Vector3& spot) {
  return StartChair<FlyingChair>(kFlyingChairTemplate, spot);
}

void ChairSpin::Update() {
  Transform* t = transform();
  // The rest position is read on the first update, not at creation, so a builder may still move
  // the object after adding the component.
  if (!placed_) {
    rest_ = t->localPosition();
    placed_ = true;
  }
  // The wrap keeps the angle small, so float precision does not fade over a long session: 350 plus
  // 18 degrees becomes 8.
  angle_ = std::fmod(angle_ + degreesPerSecond * Time::deltaTime(), 360.f);
  t->localRotation(Quaternion::Euler(0.f, angle_, 0.f));
  if (bob != 0.f) {
    // Two radians a second, about 3.1 s for a full rise and fall. The offset is taken from rest_
    // each time, so the bob never drifts.
    phase_ = std::fmod(phase_ + Time::deltaTime() * 2.f, 2.f * Mathf::PI);
    t->localPosition(rest_ + Vector3(0.f, std::sin(phase_) * bob, 0.f));
  }
}

// Without a "RescueStart" the template is still registered, but no mission and no spot are placed.
void PlaceRescueStart(Manager* manager, Transform* cityRoot) {
  RegisterRescueTemplate();
  Transform* start = FindSpot("RescueStart", manager, cityRoot);
  if (!start) return;
  PlaceRescue(*start);
  // The mission starts in the lane; the player picks it up on the kerb beside it.
  Transform* group =
      manager && manager->Interactables ? manager->Interactables->transform() : start;
  // BuildActivities finds this spot by its name among the interactables, so it must be created
  // before that runs in order to be dressed.
  GameObject* spot = GameObject::Create(kRescueSpot, group);
  spot->transform()->SetPositionAndRotation(start->position() + start->right() * 8.f,
                                            start->rotation());
}

}  // namespace sc::content

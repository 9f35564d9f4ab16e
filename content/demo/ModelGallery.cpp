/*
 * Builds display scenes from a table of model rows: one scene with all rows, and one close-up
 * scene per row. The scene builders set the light and lawn first, then PlaceRow has Place load,
 * lift and turn each model and attach the components that animate it. From then on these work by
 * themselves each frame: ClipCycler steps through the animation states and Spinner turns wheels
 * and rotors. In the close-ups, NameTags also moves the labels to follow the models on screen. A
 * model that fails to load leaves a gap in its row.
 */
#include "content/demo/ModelGallery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/demo/DemoParts.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Model.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sc::content {
namespace {

struct Row {
  const char* name;
  std::vector<const char*> models;
  float spacing;  // metres between neighbours
};

// "robot_mix" is not a file: catalogue robot 0's skeleton wearing a part of each of the four
// catalogue robots, the way the assembly screen mixes them.
const std::vector<Row>& Rows() {
  // Built once and kept for the whole run, so references into it stay valid. Positions matter:
  // BuildAll orders the rows by index, and BuildRow treats index 0 as the tall one.
  static const std::vector<Row> rows = {
      {"Bosses", {"rock", "boss_brute", "boss_spider", "boss_wyvern", "power_orb"}, 8},
      {"Player", {"robot", "hoverboard", "car", "truck", "dino", "flyer"}, 5.5f},
      {"Robots", {"robot_0", "robot_1", "robot_2", "robot_3", "robot_mix"}, 2.6f},
      {"Enemies",
       {"enemy_robot", "junior", "enemy_car", "enemy_truck", "enemy_dino", "enemy_flyer"},
       5.5f},
      {"People", {"pedestrian", "pedestrian_1", "pedestrian_2", "deer", "dog", "cat"}, 2.6f},
      {"Cars",
       {"taxi", "sedan", "police", "van", "race_car_0", "race_car_1", "race_car_2", "race_car_3"},
       5.f},
  };
  return rows;
}

// Receives the clips' gameplay events, which here only play to be seen.
class GalleryEvents : public Behaviour {
  SC_OBJECT(GalleryEvents, Behaviour)

 public:
  int received = 0;
  // The names are those the clips' events call. State takes the event's int and Step takes
  // nothing, so a handler has to be registered with the matching signature.
  static void Reflect(Reflector<GalleryEvents>& r) {
    r.Method("KickEvent", &GalleryEvents::State)
        .Method("ThrowEvent", &GalleryEvents::State)
        .Method("TornadoEvent", &GalleryEvents::State)
        .Method("MultiTornadoEvent", &GalleryEvents::State)
        .Method("FireEvent", &GalleryEvents::State)
        .Method("Footstep", &GalleryEvents::Step);
  }
  void State(int) { ++received; }
  void Step() { ++received; }
};

// Plays every state of its animator in turn: a loop twice round, anything else once.
class ClipCycler : public Behaviour {
  SC_OBJECT(ClipCycler, Behaviour)

 public:
  Ref<Animator> anim;
  std::vector<std::string> states;
  // Seconds to stay in the state at the same index. Update reads it without a check, so it must be
  // as long as `states`.
  std::vector<float> holds;
  // Index of the state to play next. Place starts it at the model's position in the row, so that
  // neighbours with the same clips don't move in step.
  int next = 0;
  // Seconds left in the current state; starting at 0 makes the first Update begin one.
  float left = 0;

  ClipCycler() { UseHooks(kUpdate); }

  static void Reflect(Reflector<ClipCycler>& r) {
    r.Field("anim", &ClipCycler::anim)
        .Field("states", &ClipCycler::states)
        .Field("holds", &ClipCycler::holds)
        .Field("next", &ClipCycler::next)
        .Field("left", &ClipCycler::left);
  }

  void Update() override {
    if (!anim || states.empty()) return;
    left -= Time::deltaTime();
    if (left > 0) return;
    // The starting index can exceed the number of states, so it is wrapped: 7 with 3 states starts
    // at state 1.
    const size_t i = static_cast<size_t>(next) % states.size();
    anim->CrossFade(states[i], 0.2f);
    left = holds[i];
    next = static_cast<int>((i + 1) % states.size());
  }
};

// Turns wheels about their axles and rotors about their masts.
class Spinner : public Behaviour {
  SC_OBJECT(Spinner, Behaviour)

 public:
  std::vector<Ref<Transform>> wheels;
  std::vector<Ref<Transform>> rotors;  // main rotors about Y
  std::vector<Ref<Transform>> tails;   // tail rotors about X
  float angle = 0;

  Spinner() { UseHooks(kUpdate); }

  static void Reflect(Reflector<Spinner>& r) {
    r.Field("wheels", &Spinner::wheels)
        .Field("rotors", &Spinner::rotors)
        .Field("tails", &Spinner::tails)
        .Field("angle", &Spinner::angle);
  }

  void Update() override {
    // Wheels turn at 240 degrees a second. The wrap at 360 causes no visible jump because the
    // rotors use whole multiples of the angle: 4 x 360 and 6 x 360 are full turns too.
    angle = std::fmod(angle + 240 * Time::deltaTime(), 360.f);
    for (const Ref<Transform>& w : wheels)
      if (w) w->localRotation(Quaternion::Euler(angle, 0, 0));
    for (const Ref<Transform>& r : rotors)
      if (r) r->localRotation(Quaternion::Euler(0, angle * 4, 0));
    for (const Ref<Transform>& t : tails)
      if (t) t->localRotation(Quaternion::Euler(angle * 6, 0, 0));
  }
};

// Keeps each name tag just under its model's feet on screen.
class NameTags : public Behaviour {
  SC_OBJECT(NameTags, Behaviour)

 public:
  Ref<Canvas> canvas;
  std::vector<Ref<Transform>> models;
  // Paired by index with `models`; an entry whose model or tag is gone is skipped.
  std::vector<Ref<RectTransform>> tags;

  // Runs in LateUpdate so that the tags use the positions left by this frame's Update calls.
  NameTags() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<NameTags>& r) {
    r.Field("canvas", &NameTags::canvas)
        .Field("models", &NameTags::models)
        .Field("tags", &NameTags::tags);
  }

  void LateUpdate() override {
    sc::Camera* camera = sc::Camera::main();
    if (!camera || !canvas) return;
    // The floor keeps the divisions below from dividing by zero if the canvas has no scale yet.
    const float scale = std::max(canvas->scaleFactor(), 1e-3f);
    for (size_t i = 0; i < models.size() && i < tags.size(); ++i) {
      if (!models[i] || !tags[i]) continue;
      Vector3 feet = models[i]->position();
      feet.y = 0;  // under a lifted flyer too
      const Vector3 s = camera->WorldToScreenPoint(feet);
      // Screen pixels are divided by the canvas scale to get canvas units: at scale 1.5, pixel 960
      // becomes 640. This relies on tags anchored at the bottom left, as PlaceRow makes them. The
      // 14 drops the tag below the feet.
      tags[i]->anchoredPosition(Vector2{s.x / scale, s.y / scale - 14});
    }
  }
};

// Swaps a part mesh of one model for the same part of another on the same skeleton.
void WearPart(GameObject* root, const char* part, const Model& from) {
  const int node = from.FindNode(part);
  // A missing part, or a node without a mesh, leaves the model wearing what it had.
  if (node < 0 || from.nodes[static_cast<size_t>(node)].mesh < 0) return;
  const ModelMesh& mesh =
      from.meshes[static_cast<size_t>(from.nodes[static_cast<size_t>(node)].mesh)];
  Transform* t = root->transform()->Find(part);
  auto* r = t ? t->GetComponent<SkinnedMeshRenderer>() : nullptr;
  if (!r) return;
  // Only the meshes and materials change. The renderer keeps its own joints, which is why both
  // models need the same skeleton.
  r->sharedMesh = mesh.mesh;
  r->bindPoseMesh = mesh.mesh;
  std::vector<MaterialPtr> mats;
  // An index outside the material list becomes an empty slot rather than being dropped, so that
  // later materials keep their positions.
  for (int k : mesh.materials)
    mats.push_back(k >= 0 && static_cast<size_t>(k) < from.materials.size()
                       ? from.materials[static_cast<size_t>(k)]
                       : nullptr);
  r->sharedMaterials = std::move(mats);
}

// How far the model's lowest point lies below its origin (a flyer's origin is its hull), so
// that everything stands on the lawn. Node rotations are ignored: rigid parts sit unrotated.
float Lift(const Model& model) {
  // Starting at 0 means a model is raised but never lowered: a lowest point of -0.8 gives a lift
  // of 0.8, one of 0.2 gives none.
  float low = 0;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& n = model.nodes[i];
    if (n.mesh < 0) continue;
    float y = 0;
    // Adds up the heights from the node to its root to get the node's offset in model space; a
    // negative parent index ends the walk.
    for (int k = static_cast<int>(i); k >= 0; k = model.nodes[static_cast<size_t>(k)].parent)
      y += model.nodes[static_cast<size_t>(k)].position.y;
    if (n.skin >= 0) y = 0;  // skinned vertices are in the model's space
    for (const Vector3& v : model.meshes[static_cast<size_t>(n.mesh)].mesh->vertices())
      low = std::min(low, v.y + y);
  }
  return -low;
}

// Returns null if the model can't be loaded. `stagger` picks the clip it starts with.
GameObject* Place(const char* name, Vector3 at, float yaw, int stagger) {
  const bool mix = std::string(name) == "robot_mix";
  ModelPtr model = Models::Load(std::string("Models/") + (mix ? "robot_0" : name));
  if (!model) return nullptr;
  GameObject* root = model->Instantiate();
  root->name(name);
  root->transform()->position(at + Vector3{0, Lift(*model), 0});
  root->transform()->rotation(Quaternion::Euler(0, yaw, 0));
  if (mix) {
    // Part k comes from robot (k + 1) % 4: the head from 1, the torso from 2, the arms from 3 and
    // the legs from 0, the base model itself. A robot that fails to load leaves the base's part in
    // place.
    const char* parts[] = {"Mesh.Head", "Mesh.Torso", "Mesh.Arms", "Mesh.Legs"};
    for (int k = 0; k < 4; ++k)
      if (ModelPtr other = Models::Load("Models/robot_" + std::to_string((k + 1) % 4)))
        WearPart(root, parts[k], *other);
  }

  // Part models carry no clips of their own: they play the robot's, on the same joints.
  ModelPtr clips = model;
  // Needs a skin as well as no clips, so rigid models such as vehicles don't borrow the robot's
  // animation.
  if (model->clips.empty() && !model->skins.empty()) clips = Models::Load("Models/robot");
  if (clips && !clips->clips.empty()) {
    auto ctl = std::make_shared<AnimatorController>();
    auto* cycler = root->AddComponent<ClipCycler>();
    for (const AnimationClipPtr& c : clips->clips) {
      ctl->AddClipState(c->name, c);
      cycler->states.push_back(c->name);
      // Filled together with `states`, which keeps the two lists equally long. A looping 1.2 s
      // clip is held for 2.7 s and a one-shot for 1.5 s; the extra 0.3 s outlasts the 0.2 s
      // cross-fade.
      cycler->holds.push_back(c->length * (c->loop ? 2.f : 1.f) + 0.3f);
    }
    auto* anim = root->AddComponent<Animator>();
    anim->controller = ctl;
    ctl->crossFade = 0.2f;
    // Placed on the animator's own object, to receive the events its clips raise.
    root->AddComponent<GalleryEvents>();
    cycler->anim = Ref<Animator>(anim);
    cycler->next = stagger;
  }

  // Added to every model; where none of the named nodes is found, the lists stay empty and its
  // Update turns nothing.
  auto* spin = root->AddComponent<Spinner>();
  for (const char* w : {"Wheel.FL", "Wheel.FR", "Wheel.RL", "Wheel.RR"})
    if (Transform* t = root->transform()->Find(w)) spin->wheels.emplace_back(t);
  if (Transform* t = root->transform()->Find("MainRotor")) spin->rotors.emplace_back(t);
  if (Transform* t = root->transform()->Find("TailRotor")) spin->tails.emplace_back(t);
  return root;
}

void Lights() {
  // Render settings are shared across scenes, so they are reset before this scene's values go in.
  RenderSettings::Reset();
  RenderSettings::ambientLight(Color(0.5f, 0.53f, 0.6f));
  RenderSettings::skyboxTop(Color(0.25f, 0.5f, 0.9f));
  RenderSettings::skyboxHorizon(Color(0.82f, 0.88f, 0.96f));
  RenderSettings::skyboxBottom(Color(0.4f, 0.4f, 0.38f));
  RenderSettings::fog(true);
  RenderSettings::fogMode(FogMode::Linear);
  // The same colour as the sky's horizon, so the far lawn fades into it without an edge.
  RenderSettings::fogColor(Color(0.82f, 0.88f, 0.96f));
  RenderSettings::fogStartDistance(80);
  RenderSettings::fogEndDistance(300);

  GameObject* sunObject = GameObject::Create("Sun");
  sunObject->transform()->rotation(Quaternion::Euler(45, 35, 0));
  auto* sun = sunObject->AddComponent<Light>();
  sun->color = Color(1, 0.96f, 0.88f);
  sun->intensity = 1.1f;
  sun->shadows = LightShadows::Soft;
  RenderSettings::sun(sun);

  auto grass = std::make_shared<Material>("Lawn", Color(0.8f, 0.9f, 0.75f));
  grass->mainTexture = "grass";
  grass->textureWorldSize = 8;
  // The block is 1 m thick and centred at -0.5, which puts its top at y = 0, the height that Lift
  // and NameTags assume.
  demo::MakeShape("Ground", demo::CubeMesh(), grass, Vector3{0, -0.5f, 0}, Vector3{400, 1, 400},
                  nullptr, false);
}

void MakeCamera(Vector3 at, Vector3 target, float fov) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  if (Tags::IsDefined("MainCamera")) cameraObject->tag("MainCamera");
  cameraObject->transform()->position(at);
  cameraObject->transform()->LookAt(target);
  auto* camera = cameraObject->AddComponent<sc::Camera>();
  camera->fieldOfView = fov;
  camera->farClipPlane = 500;
}

// Models face the camera, which looks up +Z; vehicles turn a little to show a side.
float Yaw(const char* name) {
  const std::string n = name;
  // The rfind call with position 0 is a prefix test, so it covers race_car_0 to race_car_3.
  const bool vehicle = n == "car" || n == "truck" || n == "flyer" || n == "taxi" || n == "sedan" ||
                       n == "police" || n == "van" || n.rfind("race_car", 0) == 0 ||
                       n == "enemy_car" || n == "enemy_truck" || n == "enemy_flyer";
  return vehicle ? 140.f : 180.f;
}

// Centres the row on x = 0 and returns the distance between its outer models: five at 8 m give 32,
// from -16 to 16. The row must not be empty, since size() - 1 is unsigned and would wrap. Without
// `tags` the models get no labels.
float PlaceRow(const Row& row, float z, NameTags* tags = nullptr) {
  const float width = row.spacing * static_cast<float>(row.models.size() - 1);
  for (size_t i = 0; i < row.models.size(); ++i) {
    const Vector3 at{-width / 2 + row.spacing * static_cast<float>(i), 0, z};
    GameObject* model = Place(row.models[i], at, Yaw(row.models[i]), static_cast<int>(i));
    if (!model || !tags) continue;
    Text* label = skin::MakeLabel(tags->transform(), "txt_Name", row.models[i], Vector2{0, 0},
                                  Vector2{0, 0}, Vector2{220, 34}, 24);
    // A pivot at the top middle makes the text hang centred below the point NameTags sets.
    label->rectTransform()->pivot(Vector2{0.5f, 1});
    // Both lists grow together, after the check for a failed load, so a missing model cannot shift
    // the pairs.
    tags->models.emplace_back(model->transform());
    tags->tags.emplace_back(label->rectTransform());
  }
  return width;
}

// Returns the tag keeper, still empty, for PlaceRow to fill; its transform is the canvas, so
// labels made under it are drawn there.
NameTags* MakeCanvas(const std::string& title) {
  GameObject* root = Stretched("Canvas", nullptr);
  auto* canvas = root->AddComponent<Canvas>();
  Text* label = skin::MakeLabel(root->transform(), "txt_Title", title.c_str(), Vector2{0.5f, 1},
                                Vector2{0, -40}, Vector2{600, 56}, 40);
  label->bold(true);
  auto* tags = root->AddComponent<NameTags>();
  tags->canvas = Ref<Canvas>(canvas);
  return tags;
}

void BuildAll(Scene&) {
  Lights();
  // Front to back: the small ones nearest.
  const int order[] = {2, 4, 5, 3, 1, 0};
  float z = 0;
  // Each gap is the distance from that row to the next one back, giving z = 0, 7, 15, 25, 35 and
  // 47; the last is unused padding.
  const float gaps[] = {7, 8, 10, 10, 12, 0};
  for (int k = 0; k < 6; ++k) {
    PlaceRow(Rows()[static_cast<size_t>(order[k])], z);
    z += gaps[k];
  }
  // The returned tag keeper is ignored, so the full gallery shows a title but no names.
  MakeCanvas("MODEL GALLERY");
  MakeCamera(Vector3{0, 18, -22}, Vector3{0, 0, 20}, 45);
}

void BuildRow(size_t index) {
  Lights();
  const Row& row = Rows()[index];
  std::string title = row.name;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const float width = PlaceRow(row, 0, MakeCanvas(title));
  // Far enough back for the row and a margin at a 45 degree (vertical) view at 16:9.
  const float tall = index == 0 ? 4.f : 1.2f;
  // 0.74 is about tan(22.5 degrees) x 16 / 9, the half width seen per metre of distance. The
  // bosses' row is 32 wide, so (16 + 4.8) / 0.74 gives about 28 m; the second term keeps a short
  // row of tall models from being seen too close.
  const float back = std::max((width / 2 + row.spacing * 0.6f) / 0.74f, tall * 3.f);
  MakeCamera(Vector3{0, tall * 0.6f + back * 0.22f, -back}, Vector3{0, tall * 0.5f, 0}, 45);
}

}  // namespace

void RegisterModelGallery() {
  SceneManager::AddToBuild(kModelGalleryScene, &BuildAll);
  // The index is captured by value because the builder runs after this loop has ended. The row's
  // name completes the scene's name, so renaming a row renames its scene.
  for (size_t i = 0; i < Rows().size(); ++i)
    SceneManager::AddToBuild(std::string(kModelGalleryScene) + "." + Rows()[i].name,
                             [i](Scene&) { BuildRow(i); });
}

}  // namespace sc::content

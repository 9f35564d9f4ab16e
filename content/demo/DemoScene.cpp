// The demo scene, the first scene until the game's own scenes exist: a city block of box
// buildings around a plaza, bodies dropping from the sky, a drivable car, a walkable robot,
// and a UI panel with the touch controls - enough to see and play every path of the app.
#include "content/demo/DemoScene.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/demo/DemoParts.h"
#include "content/demo/PlaygroundScene.h"
#include "content/demo/ModelGallery.h"
#include "content/demo/RenderGallery.h"
#include "content/demo/ShapesScene.h"
#include "content/demo/SkinGallery.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/KeyValueStore.h"

namespace sc::content {
namespace demo {
namespace {

// A small deterministic sequence so that the city looks the same on every run.
class Dice {
 public:
  explicit Dice(uint32_t state) : state_(state) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

// Drops a box or a ball over the plaza every `interval` seconds and retires each after
// `lifetime` seconds; counts the drops in the save store.
class DemoDropper : public Behaviour {
  SC_OBJECT(DemoDropper, Behaviour)

 public:
  float interval = 1.5f;
  float lifetime = 14;
  static void Reflect(Reflector<DemoDropper>& r) {
    r.Field("interval", &DemoDropper::interval).Field("lifetime", &DemoDropper::lifetime);
  }
  void Start() override { StartCoroutine(Drop()); }

 private:
  Routine Drop() {
    Dice dice(7);
    for (int n = 0;; ++n) {
      co_await WaitForSeconds{interval};
      GameObject* prop =
          Instantiate(Resources::LoadTemplate(n % 3 == 2 ? "Demo/Ball" : "Demo/Crate"));
      if (!prop) co_return;
      prop->transform()->position(Vector3{dice.Range(-8, 8), 14, dice.Range(2, 14)});
      prop->transform()->rotation(Quaternion::Euler(dice.Range(0, 90), dice.Range(0, 90), 0));
      Destroy(prop, lifetime);
      KeyValueStore& store = KeyValueStore::Current();
      store.SetInt("DemoDrops", store.GetInt("DemoDrops") + 1);
    }
  }
};

GameObject* BuildCrate() {
  GameObject* crate =
      MakeShape("Crate", CubeMesh(), MakeMaterial("Crate", Color(0.85f, 0.6f, 0.25f)),
                Vector3::zero(), Vector3{1.2f, 1.2f, 1.2f}, nullptr, true);
  crate->AddComponent<Rigidbody>()->mass(30);
  return crate;
}

GameObject* BuildBall() {
  GameObject* ball = MakeShape("Ball", SphereMesh(), MakeMaterial("Ball", Color(0.2f, 0.75f, 0.4f)),
                               Vector3::zero(), Vector3{1.4f, 1.4f, 1.4f}, nullptr, true);
  ball->AddComponent<Rigidbody>()->mass(20);
  return ball;
}

}  // namespace

void BuildWorld() {
  RenderSettings::Reset();
  RenderSettings::ambientLight(Color(0.44f, 0.47f, 0.54f));
  RenderSettings::skyboxTop(Color(0.2f, 0.42f, 0.82f));
  RenderSettings::skyboxHorizon(Color(0.78f, 0.86f, 0.95f));
  RenderSettings::skyboxBottom(Color(0.36f, 0.35f, 0.33f));
  RenderSettings::fog(true);
  RenderSettings::fogMode(FogMode::Linear);
  RenderSettings::fogColor(Color(0.78f, 0.86f, 0.95f));
  RenderSettings::fogStartDistance(45);
  RenderSettings::fogEndDistance(240);

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->rotation(Quaternion::Euler(50, -35, 0));
  auto* light = sun->AddComponent<Light>();
  light->color = Color(1, 0.96f, 0.88f);
  light->intensity = 1.05f;
  RenderSettings::sun(light);

  MakeShape("Ground", CubeMesh(), MakeMaterial("Grass", Color(0.33f, 0.45f, 0.3f)),
            Vector3{0, -0.5f, 0}, Vector3{420, 1, 420}, nullptr, true);
  // A wall round the edge of the ground, so that nothing walks or drives off the world. It is
  // thick enough that the car at top speed cannot pass through it in one physics step.
  constexpr float kEdge = 210, kWallHeight = 3, kWallThickness = 4;
  auto kerb = MakeMaterial("EdgeWall", Color(0.5f, 0.5f, 0.47f));
  for (float side : {-1.f, 1.f}) {
    const float at = side * (kEdge - kWallThickness / 2);
    MakeShape("EdgeWall", CubeMesh(), kerb, Vector3{0, kWallHeight / 2, at},
              Vector3{2 * kEdge, kWallHeight, kWallThickness}, nullptr, true);
    MakeShape("EdgeWall", CubeMesh(), kerb, Vector3{at, kWallHeight / 2, 0},
              Vector3{kWallThickness, kWallHeight, 2 * kEdge}, nullptr, true);
  }
  auto asphalt = MakeMaterial("Asphalt", Color(0.24f, 0.25f, 0.27f));
  auto plaza = MakeMaterial("Plaza", Color(0.62f, 0.6f, 0.56f));
  MakeShape("Plaza", CubeMesh(), plaza, Vector3{0, 0.01f, 4}, Vector3{36, 0.02f, 36}, nullptr,
            false);
  for (int i = -3; i <= 3; ++i) {
    MakeShape("RoadX", CubeMesh(), asphalt, Vector3{0, 0.005f, i * 30.f + 4},
              Vector3{220, 0.01f, 8}, nullptr, false);
    MakeShape("RoadZ", CubeMesh(), asphalt, Vector3{i * 30.f, 0.005f, 4}, Vector3{8, 0.01f, 220},
              nullptr, false);
  }

  // Blocks of buildings between the roads, leaving the plaza in the middle free.
  Dice dice(2024);
  const Color palette[] = {{0.78f, 0.74f, 0.68f},
                           {0.6f, 0.66f, 0.74f},
                           {0.85f, 0.82f, 0.75f},
                           {0.55f, 0.5f, 0.48f},
                           {0.7f, 0.78f, 0.8f}};
  std::vector<MaterialPtr> walls;
  for (const Color& c : palette) walls.push_back(MakeMaterial("Wall", c));
  GameObject* city = GameObject::Create("City");
  for (int bx = -3; bx < 3; ++bx) {
    for (int bz = -3; bz < 3; ++bz) {
      if ((bx == -1 || bx == 0) && (bz == -1 || bz == 0)) continue;  // the plaza
      for (int k = 0; k < 2; ++k) {
        const float w = dice.Range(7, 11), d = dice.Range(7, 11), h = dice.Range(6, 34);
        const float x = bx * 30.f + 15 + (k ? 5.5f : -5.5f), z = bz * 30.f + 19 + dice.Range(-4, 4);
        MakeShape("Building", CubeMesh(),
                  walls[static_cast<size_t>(dice.Next() * walls.size()) % walls.size()],
                  Vector3{x, h / 2, z}, Vector3{w, h, d}, city->transform(), true);
      }
    }
  }

  // A painted circle around the plaza's centre.
  GameObject* ring = GameObject::Create("PlazaRing");
  auto* line = ring->AddComponent<LineRenderer>();
  line->loop = true;
  line->startWidth = line->endWidth = 0.35f;
  line->startColor = line->endColor = Color(1, 0.85f, 0.2f, 0.9f);
  std::vector<Vector3> points;
  for (int i = 0; i < 48; ++i) {
    const float a = i * 3.14159265f * 2 / 48;
    points.push_back(Vector3{std::cos(a) * 12, 0.05f, std::sin(a) * 12 + 4});
  }
  line->SetPositions(std::move(points));

  GameObject::Create("Director")->AddComponent<DemoDropper>();
}

}  // namespace demo

namespace {

void BuildDemo(Scene&) {
  demo::BuildWorld();
  GameObject* pilot = demo::BuildActors();
  demo::BuildUi(pilot);
}

}  // namespace

void RegisterDemoScenes() {
  Resources::RegisterTemplate("Demo/Crate", &demo::BuildCrate);
  Resources::RegisterTemplate("Demo/Ball", &demo::BuildBall);
  SceneManager::AddToBuild(demo::kSceneName, &BuildDemo);
  RegisterPlayground();
  RegisterShapesScene();
  RegisterSkinGallery();
  RegisterRenderGallery();
  RegisterModelGallery();
}

}  // namespace sc::content

/*
 * Assembles a static outdoor scene and, once it is running, reports two reference pixels.
 * BuildGallery sets the global render settings first, then creates the sun, camera and shapes, has
 * BuildEffects add the emitters, and ends by adding GalleryStart with a reference to the sun.
 * GalleryStart does the work that needs live objects: it runs the registered emitters ahead, then
 * projects the two points from Probes through the main camera and logs them. The points derive
 * from the pillar constants and the sun's direction, so changing either moves the logged pixels.
 */
#include "content/demo/RenderGallery.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/demo/DemoParts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

namespace sc::content {
namespace {

using demo::CubeMesh;
using demo::MakeShape;
using demo::SphereMesh;

// Centre of the pillar, not its foot: y has to stay half of kPillarHeight (3 of 6) for the box to
// stand on the ground. Probes and BuildGallery both read the two constants, so the logged spots
// follow a moved pillar.
const Vector3 kPillar{-4, 3, 4};
constexpr float kPillarHeight = 6;

// The ground spot where the pillar's half-height point throws its shadow, and its mirror
// image through the pillar's foot (towards the sun, so in the open).
void Probes(Vector3 lightDirection, Vector3& shadow, Vector3& open) {
  const Vector3 mid{kPillar.x, kPillarHeight / 2, kPillar.z};
  // How many lengths of the light's direction lead from the half-height point down to y = 0. The
  // light must point downwards: a level one would divide by zero. For the sun pitched 40 degrees
  // down, t = 3 / 0.643 = 4.67, and the horizontal run is 4.67 * 0.766 = 3.58 m.
  const float t = mid.y / -lightDirection.y;
  const Vector3 run{lightDirection.x * t, 0, lightDirection.z * t};
  // 0.04 is the height of the plaza's top face; both spots have to lie on it so that they show the
  // same material.
  shadow = Vector3{mid.x, 0.04f, mid.z} + run;
  open = Vector3{mid.x, 0.04f, mid.z} - run;
}

// Runs an emitter for a few seconds so that the first picture already shows it in full.
void Warm(ParticleSystem* ps, float seconds) {
  for (float t = 0; t < seconds; t += 1.f / 30) ps->Simulate(1.f / 30);
}

// On the first frame (the scene's objects are live and playing only then): warms the
// emitters and logs where the probes are on screen.
class GalleryStart : public Behaviour {
  SC_OBJECT(GalleryStart, Behaviour)

 public:
  Ref<Light> sun;
  static void Reflect(Reflector<GalleryStart>& r) { r.Field("sun", &GalleryStart::sun); }

  void Start() override {
    // Warming comes before the early return, so the emitters are ready even when a missing camera
    // or sun means that no line is logged.
    for (ParticleSystem* ps : RenderRegistry::particleSystems()) Warm(ps, 3);
    Camera* camera = Camera::main();
    if (!camera || !sun) return;
    Vector3 shadow, open;
    Probes(sun->direction(), shadow, open);
    auto pixel = [&](const Vector3& world) {
      // Screen points count y from the bottom while the log line counts from the top, hence the
      // subtraction below: y = 200 on a 720 pixel screen is logged as 520.
      const Vector3 s = camera->WorldToScreenPoint(world);
      return std::to_string(static_cast<int>(std::lround(s.x))) + " " +
             std::to_string(static_cast<int>(std::lround(Screen::height() - s.y)));
    };
    Log::Info(std::string(kRenderGalleryProbeLine) + " shadow " + pixel(shadow) + " open " +
              pixel(open));
  }
};

// Makes a new material on each call, so changing the returned one affects just the shapes it is
// handed to.
MaterialPtr Surface(const char* name, Color color, const char* texture = "", float worldSize = 0,
                    float smoothness = 0.2f) {
  auto m = std::make_shared<Material>(name, color);
  m->mainTexture = texture;
  m->textureWorldSize = worldSize;
  m->smoothness = smoothness;
  return m;
}

// A flat strip along x with UVs across (u, kerb to kerb) and along (v, one per width), so
// that a road texture runs down its length.
MeshPtr RoadStrip(float length, float width) {
  auto mesh = std::make_shared<Mesh>("RoadStrip");
  // One texture repeat is as long as the road is wide: 160 / 7 gives v of about 22.9 repeats.
  // Width must not be zero.
  const float x = length / 2, z = width / 2, v = length / width;
  mesh->vertices({Vector3{-x, 0, -z}, Vector3{-x, 0, z}, Vector3{x, 0, z}, Vector3{x, 0, -z}});
  mesh->normals({Vector3::up(), Vector3::up(), Vector3::up(), Vector3::up()});
  mesh->uv({Vector2{0, 0}, Vector2{1, 0}, Vector2{1, v}, Vector2{0, v}});
  mesh->triangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

GameObject* Shape(const char* name, const MeshPtr& mesh, const MaterialPtr& material, Vector3 at,
                  Vector3 scale) {
  return MakeShape(name, mesh, material, at, scale, nullptr, false);
}

// Sets what the emitters have in common; the caller fills in colours, sizes, speed, lifetime, rate
// and shape. The random state is fixed so that it does not differ from run to run.
ParticleSystem* Emitter(const char* name, Vector3 at, ParticleSprite sprite) {
  GameObject* obj = GameObject::Create(name);
  obj->transform()->position(at);
  obj->transform()->rotation(Quaternion::Euler(-90, 0, 0));  // the cone points up
  auto* ps = obj->AddComponent<ParticleSystem>();
  ps->sprite = sprite;
  ps->colorOverLifetime = true;
  ps->randomInitState = 5;
  return ps;
}

void BuildEffects() {
  // A brazier: a dark iron box with fire on top and smoke above.
  Shape("Brazier", CubeMesh(), Surface("Iron", Color(0.16f, 0.15f, 0.15f), "", 0, 0.5f),
        Vector3{6, 0.4f, 0}, Vector3{1.4f, 0.8f, 1.4f});
  // Starts just below the brazier's top at 0.8, so the flames rise out of the box. Rate times
  // lifetime gives the steady particle count, 40 * 0.7 = 28, and the end alpha of 0 lets particles
  // fade instead of popping out.
  ParticleSystem* fire = Emitter("Fire", Vector3{6, 0.75f, 0}, ParticleSprite::Fire);
  fire->startColor = Color(1, 0.5f, 0.16f, 0.8f);
  fire->endColor = Color(0.9f, 0.18f, 0.03f, 0);
  fire->startSize = 1.6f;
  fire->endSizeMultiplier = 0.4f;
  fire->startSpeed = 1.8f;
  fire->startLifetime = 0.7f;
  fire->rateOverTime = 40;
  fire->shapeAngle = 6;
  fire->shapeRadius = 0.4f;

  ParticleSystem* smoke = Emitter("Smoke", Vector3{6, 1.8f, 0}, ParticleSprite::Smoke);
  smoke->startColor = Color(0.3f, 0.3f, 0.33f, 0.55f);
  smoke->endColor = Color(0.55f, 0.55f, 0.58f, 0);
  smoke->startSize = 1.2f;
  // Puffs spread from 1.2 to 1.2 * 3.5 = 4.2 while they fade.
  smoke->endSizeMultiplier = 3.5f;
  smoke->startSpeed = 1.3f;
  smoke->startLifetime = 4;
  smoke->rateOverTime = 7;
  smoke->shapeAngle = 18;
  smoke->shapeRadius = 0.3f;

  ParticleSystem* sparks = Emitter("Sparks", Vector3{-9, 0.2f, -1}, ParticleSprite::Spark);
  sparks->startColor = Color(1, 0.9f, 0.5f, 1);
  sparks->endColor = Color(1, 0.4f, 0.1f, 0);
  sparks->startSize = 0.18f;
  sparks->startSpeed = 6.5f;
  sparks->gravityModifier = 1;
  sparks->startLifetime = 1.1f;
  sparks->rateOverTime = 70;
  sparks->shapeAngle = 28;
  sparks->shapeRadius = 0.1f;

  ParticleSystem* dust = Emitter("Dust", Vector3{-2, 0.6f, -7}, ParticleSprite::Dust);
  dust->shape = ParticleSystemShape::Sphere;
  dust->shapeRadius = 3;
  dust->startColor = Color(0.78f, 0.7f, 0.56f, 0.6f);
  dust->endColor = Color(0.78f, 0.7f, 0.56f, 0);
  dust->startSize = 1.6f;
  dust->endSizeMultiplier = 2.5f;
  dust->startSpeed = 0.35f;
  dust->startLifetime = 3;
  dust->rateOverTime = 12;
}

void BuildGallery(Scene&) {
  // The settings are global, so values from an earlier scene are cleared first; a reset further
  // down would wipe the ones set here.
  RenderSettings::Reset();
  RenderSettings::ambientLight(Color(0.46f, 0.5f, 0.58f));
  RenderSettings::skyboxTop(Color(0.22f, 0.45f, 0.85f));
  RenderSettings::skyboxHorizon(Color(0.8f, 0.87f, 0.95f));
  RenderSettings::skyboxBottom(Color(0.38f, 0.37f, 0.35f));
  RenderSettings::fog(true);
  RenderSettings::fogMode(FogMode::Linear);
  // Matches the skybox horizon, so distant ground melts into the sky. The ground's far edge is 224
  // m ahead of the camera, beyond the fog's end at 200.
  RenderSettings::fogColor(Color(0.8f, 0.87f, 0.95f));
  RenderSettings::fogStartDistance(40);
  RenderSettings::fogEndDistance(200);

  GameObject* sunObject = GameObject::Create("Sun");
  // From behind the camera's left shoulder: lit faces towards the camera, shadows running
  // right and away across the plaza.
  sunObject->transform()->rotation(Quaternion::Euler(40, 50, 0));
  auto* sun = sunObject->AddComponent<Light>();
  sun->color = Color(1, 0.95f, 0.86f);
  sun->intensity = 1.1f;
  sun->shadows = LightShadows::Soft;
  RenderSettings::sun(sun);

  GameObject* cameraObject = GameObject::Create("Main Camera");
  if (Tags::IsDefined("MainCamera")) cameraObject->tag("MainCamera");
  cameraObject->transform()->position(Vector3{0, 7.5f, -24});
  cameraObject->transform()->LookAt(Vector3{0, 2, 6});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 50;
  camera->farClipPlane = 400;

  Shape("Ground", CubeMesh(), Surface("Grass", Color::white(), "grass", 8), Vector3{0, -0.5f, 0},
        Vector3{400, 1, 400});
  Shape("Plaza", CubeMesh(), Surface("Concrete", Color::white(), "concrete", 4, 0.3f),
        Vector3{0, 0.02f, 4}, Vector3{28, 0.04f, 20});
  Shape("Road", RoadStrip(160, 7), Surface("Asphalt", Color::white(), "asphalt", 0, 0.35f),
        Vector3{0, 0.03f, -9.5f}, Vector3::one());

  const struct {
    Vector3 at, size;
    Color tint;
  } buildings[] = {
      // Sizes in whole bays of the facade (3 m), so that windows are never cut.
      {{-15, 7.5f, 25}, {12, 15, 9}, Color(0.96f, 0.84f, 0.72f)},
      {{0, 9, 27}, {12, 18, 9}, Color(0.78f, 0.86f, 0.96f)},
      {{15, 6, 25}, {9, 12, 9}, Color(0.95f, 0.94f, 0.88f)},
      {{-30, 10.5f, 30}, {12, 21, 12}, Color(0.86f, 0.8f, 0.9f)},
      {{30, 7.5f, 32}, {12, 15, 12}, Color(0.8f, 0.92f, 0.82f)},
  };
  // Each centre above lies at half the building's height (7.5 for 15), which puts its base at y =
  // 0. The tint differs per building, so each needs its own material.
  for (const auto& b : buildings) {
    auto wall = Surface("Facade", b.tint, "facade", 6, 0.85f);
    Shape("Building", CubeMesh(), wall, b.at, b.size);
  }

  Shape("Pillar", CubeMesh(), Surface("Pillar", Color(0.92f, 0.5f, 0.2f), "", 0, 0.3f), kPillar,
        Vector3{1.6f, kPillarHeight, 1.6f});

  // Matte to glossy.
  const float smoothness[] = {0.05f, 0.5f, 0.95f};
  const Color colors[] = {Color(0.85f, 0.2f, 0.18f), Color(0.92f, 0.92f, 0.9f),
                          Color(0.15f, 0.35f, 0.85f)};
  // Centres are 2.6 apart for balls 2 wide, at x = 1.5, 4.1 and 6.7.
  for (int k = 0; k < 3; ++k)
    Shape("Ball", SphereMesh(), Surface("Ball", colors[k], "", 0, smoothness[k]),
          Vector3{1.5f + 2.6f * k, 1.05f, 9}, Vector3{2, 2, 2});

  auto glass = Surface("Glass", Color(0.6f, 0.85f, 0.95f, 0.35f), "", 0, 0.95f);
  glass->shader = "Transparent";
  Shape("Glass", CubeMesh(), glass, Vector3{-9, 1.25f, 9}, Vector3{3, 2.5f, 1.2f});

  // A street lamp and a screen: light of their own, no shadow on them.
  auto pole = Surface("Pole", Color(0.25f, 0.26f, 0.28f), "", 0, 0.6f);
  auto bulb = Surface("Bulb", Color(1, 0.92f, 0.7f));
  bulb->emissionColor = Color(1, 0.8f, 0.45f);
  // Both lamps share the pole and bulb materials, and the screen's stand reuses pole, so an edit
  // to either shows everywhere it is used. The glow is emission; no Light is added here.
  for (float x : {-11.f, 11.f}) {
    Shape("LampPost", CubeMesh(), pole, Vector3{x, 2, -5}, Vector3{0.2f, 4, 0.2f});
    GameObject* light =
        Shape("Lamp", SphereMesh(), bulb, Vector3{x, 4.1f, -5}, Vector3{0.6f, 0.6f, 0.6f});
    light->GetComponent<MeshRenderer>()->receiveShadows = false;
  }
  auto screen = Surface("Screen", Color(0.05f, 0.06f, 0.08f), "", 0, 0.9f);
  screen->emissionColor = Color(0.2f, 0.75f, 1.0f);
  Shape("Screen", CubeMesh(), screen, Vector3{9, 3.2f, 13}, Vector3{6, 3.4f, 0.25f});
  Shape("ScreenStand", CubeMesh(), pole, Vector3{9, 0.75f, 13.2f}, Vector3{0.3f, 1.5f, 0.3f});

  BuildEffects();
  // Without the sun GalleryStart would return before logging, so it is assigned here, ahead of the
  // first frame.
  GameObject::Create("GalleryStart")->AddComponent<GalleryStart>()->sun = Ref<Light>(sun);
}

}  // namespace

void RegisterRenderGallery() { SceneManager::AddToBuild(kRenderGalleryScene, &BuildGallery); }

}  // namespace sc::content

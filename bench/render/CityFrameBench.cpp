// Building one frame of a city at street level - about 2,000 objects: towers made of a wall
// and a roof part (a dozen shapes, eight facade materials), lamps, trees, benches, parked cars,
// roads and the ground - with the high preset's two shadow cascades, then handing it to the
// null device (the mesh-cache checks a GL device makes, no GL calls).
//
// Counters: draw_calls and triangles (camera view; shadow_triangles for the cascades) as the
// null device counts them, build_ms (the frame builder alone), and ratio: build_ms against
// building the frame of the same city already batched by hand (one merged mesh per material,
// the least CPU work a frame can take for this picture).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "app/platform/FrameBuilder.h"
#include "app/platform/GraphicsSettings.h"
#include "app/platform/NullRenderDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace sc {
namespace {

constexpr int kBlocks = 8;           // per side
constexpr float kBlockPitch = 50.f;  // a 40 m block and a 10 m street
constexpr int kTowerShapes = 12;
constexpr int kFacades = 8;

// Boxes appended to one sub-mesh of a mesh under construction.
struct MeshParts {
  std::vector<Vector3> vertices, normals;
  std::vector<std::vector<int>> subMeshes;

  void Box(int subMesh, Vector3 centre, Vector3 size) {
    if (static_cast<int>(subMeshes.size()) <= subMesh) subMeshes.resize(subMesh + 1);
    const Vector3 axes[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                             Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : axes) {
      const Vector3 u = std::abs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
      const Vector3 w = Vector3::Cross(n, u);
      const int base = static_cast<int>(vertices.size());
      const Vector3 h = size * 0.5f;
      auto scale = [&](Vector3 v) { return Vector3{v.x * h.x, v.y * h.y, v.z * h.z}; };
      const Vector3 c = centre + scale(n);
      vertices.push_back(c - scale(u) - scale(w));
      vertices.push_back(c + scale(u) - scale(w));
      vertices.push_back(c + scale(u) + scale(w));
      vertices.push_back(c - scale(u) + scale(w));
      for (int k = 0; k < 4; ++k) normals.push_back(n);
      subMeshes[subMesh].insert(subMeshes[subMesh].end(),
                                {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  MeshPtr Make(const char* name) const {
    auto m = std::make_shared<Mesh>(name);
    m->vertices(vertices);
    m->normals(normals);
    for (size_t s = 0; s < subMeshes.size(); ++s)
      m->SetTriangles(subMeshes[s], static_cast<int>(s));
    return m;
  }
};

MeshPtr Sphere(int rings, int segments) {
  auto m = std::make_shared<Mesh>("Sphere");
  std::vector<Vector3> v, n;
  std::vector<int> t;
  for (int r = 0; r <= rings; ++r) {
    const float phi = 3.14159265f * r / rings;
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * 3.14159265f * s / segments;
      Vector3 p{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      n.push_back(p);
      v.push_back(p * 0.5f);
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = r * (segments + 1) + s, b = a + segments + 1;
      t.insert(t.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  m->vertices(std::move(v));
  m->normals(std::move(n));
  m->triangles(std::move(t));
  return m;
}

struct CityParts {
  std::vector<MeshPtr> towers;  // sub-mesh 0 walls, 1 roof
  MeshPtr cube, sphere, car;    // car: body, cabin
  std::vector<MaterialPtr> facades;
  MaterialPtr roof, pole, bulb, trunk, crown, bench, carBody, glass, asphalt, grass;
};

CityParts MakeParts() {
  CityParts p;
  for (int i = 0; i < kTowerShapes; ++i) {
    MeshParts parts;
    const float w = 8 + (i % 4) * 2.f, d = 8 + (i / 4) * 2.f, h = 10 + (i * 7 % 12) * 3.f;
    parts.Box(0, {0, h / 2, 0}, {w, h, d});
    parts.Box(1, {0, h + 0.6f, 0}, {w * 0.7f, 1.2f, d * 0.7f});
    parts.Box(1, {w * 0.2f, h + 1.8f, 0}, {1.5f, 1.2f, 1.5f});
    p.towers.push_back(parts.Make("Tower"));
  }
  MeshParts cube;
  cube.Box(0, Vector3::zero(), Vector3::one());
  p.cube = cube.Make("Cube");
  p.sphere = Sphere(10, 16);
  MeshParts car;
  car.Box(0, {0, 0.5f, 0}, {1.8f, 0.8f, 4.2f});
  car.Box(1, {0, 1.2f, -0.3f}, {1.6f, 0.6f, 2.2f});
  p.car = car.Make("Car");
  auto material = [](const char* name, Color c, const char* texture = "") {
    auto m = std::make_shared<Material>(name, c);
    m->mainTexture = texture;
    return m;
  };
  for (int i = 0; i < kFacades; ++i)
    p.facades.push_back(
        material("Facade", Color(0.7f + 0.03f * i, 0.8f, 0.9f - 0.03f * i), "facade"));
  p.roof = material("Roof", Color(0.4f, 0.4f, 0.42f), "concrete");
  p.pole = material("Pole", Color(0.25f, 0.25f, 0.27f));
  p.bulb = material("Bulb", Color(1, 0.9f, 0.7f));
  p.bulb->emissionColor = Color(1, 0.8f, 0.5f);
  p.trunk = material("Trunk", Color(0.4f, 0.3f, 0.2f));
  p.crown = material("Crown", Color(0.3f, 0.55f, 0.25f));
  p.bench = material("Bench", Color(0.55f, 0.4f, 0.25f));
  p.carBody = material("CarBody", Color(0.8f, 0.15f, 0.1f));
  p.glass = material("CarGlass", Color(0.2f, 0.25f, 0.3f));
  p.asphalt = material("Asphalt", Color::white(), "asphalt");
  p.grass = material("Grass", Color::white(), "grass");
  return p;
}

GameObject* Put(const MeshPtr& mesh, std::vector<MaterialPtr> materials, Vector3 at,
                Vector3 scale = Vector3::one(), float yaw = 0) {
  GameObject* obj = GameObject::Create("Thing");
  obj->transform()->position(at);
  obj->transform()->rotation(Quaternion::Euler(0, yaw, 0));
  obj->transform()->localScale(scale);
  obj->AddComponent<MeshFilter>()->mesh = mesh;
  obj->AddComponent<MeshRenderer>()->sharedMaterials = std::move(materials);
  return obj;
}

// The city as placed objects; returns how many.
int BuildCity(const CityParts& p) {
  int count = 0;
  auto put = [&](const MeshPtr& mesh, std::vector<MaterialPtr> materials, Vector3 at,
                 Vector3 scale = Vector3::one(), float yaw = 0) {
    ++count;
    return Put(mesh, std::move(materials), at, scale, yaw);
  };
  const float half = kBlocks * kBlockPitch / 2;
  put(p.cube, {p.grass}, Vector3{0, -0.5f, 0}, Vector3{half * 2 + 100, 1, half * 2 + 100});
  for (int k = 0; k <= kBlocks; ++k) {
    const float at = -half + k * kBlockPitch;
    put(p.cube, {p.asphalt}, Vector3{at, 0.01f, 0}, Vector3{10, 0.02f, half * 2});
    put(p.cube, {p.asphalt}, Vector3{0, 0.01f, at}, Vector3{half * 2, 0.02f, 10});
  }
  uint32_t dice = 12345;
  auto next = [&](int n) {
    dice = dice * 1664525u + 1013904223u;
    return static_cast<int>((dice >> 8) % static_cast<uint32_t>(n));
  };
  for (int bx = 0; bx < kBlocks; ++bx) {
    for (int bz = 0; bz < kBlocks; ++bz) {
      const Vector3 c{-half + (bx + 0.5f) * kBlockPitch, 0, -half + (bz + 0.5f) * kBlockPitch};
      // Ten towers around the block's edge.
      for (int t = 0; t < 10; ++t) {
        const float side = t < 5 ? -14.f : 14.f;
        const Vector3 at = c + Vector3{(t % 5 - 2) * 8.f, 0, side};
        put(p.towers[next(kTowerShapes)], {p.facades[next(kFacades)], p.roof}, at, Vector3::one(),
            t < 5 ? 0.f : 180.f);
      }
      // Lamps at the corners, trees and benches inside, cars parked along the street.
      for (int k = 0; k < 4; ++k) {
        const Vector3 corner = c + Vector3{k & 1 ? 21.f : -21.f, 0, k & 2 ? 21.f : -21.f};
        put(p.cube, {p.pole}, corner + Vector3{0, 2.5f, 0}, Vector3{0.2f, 5, 0.2f});
        put(p.sphere, {p.bulb}, corner + Vector3{0, 5.2f, 0}, Vector3{0.6f, 0.6f, 0.6f})
            ->GetComponent<MeshRenderer>()
            ->receiveShadows = false;
      }
      for (int k = 0; k < 4; ++k) {
        const Vector3 at = c + Vector3{(k - 1.5f) * 7.f, 0, 0};
        put(p.cube, {p.trunk}, at + Vector3{0, 1.2f, 0}, Vector3{0.4f, 2.4f, 0.4f});
        put(p.sphere, {p.crown}, at + Vector3{0, 3.4f, 0}, Vector3{3, 3, 3});
      }
      for (int k = 0; k < 2; ++k)
        put(p.cube, {p.bench}, c + Vector3{k ? 4.f : -4.f, 0.25f, 3}, Vector3{2, 0.5f, 0.6f});
      for (int k = 0; k < 2; ++k)
        put(p.car, {p.carBody, p.glass}, c + Vector3{22.5f, 0, (k - 0.5f) * 16.f});
    }
  }
  return count;
}

// The same picture with every material's triangles merged into one mesh in world space.
void BuildBatchedCity(const CityParts& p) {
  Engine::Reset();
  BuildCity(p);
  struct Merged {
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
  };
  std::map<const Material*, Merged> byMaterial;
  std::map<const Material*, MaterialPtr> owners;
  for (Renderer* r : std::vector<Renderer*>(RenderRegistry::renderers())) {
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    const MeshPtr mesh = mr->mesh();
    const Matrix4x4 m = r->transform()->localToWorldMatrix();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const MaterialPtr& mat =
          r->sharedMaterials[std::min<size_t>(s, r->sharedMaterials.size() - 1)];
      owners[mat.get()] = mat;
      Merged& out = byMaterial[mat.get()];
      const int base = static_cast<int>(out.vertices.size());
      for (size_t v = 0; v < mesh->vertices().size(); ++v) {
        out.vertices.push_back(m.MultiplyPoint3x4(mesh->vertices()[v]));
        out.normals.push_back(m.MultiplyVector(mesh->normals()[v]).normalized());
      }
      for (int index : mesh->GetTriangles(s)) out.triangles.push_back(base + index);
    }
  }
  Engine::Reset();
  for (auto& [key, merged] : byMaterial) {
    auto mesh = std::make_shared<Mesh>("Merged");
    mesh->vertices(std::move(merged.vertices));
    mesh->normals(std::move(merged.normals));
    mesh->triangles(std::move(merged.triangles));
    Put(mesh, {owners[key]}, Vector3::zero());
  }
}

void AddViewAndSun() {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->position(Vector3{1.5f, 1.7f, -kBlocks * kBlockPitch / 2 + 5});
  cam->transform()->rotation(Quaternion::Euler(2, 8, 0));
  auto* camera = cam->AddComponent<Camera>();
  camera->farClipPlane = 500;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->rotation(Quaternion::Euler(50, -30, 0));
  RenderSettings::sun(sun->AddComponent<Light>());
}

struct Timing {
  double buildSeconds = 0;
  uint32_t drawCalls = 0;
  uint64_t triangles = 0, shadowTriangles = 0;
};

Timing Measure(app::FrameBuilder& builder, app::NullRenderDevice& device, app::RenderFrame& frame,
               int frames) {
  app::UiFrame ui;
  Timing t;
  for (int f = 0; f < frames; ++f) {
    auto t0 = std::chrono::steady_clock::now();
    builder.Build(frame, 1280, 720);
    t.buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    device.Draw(frame, ui, nullptr);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  t.buildSeconds /= frames;
  t.drawCalls = device.drawCalls();
  t.triangles = device.triangles();
  t.shadowTriangles = device.shadowTriangles();
  return t;
}

void BM_CityFrame(benchmark::State& state) {
  const CityParts parts = MakeParts();
  const app::ShadowSettings shadows = app::QualityFor(app::GraphicsPreset::High).shadows;

  BuildBatchedCity(parts);
  AddViewAndSun();
  app::FrameBuilder batchedBuilder;
  batchedBuilder.shadowSettings(shadows);
  app::NullRenderDevice batchedDevice;
  app::RenderFrame batchedFrame;
  Measure(batchedBuilder, batchedDevice, batchedFrame, 5);
  const Timing batched = Measure(batchedBuilder, batchedDevice, batchedFrame, 100);

  Engine::Reset();
  const int objects = BuildCity(parts);
  AddViewAndSun();
  app::FrameBuilder builder;
  builder.shadowSettings(shadows);
  app::NullRenderDevice device;
  app::RenderFrame frame;
  Measure(builder, device, frame, 5);  // first uploads, buffers grown

  Timing city;
  int64_t frames = 0;
  for (auto _ : state) {
    const Timing t = Measure(builder, device, frame, 1);
    city.buildSeconds += t.buildSeconds;
    city.drawCalls = t.drawCalls;
    city.triangles = t.triangles;
    city.shadowTriangles = t.shadowTriangles;
    ++frames;
  }
  const double build = city.buildSeconds / static_cast<double>(frames);
  state.counters["objects"] = objects;
  state.counters["draw_calls"] = city.drawCalls;
  state.counters["triangles"] = static_cast<double>(city.triangles);
  state.counters["shadow_triangles"] = static_cast<double>(city.shadowTriangles);
  state.counters["build_ms"] = build * 1000;
  state.counters["batched_build_ms"] = batched.buildSeconds * 1000;
  state.counters["batched_draw_calls"] = batched.drawCalls;
  state.counters["ratio"] = batched.buildSeconds > 0 ? build / batched.buildSeconds : 0;
  state.counters["visible"] = static_cast<double>(frame.instances.size());
  state.counters["casters"] = frame.shadows.casters;
  Engine::Reset();
}
BENCHMARK(BM_CityFrame)->Name("Render/CityFrame")->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

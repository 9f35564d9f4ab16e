// Building one frame of the game's generated city (content/city, the gameplay layout) from the
// street-level camera at the first player spawn, with the high preset's two shadow cascades,
// then handing it to the null device (the mesh-cache checks a GL device makes, no GL calls).
//
// Counters: draw_calls and triangles (camera view; shadow_triangles for the cascades) as the
// null device counts them, build_ms (the frame builder alone, once static batching has merged
// the still city), and ratio: build_ms against building the frame of the same city already
// batched by hand (one merged mesh per material, the least CPU work a frame can take for this
// picture). unbatched_* are the same frame with static batching off; cells_merged and
// warmup_ms what merging cost in the first frames, cell_rebuild_ms
// what one building struck out of the city costs (its cell merged again). objects, visible and
// casters say how much of the city the frame looked at.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "app/platform/FrameBuilder.h"
#include "app/platform/GraphicsSettings.h"
#include "app/platform/NullRenderDevice.h"
#include "content/city/City.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"

namespace sc {
namespace {

struct StreetView {
  Vector3 position;
  Quaternion rotation;
};

// The generated city; returns its renderers' count and where a player standing at the first
// spawn sees it from (eye height, looking along the spawn's heading).
int BuildCity(StreetView& view) {
  const content::city::CityInfo city = content::city::Build(content::city::kGameplayLayout, nullptr);
  Transform* spawn = city.playerSpawns && !city.playerSpawns->children().empty()
                         ? city.playerSpawns->children()[0]
                         : nullptr;
  view.position = (spawn ? spawn->position() : city.bounds.center) + Vector3(0, 1.7f, 0);
  view.rotation = spawn ? Quaternion::Euler(2, spawn->eulerAngles().y, 0) : Quaternion::identity();
  return static_cast<int>(RenderRegistry::renderers().size());
}

GameObject* Put(const MeshPtr& mesh, std::vector<MaterialPtr> materials) {
  GameObject* obj = GameObject::Create("Merged");
  obj->AddComponent<MeshFilter>()->mesh = mesh;
  obj->AddComponent<MeshRenderer>()->sharedMaterials = std::move(materials);
  return obj;
}

// The same picture with every material's triangles merged into one mesh in world space.
void BuildBatchedCity(StreetView& view) {
  Engine::Reset();
  BuildCity(view);
  struct Merged {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
  };
  std::map<const Material*, Merged> byMaterial;
  std::map<const Material*, MaterialPtr> owners;
  for (Renderer* r : std::vector<Renderer*>(RenderRegistry::renderers())) {
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    const MeshPtr mesh = mr ? mr->mesh() : nullptr;
    if (!mesh || r->sharedMaterials.empty()) continue;
    const Matrix4x4 m = r->transform()->localToWorldMatrix();
    const bool normals = mesh->normals().size() == mesh->vertices().size();
    const bool uvs = mesh->uv().size() == mesh->vertices().size();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const MaterialPtr& mat =
          r->sharedMaterials[std::min<size_t>(s, r->sharedMaterials.size() - 1)];
      owners[mat.get()] = mat;
      Merged& out = byMaterial[mat.get()];
      const int base = static_cast<int>(out.vertices.size());
      for (size_t v = 0; v < mesh->vertices().size(); ++v) {
        out.vertices.push_back(m.MultiplyPoint3x4(mesh->vertices()[v]));
        out.normals.push_back(normals ? m.MultiplyVector(mesh->normals()[v]).normalized()
                                      : Vector3::up());
        out.uv.push_back(uvs ? mesh->uv()[v] : Vector2(0, 0));
      }
      for (int index : mesh->GetTriangles(s)) out.triangles.push_back(base + index);
    }
  }
  Engine::Reset();
  for (auto& [key, merged] : byMaterial) {
    auto mesh = std::make_shared<Mesh>("Merged");
    mesh->vertices(std::move(merged.vertices));
    mesh->normals(std::move(merged.normals));
    mesh->uv(std::move(merged.uv));
    mesh->triangles(std::move(merged.triangles));
    Put(mesh, {owners[key]});
  }
}

void AddViewAndSun(const StreetView& view) {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->position(view.position);
  cam->transform()->rotation(view.rotation);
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
  Log::echo(false);
  const app::ShadowSettings shadows = app::QualityFor(app::GraphicsPreset::High).shadows;

  StreetView view;
  BuildBatchedCity(view);
  AddViewAndSun(view);
  app::FrameBuilder batchedBuilder;
  batchedBuilder.shadowSettings(shadows);
  app::NullRenderDevice batchedDevice;
  app::RenderFrame batchedFrame;
  Measure(batchedBuilder, batchedDevice, batchedFrame, 5);
  const Timing batched = Measure(batchedBuilder, batchedDevice, batchedFrame, 100);

  // The same city with static batching off: every building drawn on its own.
  Engine::Reset();
  StaticBatching::enabled(false);
  BuildCity(view);
  AddViewAndSun(view);
  Timing unbatched;
  {
    app::FrameBuilder b;
    b.shadowSettings(shadows);
    app::NullRenderDevice d;
    app::RenderFrame f;
    Measure(b, d, f, 5);
    unbatched = Measure(b, d, f, 50);
  }
  StaticBatching::enabled(true);

  Engine::Reset();
  const int objects = BuildCity(view);
  AddViewAndSun(view);
  app::FrameBuilder builder;
  builder.shadowSettings(shadows);
  app::NullRenderDevice device;
  app::RenderFrame frame;
  // First uploads, buffers grown, and the still city merged into its cells.
  const uint64_t rebuildsBefore = StaticBatching::rebuilds();
  const auto mergeStart = std::chrono::steady_clock::now();
  for (int quiet = 0, f = 0; quiet <= StaticBatching::settleFrames() && f < 500; ++f) {
    const uint64_t before = StaticBatching::rebuilds();
    Measure(builder, device, frame, 1);
    quiet = StaticBatching::rebuilds() == before ? quiet + 1 : 0;
  }
  const double warmSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - mergeStart).count();
  const uint64_t cellsMerged = StaticBatching::rebuilds() - rebuildsBefore;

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
  // What a building struck out of the city costs: its cell merged again without it.
  double cellRebuild = 0;
  if (!StaticBatching::cells().empty() && !StaticBatching::cells()[0]->members.empty()) {
    Renderer* struck = StaticBatching::cells()[0]->members[0];
    struck->enabled(false);
    const auto t0 = std::chrono::steady_clock::now();
    StaticBatching::Update();  // the cell is the only one waiting: merged at once
    cellRebuild = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["objects"] = objects;
  state.counters["draw_calls"] = city.drawCalls;
  state.counters["triangles"] = static_cast<double>(city.triangles);
  state.counters["shadow_triangles"] = static_cast<double>(city.shadowTriangles);
  state.counters["build_ms"] = build * 1000;
  state.counters["batched_build_ms"] = batched.buildSeconds * 1000;
  state.counters["batched_draw_calls"] = batched.drawCalls;
  state.counters["ratio"] = batched.buildSeconds > 0 ? build / batched.buildSeconds : 0;
  state.counters["unbatched_draw_calls"] = unbatched.drawCalls;
  state.counters["unbatched_build_ms"] = unbatched.buildSeconds * 1000;
  state.counters["cells_merged"] = static_cast<double>(cellsMerged);
  state.counters["warmup_ms"] = warmSeconds * 1000;
  state.counters["cell_rebuild_ms"] = cellRebuild * 1000;
  state.counters["visible"] = static_cast<double>(frame.instances.size());
  state.counters["casters"] = frame.shadows.casters;
  state.counters["view_batches"] = static_cast<double>(frame.batches.size());
  state.counters["shadow_batches"] = static_cast<double>(frame.shadows.batches.size());
  Engine::Reset();
  Log::echo(true);
}
BENCHMARK(BM_CityFrame)->Name("Render/CityFrame")->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

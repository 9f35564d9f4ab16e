// The renderer's CPU work per frame for 2,000 mesh renderers - culling against the camera
// frustum, grouping by material and mesh into instanced batches, handing the batches to a
// device (the null device: the same mesh-cache checks a GL device makes, no GL calls) -
// against the same work for an empty frame (a camera and nothing to draw).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/platform/FrameBuilder.h"
#include "app/platform/NullRenderDevice.h"
#include "bench/support/Allocs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace sc {
namespace {

constexpr int kRenderers = 2000;
constexpr int kMaterials = 8;
constexpr int kMeshes = 4;

MeshPtr Box(float size) {
  auto mesh = std::make_shared<Mesh>("Box");
  std::vector<Vector3> v;
  std::vector<int> t;
  for (int i = 0; i < 8; ++i)
    v.push_back(Vector3{i & 1 ? size : -size, i & 2 ? size : -size, i & 4 ? size : -size});
  t = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  mesh->vertices(std::move(v));
  mesh->triangles(std::move(t));
  return mesh;
}

void AddCamera() {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->position(Vector3{0, 20, -40});
  cam->transform()->LookAt(Vector3{0, 0, 40});
  cam->AddComponent<Camera>()->farClipPlane = 300;
}

// A city-like spread: most boxes in front of the camera, about a fifth behind it or out of
// the sides (culled).
void AddRenderers() {
  std::vector<MaterialPtr> materials;
  for (int i = 0; i < kMaterials; ++i)
    materials.push_back(std::make_shared<Material>("M", Color(0.1f * i, 0.5f, 0.5f)));
  std::vector<MeshPtr> meshes;
  for (int i = 0; i < kMeshes; ++i) meshes.push_back(Box(0.5f + 0.25f * i));
  for (int i = 0; i < kRenderers; ++i) {
    GameObject* obj = GameObject::Create("R");
    const int col = i % 50, row = i / 50;
    obj->transform()->position(Vector3{(col - 25) * 4.f, 0, row * 4.f - 30});
    obj->AddComponent<MeshFilter>()->mesh = meshes[i % kMeshes];
    obj->AddComponent<MeshRenderer>()->material(materials[(i / 7) % kMaterials]);
  }
}

// Seconds per frame over `frames` frames of building and submitting.
double FrameSeconds(app::FrameBuilder& builder, app::NullRenderDevice& device,
                    app::RenderFrame& frame, int frames) {
  app::UiFrame ui;
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    builder.Build(frame, 1280, 720);
    device.Draw(frame, ui, nullptr);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_RenderSubmit(benchmark::State& state) {
  Engine::Reset();
  AddCamera();
  app::FrameBuilder emptyBuilder;
  app::NullRenderDevice emptyDevice;
  app::RenderFrame emptyFrame;
  FrameSeconds(emptyBuilder, emptyDevice, emptyFrame, 20);
  const double empty = FrameSeconds(emptyBuilder, emptyDevice, emptyFrame, 200);

  AddRenderers();
  app::FrameBuilder builder;
  app::NullRenderDevice device;
  app::RenderFrame frame;
  FrameSeconds(builder, device, frame, 5);  // first uploads, buffers grown

  app::UiFrame ui;
  uint64_t allocs0 = bench::AllocationCount();
  auto t0 = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    builder.Build(frame, 1280, 720);
    device.Draw(frame, ui, nullptr);
    benchmark::DoNotOptimize(frame.instances.data());
    ++frames;
  }
  const double full =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
  state.counters["ms_per_frame"] = full * 1000;
  state.counters["empty_ms_per_frame"] = empty * 1000;
  state.counters["ratio"] = empty > 0 ? full / empty : 0;
  state.counters["visible"] = static_cast<double>(frame.instances.size());
  state.counters["batches"] = static_cast<double>(frame.batches.size());
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs0) / static_cast<double>(frames);
  Engine::Reset();
}
BENCHMARK(BM_RenderSubmit)->Name("Render/Submit")->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

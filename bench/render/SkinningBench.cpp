// The player's robot posed and skinned on the CPU, once per frame.
//   Render/SkinRobot  the robot model walking: its animator poses 19 bones, then its four
//                     skinned meshes are skinned into their own meshes. us_per_frame: both
//                     steps for one robot. ratio: against moving the same vertices and normals
//                     by one matrix each (the floor any CPU skinning pays). budget: the share of
//                     a 60 fps frame. allocs_per_frame: heap allocations of a steady frame.
//   Render/SkinRobot/Gpu  the same with the vertices left to the vertex shader: the CPU only
//                     poses the bones and works out the palette and the bounds. ratio: against
//                     the same rigid floor, so the two cases compare directly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Model.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace sc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

double RigidSeconds(const std::vector<SkinnedMeshRenderer*>& skins, int frames) {
  std::vector<Vector3> p, n;
  const Matrix4x4 m = Matrix4x4::TRS({0, 1, 0}, Quaternion::Euler(0, 30, 0), Vector3::one());
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    for (SkinnedMeshRenderer* s : skins) {
      const Mesh& mesh = *s->bindPoseMesh;
      p.resize(mesh.vertices().size());
      n.resize(mesh.normals().size());
      for (size_t i = 0; i < p.size(); ++i) p[i] = m.MultiplyPoint3x4(mesh.vertices()[i]);
      for (size_t i = 0; i < n.size(); ++i) n[i] = m.MultiplyVector(mesh.normals()[i]).normalized();
      benchmark::DoNotOptimize(p.data());
      benchmark::DoNotOptimize(n.data());
    }
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void SkinRobot(benchmark::State& state, bool gpu) {
  Engine::Reset();
  SkinnedMeshRenderer::skinOnGpu(gpu);
  ModelPtr model = Models::Load("Models/robot");
  if (!model) {
    state.SkipWithError("no robot model");
    return;
  }
  GameObject* root = model->Instantiate();
  auto controller = std::make_shared<AnimatorController>();
  controller->AddClipState("Walk", model->FindClip("Walk"));
  auto* anim = root->AddComponent<Animator>();
  anim->controller = controller;
  std::vector<SkinnedMeshRenderer*> skins = root->GetComponentsInChildren<SkinnedMeshRenderer>();
  for (int i = 0; i < 30; ++i) {  // warm up: every skinned mesh made
    anim->Evaluate(kFrame);
    for (SkinnedMeshRenderer* s : skins) s->UpdateSkin();
  }
  const uint64_t allocsBefore = bench::AllocationCount();
  int frames = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    anim->Evaluate(kFrame);
    for (SkinnedMeshRenderer* s : skins) s->UpdateSkin();
    ++frames;
  }
  const double engine =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  const double baseline = RigidSeconds(skins, frames);
  state.counters["us_per_frame"] = engine / frames * 1e6;
  state.counters["ratio"] = engine / baseline;
  state.counters["budget"] = engine / frames / kFrame;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  SkinnedMeshRenderer::skinOnGpu(false);
  Engine::Reset();
}
BENCHMARK_CAPTURE(SkinRobot, Cpu, false)
    ->Name("Render/SkinRobot")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SkinRobot, Gpu, true)
    ->Name("Render/SkinRobot/Gpu")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

// The gravel traps' dust on a race track.
//   Decor/DustClouds  three dust clouds of 50 particles each, no car near them (how a track
//                     spends almost every step). ns_per_step: the three clouds' particle probes
//                     per physics step. ratio: against probing every particle with its own
//                     sphere query, the simplest way to find the cars the particles touch.
//                     allocs_per_step: heap allocations of a steady step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/packages/Prefabs.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/decor/Decorations.h"

namespace sc {
namespace {

constexpr int kClouds = 3;
constexpr int kParticles = 50;

double EveryParticleSeconds(const std::vector<ParticleSystem*>& clouds, int steps) {
  std::vector<Collider*> hits;
  int found = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int s = 0; s < steps; ++s) {
    for (ParticleSystem* ps : clouds)
      for (const Particle& p : ps->particles())
        found += Physics::OverlapSphereNonAlloc(p.position, p.size * 0.5f, hits, ~0u,
                                                QueryTriggerInteraction::Ignore);
    benchmark::DoNotOptimize(found);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void DustClouds(benchmark::State& state) {
  Engine::Reset();
  PackagePrefabs::CreateBlock("Ground", {0.f, -0.5f, 0.f}, {400.f, 1.f, 400.f});
  // Barriers beside the clouds, as on a track: static colliders the probes do meet.
  for (int i = 0; i < kClouds; ++i)
    PackagePrefabs::CreateBlock("Barrier", {i * 12.f + 3.f, 0.6f, 0.f}, {0.6f, 1.2f, 30.f});
  std::vector<ParticleSystem*> clouds;
  std::vector<ParticleCollisionScript*> scripts;
  for (int i = 0; i < kClouds; ++i) {
    GameObject* go = GameObject::Create("Dust");
    go->transform()->position({i * 12.f, 0.5f, 0.f});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->shape = ParticleSystemShape::Sphere;
    ps->shapeRadius = 2.2f;
    ps->startSpeed = 0.f;
    ps->startLifetime = 1e6f;
    ps->startSize = 2.4f;
    ps->Emit(kParticles);
    clouds.push_back(ps);
    scripts.push_back(go->AddComponent<ParticleCollisionScript>());
  }
  Engine::Tick(0.02);  // into the physics world
  for (int i = 0; i < 20; ++i)
    for (ParticleCollisionScript* s : scripts) s->FixedUpdate();  // warm up
  const uint64_t allocsBefore = bench::AllocationCount();
  int steps = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (ParticleCollisionScript* s : scripts) s->FixedUpdate();
    ++steps;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  const double baseline = EveryParticleSeconds(clouds, steps);
  state.counters["ns_per_step"] = seconds / steps * 1e9;
  state.counters["ratio"] = seconds / baseline;
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
  Engine::Reset();
}
BENCHMARK(DustClouds)->Name("Decor/DustClouds")->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

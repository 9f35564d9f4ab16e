// A city tower breaking as it does in play: its death bakes the rubble look, then slices it
// three levels deep, every piece on a convex collider and a body of its own, over the frames
// the break takes. Against making three copies of its mesh (one per level: each level's pieces
// hold every triangle again), the least any break costs.
//   Combat/BuildingBreak  break_ms: the frames of one break in all (median); worst_frame_ms:
//        its longest frame, the one it starts in (median over breaks); copies_ms: the three copies;
//        ratio: break_ms against copies_ms; pieces, triangles (the tower's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/city/BuildingRubble.h"
#include "content/city/CityMeshes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Destructible.h"
#include "game/combat/MeshSlicer.h"

namespace sc {
namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A tower of the city on its own, dressed as the city dresses its buildings.
Destructible* Tower(const MeshPtr& mesh) {
  GameObject* go = GameObject::Create("Tower");
  go->AddComponent<MeshFilter>()->mesh = mesh;
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->sharedMaterials = {std::make_shared<Material>("Facade", Color(0.3f, 0.4f, 0.7f)),
                               std::make_shared<Material>("Glass", Color(0.6f, 0.8f, 0.9f)),
                               std::make_shared<Material>("Roof", Color(0.5f, 0.5f, 0.5f)),
                               std::make_shared<Material>("Trim", Color::white())};
  auto* rubble = go->AddComponent<content::city::BuildingRubble>();
  auto* d = go->AddComponent<Destructible>();
  d->onBreak.AddPersistentListener(rubble, "Bake");
  return d;
}

int Pieces() {
  int n = 0;
  for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects())
    if (auto* d = go->GetComponent<Destructible>(); d && d->broken() && !go->destroyPending()) ++n;
  return n;
}

void BuildingBreak(benchmark::State& state) {
  Log::echo(false);
  content::city::BuildingKey key;
  key.style = content::city::BuildingStyle::Tower;
  key.width = 16;
  key.depth = 14;
  key.floors = 14;
  const MeshPtr mesh = content::city::BuildingMesh(key);

  std::vector<double> breaks, worst;
  double pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Reset();
    Destructible* tower = Tower(mesh);
    Engine::Tick(1.0 / 60);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    double longest = 0;
    // The cut goes one piece per frame; a dozen frames see it through. The death starts it
    // inside a frame, whose first cuts (one per level, down the first branch) come at once.
    for (int frame = 0; frame < 12; ++frame) {
      const auto f0 = Clock::now();
      if (frame == 0) tower->Break(Vector3::zero(), 3, 3.f);
      Engine::Tick(1.0 / 60);
      longest = std::max(longest, std::chrono::duration<double>(Clock::now() - f0).count());
    }
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    breaks.push_back(took);
    worst.push_back(longest);
    pieces += Pieces();
    state.ResumeTiming();
  }
  std::vector<double> copies;
  for (size_t k = 0; k < breaks.size(); ++k) {
    const auto t0 = Clock::now();
    for (int level = 0; level < 3; ++level) {
      MeshPtr copy = MeshSlicer::ToMesh(MeshSlicer::FromMesh(*mesh));
      benchmark::DoNotOptimize(copy.get());
    }
    copies.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  Engine::Reset();
  const double brk = Median(breaks), copy = Median(copies);
  state.counters["break_ms"] = brk * 1e3;
  state.counters["worst_frame_ms"] = Median(worst) * 1e3;
  state.counters["copies_ms"] = copy * 1e3;
  state.counters["ratio"] = copy > 0 ? brk / copy : 0;
  state.counters["pieces"] = breaks.empty() ? 0 : pieces / double(breaks.size());
  state.counters["triangles"] = double(MeshSlicer::FromMesh(*mesh).triangleCount());
}
BENCHMARK(BuildingBreak)
    ->Name("Combat/BuildingBreak")
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

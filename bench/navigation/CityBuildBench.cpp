// The generated city of the gameplay scene, built inside the loading screen.
//   Navigation/BuildCity  the city's navigation mesh: sidewalks, plazas, parks and
//        crossings, with the buildings and props as obstacles. seconds: one build;
//        budget: against the 1 s goal; ratio: against the 8 x 8 box city of
//        Navigation/BuildCity/BoxGrid (40 m pavements with four buildings each) built in the same
//        process.
//   City/Build  the whole city: plan, meshes, objects, colliders, road nodes and the navigation
//        mesh. seconds (all of it), plan_s, nav_s and objects_s (the rest: meshes, objects and
//        components), objects, meshes, materials; budget: seconds against 1 s of loading bar;
//        ratio: objects_s against creating as many objects, each with a mesh renderer, in the
//        same process (the engine's floor for a world that size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/city/City.h"
#include "content/city/CityPlan.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace sc {
namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr uint32_t kSeed = content::city::kGameplayLayout;

// The reference box city: 8 x 8 blocks on a 50 m pitch.
std::vector<NavMeshBuildSource> BoxCity() {
  std::vector<NavMeshBuildSource> out;
  auto box = [&](Vector3 c, Vector3 s, int area) {
    NavMeshBuildSource src;
    src.area = area;
    NavMeshSourceTag::AppendBox(Matrix4x4::identity(), c, s, src.triangles);
    out.push_back(std::move(src));
  };
  box({200, -0.5f, 200}, {400, 1, 400}, NavMesh::kWalkable);
  for (int bz = 0; bz < 8; ++bz)
    for (int bx = 0; bx < 8; ++bx) {
      const float cx = (bx + 0.5f) * 50.f, cz = (bz + 0.5f) * 50.f;
      box({cx, 0.1f, cz}, {40, 0.2f, 40}, NavMesh::kWalkable);
      for (int q = 0; q < 4; ++q)
        box({cx + ((q & 1) ? 9.5f : -9.5f), 10, cz + ((q & 2) ? 9.5f : -9.5f)}, {15, 20, 15},
            NavMesh::kNotWalkable);
    }
  return out;
}

double TimeNav(const std::vector<NavMeshBuildSource>& sources) {
  const auto start = Clock::now();
  const bool ok = NavMesh::Build(NavMeshBuildSettings{}, sources);
  return ok ? Seconds(Clock::now() - start) : -1;
}

void BM_BuildGeneratedCityNav(benchmark::State& state) {
  Log::echo(false);
  Engine::Reset();
  const content::city::CityInfo city = content::city::Build(kSeed, nullptr);
  std::vector<NavMeshBuildSource> sources;
  NavMeshSourceTag::CollectFromTree(*city.root, sources);
  const auto boxes = BoxCity();
  double reference = 0;
  for (int i = 0; i < 2; ++i) reference += TimeNav(boxes) / 2;
  double total = 0;
  int builds = 0;
  for (auto _ : state) {
    const double s = TimeNav(sources);
    if (s < 0) {
      state.SkipWithError("the city's navigation mesh did not build");
      break;
    }
    total += s;
    ++builds;
  }
  Engine::Reset();
  NavMesh::Clear();
  if (builds == 0) return;
  const double seconds = total / builds;
  state.counters["seconds"] = seconds;
  state.counters["budget"] = seconds / 1.0;
  state.counters["ratio"] = seconds / reference;
}
BENCHMARK(BM_BuildGeneratedCityNav)
    ->Name("Navigation/BuildCity")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// As many objects as the city has, each drawing a shared mesh: what the engine charges for
// the objects alone.
double TimeBareObjects(int count) {
  Engine::Reset();
  auto mesh = std::make_shared<Mesh>("Bare");
  const auto start = Clock::now();
  GameObject* root = GameObject::Create("Bare");
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("Object", root->transform());
    go->transform()->localPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>();
  }
  const double s = Seconds(Clock::now() - start);
  Engine::Reset();
  return s;
}

void BM_BuildCity(benchmark::State& state) {
  Log::echo(false);
  double total = 0, plan = 0, nav = 0;
  int builds = 0;
  content::city::CityInfo city;
  for (auto _ : state) {
    Engine::Reset();
    const auto p0 = Clock::now();
    const content::city::CityPlan planned = content::city::PlanCity(kSeed);
    plan += Seconds(Clock::now() - p0);
    benchmark::DoNotOptimize(planned.nodes.data());
    const auto start = Clock::now();
    city = content::city::Build(kSeed, nullptr);
    total += Seconds(Clock::now() - start);
    ++builds;
    std::vector<NavMeshBuildSource> sources;
    NavMeshSourceTag::CollectFromTree(*city.root, sources);
    nav += TimeNav(sources);
  }
  const int objects = city.objects, meshes = city.meshes, materials = city.materials;
  Engine::Reset();
  NavMesh::Clear();
  const double bare = TimeBareObjects(objects);
  const double seconds = total / builds;
  state.counters["seconds"] = seconds;
  state.counters["plan_s"] = plan / builds;
  state.counters["nav_s"] = nav / builds;
  state.counters["objects"] = objects;
  state.counters["meshes"] = meshes;
  state.counters["materials"] = materials;
  const double objectsSeconds = std::max(0.0, seconds - nav / builds);
  state.counters["objects_s"] = objectsSeconds;
  state.counters["budget"] = seconds / 1.0;
  state.counters["ratio"] = objectsSeconds / bare;
}
BENCHMARK(BM_BuildCity)->Name("City/Build")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

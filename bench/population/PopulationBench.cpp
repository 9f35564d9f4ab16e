// Population/ReferenceCity: the gameplay scene on the generated city, populated with 100
// traffic cars, 200 pedestrians and 10 shape-shifting enemies around the player, ticked
// headless at 60 frames a second once every item is out.
//   realtime_ratio    simulated seconds per wall second. Goal: >= 10 on one core.
//   p99_over_p50      of the frame (tick) times. Goal: <= 3.
//   population_share  wall time the population adds per 20 ms physics step (its own logic, its
//                     bodies' physics and queries), as a fraction of those 20 ms: the same
//                     scene without population, measured in the same process, is the baseline.
//   allocs_per_frame  every heap allocation in the process (malloc and friends, so Bullet's,
//                     Detour's and the C++ runtime's count too) per frame in steady play.
//                     Goal: 0. bare_allocs_per_frame is the same for the scene without
//                     population; spawns_per_s says how often items were recycled and taken
//                     out again meanwhile. SC_BENCH_TRACE_ALLOCS=N prints where the first N
//                     allocations of the measured frames come from.
// The first run skins as the game does with a GPU (and headless): bones and bounds on the CPU,
// vertices in the shader. /CpuSkinning moves every skinned vertex on the CPU as the fallback
// renderer does; what it allocates is UpdateSkin's copy of the skinned positions and normals
// into its mesh, two per skin per frame.
// Population/ReferenceCity/Debris: the same city and population with 1,000 pieces of the
// city's own buildings and props cut by the game's mesh slicer, each on its convex collider and
// body, dropped around the player over the last 10 s before the measurement and kept for all
// of it (no piece expires). Same counters, plus debris (pieces still there at the end) and
// debris_awake (those the physics still simulates; bare_debris_awake the same without the
// population, which keeps pushing pieces about).
// Population/SpawnRecycle: one pedestrian taken from its pack's pool (restored, placed on the
// navigation mesh with its spot test, shown, set going) and handed back, against the engine's
// generic pool taking and returning the same kind of object (shown and hidden only).
//   ratio             spawn + recycle time over the generic take + return time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/HeapAllocs.h"
#include "content/Content.h"
#include "content/city/CityMeshes.h"
#include "content/city/CityPlan.h"
#include "content/scenes/GameplayPopulation.h"
#include "content/templates/PopulationTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "game/combat/MeshSlicer.h"
#include "game/population/AIController.h"
#include "game/population/AIItem.h"
#include "game/population/AIPool.h"
#include "game/population/CreateAI.h"
#include "game/shapes/Player.h"
#include "game/shapes/PlayerController.h"

namespace sc {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Run {
  std::vector<double> frames;  // wall seconds per frame
  uint64_t allocs = 0;
  int64_t junctions = 0;
  int64_t spawns = 0;
  int carsOut = 0, pedestriansOut = 0, enemiesOut = 0;
  int debris = 0, debrisAwake = 0;
};

// Pieces of the city's buildings and props as the slicer cuts them: each source is cut
// through its centre of mass along random planes, `levels` times over, as a break does.
struct DebrisKit {
  struct Kind {
    SliceMesh piece;
    MaterialPtr material;
  };
  std::vector<Kind> kinds;
};

void CutInto(const SliceMesh& mesh, int levels, std::mt19937& rng, const MaterialPtr& material,
             std::vector<DebrisKit::Kind>& out) {
  if (levels <= 0 || mesh.positions.empty()) {
    if (!mesh.positions.empty()) out.push_back({mesh, material});
    return;
  }
  std::uniform_real_distribution<float> unit(-1.f, 1.f);
  Vector3 normal(unit(rng), unit(rng), unit(rng));
  if (normal.sqrMagnitude() < 1e-4f) normal = Vector3::up();
  const SliceResult cut =
      MeshSlicer::Cut(mesh, Plane(normal.normalized(), MeshSlicer::CenterOfMass(mesh)));
  if (cut.pieces.size() < 2) {
    out.push_back({mesh, material});
    return;
  }
  for (const SliceMesh& piece : cut.pieces) CutInto(piece, levels - 1, rng, material, out);
}

const DebrisKit& Debris() {
  static const DebrisKit kit = [] {
    DebrisKit k;
    std::mt19937 rng(11);
    using namespace content::city;
    const MaterialPtr facade = std::make_shared<Material>("Facade", Color(0.6f, 0.55f, 0.5f));
    const MaterialPtr metal = std::make_shared<Material>("Metal", Color(0.4f, 0.42f, 0.45f));
    const BuildingKey buildings[] = {{BuildingStyle::Shop, 8, 8, 1},
                                     {BuildingStyle::Townhouse, 6, 8, 2},
                                     {BuildingStyle::Apartment, 10, 8, 2},
                                     {BuildingStyle::Office, 8, 8, 2}};
    for (const BuildingKey& b : buildings)
      CutInto(MeshSlicer::FromMesh(*BuildingMesh(b)), 5, rng, facade, k.kinds);
    const PropKind props[] = {PropKind::Bench,     PropKind::Bin,  PropKind::Hydrant,
                              PropKind::ParkedCar, PropKind::Lamp, PropKind::Planter};
    for (PropKind p : props) CutInto(MeshSlicer::FromMesh(*PropMesh(p, 0)), 2, rng, metal, k.kinds);
    return k;
  }();
  return kit;
}

// Drops `count` pieces around the player (or the origin), 1 to 15 m above the ground.
void DropDebris(int count, std::mt19937& rng, std::vector<Ref<Rigidbody>>& out) {
  const DebrisKit& kit = Debris();
  Vector3 centre = Vector3::zero();
  if (Player* body = PlayerController::active()) centre = body->transform()->position();
  std::uniform_real_distribution<float> across(-70.f, 70.f), height(1.f, 15.f), angle(0.f, 360.f);
  std::uniform_int_distribution<size_t> kind(0, kit.kinds.size() - 1);
  for (int i = 0; i < count; ++i) {
    const DebrisKit::Kind& k = kit.kinds[kind(rng)];
    GameObject* go = MeshSlicer::SpawnPiece(k.piece, k.material, nullptr, 400.f);
    go->transform()->SetPositionAndRotation(centre + Vector3(across(rng), height(rng), across(rng)),
                                            Quaternion::Euler(angle(rng), angle(rng), angle(rng)));
    out.emplace_back(go->GetComponent<Rigidbody>());
  }
}

Run PlayCity(const content::PopulationSizes& sizes, int settleFrames, int measuredFrames,
             bool gpuSkinning, int debris = 0) {
  Engine::Reset();
  SkinnedMeshRenderer::skinOnGpu(gpuSkinning);
  Random::InitState(5);
  KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
  content::RegisterAll();
  content::GameplayPopulationSizes() = sizes;
  SceneManager::LoadSceneAsync("Gameplay");
  // Debris falls over the last 10 s of settling, a tenth of it each second.
  constexpr int kDropFrames = 600, kDropEvery = 60;
  std::mt19937 rng(7);
  std::vector<Ref<Rigidbody>> pieces;
  pieces.reserve(static_cast<size_t>(debris));
  for (int i = 0; i < settleFrames; ++i) {
    const int left = settleFrames - i;
    if (debris > 0 && left <= kDropFrames && left % kDropEvery == 0)
      DropDebris(debris / (kDropFrames / kDropEvery), rng, pieces);
    Engine::Tick(kFrame);
  }
  Run run;
  run.frames.reserve(static_cast<size_t>(measuredFrames));
  AIController* manager = AIController::Inst();
  const int64_t junctions = manager ? manager->stats.junctionsPassed : 0;
  const int64_t spawns = manager ? manager->stats.spawns : 0;
  const uint64_t allocs = bench::HeapAllocationCount();
  // Only the populated scene's allocations are worth tracing.
  bench::TraceHeapAllocations(sizes.cars + sizes.pedestrians + sizes.enemies > 0);
  for (int i = 0; i < measuredFrames; ++i) {
    const auto start = Clock::now();
    Engine::Tick(kFrame);
    run.frames.push_back(Seconds(Clock::now() - start));
  }
  bench::TraceHeapAllocations(false);
  run.allocs = bench::HeapAllocationCount() - allocs;
  if ((manager = AIController::Inst())) {
    run.junctions = manager->stats.junctionsPassed - junctions;
    run.spawns = manager->stats.spawns - spawns;
    run.carsOut = manager->stats.carsOut;
    run.pedestriansOut = manager->stats.pedestriansOut;
    run.enemiesOut = manager->stats.enemiesOut;
  }
  for (const Ref<Rigidbody>& body : pieces)
    if (body) {
      ++run.debris;
      if (!body->IsSleeping()) ++run.debrisAwake;
    }
  Engine::Reset();
  KeyValueStore::SetCurrent(nullptr);
  content::GameplayPopulationSizes() = content::PopulationSizes{};
  SkinnedMeshRenderer::skinOnGpu(false);
  return run;
}

double Total(const std::vector<double>& v) {
  double t = 0;
  for (double x : v) t += x;
  return t;
}

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void BM_ReferenceCity(benchmark::State& state) {
  Log::echo(false);
  // 60 s: every item has been out (200 pedestrians at one per 0.2 s take 40 s) and every
  // kind of look has been seen, so what follows is the steady state.
  constexpr int kSettle = 3600;
  constexpr int kMeasured = 1800;  // 30 s of play
  bench::TraceHeapAllocations(false);
  const bool gpu = state.range(0) != 0;
  const int debris = state.range(0) == 2 ? 1000 : 0;
  // The baseline has the same debris: population_share stays the population's own.
  const Run bare = PlayCity({0, 0, 0, 0, 0}, kSettle, kMeasured, gpu, debris);
  Run city;
  for (auto _ : state) city = PlayCity({100, 200, 0, 0, 10}, kSettle, kMeasured, gpu, debris);
  const double wall = Total(city.frames);
  const double simulated = kMeasured * kFrame;
  state.counters["realtime_ratio"] = simulated / wall;
  state.counters["p99_over_p50"] = Quantile(city.frames, 0.99) / Quantile(city.frames, 0.5);
  const double steps = simulated / 0.02;
  state.counters["population_share"] = (wall - Total(bare.frames)) / steps / 0.02;
  state.counters["allocs_per_frame"] = static_cast<double>(city.allocs) / kMeasured;
  // The same without population: what the rest of the scene allocates.
  state.counters["bare_allocs_per_frame"] = static_cast<double>(bare.allocs) / kMeasured;
  state.counters["cars_out"] = city.carsOut;
  state.counters["pedestrians_out"] = city.pedestriansOut;
  state.counters["enemies_out"] = city.enemiesOut;
  state.counters["spawns_per_s"] = static_cast<double>(city.spawns) / simulated;
  state.counters["junctions_per_s"] = static_cast<double>(city.junctions) / simulated;
  if (debris > 0) {
    state.counters["debris"] = city.debris;
    state.counters["debris_awake"] = city.debrisAwake;
    state.counters["bare_debris_awake"] = bare.debrisAwake;
  }
  Log::echo(true);
}

BENCHMARK(BM_ReferenceCity)
    ->Name("Population/ReferenceCity")
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceCity)
    ->Name("Population/ReferenceCity/Debris")
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceCity)
    ->Name("Population/ReferenceCity/CpuSkinning")
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A flat navigation mesh, a spawn centre and a pool of `count` pedestrians of the game's own
// template, every one kept.
std::shared_ptr<AIPool> PedestrianPool(int count) {
  Engine::Reset();
  Random::InitState(3);
  content::RegisterPopulationTemplates();
  NavMeshBuildSource ground;
  NavMeshSourceTag::AppendBox(Matrix4x4::identity(), Vector3(0, -0.5f, 0), Vector3(300, 1, 300),
                              ground.triangles);
  NavMeshBuildSettings settings;
  settings.cellSize = 0.5f;
  NavMesh::Build(settings, {ground});
  GameObject::Create("SpawnCentre")->AddComponent<CreateAI>();
  AIItem* tmpl = Resources::LoadTemplate(content::PedestrianTemplates()[0])->GetComponent<AIItem>();
  auto pool = std::make_shared<AIPool>([tmpl] { return tmpl->Spawn(); },
                                       [](AIItem* item) {
                                         item->Restore();
                                         item->Relocate();
                                         item->gameObject()->SetActive(true);
                                         item->onSpawn();
                                       },
                                       [](AIItem* item) { item->gameObject()->SetActive(false); },
                                       [](AIItem* item) { Destroy(item->gameObject()); }, count);
  pool->Warm(count);
  Engine::Tick(0.02);
  return pool;
}

void BM_SpawnRecycle(benchmark::State& state) {
  Log::echo(false);
  constexpr int kItems = 50;
  constexpr int kRounds = 20000;
  double baseline = 0;
  {
    std::shared_ptr<AIPool> keep = PedestrianPool(kItems);  // the same world and objects
    GameObject* tmpl = Resources::LoadTemplate(content::PedestrianTemplates()[0]);
    ObjectPool<GameObject*> generic([tmpl] { return Instantiate(tmpl); },
                                    [](GameObject* go) { go->SetActive(true); },
                                    [](GameObject* go) { go->SetActive(false); },
                                    [](GameObject* go) { Destroy(go); }, false, kItems, kItems);
    std::vector<GameObject*> warm;
    for (int i = 0; i < kItems; ++i) warm.push_back(generic.Get());
    for (GameObject* go : warm) generic.Release(go);
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) generic.Release(generic.Get());
    baseline = Seconds(Clock::now() - start) / kRounds;
  }
  double spawn = 0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    std::shared_ptr<AIPool> pool = PedestrianPool(kItems);
    const uint64_t before = bench::HeapAllocationCount();
    bench::TraceHeapAllocations(true);
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) pool->Release(pool->Get());
    spawn = Seconds(Clock::now() - start) / kRounds;
    bench::TraceHeapAllocations(false);
    allocs = bench::HeapAllocationCount() - before;
    pool->Dispose();
  }
  Engine::Reset();
  state.counters["spawn_recycle_us"] = spawn * 1e6;
  state.counters["baseline_us"] = baseline * 1e6;
  state.counters["ratio"] = baseline > 0 ? spawn / baseline : 0.0;
  state.counters["allocs_per_spawn"] = static_cast<double>(allocs) / kRounds;
  Log::echo(true);
}

BENCHMARK(BM_SpawnRecycle)
    ->Name("Population/SpawnRecycle")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

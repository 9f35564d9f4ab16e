// Navigation costs on a 400 m x 400 m city: 8 x 8 blocks of 40 m (a raised pavement with four
// buildings each) between 10 m roads.
//   Navigation/BuildCity/BoxGrid  the box city's mesh build. ratio: the city build against 64
//   builds of a
//                         single block (1 = the tiled build scales linearly with area);
//                         budget: the share of a 2.5 s loading screen it takes.
//   Navigation/Sample     10,000 SamplePosition calls. ratio: against the same calls on a
//                         one-block mesh (1 = query cost independent of the world's size).
//   Navigation/Crowd100   one frame of 100 walking agents. ratio: per-agent cost against a
//                         crowd of 10; budget: the share of a 60 fps frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSourceTag.h"

namespace sc {
namespace {

constexpr float kCity = 400.0f;
constexpr float kPitch = 50.0f;  // block plus road
constexpr float kBlock = 40.0f;
constexpr float kLoadingScreen = 2.5f;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Box(std::vector<NavMeshBuildSource>& out, const Vector3& center, const Vector3& size,
         int area) {
  NavMeshBuildSource src;
  src.area = area;
  NavMeshSourceTag::AppendBox(Matrix4x4::identity(), center, size, src.triangles);
  out.push_back(std::move(src));
}

// The blocks of [0, count) x [0, count), with the ground under them.
std::vector<NavMeshBuildSource> City(int count) {
  std::vector<NavMeshBuildSource> out;
  const float extent = kPitch * static_cast<float>(count);
  Box(out, {extent * 0.5f, -0.5f, extent * 0.5f}, {extent, 1.0f, extent}, NavMesh::kWalkable);
  for (int bz = 0; bz < count; ++bz) {
    for (int bx = 0; bx < count; ++bx) {
      const float cx = (static_cast<float>(bx) + 0.5f) * kPitch;
      const float cz = (static_cast<float>(bz) + 0.5f) * kPitch;
      Box(out, {cx, 0.1f, cz}, {kBlock, 0.2f, kBlock}, NavMesh::kWalkable);  // pavement
      for (int q = 0; q < 4; ++q) {
        const float ox = (q & 1) ? 9.5f : -9.5f;
        const float oz = (q & 2) ? 9.5f : -9.5f;
        Box(out, {cx + ox, 10.0f, cz + oz}, {15.0f, 20.0f, 15.0f}, NavMesh::kNotWalkable);
      }
    }
  }
  return out;
}

double TimeBuild(const std::vector<NavMeshBuildSource>& sources) {
  const auto start = Clock::now();
  const bool ok = NavMesh::Build(NavMeshBuildSettings{}, sources);
  const double s = Seconds(Clock::now() - start);
  return ok ? s : -1;
}

void BM_BuildCity(benchmark::State& state) {
  const int blocks = static_cast<int>(kCity / kPitch);
  const auto city = City(blocks);
  const auto block = City(1);
  double blockSeconds = 0;
  for (int i = 0; i < 3; ++i) blockSeconds += TimeBuild(block) / 3;

  double citySeconds = 0;
  int builds = 0;
  for (auto _ : state) {
    const double s = TimeBuild(city);
    if (s < 0) {
      state.SkipWithError("the city's mesh did not build");
      break;
    }
    citySeconds += s;
    ++builds;
  }
  NavMesh::Clear();
  if (builds == 0) return;
  citySeconds /= builds;
  state.counters["seconds"] = citySeconds;
  state.counters["budget"] = citySeconds / kLoadingScreen;
  state.counters["ratio"] = citySeconds / (blockSeconds * blocks * blocks);
}
BENCHMARK(BM_BuildCity)
    ->Name("Navigation/BuildCity/BoxGrid")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

double TimeSamples(const std::vector<Vector3>& points, float extent, int* hits) {
  NavMeshHit hit;
  *hits = 0;
  const auto start = Clock::now();
  for (const Vector3& p : points) {
    const Vector3 scaled(p.x * extent, p.y, p.z * extent);
    *hits += NavMesh::SamplePosition(scaled, hit, 4.0f, NavMesh::AllAreas);
  }
  return Seconds(Clock::now() - start);
}

void BM_Sample(benchmark::State& state) {
  Random::InitState(7);
  std::vector<Vector3> points(10000);
  for (Vector3& p : points) p = {Random::value(), Random::Range(0.0f, 3.0f), Random::value()};

  int hits = 0;
  NavMesh::Build(NavMeshBuildSettings{}, City(1));
  double small = 0;
  for (int i = 0; i < 5; ++i) small += TimeSamples(points, kPitch, &hits);

  NavMesh::Build(NavMeshBuildSettings{}, City(static_cast<int>(kCity / kPitch)));
  double big = 0;
  int rounds = 0;
  for (auto _ : state) {
    big += TimeSamples(points, kCity, &hits);
    ++rounds;
  }
  NavMesh::Clear();
  state.counters["hits"] = hits;
  state.counters["ratio"] = (big / rounds) / (small / 5);
}
BENCHMARK(BM_Sample)->Name("Navigation/Sample")->MinTime(0.5)->Unit(benchmark::kMillisecond);

// Agents walking between random street points; each picks a new goal when it arrives.
class Walkers {
 public:
  explicit Walkers(int count) {
    for (int i = 0; i < count; ++i) {
      auto* agent = GameObject::Create("Walker")->AddComponent<NavMeshAgent>();
      agent->Warp(StreetPoint());
      agent->SetDestination(StreetPoint());
      agents_.push_back(agent);
    }
  }
  void Frame() {
    for (NavMeshAgent* a : agents_)
      if (!a->pathPending() && !a->hasPath()) a->SetDestination(StreetPoint());
    Engine::Tick(1.0 / 60.0);
  }

 private:
  static Vector3 StreetPoint() {
    // Along a road: a random line of the grid, a random point on it.
    const float line = static_cast<float>(Random::Range(0, 9)) * kPitch;
    const float along = Random::Range(2.0f, kCity - 2.0f);
    return Random::value() < 0.5f ? Vector3(line, 0, along) : Vector3(along, 0, line);
  }
  std::vector<NavMeshAgent*> agents_;
};

// A clean engine with the city's mesh (a reset drops every mesh with the objects).
void FreshCity() {
  Engine::Reset();
  NavMesh::Build(NavMeshBuildSettings{}, City(static_cast<int>(kCity / kPitch)));
}

double TimeFrames(int agents, int frames, double* allocsPerFrame) {
  FreshCity();
  Walkers walkers(agents);
  for (int i = 0; i < 30; ++i) walkers.Frame();  // paths planned, crowd at steady state
  const uint64_t allocsBefore = bench::AllocationCount();
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) walkers.Frame();
  const double s = Seconds(Clock::now() - start) / frames;
  *allocsPerFrame = static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
  return s;
}

void BM_Crowd100(benchmark::State& state) {
  Log::echo(false);
  Random::InitState(11);
  double allocsTen = 0, allocsEmpty = 0;
  const double ten = TimeFrames(10, 300, &allocsTen);
  const double empty = TimeFrames(0, 300, &allocsEmpty);

  FreshCity();
  Walkers walkers(100);
  for (int i = 0; i < 30; ++i) walkers.Frame();
  const uint64_t allocsBefore = bench::AllocationCount();
  int frames = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    walkers.Frame();
    ++frames;
  }
  const double hundred = Seconds(Clock::now() - start) / frames;
  state.counters["frame_ms"] = hundred * 1000;
  state.counters["budget"] = hundred * 60.0;
  // Heap allocations per frame beyond those of a frame without agents.
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocsBefore) / frames - allocsEmpty;
  state.counters["ratio"] = ((hundred - empty) / 100) / ((ten - empty) / 10);
  Engine::Reset();
  NavMesh::Clear();
  Log::echo(true);
}
BENCHMARK(BM_Crowd100)->Name("Navigation/Crowd100")->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

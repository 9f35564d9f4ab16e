// The frame loop's cost per behaviour against calling the same virtual function on the same
// objects from a plain vector (so the ratio is the engine's own overhead: hook lists, the rest
// of the frame), and the heap allocations a steady frame makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace sc {
namespace {

constexpr int kObjects = 10000;

class Ticker : public Behaviour {
  SC_OBJECT(Ticker, Behaviour)
  Ticker() { UseHooks(kUpdate); }
  void Update() override { value = value * 1664525u + 1013904223u; }
  uint32_t value = 1;
};

std::vector<Behaviour*> BuildScene() {
  Engine::Reset();
  std::vector<Behaviour*> all;
  for (int i = 0; i < kObjects; ++i) all.push_back(GameObject::Create("t")->AddComponent<Ticker>());
  Engine::Tick(1.0 / 60);  // Starts
  return all;
}

// The baseline: the same behaviours' Update through a plain vector of pointers.
double PlainFrameSeconds(const std::vector<Behaviour*>& objs, int frames) {
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    for (Behaviour* o : objs) o->Update();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void FrameOverhead(benchmark::State& state) {
  std::vector<Behaviour*> objs = BuildScene();
  int frames = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Engine::Tick(1.0 / 60);
    ++frames;
  }
  double engineFrame =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
  double plainFrame = PlainFrameSeconds(objs, frames);
  state.counters["ns_per_behaviour"] = engineFrame / kObjects * 1e9;
  state.counters["ratio"] = engineFrame / plainFrame;
  Engine::Reset();
}
BENCHMARK(FrameOverhead)
    ->Name("Engine/FrameOverhead")
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

void SteadyStateAllocs(benchmark::State& state) {
  BuildScene();
  for (int i = 0; i < 10; ++i) Engine::Tick(1.0 / 60);  // warm every list to its capacity
  uint64_t before = bench::AllocationCount();
  int frames = 0;
  for (auto _ : state) {
    Engine::Tick(1.0 / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      double(bench::AllocationCount() - before) / std::max(frames, 1);
  Engine::Reset();
}
BENCHMARK(SteadyStateAllocs)
    ->Name("Engine/SteadyStateAllocs")
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

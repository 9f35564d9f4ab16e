// Race/FourCars: the race scene on its longest track (the Grand Circuit) with the player's car
// and three computer-driven opponents racing, ticked at the headless runner's 60 frames a
// second once the countdown is over.
//   realtime_ratio   simulated seconds per wall second. Goal: >= 20.
//   allocs_per_frame heap allocations per frame in the steady race. Goal: 0.
//   ratio            wall cost of a race frame over a frame of the same scene with no race
//                    started (the track alone, no cars), in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/support/Allocs.h"
#include "content/Content.h"
#include "content/race/RaceTracks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "game/core/SavedKeys.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceMode.h"

namespace sc {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 1200;  // 20 s of racing
using Clock = std::chrono::steady_clock;

int LongestTrack() {
  int best = 0;
  for (int i = 1; i < content::race::kTrackCount; ++i)
    if (content::race::TrackLength(i) > content::race::TrackLength(best)) best = i;
  return best;
}

void LoadRace() {
  Engine::Reset();
  KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
  KeyValueStore::Current().SetInt(SavedKeys::CurrentLevel("Race"), LongestTrack());
  content::RegisterAll();
  SceneManager::LoadSceneAsync("Race");
}

double FrameSeconds(int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) Engine::Tick(kFrame);
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

void BM_FourCars(benchmark::State& state) {
  const bool echo = Log::echo();
  Log::echo(false);
  // Skinned as the game skins them (the stands' crowd included): on the GPU, the vertices left
  // to the renderer; other benchmarks may have left the CPU path switched on.
  const bool gpu = SkinnedMeshRenderer::skinOnGpu();
  SkinnedMeshRenderer::skinOnGpu(true);
  double race = 0, parked = 0, allocs = 0;
  for (auto _ : state) {
    // The baseline: the scene without its race (the mode's level start never runs).
    LoadRace();
    Engine::Tick(kFrame);
    if (RaceMode* mode = RaceMode::Inst()) mode->enabled(false);
    for (int i = 0; i < 60; ++i) Engine::Tick(kFrame);
    parked += FrameSeconds(kFrames / 4);

    LoadRace();
    for (int i = 0; i < 600; ++i) Engine::Tick(kFrame);  // countdown and the first corners
    const uint64_t before = bench::AllocationCount();
    race += FrameSeconds(kFrames);
    allocs += static_cast<double>(bench::AllocationCount() - before) / kFrames;
    Engine::Reset();
  }
  Log::echo(echo);
  SkinnedMeshRenderer::skinOnGpu(gpu);
  const double n = static_cast<double>(state.iterations());
  state.counters["realtime_ratio"] = race > 0 ? kFrame / (race / n) : 0.0;
  state.counters["allocs_per_frame"] = allocs / n;
  state.counters["ratio"] = parked > 0 ? race / parked : 0.0;
}

BENCHMARK(BM_FourCars)->Name("Race/FourCars")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

// Cost of resuming routines that wait for the next frame, against calling the same number of
// std::function callbacks (the cheapest per-object hook a frame loop could offer instead).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimeState.h"

namespace sc {
namespace {

// Ten thousand endless coroutines are parked in the shared scheduler, and each benchmark iteration
// advances the frame count and resumes them in one call. The callback baseline then runs for as
// many frames as were measured, so both sides divide by the same number of calls. Scheduler and
// clock are shared state, hence the clearing and restoring around the run.
constexpr int kRoutines = 10000;

// Counts after the wait, so a routine's first run up to its suspension adds nothing.
Routine EveryFrame(uint64_t* resumes) {
  for (;;) {
    co_await NextFrame{};
    ++*resumes;
  }
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_RoutineResume(benchmark::State& state) {
  detail::RoutineScheduler& routines = detail::Routines();
  detail::TimeState& clock = detail::Clock();
  const detail::TimeState savedClock = clock;
  routines.Clear();

  uint64_t resumes = 0;
  for (int i = 0; i < kRoutines; ++i) routines.Start({}, EveryFrame(&resumes));
  // Two frames first so the scheduler's lists reach their steady capacity.
  for (int i = 0; i < 2; ++i) {
    // No engine tick runs here, so the frame count is moved by hand before each resume.
    ++clock.frameCount;
    routines.ResumeFrame();
  }

  int64_t frames = 0;
  // Read after the warm-up, which keeps its resumes out of the check below.
  const uint64_t resumesBefore = resumes;
  const uint64_t allocsBefore = bench::AllocationCount();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ++clock.frameCount;
    routines.ResumeFrame();
    ++frames;
  }
  const double routineSeconds = Seconds(std::chrono::steady_clock::now() - start);
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  // 300 iterations must add exactly 3,000,000 resumes. The error does not return, so the cleanup
  // at the end still runs.
  if (resumes - resumesBefore != uint64_t(frames) * kRoutines) {
    state.SkipWithError("not every routine resumed once per frame");
  }

  uint64_t calls = 0;
  std::vector<std::function<void()>> callbacks(kRoutines, [&calls] { ++calls; });
  start = std::chrono::steady_clock::now();
  for (int64_t f = 0; f < frames; ++f) {
    for (auto& cb : callbacks) cb();
    // Makes the compiler treat memory as observed after every frame, so the frames cannot be
    // merged into one.
    benchmark::ClobberMemory();
  }
  const double baselineSeconds = Seconds(std::chrono::steady_clock::now() - start);
  benchmark::DoNotOptimize(calls);

  const double n = double(frames) * kRoutines;
  state.counters["ns_per_resume"] = routineSeconds * 1e9 / n;
  state.counters["baseline_ns_per_call"] = baselineSeconds * 1e9 / n;
  state.counters["ratio"] = baselineSeconds > 0 ? routineSeconds / baselineSeconds : 0;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.SetItemsProcessed(frames * kRoutines);

  // The suspended routines hold a pointer to the local counter, so they must go before it does.
  routines.Clear();
  clock = savedClock;
}
BENCHMARK(BM_RoutineResume)->Name("Engine/RoutineResume")->Iterations(300)->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace sc

// Scene/DemoLongRun, Scene/PlaygroundLongRun: a scene played headless for a long stretch of game
// time (the argument, in simulated seconds), with the cost of a simulated second measured in a
// window near the start and again in a window at the end of the run, in the same process. The
// demo is played by the app's scripted player (--autoplay: it drives, walks, shoots and taps
// the buttons); the playground plays by itself.
//   ratio          late cost per simulated second over early cost. A scene whose work grows
//                  with play time (bodies that pile up or are never retired, something falling
//                  for ever) shows it here. Goal: at most about 1 (the demo's scripted player
//                  does more early on, in the middle of the city, than late, so its ratio sits
//                  below 1).
//   early_ms_per_s main-thread CPU milliseconds per simulated second, early window.
//   late_ms_per_s  the same, late window.
//   rss_growth_mb  resident memory at the end of the late window minus at the end of the early
//                  window.
//   bodies         rigid bodies in the world at the end.
// CPU time of the main thread is used rather than the wall clock so that other processes on
// the machine move the ratio as little as possible.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "app/HeadlessRunner.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"

namespace sc {
namespace {

constexpr double kFrame = 1.0 / 60;  // the headless runner's frame
constexpr double kSettle = 30;       // the scene loads and the dropper reaches its steady state
constexpr double kWindow = 300;      // simulated seconds per measured window

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Headless frames as the runner ticks them, with the scripted player's input before each.
class Player {
 public:
  explicit Player(app::Autoplay& driver) : driver_(driver) {}
  // Until `until` seconds of unscaled game time have passed.
  void PlayUntil(double until) {
    while (Time::unscaledTimeAsDouble() < until) {
      driver_.BeforeFrame(frame_++);
      Engine::Tick(kFrame);
    }
  }
  // CPU seconds per simulated second over the next kWindow seconds.
  double MeasureWindow() {
    const double from = Time::unscaledTimeAsDouble();
    const double cpu = ThreadCpuSeconds();
    PlayUntil(from + kWindow);
    return (ThreadCpuSeconds() - cpu) / (Time::unscaledTimeAsDouble() - from);
  }

 private:
  app::Autoplay& driver_;
  int frame_ = 0;
};

void LongRun(benchmark::State& state, const char* scene, bool autoplay) {
  const double total = static_cast<double>(state.range(0));
  double early = 0, late = 0, growth = 0;
  size_t bodies = 0;
  const bool echo = Log::echo();
  Log::echo(false);  // the playground logs each lap
  for (auto _ : state) {
    Engine::Reset();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    content::RegisterAll();
    SceneManager::LoadSceneAsync(scene);
    app::RunnerOptions options;
    options.scene = scene;
    options.autoplay = autoplay;
    {
      app::Autoplay driver(options);
      Player player(driver);
      player.PlayUntil(kSettle);
      early += player.MeasureWindow();
      const double rss = ResidentMb();
      player.PlayUntil(total - kWindow);
      late += player.MeasureWindow();
      growth += ResidentMb() - rss;
      bodies = PhysicsWorld::Get().bodyCount();
    }
    Engine::Reset();
  }
  Log::echo(echo);
  const double n = static_cast<double>(state.iterations());
  state.counters["ratio"] = late / early;
  state.counters["early_ms_per_s"] = early / n * 1e3;
  state.counters["late_ms_per_s"] = late / n * 1e3;
  state.counters["rss_growth_mb"] = growth / n;
  state.counters["bodies"] = static_cast<double>(bodies);
}

void DemoLongRun(benchmark::State& state) { LongRun(state, "Demo", true); }
void PlaygroundLongRun(benchmark::State& state) { LongRun(state, "Playground", false); }

BENCHMARK(DemoLongRun)
    ->Name("Scene/DemoLongRun")
    ->Arg(6000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(PlaygroundLongRun)
    ->Name("Scene/PlaygroundLongRun")
    ->Arg(6000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sc

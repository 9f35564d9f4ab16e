// Routing one tap (down + up, with the click) over a canvas of 1,000 buttons, against the
// same hit test done on the buttons' screen rectangles precomputed in a flat array (so the
// ratio is what the router adds: the layout walk, groups, masks, hook delivery).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"

namespace sc {
namespace {

constexpr int kPanels = 25;
constexpr int kButtonsPerPanel = 40;  // 1,000 buttons, each with an image, in 25 panels

struct Scene {
  std::vector<Button*> buttons;
  int clicks = 0;
};

void Build(Scene& s) {
  Engine::Reset();
  Canvas::screenSize({1280, 720});
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  for (int p = 0; p < kPanels; ++p) {
    GameObject* panel = GameObject::Create("panel", root->transform());
    panel->AddComponent<RectTransform>()->SetStretched();
    for (int b = 0; b < kButtonsPerPanel; ++b) {
      int i = p * kButtonsPerPanel + b;
      GameObject* go = GameObject::Create("button", panel->transform());
      // Overlapping tiles: every tap has several candidates under it.
      go->AddComponent<RectTransform>()->SetAnchored(
          {0, 0}, {20.f + (i % 40) * 30.f, 20.f + (i / 40) * 25.f}, {60, 50});
      go->AddComponent<Image>();
      Button* button = go->AddComponent<Button>();
      button->onClick.AddListener([&s] { ++s.clicks; });
      s.buttons.push_back(button);
    }
  }
  Engine::Tick(1.0 / 60);
}

// The same topmost-first search on a flat array of screen rectangles.
double FlatHitSeconds(const std::vector<Rect>& rects, Vector2 p, int taps) {
  int hits = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int t = 0; t < taps; ++t) {
    for (size_t i = rects.size(); i-- > 0;) {
      if (rects[i].Contains(p)) {
        hits += static_cast<int>(i);
        break;
      }
    }
    benchmark::DoNotOptimize(hits);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / taps;
}

void PointerRouting(benchmark::State& state) {
  Scene s;
  Build(s);
  ScriptedInput input;
  // The first button drawn is the bottom of the stack: the search passes all the others.
  Vector2 point = s.buttons.front()->GetComponent<RectTransform>()->screenRect().center();
  std::vector<Rect> rects;
  for (Button* b : s.buttons) rects.push_back(b->GetComponent<RectTransform>()->screenRect());
  input.Tap(point);  // warm up
  int taps = 0;
  uint64_t allocsBefore = bench::AllocationCount();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    input.Tap(point);
    ++taps;
  }
  double tapSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / taps;
  uint64_t allocs = bench::AllocationCount() - allocsBefore;
  double flat = FlatHitSeconds(rects, point, taps);
  if (s.clicks != taps + 1) state.SkipWithError("taps did not click");
  state.counters["ns_per_tap"] = tapSeconds * 1e9;
  state.counters["ratio"] = tapSeconds / flat;
  state.counters["allocs_per_tap"] = double(allocs) / taps;
  Input::ResetState();
  Engine::Reset();
}
BENCHMARK(PointerRouting)
    ->Name("UI/PointerRouting")
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

// The UI skin's cost per frame and per key press, on a menu built from the skin builders (two
// windows with title bars, 36 icons with their names, 12 buttons, round buttons, counters):
//   UI/SkinPaint       building the frame's UI geometry (antialiased shapes, bevels, vector
//                      icons, shadowed text fitted to its boxes), against the same tree drawn
//                      as plain rectangles (every sprite shape cleared), the cheapest picture
//                      of the same layout.
//   UI/SkinNavigation  one arrow press (finding the buttons a tap could reach, then the
//                      spatial choice), against the spatial choice alone on the same rects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/FontAtlas.h"
#include "app/platform/UiBuilder.h"
#include "bench/support/Allocs.h"
#include "content/ui/Skin.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"

namespace sc {
namespace {

namespace skin = content::skin;

// Both benchmarks start here. Engine, input and navigation state are cleared first, so nothing
// left by an earlier benchmark, such as a focused button, affects the tree, and one tick at the
// end takes the finished menu through a frame before it is measured.
void BuildMenu() {
  Engine::Reset();
  Input::ResetState();
  Navigation::Reset();
  Canvas::screenSize({1280, 720});
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>()->SetStretched();
  root->AddComponent<Canvas>();
  Transform* canvas = root->transform();
  skin::MakeButton(canvas, "btn_Back", "", skin::icon::Back, {0, 1}, {60, -50}, {72, 72},
                   skin::ButtonStyle::Round);
  skin::MakeCounter(canvas, "Coins", skin::icon::Coin, "12 500", {1, 1}, {-300, -50}, {170, 50});
  skin::MakeCounter(canvas, "Diamonds", skin::icon::Diamond, "240", {1, 1}, {-110, -50}, {150, 50});
  GameObject* icons = skin::Window(canvas, "Icons", "ICONS", {540, 520});
  icons->GetComponent<RectTransform>()->anchoredPosition({-275, -30});
  Transform* grid = icons->transform()->Find("Content");
  int i = 0;
  for (const char* name : skin::icon::kAll) {
    // Six columns 84 apart and rows 70 apart: item 8 is in column 2, row 1, at x = 42 + 168 = 210
    // and y = -35 - 70 = -105. The icon sits 8 above that point and its label 26 below.
    const Vector2 at{42.f + 84 * (i % 6), -35.f - 70 * (i / 6)};
    skin::MakeIcon(grid, "icon", name, {0, 1}, {at.x, at.y + 8}, {44, 44});
    // The label skips the first five characters of the icon's name, so every name in kAll must be
    // at least that long.
    skin::MakeLabel(grid, "name", name + 5, {0, 1}, {at.x, at.y - 26}, {78, 16}, 13);
    ++i;
  }
  GameObject* buttons = skin::Window(canvas, "Buttons", "BUTTONS", {520, 520});
  buttons->GetComponent<RectTransform>()->anchoredPosition({280, -30});
  Transform* content = buttons->transform()->Find("Content");
  const char* labels[] = {"PLAY", "SHOP", "EXIT", "LOCKED", "UPGRADE", "CONTINUE WITH A VIDEO"};
  // Two columns and three rows: b = 3 lands at x = 117 + 254 = 371, y = -35 - 84 = -119. Only b =
  // 2, EXIT, gets the Danger style.
  for (int b = 0; b < 6; ++b)
    skin::MakeButton(content, b == 0 ? "btn_Next" : "btn", labels[b], skin::icon::Play, {0, 1},
                     {117.f + 254 * (b % 2), -35.f - 84 * (b / 2)}, {230, 70},
                     b == 2 ? skin::ButtonStyle::Danger : skin::ButtonStyle::Primary);
  // Round buttons 1 and 3 carry text, the other three only the icon, so both forms are painted.
  for (int r = 0; r < 5; ++r)
    skin::MakeButton(content, "btn_Round", r % 2 ? "FIRE" : "", skin::icon::Fire, {0, 1},
                     {40.f + 96 * r, -307}, {76, 76}, skin::ButtonStyle::Round);
  Engine::Tick(1.0 / 60);
}

// Clears every sprite shape: the same layout as plain rectangles.
void Flatten(GameObject* obj) {
  // The Image components stay and only their sprites are emptied, so the plain tree has the same
  // elements in the same places.
  for (Image* image : obj->GetComponents<Image>()) image->sprite(Sprite());
  for (Transform* child : obj->transform()->children()) Flatten(child->gameObject());
}

// Mean seconds per build over `frames` builds, which must be above zero. The caller does the first
// build itself, so its one-time work is not in the mean.
double FrameSeconds(app::UiBuilder& builder, app::UiFrame& ui, int frames) {
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    builder.Build(ui, 1280, 720);
    benchmark::DoNotOptimize(ui.vertices.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void SkinPaint(benchmark::State& state) {
  std::string error;
  // A null font is the failure signal; the text in `error` then becomes the benchmark's message.
  std::unique_ptr<app::FontAtlas> font = app::FontAtlas::LoadDefault(error);
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildMenu();
  app::UiBuilder builder(font.get());
  app::UiFrame ui;
  builder.Build(ui, 1280, 720);  // the glyphs rasterised once
  int frames = 0;
  // Read after the warm-up build, so the allocations of that first build are not charged to the
  // frames.
  const uint64_t allocsBefore = bench::AllocationCount();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    builder.Build(ui, 1280, 720);
    benchmark::DoNotOptimize(ui.vertices.data());
    ++frames;
  }
  const double skinned =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
  // Taken before the tree is flattened and the second builder is made, since their allocations
  // would otherwise count as the skin's. The vertex count is saved here for the same reason: it
  // belongs to the skinned picture.
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  const size_t vertices = ui.vertices.size();
  for (Canvas* c : Canvas::RootCanvasesTopFirst()) Flatten(c->gameObject());
  // A separate builder and frame, warmed by one build of their own, so the plain picture reuses
  // nothing from the skinned one.
  app::UiBuilder plainBuilder(font.get());
  app::UiFrame plain;
  plainBuilder.Build(plain, 1280, 720);
  // As many frames as the skinned loop ran, so both means rest on equally many builds.
  const double flat = FrameSeconds(plainBuilder, plain, frames);
  state.counters["us_per_frame"] = skinned * 1e6;
  // 300 us skinned against 100 us plain would give 3.
  state.counters["ratio"] = skinned / flat;
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  Engine::Reset();
}
BENCHMARK(SkinPaint)->Name("UI/SkinPaint")->Iterations(300)->Unit(benchmark::kMicrosecond);

void SkinNavigation(benchmark::State& state) {
  BuildMenu();
  // The rectangles are collected once, outside both timings, so the second loop pays for the
  // choice alone, while Move also has to find the candidates on each press.
  std::vector<Rect> rects;
  for (Selectable* s : Navigation::Candidates())
    rects.push_back(s->GetComponent<RectTransform>()->screenRect());
  // BuildMenu makes 12 buttons through MakeButton (back, six with labels, five round), so fewer
  // than 10 candidates means the menu isn't being navigated as intended.
  if (rects.size() < 10) state.SkipWithError("the menu's buttons are not navigable");
  Navigation::Move(MoveDirection::Right);  // shows the focus
  // The presses go round in a circle rather than in one direction: press 5 uses 5 % 4 = 1, Down.
  const MoveDirection ways[] = {MoveDirection::Right, MoveDirection::Down, MoveDirection::Left,
                                MoveDirection::Up};
  int presses = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Navigation::Move(ways[presses % 4]));
    ++presses;
  }
  const double move =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / presses;
  int chosen = 0;
  auto t1 = std::chrono::steady_clock::now();
  // The same number of presses with the same directions, but the starting rectangle steps through
  // the list instead of following the focus. With 12 rectangles, press 13 starts from rectangle 1.
  for (int p = 0; p < presses; ++p) {
    chosen += Navigation::Choose(rects[static_cast<size_t>(p) % rects.size()], ways[p % 4], rects);
    benchmark::DoNotOptimize(chosen);
  }
  const double choose =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() / presses;
  state.counters["us_per_press"] = move * 1e6;
  // Both are means per press, so the quotient shows what finding the candidates and moving the
  // focus add to the bare choice.
  state.counters["ratio"] = move / choose;
  Engine::Reset();
}
BENCHMARK(SkinNavigation)
    ->Name("UI/SkinNavigation")
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

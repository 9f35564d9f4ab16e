#pragma once
// Where the demo scene puts its UI, so that screenshot checks can look at the right pixels.
// Rectangles are screen pixels at the reference resolution (1280 x 720), origin at the top
// left, y down - the way a PNG is read.
#include "engine/math/Math.h"

namespace sc::content::demo {

inline constexpr const char* kSceneName = "Demo";
inline constexpr const char* kButtonName = "btn_Demo";
inline constexpr const char* kLabelName = "txt_Counter";
inline constexpr const char* kSliderName = "sdr_Speed";

inline constexpr Rect kPanelRect{20, 20, 380, 250};
inline constexpr Rect kLabelRect{40, 36, 340, 48};
inline constexpr Rect kButtonRect{40, 100, 220, 64};
inline constexpr Rect kSliderRect{40, 200, 320, 28};
inline constexpr Color kButtonColor{0.96f, 0.55f, 0.12f, 1.f};
inline constexpr Color kPanelColor{0.08f, 0.1f, 0.14f, 0.85f};

}  // namespace sc::content::demo

namespace sc::content {

// Adds the scaffolding scenes (Demo, Playground, Shapes) and their templates after the game's
// own scenes; they are reachable only by name (--scene).
void RegisterDemoScenes();

}  // namespace sc::content

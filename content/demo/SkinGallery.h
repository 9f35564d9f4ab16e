#pragma once
// The skin gallery: a scaffolding scene showing every icon and every button style of the UI
// skin (content/ui/Skin.h) on one screen, for reviewing the look and for the screenshot
// checks. Positions are canvas units from the canvas centre (x right, y up) at the 1280 x 720
// reference resolution; the canvas matches width and height half and half.
#include "engine/math/Math.h"

namespace sc::content::gallery {

inline constexpr const char* kSceneName = "SkinGallery";
inline constexpr Color kBackground{0.17f, 0.44f, 0.78f, 1.f};

// Two windows side by side: the icons (a 6 x 6 grid, in Skin.h's order) and the buttons.
inline constexpr Vector2 kIconsWindowCenter{-275, -30};
inline constexpr Vector2 kIconsWindowSize{540, 520};
inline constexpr Vector2 kButtonsWindowCenter{280, -30};
inline constexpr Vector2 kButtonsWindowSize{520, 520};
inline constexpr int kIconColumns = 6;
inline constexpr Vector2 kIconCell{84, 70};
inline constexpr float kIconSize = 44;
// A window's widgets go inside this margin (below the title bar: its height plus 12).
inline constexpr float kWindowMargin = 16;

// The top-left corner of a window's content area, from the canvas centre.
constexpr Vector2 ContentTopLeft(Vector2 center, Vector2 size) {
  return Vector2{center.x - size.x / 2 + kWindowMargin, center.y + size.y / 2 - 84};
}
// The centre of icon `index` of the grid, from the canvas centre.
constexpr Vector2 IconCenter(int index) {
  const Vector2 c = ContentTopLeft(kIconsWindowCenter, kIconsWindowSize);
  return Vector2{c.x + kIconCell.x * (static_cast<float>(index % kIconColumns) + 0.5f),
                 c.y - kIconCell.y * (static_cast<float>(index / kIconColumns) + 0.5f) + 8};
}

// The buttons window: a grid of 230 x 70 buttons, two per row, then a row of round buttons.
inline constexpr Vector2 kButtonSize{230, 70};
inline constexpr float kRoundButtonSize = 76;
// The centre of button (column, row) of the buttons window, from the canvas centre.
constexpr Vector2 ButtonCenter(int column, int row) {
  const Vector2 c = ContentTopLeft(kButtonsWindowCenter, kButtonsWindowSize);
  return Vector2{c.x + 117 + 254.f * static_cast<float>(column),
                 c.y - 35 - 84.f * static_cast<float>(row)};
}
// The forward button, which has the keyboard focus when the gallery opens.
inline constexpr const char* kFocusedButton = "btn_Next";

}  // namespace sc::content::gallery

namespace sc::content {

// Adds the gallery scene ("SkinGallery", reachable with --scene).
void RegisterSkinGallery();

}  // namespace sc::content

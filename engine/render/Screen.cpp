/*
 * Holds the surface size, the dots per inch and an optional safe area in process-wide variables.
 * The setters clamp sizes and dpi as they arrive, while the safe area is stored as given and
 * clipped to the current size each time it is read.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <optional>

namespace sc {

namespace {
int g_width = 1280;
int g_height = 720;
float g_dpi = 0.0f;
std::optional<Rect> g_safeArea;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetResolution(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}
float Screen::dpi() { return g_dpi; }
void Screen::dpi(float value) { g_dpi = std::max(value, 0.0f); }

Rect Screen::safeArea() {
  const float w = static_cast<float>(g_width), h = static_cast<float>(g_height);
  if (!g_safeArea) return Rect(0.f, 0.f, w, h);
  const float xMin = std::clamp(g_safeArea->xMin(), 0.f, w);
  const float yMin = std::clamp(g_safeArea->yMin(), 0.f, h);
  // The lower limit is xMin, so the width cannot be negative: an area wholly to the right of a
  // 1280-pixel screen gives 1280 for both edges.
  const float xMax = std::clamp(g_safeArea->xMax(), xMin, w);
  const float yMax = std::clamp(g_safeArea->yMax(), yMin, h);
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void Screen::safeArea(const Rect& area) { g_safeArea = area; }
void Screen::ResetSafeArea() { g_safeArea.reset(); }

}  // namespace sc

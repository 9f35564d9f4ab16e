#include "engine/render/Screen.h"

#include <algorithm>

namespace sc {

namespace {
int g_width = 1280;
int g_height = 720;
float g_dpi = 0.0f;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetResolution(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}
float Screen::dpi() { return g_dpi; }
void Screen::dpi(float value) { g_dpi = std::max(value, 0.0f); }

}  // namespace sc

#pragma once
// The size of the drawing surface in pixels (default 1280 x 720). The app sets it when the
// window or the device surface changes; cameras derive their aspect from it and the UI
// scales its canvas by it. Screen coordinates start at the bottom-left corner.
#include "engine/math/Rect.h"

namespace sc {

class Screen {
 public:
  static int width();
  static int height();
  // Sizes below 1 pixel are raised to 1 (a minimised window must not divide by zero).
  static void SetResolution(int width, int height);
  // Dots per inch of the display; 0 when unknown.
  static float dpi();
  static void dpi(float value);

  // The part of the screen clear of notches, rounded corners and system bars, in pixels from
  // the bottom-left corner. The whole screen until a platform (or a test) sets one; always
  // clipped to the current screen, so a resize never leaves it hanging outside.
  static Rect safeArea();
  static void safeArea(const Rect& area);
  // Back to "the whole screen".
  static void ResetSafeArea();
};

}  // namespace sc

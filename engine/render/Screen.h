#pragma once
// The size of the drawing surface in pixels (default 1280 x 720). The app sets it when the
// window or the device surface changes; cameras derive their aspect from it and the UI
// scales its canvas by it. Screen coordinates start at the bottom-left corner.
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
};

}  // namespace sc

#pragma once
// Scene-wide lighting and sky: ambient light, a three-colour gradient sky and fog. Static
// state; scene builders set it, Reset() returns to the defaults.
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace sc {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
 public:
  static Color ambientLight();
  static void ambientLight(const Color& c);
  static float ambientIntensity();
  static void ambientIntensity(float v);

  static Color skyboxTop();
  static void skyboxTop(const Color& c);
  static Color skyboxHorizon();
  static void skyboxHorizon(const Color& c);
  static Color skyboxBottom();
  static void skyboxBottom(const Color& c);

  static bool fog();
  static void fog(bool on);
  static Color fogColor();
  static void fogColor(const Color& c);
  static FogMode fogMode();
  static void fogMode(FogMode m);
  static float fogDensity();  // exponential modes
  static void fogDensity(float v);
  static float fogStartDistance();  // linear mode
  static void fogStartDistance(float v);
  static float fogEndDistance();
  static void fogEndDistance(float v);

  // The light set as the sun, else the brightest enabled directional light, else null.
  static Light* sun();
  static void sun(Light* light);

  static void Reset();
};

}  // namespace sc

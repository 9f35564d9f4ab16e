// Light and RenderSettings.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace sc {

// Covers just the public settings; lightIndex_ is left out.
void Light::Reflect(Reflector<Light>& r) {
  r.Field("lightType", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows);
}

Vector3 Light::direction() const { return transform()->forward(); }

// Registration follows the enabled state, so the fallback search in RenderSettings::sun considers
// enabled lights only.
void Light::OnEnable() { RenderRegistry::Add(*this); }
void Light::OnDisable() { RenderRegistry::Remove(*this); }

namespace {

// The initialisers here are also what RenderSettings::Reset restores, so changing one changes both
// the start-up state and the reset state.
struct Settings {
  Color ambientLight = Color(0.21f, 0.23f, 0.26f, 1.0f);
  float ambientIntensity = 1.0f;
  Color skyTop = Color(0.33f, 0.55f, 0.85f, 1.0f);
  Color skyHorizon = Color(0.75f, 0.83f, 0.9f, 1.0f);
  Color skyBottom = Color(0.35f, 0.33f, 0.3f, 1.0f);
  bool fog = false;
  Color fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
  Ref<Light> sun;
};

Settings& S() {
  // Built on the first call, so code running during static initialisation in another source file
  // can already use the settings.
  static Settings s;
  return s;
}

}  // namespace

Color RenderSettings::ambientLight() { return S().ambientLight; }
void RenderSettings::ambientLight(const Color& c) { S().ambientLight = c; }
float RenderSettings::ambientIntensity() { return S().ambientIntensity; }
// Negative input is stored as 0: setting -0.5 reads back as 0.
void RenderSettings::ambientIntensity(float v) { S().ambientIntensity = std::max(v, 0.0f); }
Color RenderSettings::skyboxTop() { return S().skyTop; }
void RenderSettings::skyboxTop(const Color& c) { S().skyTop = c; }
Color RenderSettings::skyboxHorizon() { return S().skyHorizon; }
void RenderSettings::skyboxHorizon(const Color& c) { S().skyHorizon = c; }
Color RenderSettings::skyboxBottom() { return S().skyBottom; }
void RenderSettings::skyboxBottom(const Color& c) { S().skyBottom = c; }
bool RenderSettings::fog() { return S().fog; }
void RenderSettings::fog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::fogColor(const Color& c) { S().fogColor = c; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::fogMode(FogMode m) { S().fogMode = m; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::fogDensity(float v) { S().fogDensity = std::max(v, 0.0f); }
float RenderSettings::fogStartDistance() { return S().fogStart; }
void RenderSettings::fogStartDistance(float v) { S().fogStart = v; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::fogEndDistance(float v) { S().fogEnd = v; }

Light* RenderSettings::sun() {
  // An assigned sun wins for as long as its Ref resolves, even when another light is brighter.
  if (Light* l = S().sun.get()) return l;
  Light* best = nullptr;
  // The strict comparison keeps the earlier light on a tie: intensities 1.0, 1.5, 1.5 pick the
  // second in registry order. The scan runs on each call without an assigned sun, and gives null
  // when no directional light is registered.
  for (Light* l : RenderRegistry::lights())
    if (l->lightType == LightType::Directional && (!best || l->intensity > best->intensity))
      best = l;
  return best;
}
void RenderSettings::sun(Light* light) { S().sun = Ref<Light>(light); }

// Overwrites the one shared object with fresh defaults. This drops the assigned sun too, so sun()
// goes back to searching.
void RenderSettings::Reset() { S() = Settings(); }

}  // namespace sc

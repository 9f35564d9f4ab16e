/*
 * Turns a renderer name, the saved settings and an optional choice for one run into concrete
 * quality numbers. Loading first settles on a stored preset, deriving one from the renderer name
 * and saving it when the store holds no usable value, and only then lets the override win,
 * unsaved. The winner goes through a single mapping from preset to scale, samples and shadows. A
 * custom scale is applied last in that mapping, so it carries over from one preset to another.
 */
#include "app/platform/GraphicsSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/services/KeyValueStore.h"

namespace sc::app {

std::optional<GraphicsPreset> ParseGraphicsPreset(std::string_view text) {
  if (text == "low") return GraphicsPreset::Low;
  if (text == "medium") return GraphicsPreset::Medium;
  if (text == "high") return GraphicsPreset::High;
  return std::nullopt;
}

const char* GraphicsPresetName(GraphicsPreset preset) {
  switch (preset) {
    case GraphicsPreset::Low:
      return "low";
    case GraphicsPreset::Medium:
      return "medium";
    case GraphicsPreset::High:
      return "high";
  }
  return "?";
}

GraphicsPreset DefaultPresetForRenderer(std::string_view renderer) {
  std::string lower(renderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A name made up of blanks, '?' and '/' says as little as an empty one, for which the search
  // also gives npos.
  if (lower.find_first_not_of(" \t?/") == std::string::npos) return GraphicsPreset::Medium;
  static constexpr const char* kSoftware[] = {"llvmpipe", "softpipe",    "swrast",
                                              "software", "swiftshader", "basic render"};
  for (const char* name : kSoftware)
    if (lower.find(name) != std::string::npos) return GraphicsPreset::Low;
  return GraphicsPreset::High;
}

GraphicsQuality QualityFor(GraphicsPreset preset, std::optional<float> resolutionScale) {
  GraphicsQuality q;
  q.preset = preset;
  switch (preset) {
    case GraphicsPreset::Low:
      q.resolutionScale = 0.7f;
      q.msaaSamples = 0;
      q.shadows.cascades = 0;
      break;
    case GraphicsPreset::Medium:
      q.resolutionScale = 1;
      q.msaaSamples = 2;
      q.shadows.cascades = 1;
      q.shadows.mapSize = 2048;
      q.shadows.distance = 50;
      break;
    case GraphicsPreset::High:
      q.resolutionScale = 1;
      q.msaaSamples = 4;
      q.shadows.cascades = 2;
      q.shadows.mapSize = 2048;
      q.shadows.distance = 90;
      break;
  }
  // std::clamp would let a NaN through, so a non-finite scale is dropped and the preset's own
  // stays. Otherwise 0.3 becomes 0.5 and 1.4 becomes 1.
  if (resolutionScale && std::isfinite(*resolutionScale))
    q.resolutionScale = std::clamp(*resolutionScale, 0.5f, 1.f);
  return q;
}

GraphicsQuality LoadGraphicsQuality(KeyValueStore& store, std::string_view renderer,
                                    std::optional<GraphicsPreset> override, std::string& warning) {
  std::optional<GraphicsPreset> stored;
  if (store.HasKey(kGraphicsKey)) {
    const int value = store.GetInt(kGraphicsKey, -1);
    if (value >= 0 && value <= 2) {
      stored = static_cast<GraphicsPreset>(value);
    } else {
      warning = std::string(kGraphicsKey) + " holds " + std::to_string(value) +
                ", not 0, 1 or 2; using the default for this machine";
    }
  }
  // Also reached after a bad value: a stored 7 sets the warning, then is overwritten here by the
  // default.
  if (!stored) {
    stored = DefaultPresetForRenderer(renderer);
    store.SetInt(kGraphicsKey, static_cast<int>(*stored));
  }
  std::optional<float> scale;
  // Without the key the scale has to stay empty, because the fallback of 1 would replace Low's own
  // 0.7.
  if (store.HasKey(kResolutionScaleKey)) scale = store.GetFloat(kResolutionScaleKey, 1.f);
  return QualityFor(override.value_or(*stored), scale);
}

std::string Describe(const GraphicsQuality& q) {
  std::string s = GraphicsPresetName(q.preset);
  s += ": " + std::to_string(static_cast<int>(std::lround(q.resolutionScale * 100))) +
       "% resolution, ";
  s += q.msaaSamples > 0 ? std::to_string(q.msaaSamples) + "x MSAA, " : "no MSAA, ";
  if (q.shadows.cascades > 0)
    s += std::to_string(q.shadows.cascades) + " shadow cascade" +
         (q.shadows.cascades > 1 ? "s" : "") + " of " + std::to_string(q.shadows.mapSize);
  else
    s += "no shadows";
  return s;
}

}  // namespace sc::app

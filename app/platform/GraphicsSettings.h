#pragma once
// The graphics preset: low (no shadows, a lower resolution, no anti-aliasing), medium, high
// (everything on). Kept in the save store under "Settings_Graphics" (0 low, 1 medium, 2 high)
// and "Settings_ResolutionScale" (0.5..1); at first start the preset is chosen from the GL
// renderer's name: high on a real GPU, low on a software rasteriser (which cannot keep 60
// frames a second with shadows), medium when the name says nothing.
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/ShadowFit.h"

namespace sc {
class KeyValueStore;
}

namespace sc::app {

enum class GraphicsPreset { Low = 0, Medium = 1, High = 2 };

inline constexpr const char* kGraphicsKey = "Settings_Graphics";
inline constexpr const char* kResolutionScaleKey = "Settings_ResolutionScale";

struct GraphicsQuality {
  GraphicsPreset preset = GraphicsPreset::High;
  float resolutionScale = 1;  // of the window's pixels the world is drawn at
  int msaaSamples = 4;        // 0: none
  ShadowSettings shadows;     // cascades 0: none
};

// "low", "medium" or "high"; nullopt otherwise.
std::optional<GraphicsPreset> ParseGraphicsPreset(std::string_view text);
const char* GraphicsPresetName(GraphicsPreset preset);

// High, unless the renderer string names a software rasteriser (llvmpipe, softpipe, swrast,
// SwiftShader, ...): then low; medium when it is empty.
GraphicsPreset DefaultPresetForRenderer(std::string_view renderer);

// What a preset turns on; `resolutionScale` (clamped to 0.5..1) replaces the preset's own.
GraphicsQuality QualityFor(GraphicsPreset preset, std::optional<float> resolutionScale = {});

// The quality to run with: `override` (the command line, this run only) or the stored preset;
// with none stored, the renderer's default, which is then saved. A stored value out of range
// is reported through `warning` and replaced by the default.
GraphicsQuality LoadGraphicsQuality(KeyValueStore& store, std::string_view renderer,
                                    std::optional<GraphicsPreset> override, std::string& warning);

// One line for the log: "high: 100% resolution, 4x MSAA, 2 shadow cascades of 2048".
std::string Describe(const GraphicsQuality& quality);

}  // namespace sc::app

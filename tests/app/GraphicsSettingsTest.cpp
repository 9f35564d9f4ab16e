/*
 * Checks how a graphics preset is picked and what it turns into: a renderer string gives a default
 * preset, a preset gives a GraphicsQuality, and the loader joins both with the numbers kept in a
 * key-value store. In the loading tests one MemoryStore lives through the whole test, so a later
 * call sees what an earlier one saved. A preset from the command line arrives as an optional and
 * outranks the stored one for that call. The last test covers the text side, from runner arguments
 * to a preset.
 */
#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/platform/GraphicsSettings.h"
#include "engine/services/MemoryStore.h"

namespace sc::app {
namespace {

// The llvmpipe and radeonsi rows both contain "LLVM 15.0.6" but expect Low and High, and "Mesa"
// also occurs on both sides, so neither word may decide the preset alone.
TEST(GraphicsSettingsTest, SoftwareRasterisersStartOnLowUnknownOnMediumRealGpusOnHigh) {
  const struct {
    const char* renderer;
    GraphicsPreset preset;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa 22.3.6", GraphicsPreset::Low},
      {"softpipe / 3.3 (Core Profile) Mesa 22.3.6", GraphicsPreset::Low},
      {"Mesa X11 swrast", GraphicsPreset::Low},
      {"Google SwiftShader", GraphicsPreset::Low},
      {"Microsoft Basic Render Driver", GraphicsPreset::Low},
      {"? / ?", GraphicsPreset::Medium},
      {"", GraphicsPreset::Medium},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2 / 4.6.0 NVIDIA 535.104.05", GraphicsPreset::High},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49) / 4.6 (Core Profile)",
       GraphicsPreset::High},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2) / 4.6 (Core Profile) Mesa 22.3.6",
       GraphicsPreset::High},
      {"Adreno (TM) 640", GraphicsPreset::High},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DefaultPresetForRenderer(c.renderer), c.preset) << c.renderer;
}

TEST(GraphicsSettingsTest, LowTurnsOffShadowsAndSamplesAndDrawsFewerPixels) {
  const GraphicsQuality low = QualityFor(GraphicsPreset::Low);
  const GraphicsQuality medium = QualityFor(GraphicsPreset::Medium);
  const GraphicsQuality high = QualityFor(GraphicsPreset::High);
  EXPECT_EQ(low.shadows.cascades, 0);
  EXPECT_EQ(low.msaaSamples, 0);
  EXPECT_LT(low.resolutionScale, 1.f);
  EXPECT_GT(medium.shadows.cascades, 0);
  EXPECT_GT(high.shadows.cascades, medium.shadows.cascades);
  EXPECT_GT(high.msaaSamples, medium.msaaSamples);
  EXPECT_FLOAT_EQ(high.resolutionScale, 1.f);
  // A stored scale replaces the preset's, within 0.5..1.
  EXPECT_FLOAT_EQ(QualityFor(GraphicsPreset::High, 0.8f).resolutionScale, 0.8f);
  // A scale out of range is clamped, not refused: 0.1 becomes 0.5 and 3 becomes 1. The second case
  // also shows that a stored scale can raise Low above its own.
  EXPECT_FLOAT_EQ(QualityFor(GraphicsPreset::Low, 0.1f).resolutionScale, 0.5f);
  EXPECT_FLOAT_EQ(QualityFor(GraphicsPreset::Low, 3.f).resolutionScale, 1.f);
}

TEST(GraphicsSettingsTest, FirstStartSavesTheMachinesDefaultAndLaterStartsKeepTheSavedOne) {
  MemoryStore store;
  std::string warning;
  GraphicsQuality q = LoadGraphicsQuality(store, "llvmpipe (LLVM 15)", std::nullopt, warning);
  EXPECT_EQ(q.preset, GraphicsPreset::Low);
  // Low is stored as 0. The fallback of -1 would come back if nothing had been saved.
  EXPECT_EQ(store.GetInt(kGraphicsKey, -1), 0);
  EXPECT_FALSE(store.HasKey(kResolutionScaleKey)) << "the preset's own scale until one is set";

  // The player picked low and a scale; a better GPU later does not override their choice.
  store.SetInt(kGraphicsKey, 0);
  store.SetFloat(kResolutionScaleKey, 0.6f);
  // This renderer would start on High, so Low here can only have come from the store.
  q = LoadGraphicsQuality(store, "NVIDIA GeForce RTX 3060", std::nullopt, warning);
  EXPECT_EQ(q.preset, GraphicsPreset::Low);
  EXPECT_FLOAT_EQ(q.resolutionScale, 0.6f);
  EXPECT_TRUE(warning.empty()) << warning;

  // The command line wins for the run but is not saved.
  q = LoadGraphicsQuality(store, "NVIDIA GeForce RTX 3060", GraphicsPreset::High, warning);
  EXPECT_EQ(q.preset, GraphicsPreset::High);
  EXPECT_GT(q.shadows.cascades, 0);
  EXPECT_EQ(store.GetInt(kGraphicsKey, -1), 0);
}

TEST(GraphicsSettingsTest, AStoredPresetOutOfRangeIsReportedAndReplaced) {
  MemoryStore store;
  // High is stored as 2, and 7 names no preset. The load falls back to the renderer's default,
  // High for this one, and writes 2 over the 7.
  store.SetInt(kGraphicsKey, 7);
  std::string warning;
  const GraphicsQuality q = LoadGraphicsQuality(store, "AMD Radeon", std::nullopt, warning);
  EXPECT_EQ(q.preset, GraphicsPreset::High);
  EXPECT_NE(warning.find(kGraphicsKey), std::string::npos) << warning;
  EXPECT_NE(warning.find('7'), std::string::npos) << warning;
  EXPECT_EQ(store.GetInt(kGraphicsKey, -1), 2);
}

TEST(GraphicsSettingsTest, TheCommandLineNamesAPreset) {
  std::string error;
  auto o = ParseRunnerOptions({"--graphics", "low"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(ParseGraphicsPreset(o->graphics), GraphicsPreset::Low);
  EXPECT_TRUE(ParseRunnerOptions({}, error)->graphics.empty());

  // A wrong preset name already fails the option parsing, and the error lists the accepted names.
  EXPECT_FALSE(ParseRunnerOptions({"--graphics", "ultra"}, error));
  EXPECT_NE(error.find("low, medium or high"), std::string::npos) << error;
  // Names are matched with their case, so "High" is not "high".
  EXPECT_FALSE(ParseGraphicsPreset("High"));
}

}  // namespace
}  // namespace sc::app

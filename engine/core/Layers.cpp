/*
 * Keeps two process-wide tables, the layer names by index and a growing list of tags, each built
 * on first use by a function-local static. Name lookups are linear scans, and GetMask builds its
 * bits through NameToLayer, so a rename through SetLayerName affects later masks but not ones
 * already computed.
 */
#include "engine/core/Layers.h"

#include <array>
#include <vector>

#include "engine/core/Log.h"

namespace sc {
namespace {

std::array<std::string, LayerMask::kCount>& Names() {
  static std::array<std::string, LayerMask::kCount> names = [] {
    std::array<std::string, LayerMask::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

std::vector<std::string>& TagList() {
  static std::vector<std::string> tags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                          "MainCamera", "Player",  "GameController"};
  return tags;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  auto& n = Names();
  // Unnamed slots are skipped, so an empty name finds no layer. If two layers share a name, the
  // lower index wins.
  for (int i = 0; i < kCount; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < kCount ? Names()[layer] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) {
    int l = NameToLayer(name);
    // Unknown names add no bit. {"Water", "UI"} gives 1<<4 | 1<<5 = 48.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    Log::Error("Layer index " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  Names()[layer] = std::move(name);
}

bool Tags::IsDefined(std::string_view tag) {
  for (auto& t : TagList())
    if (t == tag) return true;
  return false;
}

void Tags::Define(std::string tag) {
  if (!IsDefined(tag)) TagList().push_back(std::move(tag));
}

}  // namespace sc

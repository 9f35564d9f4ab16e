#pragma once
// The 32 named layers and the named tags of the project.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sc {

class LayerMask {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static std::string LayerToName(int layer);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  // Project set-up (content registers the game's layers at start-up).
  static void SetLayerName(int layer, std::string name);
};

class Tags {
 public:
  static bool IsDefined(std::string_view tag);
  static void Define(std::string tag);
};

}  // namespace sc

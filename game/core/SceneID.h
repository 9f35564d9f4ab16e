#pragma once
// The game's scenes. A scene's name in the build list is the value's name and its position in
// the list is the value, so content must register them in exactly this order.
#include <cstdint>
#include <utility>

#include "engine/core/FieldTraits.h"

namespace sc {

enum class SceneID : int32_t { Splash = 0, MainMenu = 1, Gameplay = 2, Race = 3, Desert = 4 };

template <>
struct EnumNames<SceneID> {
  static constexpr std::pair<SceneID, const char*> values[] = {{SceneID::Splash, "Splash"},
                                                               {SceneID::MainMenu, "MainMenu"},
                                                               {SceneID::Gameplay, "Gameplay"},
                                                               {SceneID::Race, "Race"},
                                                               {SceneID::Desert, "Desert"}};
};

// The build-list name of `id`; empty for a value outside the list.
inline const char* SceneName(SceneID id) {
  for (const auto& [value, name] : EnumNames<SceneID>::values)
    if (value == id) return name;
  return "";
}

}  // namespace sc

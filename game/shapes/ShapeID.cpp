/*
 * Finds a value's name by linear search; Robot | Dino has none and gives "5".
 */
#include "game/shapes/ShapeID.h"

namespace sc {

std::string ToString(ShapeID shape) {
  for (const auto& [value, name] : EnumNames<ShapeID>::values)
    if (value == shape) return name;
  return std::to_string(static_cast<int32_t>(shape));
}

}  // namespace sc

#include "game/combat/Power.h"

namespace sc {

std::string Power::Name(Type type) {
  for (const auto& [value, name] : EnumNames<Type>::values)
    if (value == type) return name;
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace sc

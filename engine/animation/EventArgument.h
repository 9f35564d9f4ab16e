#pragma once
// The constant argument an animation event or a timeline signal passes to its method.
#include <string>
#include <utility>

#include "engine/core/Message.h"
#include "engine/core/Reflection.h"

namespace sc {

enum class EventArgument { None, Int, Float, String };

template <>
struct EnumNames<EventArgument> {
  static constexpr std::pair<EventArgument, const char*> values[] = {
      {EventArgument::None, "None"},
      {EventArgument::Int, "Int"},
      {EventArgument::Float, "Float"},
      {EventArgument::String, "String"}};
};

// The message argument for the chosen kind (none for None).
inline MessageArg EventArgumentMessage(EventArgument kind, int i, float f, const std::string& s) {
  switch (kind) {
    case EventArgument::Int:
      return i;
    case EventArgument::Float:
      return f;
    case EventArgument::String:
      return s;
    case EventArgument::None:
      break;
  }
  return {};
}

}  // namespace sc

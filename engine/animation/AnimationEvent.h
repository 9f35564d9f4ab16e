#pragma once
#include <string>

#include "engine/animation/EventArgument.h"
#include "engine/core/Message.h"
#include "engine/core/Reflection.h"

namespace sc {

// A call to a reflected method on the behaviours of the animator's object when the state's
// time crosses `time` (seconds from the state's start).
struct AnimationEvent {
  using Argument = EventArgument;

  float time = 0.0f;
  std::string functionName;
  Argument argument = Argument::None;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;

  static AnimationEvent Int(float time, std::string function, int value);
  static AnimationEvent Float(float time, std::string function, float value);
  static AnimationEvent String(float time, std::string function, std::string value);
  static AnimationEvent NoArg(float time, std::string function);

  MessageArg message() const;

  static void Reflect(Reflector<AnimationEvent>& r);
};

}  // namespace sc

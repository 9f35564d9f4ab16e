#pragma once
// What an Animator plays: named states with a length, a loop flag and events, the default
// state, the parameters with their defaults and optional transition rules. Shared by every
// animator that uses it (held as std::shared_ptr<const AnimatorController>); build it once,
// then treat it as read-only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/SharedDataField.h"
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

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  float speed = 1.0f;  // multiplies the animator's speed in this state
  std::vector<AnimationEvent> events;

  static void Reflect(Reflector<AnimatorState>& r);
};

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;

  static void Reflect(Reflector<AnimatorControllerParameter>& r);
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// from (empty: any state other than `to`) -> to when the parameter meets the condition.
// Trigger parameters use If and are consumed by the transition.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;

  static void Reflect(Reflector<AnimatorTransition>& r);
};

class AnimatorController {
 public:
  static constexpr const char* kLabel = "AnimatorController";

  std::string name;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorTransition> transitions;

  // Adds a state (the first one added becomes the default unless defaultState is set) and
  // returns it for adding events.
  AnimatorState& AddState(std::string stateName, float length, bool loop = false);
  // Keeps the state's events in time order (equal times keep insertion order).
  void AddEvent(std::string_view stateName, AnimationEvent event);
  void AddParameter(std::string paramName, AnimatorControllerParameterType type);
  void AddTransition(std::string from, std::string to, std::string parameter,
                     AnimatorConditionMode mode = AnimatorConditionMode::If,
                     float threshold = 0.0f);

  // -1 when there is no such state.
  int FindState(std::string_view stateName) const;
  int defaultStateIndex() const;
  const AnimatorControllerParameter* FindParameter(std::string_view paramName) const;

  static void Reflect(Reflector<AnimatorController>& r);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

template <>
struct EnumNames<AnimatorControllerParameterType> {
  static constexpr std::pair<AnimatorControllerParameterType, const char*> values[] = {
      {AnimatorControllerParameterType::Float, "Float"},
      {AnimatorControllerParameterType::Int, "Int"},
      {AnimatorControllerParameterType::Bool, "Bool"},
      {AnimatorControllerParameterType::Trigger, "Trigger"}};
};
template <>
struct EnumNames<AnimatorConditionMode> {
  static constexpr std::pair<AnimatorConditionMode, const char*> values[] = {
      {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
      {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
      {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"}};
};

template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>>
    : detail::SharedDataField<const AnimatorController> {};

}  // namespace sc

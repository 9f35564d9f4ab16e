#pragma once
// What an Animator plays: named states with a length, a loop flag, events and optionally a
// clip, the default state, the parameters with their defaults and optional transition rules. Shared
// by every animator that uses it (held as std::shared_ptr<const AnimatorController>); build it
// once, then treat it as read-only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/SharedDataField.h"
#include "engine/core/Reflection.h"

namespace sc {

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  float speed = 1.0f;  // multiplies the animator's speed in this state
  std::vector<AnimationEvent> events;
  // The pose the state shows, stretched over `length`. Its events join `events`, their times
  // stretched the same way. Null: the state moves nothing.
  AnimationClipPtr motion;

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
  // Seconds over which the pose blends into a state entered by a trigger, a transition rule or
  // the end of the previous state (Play enters at once; CrossFade names its own time). Only the
  // pose blends: the state changes at once, and the state left fires no more events.
  float crossFade = 0.0f;

  // Adds a state (the first one added becomes the default unless defaultState is set) and
  // returns it for adding events.
  AnimatorState& AddState(std::string stateName, float length, bool loop = false);
  // A state playing the clip at its own length, looping as the clip says.
  AnimatorState& AddClipState(std::string stateName, AnimationClipPtr clip);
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

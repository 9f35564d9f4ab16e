/*
 * Builds the data an Animator plays and answers lookups into it by name. The Add methods append to
 * plain vectors and check little: a repeated state name is logged but accepted, an event for an
 * unknown state is dropped with an error, and transition names are stored as given. Lookups are
 * linear and return the first match, so list order decides between equal names. The AnimationEvent
 * factories set the argument kind together with the value that message() will pass on.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sc {

// This factory and the two below keep argument and its matching parameter in step, because
// message() picks the value by argument alone. Int(0.5f, "Hit", 3) gives a message carrying 3; the
// other parameters keep their defaults.
AnimationEvent AnimationEvent::Int(float time, std::string function, int value) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(function);
  e.argument = Argument::Int;
  e.intParameter = value;
  return e;
}

AnimationEvent AnimationEvent::Float(float time, std::string function, float value) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(function);
  e.argument = Argument::Float;
  e.floatParameter = value;
  return e;
}

AnimationEvent AnimationEvent::String(float time, std::string function, std::string value) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(function);
  e.argument = Argument::String;
  e.stringParameter = std::move(value);
  return e;
}

AnimationEvent AnimationEvent::NoArg(float time, std::string function) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(function);
  return e;
}

MessageArg AnimationEvent::message() const {
  return EventArgumentMessage(argument, intParameter, floatParameter, stringParameter);
}

void AnimationEvent::Reflect(Reflector<AnimationEvent>& r) {
  r.Field("time", &AnimationEvent::time)
      .Field("functionName", &AnimationEvent::functionName)
      .Field("argument", &AnimationEvent::argument)
      .Field("intParameter", &AnimationEvent::intParameter)
      .Field("floatParameter", &AnimationEvent::floatParameter)
      .Field("stringParameter", &AnimationEvent::stringParameter);
}

void AnimatorState::Reflect(Reflector<AnimatorState>& r) {
  r.Field("name", &AnimatorState::name)
      .Field("length", &AnimatorState::length)
      .Field("loop", &AnimatorState::loop)
      .Field("speed", &AnimatorState::speed)
      .Field("events", &AnimatorState::events)
      .Field("motion", &AnimatorState::motion);
}

void AnimatorControllerParameter::Reflect(Reflector<AnimatorControllerParameter>& r) {
  r.Field("name", &AnimatorControllerParameter::name)
      .Field("type", &AnimatorControllerParameter::type)
      .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
      .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
      .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimatorTransition::Reflect(Reflector<AnimatorTransition>& r) {
  r.Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("parameter", &AnimatorTransition::parameter)
      .Field("mode", &AnimatorTransition::mode)
      .Field("threshold", &AnimatorTransition::threshold);
}

void AnimatorController::Reflect(Reflector<AnimatorController>& r) {
  r.Field("name", &AnimatorController::name)
      .Field("states", &AnimatorController::states)
      .Field("defaultState", &AnimatorController::defaultState)
      .Field("parameters", &AnimatorController::parameters)
      .Field("transitions", &AnimatorController::transitions)
      .Field("crossFade", &AnimatorController::crossFade);
}

// The returned reference points into states, so the next AddState or AddClipState may invalidate
// it: finish with one state before adding another. A repeated name is still appended, but
// FindState goes on returning the earlier entry, so events added by name land there.
AnimatorState& AnimatorController::AddState(std::string stateName, float length, bool loop) {
  if (FindState(stateName) >= 0)
    Log::Warning("AnimatorController '" + name + "': state '" + stateName + "' added twice");
  AnimatorState s;
  s.name = std::move(stateName);
  s.length = length;
  s.loop = loop;
  states.push_back(std::move(s));
  return states.back();
}

AnimatorState& AnimatorController::AddClipState(std::string stateName, AnimationClipPtr clip) {
  // Without a clip the state lasts 1 second and does not loop. Both values are read before clip is
  // moved into motion below.
  const float length = clip ? clip->length : 1.0f;
  const bool loop = clip && clip->loop;
  AnimatorState& s = AddState(std::move(stateName), length, loop);
  s.motion = std::move(clip);
  return s;
}

void AnimatorController::AddEvent(std::string_view stateName, AnimationEvent event) {
  int i = FindState(stateName);
  if (i < 0) {
    Log::Error("AnimatorController '" + name + "': no state '" + std::string(stateName) +
               "' for event " + event.functionName);
    return;
  }
  auto& events = states[static_cast<size_t>(i)].events;
  // Finds the first event later than the new one: a new 0.5 among 0.2, 0.5, 0.9 goes in at index
  // 2, after its equal. The search needs a list that is already sorted, which events pushed
  // straight into the vector can break.
  auto at = std::upper_bound(events.begin(), events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, std::move(event));
}

void AnimatorController::AddParameter(std::string paramName, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = std::move(paramName);
  p.type = type;
  parameters.push_back(std::move(p));
}

// State and parameter names are not checked here, so a rule may be added before its states. Order
// matters, as the Animator takes the first rule whose condition holds.
void AnimatorController::AddTransition(std::string from, std::string to, std::string parameter,
                                       AnimatorConditionMode mode, float threshold) {
  transitions.push_back({std::move(from), std::move(to), std::move(parameter), mode, threshold});
}

// The index stays valid while states are appended, unlike the reference AddState returns.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Gives -1 just for a controller without states. An unset or unknown defaultState falls back to
// the first state: with Idle and Walk, a defaultState of "Run" gives 0.
int AnimatorController::defaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  int i = FindState(defaultState);
  return i >= 0 ? i : 0;
}

// The pointer leads into parameters, so a later AddParameter may invalidate it; null means no such
// name.
const AnimatorControllerParameter* AnimatorController::FindParameter(
    std::string_view paramName) const {
  for (const auto& p : parameters)
    if (p.name == paramName) return &p;
  return nullptr;
}

}  // namespace sc

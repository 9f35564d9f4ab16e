#pragma once
// What a PlayableDirector plays: a duration, signals (method calls on bound objects at given
// times) and a camera track (virtual cameras shown for a span). Held by value inside the
// director, so copying the director's object remaps the bindings into the copy.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/animation/EventArgument.h"
#include "engine/core/Message.h"
#include "engine/core/Reflection.h"

namespace sc {

struct TimelineSignal {
  using Argument = EventArgument;

  float time = 0.0f;
  // The method goes to every component of this object that has it.
  Ref<GameObject> target;
  std::string method;
  Argument argument = Argument::None;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;

  MessageArg message() const;

  static void Reflect(Reflector<TimelineSignal>& r);
};

// Shows `camera` (a VirtualCamera, or any behaviour) during [start, end): the director
// enables it for the span and sends it ShowByTimeline(true), then ShowByTimeline(false) and
// its own enabled flag back when the span ends or the director stops.
struct CameraTrackClip {
  float start = 0.0f;
  float end = 0.0f;
  Ref<Behaviour> camera;

  static void Reflect(Reflector<CameraTrackClip>& r);
};

struct TimelineAsset {
  static constexpr std::string_view kTypeName = "TimelineAsset";

  std::string name;
  float duration = 0.0f;
  std::vector<TimelineSignal> signals;
  std::vector<CameraTrackClip> cameraTrack;

  TimelineSignal& AddSignal(float time, GameObject* target, std::string method);
  void AddCameraClip(float start, float end, Behaviour* camera);

  static void Reflect(Reflector<TimelineAsset>& r);
};


}  // namespace sc

#pragma once
// What a PlayableDirector plays: a duration, signals (method calls on bound objects at given
// times), a camera track (virtual cameras shown for a span), and tracks evaluated from the
// time alone: activation (objects shown for spans), transform paths (keyed poses), animation
// (animator states entered at given times) and captions (text shown for spans). Held by
// value inside the director, so copying the director's object remaps the bindings into the
// copy.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/EventArgument.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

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

struct TimelineSpan {
  float start = 0.0f;
  float end = 0.0f;

  bool Contains(double t) const { return t >= start && t < end; }
  static void Reflect(Reflector<TimelineSpan>& r);
};

// What an activation track leaves its target as when playback stops.
enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

template <>
struct EnumNames<PostPlayback> {
  static constexpr std::pair<PostPlayback, const char*> values[] = {
      {PostPlayback::LeaveAsIs, "LeaveAsIs"},
      {PostPlayback::Active, "Active"},
      {PostPlayback::Inactive, "Inactive"},
      {PostPlayback::Revert, "Revert"}};
};

// While the director plays, `target` is active exactly inside one of its spans (on the last
// frame of a pass, spans that reach the end count as inside). At Stop it is left as it is, set
// active or inactive, or put back as it was when playback began.
struct ActivationTrack {
  Ref<GameObject> target;
  std::vector<TimelineSpan> spans;
  PostPlayback postPlayback = PostPlayback::LeaveAsIs;

  static void Reflect(Reflector<ActivationTrack>& r);
};

// A world pose of a transform path; `eulerAngles` in degrees.
struct TransformKey {
  float time = 0.0f;
  Vector3 position = Vector3::zero();
  Vector3 eulerAngles = Vector3::zero();

  static void Reflect(Reflector<TransformKey>& r);
};

// Moves `target` along its keys (in time order: AddKey keeps them so, and a director sorts
// its own copy when it starts playing): before the first key it holds the first
// pose, after the last the last. Between keys the position follows a Catmull-Rom curve
// through the keys and the rotation turns the short way; with `ease` each leg starts and
// ends at rest. A path leaves its target where it was at Stop.
struct TransformTrack {
  Ref<Transform> target;
  std::vector<TransformKey> keys;
  bool ease = true;

  TransformKey& AddKey(float time, const Vector3& position, const Vector3& eulerAngles);
  void SortKeys();
  // The pose at time `t` (no keys: false).
  bool Sample(double t, Vector3& position, Quaternion& rotation) const;

  static void Reflect(Reflector<TransformTrack>& r);
};

struct AnimationTrackClip {
  float start = 0.0f;
  std::string state;
  // Cross-fade into the state over this many seconds (0: jump).
  float fade = 0.2f;

  static void Reflect(Reflector<AnimationTrackClip>& r);
};

// Puts `target` into the state of the last clip that has started. A state is entered once
// per clip: when the time reaches the clip, or when the animator comes alive while the clip
// is in force (an actor the activation track has just shown).
struct AnimationTrack {
  Ref<Animator> target;
  std::vector<AnimationTrackClip> clips;

  static void Reflect(Reflector<AnimationTrack>& r);
};

struct CaptionClip {
  float start = 0.0f;
  float end = 0.0f;
  std::string text;

  static void Reflect(Reflector<CaptionClip>& r);
};

// Sends `method`(text) to `target` whenever the caption in force changes: the clip's text
// inside a span, "" outside them and at Stop. Spans should not overlap (the first authored
// wins).
struct CaptionTrack {
  Ref<GameObject> target;
  std::string method = "ShowCaption";
  std::vector<CaptionClip> clips;

  static void Reflect(Reflector<CaptionTrack>& r);
};

struct TimelineAsset {
  static constexpr std::string_view kTypeName = "TimelineAsset";

  std::string name;
  float duration = 0.0f;
  std::vector<TimelineSignal> signals;
  std::vector<CameraTrackClip> cameraTrack;
  std::vector<ActivationTrack> activationTracks;
  std::vector<TransformTrack> transformTracks;
  std::vector<AnimationTrack> animationTracks;
  std::vector<CaptionTrack> captionTracks;

  TimelineSignal& AddSignal(float time, GameObject* target, std::string method);
  void AddCameraClip(float start, float end, Behaviour* camera);
  void AddActivation(float start, float end, GameObject* target);
  TransformTrack& AddTransformTrack(Transform* target);
  void AddAnimation(float start, Animator* target, std::string state, float fade = 0.2f);
  void AddCaption(float start, float end, GameObject* target, std::string text);

  static void Reflect(Reflector<TimelineAsset>& r);
};

}  // namespace sc

/*
 * Builds timeline data and samples the transform paths in it. The Add methods are the code route
 * for filling an asset: signals and camera clips go into flat lists, while activation, transform,
 * animation and caption entries join the track already bound to the same target, or open a new
 * one. Transform keys must be in time order before a path is sampled, either by inserting them
 * through AddKey or by sorting them afterwards. Sampling needs nothing but the time and the keys,
 * so jumping to a time gives the same pose as playing up to it. The Reflect functions list the
 * fields by name for reflection.
 */
#include "engine/animation/TimelineAsset.h"

#include <algorithm>

#include "engine/math/Quaternion.h"

namespace sc {

// Hands over the selector together with all three parameters, so the choice between them is left
// to EventArgumentMessage.
MessageArg TimelineSignal::message() const {
  return EventArgumentMessage(argument, intParameter, floatParameter, stringParameter);
}

void TimelineSignal::Reflect(Reflector<TimelineSignal>& r) {
  r.Field("time", &TimelineSignal::time)
      .Field("target", &TimelineSignal::target)
      .Field("method", &TimelineSignal::method)
      .Field("argument", &TimelineSignal::argument)
      .Field("intParameter", &TimelineSignal::intParameter)
      .Field("floatParameter", &TimelineSignal::floatParameter)
      .Field("stringParameter", &TimelineSignal::stringParameter);
}

void CameraTrackClip::Reflect(Reflector<CameraTrackClip>& r) {
  r.Field("start", &CameraTrackClip::start)
      .Field("end", &CameraTrackClip::end)
      .Field("camera", &CameraTrackClip::camera);
}

void TimelineSpan::Reflect(Reflector<TimelineSpan>& r) {
  r.Field("start", &TimelineSpan::start).Field("end", &TimelineSpan::end);
}

void ActivationTrack::Reflect(Reflector<ActivationTrack>& r) {
  r.Field("target", &ActivationTrack::target)
      .Field("spans", &ActivationTrack::spans)
      .Field("postPlayback", &ActivationTrack::postPlayback);
}

void TransformKey::Reflect(Reflector<TransformKey>& r) {
  r.Field("time", &TransformKey::time)
      .Field("position", &TransformKey::position)
      .Field("eulerAngles", &TransformKey::eulerAngles);
}

// Needed for keys that did not come through AddKey, since Sample searches them in order. The sort
// is stable, so keys with equal times keep their relative order.
void TransformTrack::SortKeys() {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const TransformKey& a, const TransformKey& b) { return a.time < b.time; });
}

void TransformTrack::Reflect(Reflector<TransformTrack>& r) {
  r.Field("target", &TransformTrack::target)
      .Field("keys", &TransformTrack::keys)
      .Field("ease", &TransformTrack::ease);
}

TransformKey& TransformTrack::AddKey(float time, const Vector3& position,
                                     const Vector3& eulerAngles) {
  TransformKey k;
  k.time = time;
  k.position = position;
  k.eulerAngles = eulerAngles;
  // upper_bound finds the first key later than the new one, so a key with an equal time lands
  // behind those already there: adding 2 to times 1, 2, 3 gives 1, 2, new 2, 3. The reference
  // returned lasts only until the key list changes again.
  auto at = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const TransformKey& key) { return t < key.time; });
  return *keys.insert(at, k);
}

// Outputs are written only when there is a key. Outside the keyed range, or with a single key, the
// nearest end pose is returned unchanged.
bool TransformTrack::Sample(double t, Vector3& position, Quaternion& rotation) const {
  if (keys.empty()) return false;
  const size_t n = keys.size();
  if (t <= keys.front().time || n == 1) {
    position = keys.front().position;
    rotation = Quaternion::Euler(keys.front().eulerAngles);
    return true;
  }
  if (t >= keys.back().time) {
    position = keys.back().position;
    rotation = Quaternion::Euler(keys.back().eulerAngles);
    return true;
  }
  // Finds the leg holding t but stops at the last one, so keys[i + 1] exists. With keys at 0, 2
  // and 4 and t = 3, i becomes 1 and u is 0.5. Where two keys share a time, the walk passes both,
  // which makes the pose jump there.
  size_t i = 0;
  while (i + 2 < n && t >= keys[i + 1].time) ++i;
  const TransformKey& a = keys[i];
  const TransformKey& b = keys[i + 1];
  const double span = b.time - a.time;
  // A leg without positive length takes its end key instead of dividing by zero.
  float u = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
  u = std::clamp(u, 0.0f, 1.0f);
  // Smoothstep has zero slope at 0 and 1; u = 0.25 becomes 0.15625. Position and rotation both use
  // the eased value.
  if (ease) u = u * u * (3.0f - 2.0f * u);
  // Catmull-Rom through the neighbours; the ends repeat their key, so a two-key path is a
  // straight line.
  const Vector3 p0 = i > 0 ? keys[i - 1].position : a.position;
  const Vector3 p3 = i + 2 < n ? keys[i + 2].position : b.position;
  const Vector3& p1 = a.position;
  const Vector3& p2 = b.position;
  const float u2 = u * u, u3 = u2 * u;
  // At u = 0 this gives p1 and at u = 1 it gives p2, so the curve passes through its keys. For two
  // keys at x = 0 and x = 10, u = 0.5 gives 0.5 * (5 + 7.5 - 2.5) = 5.
  position = (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
              (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
             0.5f;
  rotation =
      Quaternion::Slerp(Quaternion::Euler(a.eulerAngles), Quaternion::Euler(b.eulerAngles), u);
  return true;
}

void AnimationTrackClip::Reflect(Reflector<AnimationTrackClip>& r) {
  r.Field("start", &AnimationTrackClip::start)
      .Field("state", &AnimationTrackClip::state)
      .Field("fade", &AnimationTrackClip::fade);
}

void AnimationTrack::Reflect(Reflector<AnimationTrack>& r) {
  r.Field("target", &AnimationTrack::target).Field("clips", &AnimationTrack::clips);
}

void CaptionClip::Reflect(Reflector<CaptionClip>& r) {
  r.Field("start", &CaptionClip::start)
      .Field("end", &CaptionClip::end)
      .Field("text", &CaptionClip::text);
}

void CaptionTrack::Reflect(Reflector<CaptionTrack>& r) {
  r.Field("target", &CaptionTrack::target)
      .Field("method", &CaptionTrack::method)
      .Field("clips", &CaptionTrack::clips);
}

void TimelineAsset::Reflect(Reflector<TimelineAsset>& r) {
  r.Field("name", &TimelineAsset::name)
      .Field("duration", &TimelineAsset::duration)
      .Field("signals", &TimelineAsset::signals)
      .Field("cameraTrack", &TimelineAsset::cameraTrack)
      .Field("activationTracks", &TimelineAsset::activationTracks)
      .Field("transformTracks", &TimelineAsset::transformTracks)
      .Field("animationTracks", &TimelineAsset::animationTracks)
      .Field("captionTracks", &TimelineAsset::captionTracks);
}

// Signals are stored in call order, not by time. The reference lets the caller fill in the
// argument fields, and is good only until the signal list grows.
TimelineSignal& TimelineAsset::AddSignal(float time, GameObject* target, std::string method) {
  TimelineSignal s;
  s.time = time;
  s.target = Ref<GameObject>(target);
  s.method = std::move(method);
  signals.push_back(std::move(s));
  return signals.back();
}

void TimelineAsset::AddCameraClip(float start, float end, Behaviour* camera) {
  CameraTrackClip c;
  c.start = start;
  c.end = end;
  c.camera = Ref<Behaviour>(camera);
  cameraTrack.push_back(std::move(c));
}

// Spans for one target must share a track: separate tracks would each decide on their own whether
// the target is active and override one another.
void TimelineAsset::AddActivation(float start, float end, GameObject* target) {
  for (auto& track : activationTracks) {
    if (track.target.get() == target) {
      track.spans.push_back({start, end});
      return;
    }
  }
  ActivationTrack track;
  track.target = Ref<GameObject>(target);
  track.spans.push_back({start, end});
  activationTracks.push_back(std::move(track));
}

// Asking again for the same target returns its existing track with its keys. Opening a track for
// another target can move the list and invalidate references returned earlier.
TransformTrack& TimelineAsset::AddTransformTrack(Transform* target) {
  for (auto& track : transformTracks)
    if (track.target.get() == target) return track;
  TransformTrack track;
  track.target = Ref<Transform>(target);
  transformTracks.push_back(std::move(track));
  return transformTracks.back();
}

// Clips are appended in call order; nothing here sorts them by start time.
void TimelineAsset::AddAnimation(float start, Animator* target, std::string state, float fade) {
  AnimationTrackClip clip;
  clip.start = start;
  clip.state = std::move(state);
  clip.fade = fade;
  for (auto& track : animationTracks) {
    if (track.target.get() == target) {
      track.clips.push_back(std::move(clip));
      return;
    }
  }
  AnimationTrack track;
  track.target = Ref<Animator>(target);
  track.clips.push_back(std::move(clip));
  animationTracks.push_back(std::move(track));
}

// Appending keeps the authored order, which decides the winner when captions overlap.
void TimelineAsset::AddCaption(float start, float end, GameObject* target, std::string text) {
  CaptionClip clip{start, end, std::move(text)};
  for (auto& track : captionTracks) {
    if (track.target.get() == target) {
      track.clips.push_back(std::move(clip));
      return;
    }
  }
  CaptionTrack track;
  track.target = Ref<GameObject>(target);
  track.clips.push_back(std::move(clip));
  captionTracks.push_back(std::move(track));
}

}  // namespace sc

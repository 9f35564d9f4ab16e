/*
 * Evaluates a float curve by wrapping the time into the key range, finding the two keys around it
 * by binary search and blending them with a cubic. The search and the insertion in AddKey both
 * depend on the keys being in time order. The factories build curves of one or two keys whose
 * tangents give the flat, straight or eased shape.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace sc {

void Keyframe::Reflect(Reflector<Keyframe>& r) {
  r.Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Reflect(Reflector<AnimationCurve>& r) {
  r.Field("keys", &AnimationCurve::keys)
      .Field("preWrapMode", &AnimationCurve::preWrapMode)
      .Field("postWrapMode", &AnimationCurve::postWrapMode);
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero in the slope, so the curve becomes a single key holding v0.
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  float slope = (v1 - v0) / (t1 - t0);
  // From (0, 0) to (2, 6) the slope 3 leaves the first key and arrives at the second, which makes
  // the cubic a straight line.
  return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

namespace {

float Wrap(float t, float start, float end, WrapMode mode) {
  const float len = end - start;
  if (len <= 0.0f || mode == WrapMode::Clamp) return std::clamp(t, start, end);
  float local = std::fmod(t - start, len);
  // fmod keeps the sign of its first argument: over 0 to 2, t = -0.5 gives -0.5, moved up to 1.5.
  if (local < 0.0f) local += len;
  if (mode == WrapMode::Loop) return start + local;
  // Ping-pong: even laps forward, odd laps backward.
  float lap = std::floor((t - start) / len);
  // Over 0 to 2, t = 2.5 is lap 1 with local 0.5, so the result is 1.5.
  bool backward = std::fmod(std::fabs(lap), 2.0f) == 1.0f;
  return backward ? end - local : start + local;
}

float Segment(const Keyframe& a, const Keyframe& b, float t) {
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1) return keys[0].value;
  const float start = keys.front().time;
  const float end = keys.back().time;
  float t = time;
  if (t < start)
    t = Wrap(t, start, end, preWrapMode);
  else if (t > end)
    t = Wrap(t, start, end, postWrapMode);
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float x, const Keyframe& k) { return x < k.time; });
  if (it == keys.begin()) return keys.front().value;
  // A time equal to the last key's lands here, since no key lies after it.
  if (it == keys.end()) return keys.back().value;
  return Segment(*(it - 1), *it, t);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                             [](const Keyframe& k, float x) { return k.time < x; });
  if (it != keys.end() && it->time == key.time) return -1;
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys.erase(keys.begin() + index);
}

}  // namespace sc

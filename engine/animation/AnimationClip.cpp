/*
 * Turns keyed channels into bone poses and mixes two poses into one. Sampling walks the channels
 * in step with their bone indices, finds the keys around the time and overwrites one property of
 * the pose entry, so the caller must fill the pose with starting values first. Both functions send
 * rotations through the same shorter-arc helper, and neither keeps state between calls.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace sc {

namespace {

Vector3 XYZ(const Vector4& v) { return {v.x, v.y, v.z}; }
Quaternion Rotation(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
  // The shorter arc: q and -q are the same rotation.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion::Slerp(a, b, t);
}

}  // namespace

void SampleClip(const AnimationClip& clip, float time, const std::vector<int>& channelBones,
                std::vector<BonePose>& pose) {
  using Property = AnimationChannel::Property;
  for (size_t c = 0; c < clip.channels.size() && c < channelBones.size(); ++c) {
    const int bone = channelBones[c];
    if (bone < 0 || static_cast<size_t>(bone) >= pose.size()) continue;
    const AnimationChannel& ch = clip.channels[c];
    // When the two lists differ in length, just the keys with both a time and a value count.
    const size_t keys = std::min(ch.times.size(), ch.values.size());
    if (keys == 0) continue;
    // The last key at or before `time`, and how far toward the next one it is.
    const auto after = std::upper_bound(ch.times.begin(), ch.times.begin() + keys, time);
    // Before the first key its value is held. With keys at 0, 1 and 2 and time 1.25, after points
    // at 2, so i is 1 and t becomes 0.25.
    size_t i = after == ch.times.begin() ? 0 : static_cast<size_t>(after - ch.times.begin()) - 1;
    float t = 0.0f;
    size_t j = i;
    if (after != ch.times.begin() && i + 1 < keys &&
        ch.interpolation == AnimationChannel::Interpolation::Linear) {
      j = i + 1;
      const float span = ch.times[j] - ch.times[i];
      t = span > 0.0f ? std::clamp((time - ch.times[i]) / span, 0.0f, 1.0f) : 0.0f;
    }
    BonePose& p = pose[static_cast<size_t>(bone)];
    const Vector4& a = ch.values[i];
    const Vector4& b = ch.values[j];
    switch (ch.property) {
      case Property::Position:
        p.position = Vector3::LerpUnclamped(XYZ(a), XYZ(b), t);
        break;
      case Property::Scale:
        p.scale = Vector3::LerpUnclamped(XYZ(a), XYZ(b), t);
        break;
      case Property::Rotation:
        // A held key skips the interpolation, so it is normalized here.
        p.rotation = i == j ? Rotation(a).normalized() : Nlerp(Rotation(a), Rotation(b), t);
        break;
    }
  }
}

void BlendPoses(const std::vector<BonePose>& from, const std::vector<BonePose>& to, float weight,
                std::vector<BonePose>& out) {
  const size_t n = std::min(from.size(), to.size());
  out.resize(n);
  const float w = std::clamp(weight, 0.0f, 1.0f);
  for (size_t i = 0; i < n; ++i) {
    out[i].position = Vector3::LerpUnclamped(from[i].position, to[i].position, w);
    out[i].scale = Vector3::LerpUnclamped(from[i].scale, to[i].scale, w);
    out[i].rotation = Nlerp(from[i].rotation, to[i].rotation, w);
  }
}

}  // namespace sc

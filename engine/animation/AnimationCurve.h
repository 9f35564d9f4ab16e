#pragma once
// A curve of float values over time: keys with in/out tangents, evaluated as cubic Hermite
// segments (an infinite tangent makes the segment a step). Outside the keys the wrap modes
// apply: Clamp holds the end values, Loop repeats, PingPong repeats back and forth.
#include <vector>

#include "engine/core/Reflection.h"

namespace sc {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key

  Keyframe() = default;
  Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
      : time(t), value(v), inTangent(in), outTangent(out) {}

  static void Reflect(Reflector<Keyframe>& r);
};

enum class WrapMode { Clamp, Loop, PingPong };

template <>
struct EnumNames<WrapMode> {
  static constexpr std::pair<WrapMode, const char*> values[] = {
      {WrapMode::Clamp, "Clamp"}, {WrapMode::Loop, "Loop"}, {WrapMode::PingPong, "PingPong"}};
};

class AnimationCurve {
 public:
  // Kept in time order by AddKey; code that fills the list directly must keep it sorted.
  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends: starts and ends slowly.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  // Inserts in time order and returns the key's index; -1 (nothing added) when a key already
  // sits at that time.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  void RemoveKey(int index);
  int length() const { return static_cast<int>(keys.size()); }

  static void Reflect(Reflector<AnimationCurve>& r);
};

}  // namespace sc

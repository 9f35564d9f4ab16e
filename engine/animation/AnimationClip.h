#pragma once
// A keyed animation of a hierarchy: each channel moves one property (position, rotation or
// scale) of one object, found by name under the animated root, through its keys; the clip also
// carries the events an animator state playing it fires. Shared read-only between animators
// (held as std::shared_ptr<const AnimationClip>), usually loaded with a model.
//
// Pose math is kept free of objects: SampleClip and BlendPoses work on plain pose lists, so
// whatever writes the result (the Animator onto transforms today, a GPU skinning path later)
// computes the same pose.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/SharedDataField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace sc {

struct AnimationChannel {
  enum class Property { Position, Rotation, Scale };
  // Linear: positions and scales lerp, rotations take the shorter arc. Step: each key holds
  // until the next one.
  enum class Interpolation { Linear, Step };

  std::string target;  // the animated object's name
  Property property = Property::Position;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<float> times;     // seconds, ascending
  std::vector<Vector4> values;  // one per time: x, y, z (w unused) or a rotation's x, y, z, w
};

class AnimationClip {
 public:
  static constexpr const char* kLabel = "AnimationClip";

  std::string name;
  float length = 0.0f;  // seconds: the last key of any channel unless set longer
  bool loop = false;    // how a state built from the clip plays it by default
  std::vector<AnimationChannel> channels;
  // In time order (seconds from the clip's start).
  std::vector<AnimationEvent> events;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

template <>
struct FieldTraits<std::shared_ptr<const AnimationClip>>
    : detail::SharedDataField<const AnimationClip> {};

// The local placement of one animated object.
struct BonePose {
  Vector3 position = Vector3::zero();
  Quaternion rotation = Quaternion::identity();
  Vector3 scale = Vector3::one();
};

// Writes into `pose` what the clip's channels say at `time` (seconds, clamped into the keys):
// channel i writes pose[channelBones[i]], and is skipped when that entry is missing, negative
// or past the pose. Properties no channel animates keep their value.
void SampleClip(const AnimationClip& clip, float time, const std::vector<int>& channelBones,
                std::vector<BonePose>& pose);

// out[i] = from[i] moved toward to[i] by weight (0: from, 1: to); rotations by the shorter
// arc. The lists must have the same length (out is resized to it).
void BlendPoses(const std::vector<BonePose>& from, const std::vector<BonePose>& to, float weight,
                std::vector<BonePose>& out);

}  // namespace sc

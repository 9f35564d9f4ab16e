#pragma once
// A camera pose the CameraBrain can show. With a follow target the position is the target's
// position plus followOffset (turned with the target in LocalSpace, fixed axes in
// WorldSpace); without one it is the virtual camera's own position. With a look-at target it
// aims at it; otherwise it takes the follow target's rotation (LocalSpace) or its own.
//
// The brain shows the live virtual camera: among active and enabled ones, those shown by a
// timeline first, then the highest priority, then the most recently enabled (or
// Prioritize()d).
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sc {

class Transform;

enum class BindingMode { LocalSpace, WorldSpace };

template <>
struct EnumNames<BindingMode> {
  static constexpr std::pair<BindingMode, const char*> values[] = {
      {BindingMode::LocalSpace, "LocalSpace"}, {BindingMode::WorldSpace, "WorldSpace"}};
};

struct CameraPose {
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  float fieldOfView = 60.0f;
};

class VirtualCamera : public Behaviour {
  SC_OBJECT(VirtualCamera, Behaviour)

  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  float fieldOfView = 60.0f;  // the lens, degrees (vertical)
  Vector3 followOffset = Vector3(0.0f, 0.0f, -10.0f);
  BindingMode bindingMode = BindingMode::LocalSpace;

  static void Reflect(Reflector<VirtualCamera>& r);

  // The pose this camera asks for now. With a follow or look-at target the virtual camera's
  // own transform is moved to it too.
  CameraPose UpdateState();

  // Wins ties against every other virtual camera of the same priority.
  void Prioritize();
  uint64_t activationStamp() const { return stamp_; }

  // A timeline's camera track shows this camera above every priority while it holds it.
  void ShowByTimeline(bool shown) { shownByTimeline_ = shown; }
  bool shownByTimeline() const { return shownByTimeline_; }

  // Active and enabled virtual cameras, in the order they were enabled.
  static const std::vector<VirtualCamera*>& all();
  // The one the brain would pick now (null when there is none).
  static VirtualCamera* Live();

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t stamp_ = 0;
  bool shownByTimeline_ = false;
};

}  // namespace sc

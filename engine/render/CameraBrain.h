#pragma once
// Drives the Camera on its object from the virtual cameras. In LateUpdate it picks the live
// virtual camera (VirtualCamera::Live) and writes its pose and field of view to the camera
// every frame. When the live camera changes it blends position, rotation and field of view
// from the pose shown so far to the new camera over blendTime() seconds (smooth ease
// in-out), following the outgoing camera if it still moves; a change during a blend starts
// from the blended pose of that moment. A blend time of 0 cuts, and so does the first
// virtual camera the brain shows. With no live virtual camera the camera keeps its pose.
#include "engine/core/Behaviour.h"
#include "engine/render/VirtualCamera.h"

namespace sc {

class CameraBrain : public Behaviour {
  SC_OBJECT(CameraBrain, Behaviour)

  float defaultBlend = 2.0f;  // seconds
  // Blend in unscaled time (cutscenes while the game is paused).
  bool ignoreTimeScale = false;

  static void Reflect(Reflector<CameraBrain>& r);

  CameraBrain() { UseHooks(kLateUpdate); }

  float blendTime() const { return defaultBlend; }
  void blendTime(float seconds) { defaultBlend = seconds; }

  VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
  bool IsBlending() const { return blending_; }
  // 0..1 through the current blend; 1 when not blending.
  float blendProgress() const;
  // The pose written last frame.
  const CameraPose& currentPose() const { return current_; }

  void LateUpdate() override;

 private:
  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;  // the outgoing camera, while it lives
  CameraPose fromPose_;      // used when there is no outgoing camera to follow
  CameraPose current_;
  float elapsed_ = 0.0f;
  float duration_ = 0.0f;
  bool blending_ = false;
  bool hasPose_ = false;
};

}  // namespace sc

// VirtualCamera and CameraBrain.
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"

namespace sc {

namespace {

// Allocated once and never deleted, so the list still exists if a camera is disabled while statics
// are being destroyed. It holds raw pointers: OnEnable adds one and OnDisable must take it out
// again.
std::vector<VirtualCamera*>& Active() {
  static auto* list = new std::vector<VirtualCamera*>();
  return *list;
}

// Shared by OnEnable and Prioritize and incremented before use, so stamps start at 1 and no two
// cameras hold the same one.
uint64_t g_nextStamp = 0;

}  // namespace

void VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
  r.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("bindingMode", &VirtualCamera::bindingMode)
      .Method("ShowByTimeline", &VirtualCamera::ShowByTimeline)
      .Method("Prioritize", &VirtualCamera::Prioritize);
}

void VirtualCamera::OnEnable() {
  stamp_ = ++g_nextStamp;
  Active().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Active(), this); }

void VirtualCamera::Prioritize() { stamp_ = ++g_nextStamp; }

const std::vector<VirtualCamera*>& VirtualCamera::all() { return Active(); }

// One pass over the active list, where each key decides only if the ones before it tie. With
// priority 10 stamp 5, priority 10 stamp 7 and priority 20 stamp 1, the third wins; a camera shown
// by a timeline at priority 0 would beat all three.
VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : Active()) {
    if (!best) {
      best = v;
      continue;
    }
    if (v->shownByTimeline_ != best->shownByTimeline_) {
      if (v->shownByTimeline_) best = v;
      continue;
    }
    if (v->priority != best->priority) {
      if (v->priority > best->priority) best = v;
      continue;
    }
    if (v->stamp_ > best->stamp_) best = v;
  }
  return best;
}

CameraPose VirtualCamera::UpdateState() {
  Transform* self = transform();
  Transform* f = follow.get();
  Transform* l = lookAt.get();
  CameraPose pose;
  pose.fieldOfView = fieldOfView;
  if (f) {
    const Vector3 offset =
        bindingMode == BindingMode::LocalSpace ? f->rotation() * followOffset : followOffset;
    pose.position = f->position() + offset;
  } else {
    pose.position = self->position();
  }
  const Vector3 toTarget = l ? l->position() - pose.position : Vector3::zero();
  // The limit is on the squared length, so a target within about 0.00001 units gives no usable
  // direction and the rotation falls through to the next choices.
  if (l && toTarget.sqrMagnitude() > 1e-10f)
    pose.rotation = Quaternion::LookRotation(toTarget);
  else if (f && bindingMode == BindingMode::LocalSpace)
    pose.rotation = f->rotation();
  else
    pose.rotation = self->rotation();
  // Without targets the pose was read from this transform, so there is nothing to write back.
  if (f || l) self->SetPositionAndRotation(pose.position, pose.rotation);
  return pose;
}

// ---- CameraBrain ----

void CameraBrain::Reflect(Reflector<CameraBrain>& r) {
  r.Field("defaultBlend", &CameraBrain::defaultBlend)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

float CameraBrain::blendProgress() const {
  if (!blending_ || duration_ <= 0.0f) return 1.0f;
  return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void CameraBrain::LateUpdate() {
  VirtualCamera* best = VirtualCamera::Live();
  const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (best != live_.get()) {
    VirtualCamera* previous = live_.get();
    live_ = Ref<VirtualCamera>(best);
    // The early return leaves the transform, current_ and hasPose_ alone, so the view holds still
    // and a later camera can blend from it.
    if (!best) {
      blending_ = false;
      return;
    }
    // hasPose_ is false until a first pose has been shown, so the very first camera cuts in
    // directly.
    if (hasPose_ && defaultBlend > 0.0f) {
      // Mid-blend, or after the outgoing camera vanished, start from what is on screen.
      from_ = blending_ ? Ref<VirtualCamera>() : Ref<VirtualCamera>(previous);
      fromPose_ = current_;
      elapsed_ = 0.0f;
      duration_ = defaultBlend;
      blending_ = true;
    } else {
      blending_ = false;
    }
  } else if (!best) {
    return;
  } else if (blending_) {
    // Skipped on the frame of the switch, so a blend opens at weight 0, exactly on the outgoing
    // pose.
    elapsed_ += dt;
  }

  CameraPose target = best->UpdateState();
  CameraPose pose = target;
  if (blending_) {
    if (elapsed_ >= duration_) {
      blending_ = false;
      from_.reset();
    } else {
      // An outgoing camera that still exists is evaluated every frame and keeps following its
      // targets during the blend; otherwise the frozen pose is used.
      const CameraPose from = from_ ? from_->UpdateState() : fromPose_;
      const float t = elapsed_ / duration_;
      // Eases in and out: t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 0.5 gives 0.5.
      const float w = t * t * (3.0f - 2.0f * t);
      pose.position = Vector3::Lerp(from.position, target.position, w);
      pose.rotation = Quaternion::Slerp(from.rotation, target.rotation, w);
      pose.fieldOfView = Mathf::Lerp(from.fieldOfView, target.fieldOfView, w);
    }
  }
  transform()->SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
  current_ = pose;
  hasPose_ = true;
}

}  // namespace sc

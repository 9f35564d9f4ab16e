/*
 * Each frame turns two input axes into a world-space walking direction for the controller that
 * Awake finds on the same object.
 */
#include "engine/packages/character/ThirdPersonInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/render/Camera.h"

namespace sc {

void ThirdPersonInput::Awake() {
  cc_ = GetComponent<ThirdPersonController>();
  if (!Input::IsAxisRegistered(sprintInput)) Input::RegisterAxis(sprintInput);
}

void ThirdPersonInput::OnDisable() {
  // The controller keeps its last direction and sprint request, so without these resets it would
  // walk on.
  if (cc_) {
    cc_->Move(Vector3::zero());
    cc_->Sprint(false);
  }
}

void ThirdPersonInput::Update() {
  ThirdPersonController* cc = cc_.get();
  if (!cc) return;
  const float h = Input::GetAxis(horizontalInput);
  const float v = Input::GetAxis(verticalInput);
  const Transform* view = nullptr;
  if (ThirdPersonCamera* cam = tpCamera.get())
    view = cam->transform();
  else if (Camera* main = Camera::main())
    view = main->transform();
  Vector3 forward = Vector3::forward();
  Vector3 right = Vector3::right();
  if (view) {
    const Vector3 f = view->forward();
    const Vector3 flat{f.x, 0.f, f.z};
    // A view pointing straight up or down has no usable heading, so the world axes stay.
    if (flat.sqrMagnitude() > 1e-6f) {
      forward = flat.normalized();
      // Forward turned a quarter clockwise seen from above: (0, 0, 1) gives (1, 0, 0).
      right = Vector3{forward.z, 0.f, -forward.x};
    }
  }
  cc->Move(right * h + forward * v);
  cc->Sprint(Input::GetButton(sprintInput));
}

}  // namespace sc

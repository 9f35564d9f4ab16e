/*
 * Poses the main camera for a model preview, ties one object's visibility to another's, and turns
 * a display model. The turning has three inputs: pointer drags, the "Mouse X" axis and an idle
 * spin. They share held_, which silences the axis and the spin during a drag, and sinceTouched_,
 * which Turn resets and Update counts up.
 */
#include "game/customisation/Preview.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerEvent.h"

namespace sc {

void PreviewCamera::OnEnable() {
  Behaviour::OnEnable();
  Camera* camera = Camera::main();
  if (!camera) return;
  camera->transform()->position(position);
  camera->transform()->rotation(Quaternion::Euler(angles));
  camera->fieldOfView = fieldOfView;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
}

void ShownWith::OnEnable() {
  Behaviour::OnEnable();
  if (target) target->SetActive(true);
}

void ShownWith::OnDisable() {
  Behaviour::OnDisable();
  if (target) target->SetActive(false);
}

void PreviewTurn::OnPointerDown(const PointerEvent&) {
  held_ = true;
  sinceTouched_ = 0.f;
}

void PreviewTurn::OnPointerDrag(const PointerEvent& event) {
  // The floor of 1 avoids a division by zero. On a screen 1080 high, a drag of 270 to the right
  // gives -270 / 1080 * 360 = -90 degrees.
  const float height = static_cast<float>(std::max(Screen::height(), 1));
  // Dragging right turns the model's front to the right, as if a hand pushed it round.
  Turn(-event.delta.x / height * 360.f);
}

void PreviewTurn::OnPointerUp(const PointerEvent&) { held_ = false; }

void PreviewTurn::OnDisable() {
  Behaviour::OnDisable();
  // A drag cut short by hiding would otherwise leave held_ set and block the axis and the idle
  // spin.
  held_ = false;
}

void PreviewTurn::Turn(float degrees) {
  sinceTouched_ = 0.f;
  if (Transform* t = target.get()) t->Rotate(Vector3(0, degrees, 0), Space::World);
}

float PreviewTurn::heading() const {
  const Transform* t = target.get();
  return t ? t->eulerAngles().y : 0.f;
}

void PreviewTurn::Update() {
  const float dt = Time::unscaledDeltaTime();
  // A mouse drag also moves "Mouse X"; while the pointer holds the model only the drag counts.
  const float axis = held_ ? 0.f : Input::GetAxis("Mouse X");
  if (axis != 0.f) {
    Turn(-axis * axisSpeed * dt);
    return;
  }
  sinceTouched_ += dt;
  // Rotates directly because Turn would reset sinceTouched_ and end the spin after one frame.
  if (!held_ && sinceTouched_ >= idleDelay)
    if (Transform* t = target.get()) t->Rotate(Vector3(0, idleSpeed * dt, 0), Space::World);
}

}  // namespace sc

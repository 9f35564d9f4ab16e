#include "game/shapes/HeliRotorController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sc {

void HeliRotorController::Start() { OriginalRotate = transform()->localEulerAngles(); }

void HeliRotorController::Update() {
  // fmod keeps the sign of the dividend, so a blade spun backwards stays negative.
  rotateDegree = std::fmod(rotateDegree + RotarSpeed() * Time::deltaTime() * speed, 360.f);
  Vector3 e = OriginalRotate;
  switch (RotateAxis) {
    case Axis::X:
      e.x = rotateDegree;
      break;
    case Axis::Y:
      e.y = rotateDegree;
      break;
    case Axis::Z:
      e.z = rotateDegree;
      break;
  }
  transform()->localEulerAngles(e);
}

}  // namespace sc

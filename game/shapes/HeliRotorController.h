#pragma once
// One rotor blade of the flyer: spins about one local axis at the rate the helicopter
// controller sets from its engine force.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"

namespace sc {

class HeliRotorController : public Behaviour {
  SC_OBJECT(HeliRotorController, Behaviour)

  enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

  // Spin multiplier.
  float speed = 1.f;
  Axis RotateAxis = Axis::Y;
  // Current angle, degrees, in (-360, 360).
  float rotateDegree = 0.f;
  // The blade's local Euler angles when it starts.
  Vector3 OriginalRotate;

  HeliRotorController() { UseHooks(kUpdate); }

  static void Reflect(Reflector<HeliRotorController>& r) {
    r.Field("speed", &HeliRotorController::speed)
        .Field("RotateAxis", &HeliRotorController::RotateAxis)
        .Field("rotateDegree", &HeliRotorController::rotateDegree)
        .Field("OriginalRotate", &HeliRotorController::OriginalRotate);
  }

  // Degrees per second before `speed`.
  float RotarSpeed() const { return rotarSpeed_; }
  void RotarSpeed(float value) { rotarSpeed_ = value; }

  void Start() override;
  void Update() override;

 private:
  float rotarSpeed_ = 0.f;
};

template <>
struct EnumNames<HeliRotorController::Axis> {
  static constexpr std::pair<HeliRotorController::Axis, const char*> values[] = {
      {HeliRotorController::Axis::X, "X"},
      {HeliRotorController::Axis::Y, "Y"},
      {HeliRotorController::Axis::Z, "Z"}};
};

}  // namespace sc

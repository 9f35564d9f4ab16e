#pragma once
// A simulated body. Its shape is made of the colliders on its object and on child objects that
// have no Rigidbody of their own. Dynamic bodies write their pose into the transform after each
// physics step; a kinematic body follows its transform (or MovePosition / MoveRotation) and
// pushes dynamic bodies without being pushed back. Forces only act on dynamic bodies.
//
// Velocities are in world space, metres and radians per second. Constraints freeze world axes.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace sc {

namespace detail {
struct PhysicsActor;
struct PhysicsAccess;
}  // namespace detail

class Rigidbody : public Behaviour {
  SC_OBJECT(Rigidbody, Behaviour)

  Rigidbody() = default;
  ~Rigidbody() override;

  // Values at or below zero are refused with an error line.
  float mass() const { return mass_; }
  void mass(float value);
  // Linear and angular drag: each step the velocity is divided by (1 + drag x dt).
  float drag() const { return drag_; }
  void drag(float value);
  float angularDrag() const { return angularDrag_; }
  void angularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void useGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  void isKinematic(bool value);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void interpolation(RigidbodyInterpolation value) { interpolation_ = value; }
  RigidbodyConstraints constraints() const { return constraints_; }
  void constraints(RigidbodyConstraints value);
  bool freezeRotation() const { return HasAll(constraints_, RigidbodyConstraints::FreezeRotation); }
  void freezeRotation(bool value);
  // Centre of mass in the object's local space (default: the object's origin).
  Vector3 centerOfMass() const { return centerOfMass_; }
  void centerOfMass(const Vector3& value);
  Vector3 worldCenterOfMass() const;

  Vector3 velocity() const;
  // Frozen axes stay at zero. Ignored by kinematic bodies.
  void velocity(const Vector3& value);
  Vector3 angularVelocity() const;
  void angularVelocity(const Vector3& value);
  // Velocity of the body's material at a world point (linear + angular part).
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // The pose the simulation holds. Setting them teleports the body (and its transform).
  Vector3 position() const;
  void position(const Vector3& value);
  Quaternion rotation() const;
  void rotation(const Quaternion& value);
  // Moves the body during the next step. A kinematic body sweeps there (pushing what is in the
  // way); a dynamic body is placed there before the step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  // A push away from `center` that fades linearly to zero at `radius` (full force inside when
  // radius is 0); `upwardsModifier` moves the centre down for a lifting blast.
  void AddExplosionForce(float force, const Vector3& center, float radius,
                         float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

  // A sleeping body is not simulated (and costs nothing per step) until something touches it,
  // a force is added or WakeUp is called.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  static void Reflect(Reflector<Rigidbody>& r) {
    r.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("interpolation", &Rigidbody::interpolation_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::PhysicsAccess;
  void PropertiesChanged();
  void ApplyVelocityChange(const Vector3& deltaV);

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 centerOfMass_;

  // Kept while the body is not in the world; applied when it enters it.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  // Velocity at the end of the previous step (for the relative velocity of new contacts).
  Vector3 lastVelocity_;

  detail::PhysicsActor* actor_ = nullptr;
  bool inWorld_ = false;
};

}  // namespace sc

#pragma once
// Wheel data for the vehicle package, which simulates wheels with Bullet's ray-cast vehicle.
// A wheel takes no part in contacts or queries; bounds and ClosestPoint treat it as a sphere.
#include "engine/physics/Collider.h"

namespace sc {

struct JointSpring {
  float spring = 35000.f;       // N/m
  float damper = 4500.f;        // N s/m
  float targetPosition = 0.5f;  // rest point along the travel, 0 = fully out, 1 = fully in
  static void Reflect(Reflector<JointSpring>& r) {
    r.Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
  }
};

// Tyre grip as a function of slip: rises to the extremum, then falls towards the asymptote.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.f;
  static void Reflect(Reflector<WheelFrictionCurve>& r) {
    r.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);
  }
};

class WheelCollider : public Collider {
  SC_OBJECT(WheelCollider, Collider)

  Vector3 center() const { return center_; }
  void center(const Vector3& value) { center_ = value; }
  float radius() const { return radius_; }
  void radius(float value) { radius_ = value; }
  float mass() const { return mass_; }
  void mass(float value) { mass_ = value; }
  float suspensionDistance() const { return suspensionDistance_; }
  void suspensionDistance(float value) { suspensionDistance_ = value; }
  JointSpring suspensionSpring() const { return suspensionSpring_; }
  void suspensionSpring(const JointSpring& value) { suspensionSpring_ = value; }
  WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
  void forwardFriction(const WheelFrictionCurve& value) { forwardFriction_ = value; }
  WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
  void sidewaysFriction(const WheelFrictionCurve& value) { sidewaysFriction_ = value; }

  static void Reflect(Reflector<WheelCollider>& r) {
    r.Field("center", &WheelCollider::center_)
        .Field("radius", &WheelCollider::radius_)
        .Field("mass", &WheelCollider::mass_)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance_)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring_)
        .Field("forwardFriction", &WheelCollider::forwardFriction_)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction_);
  }
  detail::ShapeKind shapeKind() const override { return detail::ShapeKind::None; }

 protected:
  Bounds ComputeBounds() const override;
  Vector3 ComputeClosestPoint(const Vector3& point) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float mass_ = 20.f;
  float suspensionDistance_ = 0.3f;
  JointSpring suspensionSpring_;
  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_{0.2f, 1.f, 0.5f, 0.75f, 1.f};
};

}  // namespace sc

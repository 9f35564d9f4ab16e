/*
 * Keeps a body's settings and passes them, with forces, velocities and pose changes, to a Bullet
 * body held by the physics world. Property setters store the value first and then report a change,
 * while state queries and forces go through LiveBody, which builds pending changes before handing
 * out the Bullet pointer. Outside the world, velocities rest in member fields and poses in the
 * transform, while forces and queued moves are dropped. Impulses change velocity at once, whereas
 * continuous forces accumulate until the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/WorldImpl.h"

namespace sc {
namespace {

using detail::FromBt;
using detail::ToBt;

// The body in the world with pending changes built, or null (inactive object).
btRigidBody* LiveBody(const Rigidbody& b) {
  auto& body = const_cast<Rigidbody&>(b);
  if (!detail::PhysicsAccess::inWorld(body)) return nullptr;
  // Flush comes before the actor lookup so that the pointer returned reflects changes made just
  // before the call.
  detail::World().Flush();
  detail::PhysicsActor* actor = detail::PhysicsAccess::actor(body);
  return actor && actor->object ? actor->rigid() : nullptr;
}

}  // namespace

#define SC_BODY() LiveBody(*this)

// WorldIfCreated keeps a late teardown from creating a new physics world.
Rigidbody::~Rigidbody() {
  // Deactivation always runs before destruction; this covers teardown paths that skip it.
  if (inWorld_)
    if (auto* w = detail::WorldIfCreated()) w->BodyDisabled(this);
}

// The flag is set before BodyEnabled, and OnDisable clears it after BodyDisabled, so the world
// sees inWorld_ as true during both calls.
void Rigidbody::OnEnable() {
  if (inWorld_) return;
  inWorld_ = true;
  detail::World().BodyEnabled(this);
}

void Rigidbody::OnDisable() {
  if (!inWorld_) return;
  detail::World().BodyDisabled(this);
  inWorld_ = false;
}

void Rigidbody::PropertiesChanged() {
  if (inWorld_) detail::World().BodyChanged(this);
}

void Rigidbody::mass(float value) {
  // Written as a negated comparison so NaN is refused too. The old mass stays, which matters
  // because impulses divide by mass_.
  if (!(value > 0) || !std::isfinite(value)) {
    Log::Error("Rigidbody on '" + name() + "': mass " + std::to_string(value) +
               " must be above zero");
    return;
  }
  mass_ = value;
  PropertiesChanged();
}

void Rigidbody::drag(float value) {
  // Negative drag becomes 0, and with this argument order so does NaN, since the comparison 0 <
  // NaN is false.
  drag_ = std::max(0.f, value);
  PropertiesChanged();
}

void Rigidbody::angularDrag(float value) {
  angularDrag_ = std::max(0.f, value);
  PropertiesChanged();
}

void Rigidbody::useGravity(bool value) {
  useGravity_ = value;
  PropertiesChanged();
}

void Rigidbody::isKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  PropertiesChanged();
}

void Rigidbody::constraints(RigidbodyConstraints value) {
  constraints_ = value;
  PropertiesChanged();
}

void Rigidbody::freezeRotation(bool value) {
  // Touches only the FreezeRotation bits, so other constraints survive either way.
  constraints(value ? constraints_ | RigidbodyConstraints::FreezeRotation
                    : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::centerOfMass(const Vector3& value) {
  centerOfMass_ = value;
  if (inWorld_) detail::World().BodyChanged(this, true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* r = SC_BODY()) return FromBt(r->getCenterOfMassPosition());
  return transform()->TransformPoint(centerOfMass_);
}

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* r = SC_BODY()) return FromBt(r->getLinearVelocity());
  return velocity_;
}

void Rigidbody::velocity(const Vector3& value) {
  if (isKinematic_) return;
  if (btRigidBody* r = SC_BODY()) {
    // The factor masks axes: (3, 4, 5) with factor (1, 0, 1) becomes (3, 0, 5). lastVelocity_ is
    // read back below to hold the masked result.
    r->setLinearVelocity(ToBt(value) * r->getLinearFactor());
    r->activate(true);
    lastVelocity_ = FromBt(r->getLinearVelocity());
  } else {
    velocity_ = value;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* r = SC_BODY()) return FromBt(r->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::angularVelocity(const Vector3& value) {
  if (isKinematic_) return;
  if (btRigidBody* r = SC_BODY()) {
    r->setAngularVelocity(ToBt(value) * r->getAngularFactor());
    r->activate(true);
  } else {
    angularVelocity_ = value;
  }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  btRigidBody* r = SC_BODY();
  if (!r) return velocity_;
  // Bullet expects an offset from the centre of mass in world axes. With no linear velocity, spin
  // (0, 2, 0) at offset (1, 0, 0) gives (0, 0, -2).
  return FromBt(r->getVelocityInLocalPoint(ToBt(worldPoint) - r->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
  // Bullet's origin is the centre of mass, so the offset is undone to reach the object's origin.
  // With no rotation, offset (0, 1, 0) turns (0, 5, 0) into (0, 4, 0).
  if (btRigidBody* r = SC_BODY())
    return FromBt((r->getWorldTransform() * actor_->offset.inverse()).getOrigin());
  return transform()->position();
}

void Rigidbody::position(const Vector3& value) {
  if (inWorld_)
    detail::World().Teleport(this, &value, nullptr);
  else
    transform()->position(value);
}

Quaternion Rigidbody::rotation() const {
  // No offset is undone here, which relies on it being a pure translation.
  if (btRigidBody* r = SC_BODY()) return FromBt(r->getWorldTransform().getRotation());
  return transform()->rotation();
}

void Rigidbody::rotation(const Quaternion& value) {
  if (inWorld_)
    detail::World().Teleport(this, nullptr, &value);
  else
    transform()->rotation(value);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (inWorld_) detail::World().QueueMove(this, &position, nullptr);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (inWorld_) detail::World().QueueMove(this, nullptr, &rotation);
}

// Needs a live actor, as actor_ is not checked, and does not wake the body; callers do both.
void Rigidbody::ApplyVelocityChange(const Vector3& deltaV) {
  btRigidBody* r = actor_->rigid();
  r->setLinearVelocity(r->getLinearVelocity() + ToBt(deltaV) * r->getLinearFactor());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* r = SC_BODY();
  if (!r || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      r->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Scaling by mass cancels Bullet's later division: acceleration 3 on mass 2 becomes force 6.
      r->applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      // Divided here rather than multiplied by Bullet's inverse mass, so that an impulse of
      // d x mass changes the velocity by exactly d.
      ApplyVelocityChange(force / mass_);
      break;
    case ForceMode::VelocityChange:
      ApplyVelocityChange(force);
      break;
  }
  // Bullet does not wake a sleeping body when a force is applied.
  r->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* r = SC_BODY();
  if (!r || isKinematic_) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      r->applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      // Torque = world inertia x angular acceleration.
      const btMatrix3x3& basis = r->getWorldTransform().getBasis();
      btVector3 inertia = r->getLocalInertia();
      // Inertia is diagonal only in the body's own axes, so the vector is rotated in, scaled per
      // axis and rotated back. Unrotated, inertia (2, 1, 1) and acceleration (3, 0, 0) give torque
      // (6, 0, 0).
      btVector3 local = basis.transpose() * t;
      r->applyTorque(basis * (local * inertia));
      break;
    }
    case ForceMode::Impulse:
      r->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      r->setAngularVelocity(r->getAngularVelocity() + t * r->getAngularFactor());
      break;
  }
  r->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
  btRigidBody* r = SC_BODY();
  if (!r || isKinematic_) return;
  Vector3 arm = worldPoint - FromBt(r->getCenterOfMassPosition());
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      Vector3 f = mode == ForceMode::Force ? force : force * mass_;
      r->applyCentralForce(ToBt(f));
      r->applyTorque(ToBt(Vector3::Cross(arm, f)));
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // The torque needs a true impulse, so a velocity change is scaled by mass: 3 on mass 2 gives
      // impulse 6, and the linear part divides back to 3.
      Vector3 impulse = mode == ForceMode::Impulse ? force : force * mass_;
      ApplyVelocityChange(impulse / mass_);
      r->applyTorqueImpulse(ToBt(Vector3::Cross(arm, impulse)));
      break;
    }
  }
  r->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
  btRigidBody* r = SC_BODY();
  if (!r || isKinematic_) return;
  Vector3 body = FromBt(r->getCenterOfMassPosition());
  Vector3 origin = center - Vector3(0, upwardsModifier, 0);
  Vector3 away = body - origin;
  float dist = away.magnitude();
  if (radius > 0 && dist > radius) return;
  // Distance runs from the lowered origin to the centre of mass: 1 of radius 4 leaves 0.75 of the
  // force. A radius of zero or less skips both cutoff and fading.
  float falloff = radius > 0 ? 1.f - dist / radius : 1.f;
  // A body at the origin has no direction away from it, so it is pushed up instead of dividing by
  // zero.
  Vector3 dir = dist > 1e-5f ? away / dist : Vector3::up();
  AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* r = SC_BODY();
  return r && r->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  btRigidBody* r = SC_BODY();
  if (!r || isKinematic_) return;
  r->setLinearVelocity(btVector3(0, 0, 0));
  r->setAngularVelocity(btVector3(0, 0, 0));
  r->setActivationState(ISLAND_SLEEPING);
  // Cleared along with the Bullet velocities so new contacts don't use the speed from before
  // sleeping.
  lastVelocity_ = Vector3::zero();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* r = SC_BODY()) r->activate(true);
}

#undef SC_BODY

}  // namespace sc

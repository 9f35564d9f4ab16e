#include "engine/packages/character/ThirdPersonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace sc {
namespace {

// A standing character floats this high over the ground. Resting in contact would make Bullet
// resolve a capsule-box penetration (its costly EPA) every step for every walker; a floating
// capsule only ever costs a separated-distance test. The height clears the ground box's
// collision margin (4 cm), inside which Bullet already pushes the bodies apart.
constexpr float kRideHeight = 0.06f;
// Ray distances against boxes wander by about 2 cm from step to step: within this band of the
// ride height the character holds its height, and outside it it eases back instead of jumping.
constexpr float kRideBand = 0.03f;
constexpr float kRideGain = 15.f;  // 1/s

}  // namespace

void ThirdPersonController::Awake() {
  capsule_ = GetComponent<CapsuleCollider>();
  if (!capsule_) {
    CapsuleCollider* c = gameObject()->AddComponent<CapsuleCollider>();
    c->radius(0.4f);
    c->height(1.8f);
    c->center({0.f, 0.9f, 0.f});
    capsule_ = c;
  }
  // A walking character slides along walls instead of sticking to them.
  capsule_->friction(0.f);
  body_ = GetComponent<Rigidbody>();
  if (!body_) {
    body_ = gameObject()->AddComponent<Rigidbody>();
    body_->mass(80.f);
  }
  body_->freezeRotation(true);
}

void ThirdPersonController::OnEnable() {
  // Our own gravity and ground hold replace the body's while we drive it.
  if (body_) body_->useGravity(false);
}

void ThirdPersonController::OnDisable() {
  sprinting_ = false;
  if (!body_) return;
  body_->useGravity(true);
  if (!body_->isKinematic())
    body_->velocity(Vector3{0.f, Mathf::Min(body_->velocity().y, 0.f), 0.f});
}

void ThirdPersonController::Move(const Vector3& worldDirection) {
  Vector3 flat{worldDirection.x, 0.f, worldDirection.z};
  move_ = Vector3::ClampMagnitude(flat, 1.f);
}

Vector3 ThirdPersonController::velocity() const {
  return body_ ? body_->velocity() : Vector3::zero();
}

void ThirdPersonController::CheckGround(float dt, float& verticalSpeed) {
  CapsuleCollider& c = *capsule_;
  Vector3 a, b;
  float r = 0.f;
  c.WorldSegment(a, b, r);
  // A ray down the axis from the centre of the lowest sphere: it starts inside our own capsule,
  // which rays ignore. (A sphere cast would start overlapping it, which Bullet resolves with a
  // penetration solve far dearer than the probe itself.)
  const Vector3 origin = a.y < b.y ? a : b;
  RaycastHit hit;
  grounded_ = false;
  if (Physics::Raycast(origin, Vector3::down(), hit, r + groundCheckDistance, groundLayers,
                       QueryTriggerInteraction::Ignore)) {
    groundGap_ = hit.distance - r;
    // Rising fast (a jump) is leaving the ground; the small push of a contact is not.
    grounded_ = verticalSpeed <= 1.f;
  }
  if (grounded_) {
    const float error = kRideHeight - groundGap_;
    if (Mathf::Abs(error) < kRideBand)
      verticalSpeed = 0.f;
    else
      verticalSpeed = Mathf::Clamp(error * Mathf::Max(kRideGain, 0.2f / dt), -5.f, 2.f);
  } else {
    verticalSpeed -= gravity * dt;
  }
}

void ThirdPersonController::UpdateStamina(float dt, bool moving) {
  const float before = currentStamina;
  if (exhausted_ && currentStamina >= minStaminaToSprint) exhausted_ = false;
  sprinting_ = sprintWanted_ && moving && grounded_ && !exhausted_ && currentStamina > 0.f;
  if (sprinting_) {
    sinceSprint_ = 0.f;
    currentStamina = Mathf::Max(currentStamina - staminaDrain * dt, 0.f);
    if (currentStamina <= 0.f) exhausted_ = true;
  } else {
    sinceSprint_ += dt;
    if (sinceSprint_ >= staminaRecoveryDelay)
      currentStamina = Mathf::Min(currentStamina + staminaRecovery * dt, maxStamina);
  }
  if (currentStamina != before) onStaminaChanged.Invoke(currentStamina);
}

void ThirdPersonController::FixedUpdate() {
  Rigidbody* rb = body_.get();
  if (!rb || !capsule_ || rb->isKinematic()) return;
  const float dt = Time::deltaTime();
  Vector3 v = rb->velocity();
  float vy = v.y;
  CheckGround(dt, vy);
  if (jumpWanted_) {
    if (grounded_) {
      vy = Mathf::Sqrt(2.f * gravity * jumpHeight);
      grounded_ = false;
    }
    jumpWanted_ = false;
  }
  const bool moving = move_.sqrMagnitude() > 1e-4f;
  UpdateStamina(dt, moving);

  const float speed = sprinting_ ? sprintSpeed : moveSpeed;
  const Vector3 wanted = move_ * speed;
  Vector3 horizontal = Vector3::MoveTowards(Vector3{v.x, 0.f, v.z}, wanted, acceleration * dt);
  rb->velocity(Vector3{horizontal.x, vy, horizontal.z});

  if (moving) {
    const Quaternion current = transform()->rotation();
    const Quaternion facing = Quaternion::LookRotation(move_.normalized());
    const Quaternion next = Quaternion::RotateTowards(current, facing, turnSpeed * dt);
    if (next != current) rb->rotation(next);
  }
}

}  // namespace sc

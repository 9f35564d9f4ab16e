/*
 * Shoot does the firing work: it stores the aim point, spends or refills the charge, applies
 * damage and updates the pad's charge image. FixedUpdate separately swings the beam toward the
 * stored point, so the ray follows the laser's current direction and can lag behind the target.
 */
#include "game/shapes/Laser.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/DamageManager.h"
#include "game/shapes/RobotControls.h"

namespace sc {

void Laser::Awake() {
  cont_ = GetComponentInParent<ThirdPersonController>(true);
  // Ready to fire from the first press; only a laser that has run dry waits for a full charge.
  energy_current = energy_max;
  // A laser with no capacity starts empty, so it cannot fire on the first pass.
  empty_ = energy_max <= 0.f;
}

void Laser::Shoot(bool shoot, Vector3 target) {
  target_ = target;
  const float step = Time::fixedDeltaTime();
  RobotControls* pad = RobotControls::Inst();
  Image* charge = pad ? pad->LaserCharge.get() : nullptr;
  if (!shoot || empty_) {
    if (laser) laser->enabled(false);
    // Resting and running dry share this branch. With a step of 0.02, a full charge of 2 lasts 100
    // firing passes and takes 200 to refill at rechargespeed 0.5.
    energy_current = Mathf::MoveTowards(energy_current, energy_max, step * rechargespeed);
    // MoveTowards lands exactly on its goal, so the equality test is reliable.
    if (energy_current == energy_max) empty_ = false;
    if (charge) charge->transform()->localScale(Vector3::one() * 1.1f);
  } else {
    if (laser) laser->enabled(true);
    if (cont_) {
      Transform* robot = cont_->transform();
      Vector3 to = target - robot->position();
      to.y = 0.f;
      // A target directly above or below gives no flat direction to turn to.
      if (to.sqrMagnitude() > 0.f)
        robot->rotation(Quaternion::Lerp(robot->rotation(), Quaternion::LookRotation(to), step));
    }
    RaycastHit hit;
    if (Physics::Raycast(transform()->position(), transform()->forward(), hit, 100.f,
                         Physics::AllLayers) &&
        hit.collider)
      if (auto* dm = hit.collider->GetComponent<DamageManager>()) dm->ApplyDamage(damage);
    if (charge) charge->transform()->localScale(Vector3::one() * 1.5f);
    energy_current = Mathf::MoveTowards(energy_current, 0.f, step);
    if (energy_current <= 0.f) empty_ = true;
  }
  if (charge && energy_max != 0.f) charge->fillAmount(energy_current / energy_max);
}

void Laser::FixedUpdate() {
  if (!cont_) return;
  transform()->localPosition(Vector3::zero());
  const Vector3 to = target_ - transform()->position();
  if (to.sqrMagnitude() > 0.f)
    transform()->rotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(to),
                                            Time::deltaTime() * 10.f));
}

}  // namespace sc

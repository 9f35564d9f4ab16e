/*
 * Poses and fires one arm: Shoot records whether it is shooting, and Update fades the IK weight
 * that later Shoot calls apply.
 */
#include "game/shapes/ArmGun.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sc {

void ArmGun::Update() {
  // At 3 per second, a full fade takes a third of a second.
  weight_ = Mathf::MoveTowards(weight_, shoot_ ? 1.f : 0.f, 3.f * Time::deltaTime());
}

void ArmGun::Shoot(Animator* animator, bool shoot, Vector3 target) {
  shoot_ = shoot;
  if (launcher) launcher->showCrosshair = shoot;
  target_ = target;
  transform()->localPosition(Vector3::zero());
  if (animator) {
    animator->SetIKPosition(ik, target);
    animator->SetIKPositionWeight(ik, weight_);
  }
  if (shoot)
    transform()->LookAt(target);
  else
    transform()->localEulerAngles(Vector3::zero());
  if (shoot && launcher) launcher->Shoot();
}

}  // namespace sc

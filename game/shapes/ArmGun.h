#pragma once
// One of the robot's arm guns: drives its hand's IK goal toward the aim point and fires its
// launcher while the robot body says so.
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"  // WeaponLauncher.h reflects Refs to it
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/packages/weapons/WeaponLauncher.h"

namespace sc {

class ArmGun : public Behaviour {
  SC_OBJECT(ArmGun, Behaviour)

  AvatarIKGoal ik = AvatarIKGoal::RightHand;
  Ref<WeaponLauncher> launcher;

  ArmGun() { UseHooks(kUpdate); }

  static void Reflect(Reflector<ArmGun>& r) {
    r.Field("ik", &ArmGun::ik).Field("launcher", &ArmGun::launcher);
  }

  // Once per animation pass of the robot.
  void Shoot(Animator* animator, bool shoot, Vector3 target);
  bool shooting() const { return shoot_; }
  float weight() const { return weight_; }

  void Update() override;

 private:
  bool shoot_ = false;
  Vector3 target_;
  float weight_ = 0.f;
};

}  // namespace sc

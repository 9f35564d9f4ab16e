#pragma once
// An enemy that hunts a target on the navigation mesh and shoots it. Farther than
// stoppingDistance (and within detectionRange) it chases with its NavMeshAgent; closer it
// stands and turns to the target. Within fireRange, once it faces the target, it aims the
// current launcher of its weapon controller at the target's centre and fires it every frame
// (the launcher's fire rate limits the shots). Without a target it looks for the object tagged
// targetTag.
//
// While enabled the agent moves the object: a ThirdPersonController beside it is switched off
// and a Rigidbody made kinematic; disabling the AI stops the agent and gives both back.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/packages/weapons/WeaponController.h"

namespace sc {

class NavMeshAgent;

class ShooterAI : public Behaviour {
  SC_OBJECT(ShooterAI, Behaviour)

  Ref<Transform> target;
  std::string targetTag = "Player";
  float detectionRange = 60.f;
  float stoppingDistance = 6.f;
  float fireRange = 20.f;
  float fireAngle = 20.f;   // degrees: fires only when the target is this close to straight ahead
  float turnSpeed = 360.f;  // degrees per second while standing
  float moveSpeed = 3.5f;   // given to the agent
  Ref<WeaponController> weaponController;

  ShooterAI() { UseHooks(kUpdate); }

  static void Reflect(Reflector<ShooterAI>& r) {
    r.Field("target", &ShooterAI::target)
        .Field("targetTag", &ShooterAI::targetTag)
        .Field("detectionRange", &ShooterAI::detectionRange)
        .Field("stoppingDistance", &ShooterAI::stoppingDistance)
        .Field("fireRange", &ShooterAI::fireRange)
        .Field("fireAngle", &ShooterAI::fireAngle)
        .Field("turnSpeed", &ShooterAI::turnSpeed)
        .Field("moveSpeed", &ShooterAI::moveSpeed)
        .Field("weaponController", &ShooterAI::weaponController);
  }

  // Distance to the target, or infinity without one.
  float distanceToTarget() const;
  bool isChasing() const { return chasing_; }
  bool isFiring() const { return firing_; }
  NavMeshAgent* agent() const { return agent_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FindTarget();
  void Face(const Vector3& point, float dt);
  Vector3 AimPoint() const;

  Ref<NavMeshAgent> agent_;
  Vector3 lastDestination_;
  bool hasDestination_ = false;
  bool chasing_ = false;
  bool firing_ = false;
  bool madeKinematic_ = false;
  bool disabledController_ = false;
  float searchTimer_ = 0.f;
};

}  // namespace sc

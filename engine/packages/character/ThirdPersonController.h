#pragma once
// A walking character: a capsule on a rotation-locked Rigidbody, moved each physics step toward
// the requested direction at walking or sprinting speed, turned toward where it walks, held on
// the ground (floating 6 cm above it, out of contact) or pulled down by its own gravity. Awake
// adds the capsule and the body when the object has none.
//
// Stamina: sprinting (requested, moving, on the ground, with stamina left) drains
// staminaDrain per second; otherwise stamina recovers staminaRecovery per second once
// staminaRecoveryDelay has passed since the last sprint. A character that ran out cannot sprint
// again before it is back at minStaminaToSprint.
//
// Disabling the component stops the character where it is (the game does it while another
// shape or a cutscene has the body).
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Physics.h"

namespace sc {

class CapsuleCollider;
class Rigidbody;

class ThirdPersonController : public Behaviour {
  SC_OBJECT(ThirdPersonController, Behaviour)

  float moveSpeed = 4.f;      // m/s
  float sprintSpeed = 7.f;    // m/s
  float acceleration = 30.f;  // m/s^2 of horizontal speed change
  float turnSpeed = 540.f;    // degrees per second
  float gravity = 20.f;       // m/s^2, downward
  float jumpHeight = 1.2f;    // m
  float maxStamina = 100.f;
  float currentStamina = 100.f;
  float staminaDrain = 20.f;          // per second of sprinting
  float staminaRecovery = 15.f;       // per second
  float staminaRecoveryDelay = 0.5f;  // seconds after sprinting before recovery starts
  float minStaminaToSprint = 10.f;
  float groundCheckDistance = 0.2f;  // how far below the capsule still counts as ground
  uint32_t groundLayers = Physics::DefaultRaycastLayers;
  // With each change of currentStamina, the new value.
  Event<float> onStaminaChanged;

  ThirdPersonController() { UseHooks(kFixedUpdate); }

  static void Reflect(Reflector<ThirdPersonController>& r) {
    r.Field("moveSpeed", &ThirdPersonController::moveSpeed)
        .Field("sprintSpeed", &ThirdPersonController::sprintSpeed)
        .Field("acceleration", &ThirdPersonController::acceleration)
        .Field("turnSpeed", &ThirdPersonController::turnSpeed)
        .Field("gravity", &ThirdPersonController::gravity)
        .Field("jumpHeight", &ThirdPersonController::jumpHeight)
        .Field("maxStamina", &ThirdPersonController::maxStamina)
        .Field("currentStamina", &ThirdPersonController::currentStamina)
        .Field("staminaDrain", &ThirdPersonController::staminaDrain)
        .Field("staminaRecovery", &ThirdPersonController::staminaRecovery)
        .Field("staminaRecoveryDelay", &ThirdPersonController::staminaRecoveryDelay)
        .Field("minStaminaToSprint", &ThirdPersonController::minStaminaToSprint)
        .Field("groundCheckDistance", &ThirdPersonController::groundCheckDistance)
        .Field("groundLayers", &ThirdPersonController::groundLayers)
        .Field("onStaminaChanged", &ThirdPersonController::onStaminaChanged)
        .Method("Jump", &ThirdPersonController::Jump);
  }

  // The wanted walking direction in world space (its vertical part is dropped); a length below
  // 1 walks slower. Kept until changed.
  void Move(const Vector3& worldDirection);
  Vector3 moveInput() const { return move_; }
  // Whether the player asks to sprint; sprinting() says whether the character does.
  void Sprint(bool wanted) { sprintWanted_ = wanted; }
  bool sprintRequested() const { return sprintWanted_; }
  bool sprinting() const { return sprinting_; }
  // Jumps at the next physics step when on the ground.
  void Jump() { jumpWanted_ = true; }
  bool grounded() const { return grounded_; }
  Vector3 velocity() const;

  CapsuleCollider* capsule() const { return capsule_.get(); }
  Rigidbody* rigidbody() const { return body_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void CheckGround(float dt, float& verticalSpeed);
  void UpdateStamina(float dt, bool moving);

  Ref<CapsuleCollider> capsule_;
  Ref<Rigidbody> body_;
  Vector3 move_;
  bool sprintWanted_ = false;
  bool sprinting_ = false;
  bool exhausted_ = false;
  bool jumpWanted_ = false;
  bool grounded_ = false;
  float sinceSprint_ = 1e9f;
  float groundGap_ = 0.f;
};

}  // namespace sc

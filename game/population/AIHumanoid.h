#pragma once
// A pedestrian or a walking robot: placed on the navigation mesh around the spawn centre. A
// pedestrian (walkSpeed above 0) strolls from one nearby mesh point to the next in straight,
// walkable lines, pausing a moment at each; an enemy robot leaves walking to its shooter AI.
#include "engine/animation/Animator.h"
#include "engine/math/Math.h"
#include "game/population/AIItem.h"

namespace sc {

class AIHumanoid : public AIItem {
  SC_OBJECT(AIHumanoid, AIItem)

  // m/s; 0 stands still.
  float walkSpeed = 0.f;
  // How far one stroll goes at most.
  float strollRadius = 12.f;
  // Told the body's speed each frame as "InputMagnitude" (walk or stand); may be unset.
  Ref<Animator> anim;

  static void Reflect(Reflector<AIHumanoid>& r) {
    r.Field("walkSpeed", &AIHumanoid::walkSpeed)
        .Field("strollRadius", &AIHumanoid::strollRadius)
        .Field("anim", &AIHumanoid::anim);
  }

  ShapeID shape() const override { return ShapeID::Robot; }
  void Update() override;
  void Relocate() override;
  void onSpawn() override;
  // The base reset, then the body's velocity to zero.
  void Reset() override;
  // No other item within twice the capsule's radius.
  bool CheckSpace() override;

 private:
  void PickDestination();
  void ReportSpeed(float speed);
  Vector3 dest_;
  Vector3 last_;
  float reported_ = -1.f;
  float pause_ = 0.f;
  bool hasDest_ = false;
};

}  // namespace sc

#pragma once
// A pedestrian or a walking robot: placed on the navigation mesh around the spawn centre. A
// pedestrian (walkSpeed above 0) strolls from one nearby mesh point to the next in straight,
// walkable lines, pausing a moment at each; an enemy robot leaves walking to its shooter AI.
#include "engine/math/Math.h"
#include "game/population/AIItem.h"

namespace sc {

class AIHumanoid : public AIItem {
  SC_OBJECT(AIHumanoid, AIItem)

  // m/s; 0 stands still.
  float walkSpeed = 0.f;
  // How far one stroll goes at most.
  float strollRadius = 12.f;

  static void Reflect(Reflector<AIHumanoid>& r) {
    r.Field("walkSpeed", &AIHumanoid::walkSpeed).Field("strollRadius", &AIHumanoid::strollRadius);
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
  Vector3 dest_;
  float pause_ = 0.f;
  bool hasDest_ = false;
};

}  // namespace sc

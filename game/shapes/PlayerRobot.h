#pragma once
// The walking robot. It aims with a sphere probe along the main camera's view and fires its
// arm guns ("n") and laser ("m") from the animation pass; it can ride a hover board.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/physics/Physics.h"
#include "game/shapes/ArmGun.h"
#include "game/shapes/Laser.h"
#include "game/shapes/Player.h"

namespace sc {

class PlayerRobot : public Player {
  SC_OBJECT(PlayerRobot, Player)

  Ref<ThirdPersonController> cont;
  // A display robot of the customisation screens (no character controller).
  bool isDummy = false;
  Ref<Transform> LaserSocket, LeftArmSocket, RightArmSocket;
  Ref<ArmGun> LeftGun, RightGun;
  Ref<Laser> laser;
  uint32_t targetLayers = Physics::DefaultRaycastLayers;
  // Shown while the robot rides it.
  Ref<GameObject> HoverBoard;

  PlayerRobot() { UseHooks(kUpdate); }

  static void Reflect(Reflector<PlayerRobot>& r);

  ShapeID shape() const override { return ShapeID::Robot; }
  void Deactivate(Action callback) override;
  void Finish() override;
  void Superpower(Power::Type power) override;
  // Mounts or leaves the hover board.
  void Toggle_Skate();

  // The smoothed aim point.
  Vector3 aimTarget() const { return target; }

  // The playable robot wears the saved parts and takes their values when it starts.
  void Start() override;
  // Dresses the model in the worn parts and sets laser, guns, health and stamina from them.
  void FitParts();

  void Update() override;
  void OnDisable() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  Vector3 target;
};

}  // namespace sc

#pragma once
// The gameplay scene's manager: the scene-wide objects the player's bodies and the bosses reach
// through Manager::Inst() (the close-up camera of shape changes, the wind effect, the group of
// city interactables, the camera brain), the per-shape camera and pad records, and the actions
// that scene events (the pads' transformation buttons) call to change the player's shape.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/modes/Mode.h"
#include "game/shapes/Player.h"

namespace sc {

class CameraBrain;
class ParticleSystem;
class VirtualCamera;

class Manager : public Behaviour {
  SC_OBJECT(Manager, Behaviour)

  // The close-up camera of shape changes and of the boss finish; hidden outside them.
  Ref<VirtualCamera> TransformationCam;
  // The wind effect of the car's nitro and of the robot's sprint.
  Ref<ParticleSystem> windFX;
  // The group of city interactables, hidden while the robot rides and during the rescue.
  Ref<GameObject> Interactables;
  Ref<CameraBrain> cam;
  // The scene's game modes, their objects all inactive in the scene.
  std::vector<Ref<Mode>> modes;
  // One record per player shape: its camera rig and control pad, switched with the body.
  std::vector<Player::Associations> associations;

  static void Reflect(Reflector<Manager>& r);

  // The gameplay scene's manager; null in the other scenes (and once its scene is gone).
  static Manager* Inst();

  // Actions for scene events: switch the player in place (a zero position and rotation keep
  // the current placement). Nothing happens while there is no player controller.
  void TransformToRobot();
  void TransformToCar();
  void TransformToDino();
  void TransformToTruck();
  void TransformToVantrel();
  // Back to the main menu through the loading screen, without an advert.
  void Home();

  void Awake() override;
  // Activates the object of the first mode answering to Mode::current.
  void Start() override;
};

}  // namespace sc

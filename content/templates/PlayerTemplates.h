#pragma once
// The player's controller templates and a minimal player scene, used by levels and tests:
//   "Player/Controllers/0"  robot, car, truck, dinosaur and flyer
//   "Player/Controllers/1"  the same without the flyer (a request for it yields the robot)
//   "Effects/TransformPuff" the one-shot effect of the bodies without a transformation animation

namespace sc {
class Manager;
}

namespace sc::content {

void RegisterPlayerTemplates();

// Builds, in the active scene, the scene manager with the transformation camera, one camera rig
// per shape and an associations entry for each (pads are added by the gameplay screen's
// builder), and the HUD's health and stamina bars. Returns the manager.
Manager* BuildPlayerScene();

}  // namespace sc::content

#pragma once
// The player's controller templates and a minimal player scene, used by levels and tests:
//   "Player/Controllers/<pack>"  one per transformation pack (PackLooks.h): robot, car, truck,
//                                dinosaur and flyer, except pack 1 which has no flyer (a request
//                                for it yields the robot); each pack with its own vehicle
//                                models, size, finish and handling
//   "Effects/TransformPuff" the one-shot effect of the bodies without a transformation animation
// Each body wears its model from content/models (robot, car, truck, dino, flyer): the walkers'
// animators play its clips (idle, walk and run by the body's speed, the transformation, the
// powers with their events), the car's and truck's wheels roll and steer with the vehicle, the
// flyer's rotor nodes spin. Without a model file a body keeps its physics and gameplay, unseen.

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

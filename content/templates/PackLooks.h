#pragma once
// The transformation packs' bodies: for each pack (index = the number of its controller
// template "Player/Controllers/<pack>") the name and line the pack screen shows, which shapes
// it has, the models its vehicles wear, the finish laid over every body's materials, the size
// of the bodies and their handling. The prices live in the catalogue (Core::PackPrices).
#include <cstddef>
#include <span>

#include "engine/math/Color.h"

namespace sc {
class Transform;
}

namespace sc::content {

// A finish over a body's own colours: the hue turned by `hue` degrees round the grey axis,
// the saturation and brightness scaled, a shine and a glow (emission) added. The default leaves a
// body as modelled.
struct PackFinish {
  float hue = 0;                // degrees
  float saturation = 1;         // 0: grey, 1: as modelled
  float brightness = 1;         // scales the colour
  float smoothness = -1;        // at least this shine (-1: as modelled)
  Color glow = Color::black();  // added emission, scaled by the surface's own colour
};

// The numbers a pack's bodies drive with, over the controller template's defaults.
struct PackHandling {
  float walkSpeed, sprintSpeed, jumpHeight, turnSpeed;  // robot and dino
  float carTorque, carTopSpeed, carMass, carSteer;
  float truckTorque, truckMass;
  float flyForward, flyTurn;
  float health;  // every body's health before the robot's parts apply theirs
};

struct PackLook {
  const char* name;
  const char* line;  // what the pack screen says about it
  bool flyer;
  const char* carModel;
  float carWheel;  // the car model's wheel radius, metres
  const char* truckModel;
  float truckWheel;
  float scale;  // of every body's model
  PackFinish finish;
  // The robot keeps the colours of the parts fitted on the assembly screen: it takes only the
  // shine and the glow of the finish.
  PackHandling handling;
};

std::span<const PackLook> PackLooks();
// The look of pack `index`, or pack 0's when there is no such pack.
const PackLook& PackLookOf(int index);

// One colour through a finish (alpha kept).
Color Finished(Color c, const PackFinish& finish);
// Gives every renderer under `root` copies of its materials, and of its meshes when they are
// painted with vertex colours, through `finish`; what is shared with other objects stays as it
// was. `keepHue` applies only the shine and glow. Returns how many materials were changed.
int ApplyFinish(Transform* root, const PackFinish& finish, bool keepHue = false);

}  // namespace sc::content

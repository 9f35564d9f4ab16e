#pragma once
// What the worn parts do and what they cost: the combat values of the fitted parts at their
// saved levels, the part purchase and the level raise. Purchases and raises take the shown
// price through Core and commit the store before returning, so a process killed straight after
// keeps the money and the part together or neither.
#include <string>
#include <vector>

#include "game/customisation/Robot.h"

namespace sc {

class PlayerRobot;
class Transform;

struct FittedValues {
  float laserDamage = 0.f;
  float laserWidth = 1.f;  // the beam's local x and y scale
  float laserEnergy = 0.f;
  float laserRecharge = 0.f;
  float gunDamage = 0.f;
  float health = 0.f;
  float stamina = 0.f;
};

// The robot index actually worn for `type`: the saved choice, or 0 when the saved index names
// no catalogue robot (a catalogue that shrank, a damaged key) so a robot is always dressed.
int WornRobot(const std::vector<Robot>& robots, Robot::Part::Type type);
// The saved level of a part, kept inside its ladder.
int PartLevel(const Robot::Part& part, Robot::Part::Type type, int robot);
// The values of the worn parts at their saved levels. Missing numbers leave the defaults.
FittedValues Fitted(const std::vector<Robot>& robots);
// Sets the robot's laser, both arm guns, health and stamina from `v`.
void ApplyFitted(PlayerRobot& robot, const FittedValues& v);
// Gives the part object "Mesh.<type>" under `modelRoot` the mesh and materials of robot
// `robot`'s part of that type; false when the object or the model is missing.
bool WearPart(Transform* modelRoot, Robot::Part::Type type, int robot);
// Gives the part objects "Mesh.Head" ... "Mesh.Legs" under `modelRoot` the meshes and
// materials of the worn robots' models (Models/robot_<index>); all share one skeleton.
// Returns how many parts were dressed; a missing model leaves that part as it was.
int WearFittedParts(Transform* modelRoot, const std::vector<Robot>& robots);

// The price of raising the worn part of `type` by one level, or -1 at its last level.
const Robot::Part::Upgrade* NextLevel(const std::vector<Robot>& robots, Robot::Part::Type type,
                                      int robot);

// Buys the part of `type` of robot `robot`, charging its price. False, with the reason in
// `why` and nothing changed, when it is owned already, the robot does not exist, the price is
// in videos or the balance is short.
bool BuyPart(Robot::Part::Type type, int robot, std::string* why);
// Raises the part of `type` of robot `robot` by one level, charging the next level's shown
// price. False, with the reason and nothing changed, when the part is not owned, is at its last
// level or the balance is short.
bool UpgradePart(Robot::Part::Type type, int robot, std::string* why);

}  // namespace sc

#pragma once
// Stand-in looks and weapons for the bodies of a copy of the player's controller template:
// coloured box parts, the robot's arm guns and laser, and three launchers per other body in
// the order the bodies fire them by index.
namespace sc {
class Manager;
class PlayerController;
}  // namespace sc

namespace sc::content::demo {

// Registers the shot template the launchers fire (once; calling again does nothing).
void RegisterPlayerLooks();
// Dresses every body of `controller`; the robot's input follows the robot rig of `manager`'s
// associations when there is one. Call once per controller.
void DressPlayer(PlayerController* controller, Manager* manager);

}  // namespace sc::content::demo

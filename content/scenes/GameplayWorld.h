#pragma once
// The gameplay scene's world: ground, light, sky, the player's spawn points and the modes that
// put the player in it.
namespace sc {
class Manager;
}

namespace sc::content {

void BuildGameplayWorld(Manager* manager);

}  // namespace sc::content

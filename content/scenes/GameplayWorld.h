#pragma once
// The gameplay scene's world: the generated city with the player's spawn points, light, sky,
// the camera rigs and the modes that put the player in it.
namespace sc {
class Manager;
}

namespace sc::content {

void BuildGameplayWorld(Manager* manager);

}  // namespace sc::content

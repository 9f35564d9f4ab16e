#pragma once
// The templates of the ambient population, loaded by path: traffic cars in a few paints,
// pedestrians, a dinosaur and a flyer that hunt the player, and the shape-shifting enemy with a
// body (or two candidates) for every shape. Plain box and sphere looks for now.
#include <string>
#include <vector>

namespace sc::content {

// Every path below, in the groups the gameplay scene's packs use.
std::vector<std::string> TrafficCarTemplates();
std::vector<std::string> PedestrianTemplates();
inline constexpr const char* kDinoTemplate = "Population/Dino";
inline constexpr const char* kFlyerTemplate = "Population/Flyer";
inline constexpr const char* kEnemyTemplate = "Population/Enemy";

// Registers the builders (once; calling again does nothing).
void RegisterPopulationTemplates();

}  // namespace sc::content

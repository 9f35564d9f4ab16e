#pragma once
// The gameplay scene's ambient population: the spawn centre, the population manager with its
// packs, and, for a world that has none yet, a stand-in road network and navigation mesh.
namespace sc {
class Transform;
}

namespace sc::content {

// How many items of each pack may be out at once (and are made while the scene loads).
struct PopulationSizes {
  int cars = 40;
  int pedestrians = 60;
  int dinos = 3;
  int flyers = 3;
  int enemies = 6;
};

// The sizes the next gameplay scene is built with; benchmarks and soak runs may change them.
PopulationSizes& GameplayPopulationSizes();

// Adds the population to the scene being built. `spawnCentre` carries the spawn centre; null
// makes one that follows the player's body in use.
void BuildGameplayPopulation(Transform* spawnCentre);

}  // namespace sc::content

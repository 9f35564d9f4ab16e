#pragma once
// The open city of the gameplay scene, generated from a layout number: the same number builds the
// same city, object for object, on every run.
//
//   CityInfo city = city::Build(city::kGameplayLayout, nullptr);
//   career->playerSpawnPositions = city.playerSpawns;
//
// Under its root: the ground, streets and markings; the raised blocks with their sidewalks,
// lawns and paths; the buildings (each one closed mesh with a box collider and a damage
// manager; City.cpp's AddStrikeable is where the impact record and, on buildings, the slicing
// component join once the destruction code has them); the props (knocked-about ones carry a
// body that sleeps until touched); the road nodes ("1", "2", "Node", and junctions carrying
// WaysControl); the named spots ("SpawnCenter", "FootballPitch", "RescueStart", "ChairSpot_Blade",
// "ChairSpot_Fly", "InteractableSpot" under "Spots"; "PlayerSpawn" under
// "PlayerSpawnPositions"); and last "CityReady", which builds the navigation mesh of sidewalks,
// plazas, parks and crossings once the city is awake (at scene activation, or at once when the
// city is built into a running scene).
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"

namespace sc {
class Transform;
}

namespace sc::content::city {

// The layout of the city the game plays in.
constexpr uint32_t kGameplayLayout = 20240611u;

struct CityInfo {
  uint32_t layout = 0;
  Ref<Transform> root;
  // "PlayerSpawnPositions": one "PlayerSpawn" child per spot, on the roads by the centre.
  Ref<Transform> playerSpawns;
  // "SpawnCenter": where the population gathers, on the central plaza's sidewalk.
  Ref<Transform> spawnCenter;
  // Every road node, junctions included, in the plan's order.
  std::vector<Ref<Transform>> nodes;
  std::vector<Ref<Transform>> buildings;
  // Everything built, the boundary wall included.
  Bounds bounds;
  int objects = 0;
  // Distinct meshes and materials (the renderer batches instances by the two).
  int meshes = 0, materials = 0;
};

// Builds the city under `parent` (or as a root object when it is null).
CityInfo Build(uint32_t layout, Transform* parent);

// The layer of the road nodes' trigger colliders ("RoadNode"), named on first use.
int RoadNodeLayer();

}  // namespace sc::content::city

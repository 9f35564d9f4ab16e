#pragma once
// The first-run Desert scene's world, built in code: wind-shaped dunes (one height-field mesh
// with the "sand" texture), a worn road that runs from the crash site over the dunes toward
// the city skyline on the horizon, mesas with banded cliffs, boulders, saguaro and barrel
// cacti, telegraph poles along the road, the crashed transporter with its spilled crates, a
// ruined filling station, and a low sun with warm sky and fog.
//
// The opening cutscenes stage their actors on the spots this returns.
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace sc {
class Transform;
}

namespace sc::content::desert {

struct DesertInfo {
  Ref<Transform> root;
  // On the road beside the wreck: where the robot comes to.
  Vector3 crashSite;
  // The transporter lying on its side off the road.
  Vector3 wreck;
  // On the rim of the mesa the antagonist comes over, and where it lands below.
  Vector3 mesaRim;
  Vector3 mesaFoot;
  // The middle of the city skyline, far up the road.
  Vector3 city;
  int objects = 0;
};

// Ground height of the dunes (and of the road where it runs) at (x, z).
float GroundHeight(float x, float z);
// The road's centre line: its x at z.
float RoadX(float z);

// Builds the world under `parent` (a root object when null) and sets the sky, fog, ambient
// light and sun of the scene.
DesertInfo BuildDesertWorld(Transform* parent);

}  // namespace sc::content::desert

#pragma once
// The Career mode: numbered city levels. Its start creates the player's character from the
// current pack and puts it, in the mode's default shape, at one of the scene's spawn points
// (or where the character stands).
#include "engine/core/Transform.h"
#include "game/modes/Mode.h"

namespace sc {

class Career : public Mode {
  SC_OBJECT(Career, Mode)

  // Start at a random spawn point instead of where the character stands.
  bool RandomSpawn = false;
  // Its direct children are the spawn points (position and facing).
  Ref<Transform> playerSpawnPositions;

  static void Reflect(Reflector<Career>& r) {
    r.Field("RandomSpawn", &Career::RandomSpawn)
        .Field("playerSpawnPositions", &Career::playerSpawnPositions);
  }

  ID id() const override { return ID::Career; }
  // A uniformly chosen spawn point with RandomSpawn (and at least one point), else in place.
  void SpawnPlayer() override;
  // Creates the player's controller from the current pack, then the level start.
  void Start() override;
};

}  // namespace sc

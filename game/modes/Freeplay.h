#pragma once
// The Freeplay mode: the city without an end. Its start creates the player's character from
// the current pack and switches it, where it stands, to the mode's default shape.
#include "game/modes/Mode.h"

namespace sc {

class Freeplay : public Mode {
  SC_OBJECT(Freeplay, Mode)

  ID id() const override { return ID::Freeplay; }
  void SpawnPlayer() override;
  // Creates the player's controller from the current pack, then the level start.
  void Start() override;
};

}  // namespace sc

#pragma once
// What a city building's pieces are cut from. A building draws its walls, windows, roof and
// trim with four materials, but a cut merges the sub-meshes and its pieces draw with one, so
// the moment the building starts to break (Destructible::onBreak) this bakes each part's
// material colour into the vertex colours of one merged mesh and draws it with the building's
// plain trim material, which shows vertex colours as they are: the pieces keep their glass,
// roof and walls apart. The building's own shared mesh is left as it is for its neighbours.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc::content::city {

class BuildingRubble : public Behaviour {
  SC_OBJECT(BuildingRubble, Behaviour)

  // The material whose colour-only look the pieces take (the building's trim).
  int plainMaterial = 3;

  static void Reflect(Reflector<BuildingRubble>& r) {
    r.Field("plainMaterial", &BuildingRubble::plainMaterial).Method("Bake", &BuildingRubble::Bake);
  }

  // Swaps the object's mesh for the baked one (once; nothing without a mesh or materials).
  void Bake();

 private:
  bool baked_ = false;
};

}  // namespace sc::content::city

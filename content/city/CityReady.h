#pragma once
// The last object of a city. When it wakes every other part of the city is awake: it builds
// the navigation mesh from the NavMeshSourceTags beside it (through the NavMeshSurface beside
// it, so the mesh goes with the city) and puts the props' bodies to sleep, so that a city full
// of benches and lamps costs the physics nothing until something bumps into them.
#include <vector>

#include "engine/core/Behaviour.h"

namespace sc {
class Rigidbody;
}

namespace sc::content::city {

class CityReady : public Behaviour {
  SC_OBJECT(CityReady, Behaviour)

 public:
  // Not reflected: the city is built, never copied.
  std::vector<Ref<Rigidbody>> props;

  void Awake() override;
  // Whether the navigation mesh was built.
  bool navigationBuilt() const { return navigationBuilt_; }

 private:
  bool navigationBuilt_ = false;
};

}  // namespace sc::content::city

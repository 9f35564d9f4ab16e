#pragma once
// The physics system: one Bullet world for all scenes. Created and registered with the engine
// when the first collider or rigid body becomes active; empty again once they are all gone.
//
// Each engine physics step: moved kinematic bodies and static colliders are pushed into Bullet
// (a stamp compare per object, nothing more for ones that did not move), Bullet advances one
// step of dt, bodies Bullet moved write their poses back, then the contact hooks run (exits of
// ended pairs, then enters of new ones).
#include <cstddef>
#include <memory>

#include "engine/core/EngineSystem.h"

namespace sc {

namespace detail {
struct WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
 public:
  static PhysicsWorld& Get();
  // Null until the first physics component appeared.
  static PhysicsWorld* GetIfCreated();

  void PhysicsStep(float dt) override;

  // Objects in the Bullet world (bodies plus static and trigger collision objects).
  size_t objectCount() const;
  size_t bodyCount() const;
  // Contact pairs (collision and trigger) currently touching.
  size_t contactPairCount() const;

  detail::WorldImpl& impl() { return *impl_; }

 private:
  PhysicsWorld();
  ~PhysicsWorld() override;
  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace sc

// Bullet's memory comes from a kept pool: once a scene has settled into a routine (bodies
// meeting and parting, queries every step), the physics step takes nothing new from malloc.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BulletAllocator.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sc {
namespace {

class BulletPoolTest : public test::PhysicsFixture {};

TEST_F(BulletPoolTest, ARepeatingSceneStopsTakingMemoryFromTheSystem) {
  Ground();
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 12; ++i)
    balls.push_back(Sphere("Ball", Vector3(static_cast<float>(i) * 3.f - 18.f, 2.f, 0), 0.5f, true)
                        ->GetComponent<Rigidbody>());
  std::vector<Collider*> found;
  // One round: the balls are lifted and dropped, so their contacts with the ground end and
  // begin again; queries run every frame.
  auto round = [&] {
    for (Rigidbody* b : balls) {
      b->transform()->position(Vector3(b->transform()->position().x, 2.f, 0));
      b->velocity(Vector3::zero());
    }
    for (int f = 0; f < 60; ++f) {
      Frames(1);
      RaycastHit hit;
      Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit, 10.f);
      Physics::OverlapSphereNonAlloc(Vector3(0, 0, 0), 20.f, found);
    }
  };
  for (int i = 0; i < 3; ++i) round();  // warm: every kind of block has been needed once
  const uint64_t before = BulletPool().stats().systemAllocations;
  for (int i = 0; i < 5; ++i) round();
  EXPECT_EQ(BulletPool().stats().systemAllocations, before);
  EXPECT_GT(BulletPool().stats().reused, 0u);
  EXPECT_GT(found.size(), 0u);
}

}  // namespace
}  // namespace sc

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sc::test {
namespace {

class PhysicsTest : public PhysicsFixture {
 protected:
  // Along +Z from the origin: a trigger at z = 3, a box on layer 8 at z = 6, a box on
  // "Ignore Raycast" at z = 9 and a plain box at z = 12 (each 1 m deep).
  void SetUp() override {
    PhysicsFixture::SetUp();
    trigger = Box("Trigger", Vector3(0, 0, 3));
    trigger->GetComponent<BoxCollider>()->isTrigger(true);
    layered = Box("Layered", Vector3(0, 0, 6));
    layered->layer(8);
    ignored = Box("Ignored", Vector3(0, 0, 9));
    ignored->layer(LayerMask::NameToLayer("Ignore Raycast"));
    plain = Box("Plain", Vector3(0, 0, 12), Vector3::one(), true);
    plain->GetComponent<Rigidbody>()->useGravity(false);
    Frames(1);
  }
  static const char* FirstHit(uint32_t mask, QueryTriggerInteraction q) {
    RaycastHit hit;
    if (!Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, Mathf::Infinity, mask, q))
      return "none";
    return hit.collider->name().c_str();
  }
  GameObject *trigger, *layered, *ignored, *plain;
};

TEST_F(PhysicsTest, RaycastReportsTheFirstHit) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 0, 20), Vector3::back()), hit));
  EXPECT_EQ(hit.collider, plain->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  EXPECT_EQ(hit.point, Vector3(0, 0, 12.5f));
  EXPECT_EQ(hit.normal, Vector3(0, 0, 1));
  EXPECT_EQ(hit.rigidbody(), plain->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform(), plain->transform());
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 20), Vector3::back(), 7.4f));
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 20), Vector3::back(), 7.6f));
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 20), Vector3::zero()));
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 20), Vector3::forward()));
  // A collider around the origin is not hit from inside.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 12), Vector3::up(), 10.f));
  EXPECT_FALSE(Physics::SphereCast(Vector3(0, 0, 12), 0.2f, Vector3::up(), hit, 10.f));
}

TEST_F(PhysicsTest, RayDistancesAreExactAnywhereOnATurnedBox) {
  GameObject* slab = Box("Slab", Vector3(40, 0, 0), Vector3(4, 1, 4));
  slab->transform()->rotation(Quaternion::Euler(0, 30, 0));
  GameObject* crate = Box("Crate", Vector3(60, 0, 0), Vector3(4, 1, 4), true);
  crate->transform()->rotation(Quaternion::Euler(0, 30, 0));
  crate->GetComponent<Rigidbody>()->useGravity(false);
  Frames(1);
  for (float x : {40.f, 60.f})
    for (float dx : {-1.3f, -0.4f, 0.f, 0.7f, 1.2f})
      for (float dz : {-1.1f, 0.f, 0.9f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(x + dx, 1.05f, dz), Vector3::down(), hit, 2.f));
        EXPECT_NEAR(hit.distance, 0.55f, 1e-3f) << x + dx << "," << dz;
      }
}

// A car-like body of several colliders: a turned box with an offset centre on the body itself,
// a box on a child, a sphere on another child. Each ray names the collider it meets first with
// the exact distance and face normal; a ray starting inside a part passes through that part.
TEST_F(PhysicsTest, RaysOnABodyOfSeveralCollidersNameThePartTheyMeet) {
  GameObject* car = GameObject::Create("Car");
  car->transform()->position(Vector3(0, 0, 40));
  car->transform()->rotation(Quaternion::Euler(0, 90, 0));
  auto* hull = car->AddComponent<BoxCollider>();
  hull->size(Vector3(2, 1, 4));
  hull->center(Vector3(0, 0.5f, 0));
  GameObject* roof = GameObject::Create("Roof", car->transform());
  roof->transform()->localPosition(Vector3(0, 1.5f, -0.5f));
  roof->AddComponent<BoxCollider>()->size(Vector3(2, 1, 2));
  GameObject* ball = GameObject::Create("Ball", car->transform());
  ball->transform()->localPosition(Vector3(0, 0.5f, 3.f));
  ball->AddComponent<SphereCollider>()->radius(0.5f);
  auto* body = car->AddComponent<Rigidbody>();
  body->useGravity(false);
  body->isKinematic(true);
  Frames(1);
  struct Case {
    Vector3 from, dir;
    const char* hits;  // null: nothing
    float distance;
    Vector3 normal;
  };
  // The car faces +X: its length runs along X from -2 to 2, its width along Z from 39 to 41.
  const Case cases[] = {
      {{-10, 0.5f, 40}, {1, 0, 0}, "Car", 8.f, {-1, 0, 0}},     // the hull's back end
      {{0, 0.5f, 30}, {0, 0, 1}, "Car", 9.f, {0, 0, -1}},       // its side
      {{-0.5f, 10, 40}, {0, -1, 0}, "Roof", 8.f, {0, 1, 0}},    // from above, the roof first
      {{1.5f, 10, 40}, {0, -1, 0}, "Car", 9.f, {0, 1, 0}},      // past the roof, the hull
      {{10, 0.5f, 40}, {-1, 0, 0}, "Ball", 6.5f, {1, 0, 0}},    // the ball ahead of the nose
      {{0, 0.5f, 40}, {0, 0, 1}, nullptr, 0.f, {}},             // from inside the hull
      {{-0.5f, 1.5f, 40}, {0, -1, 0}, "Car", 0.5f, {0, 1, 0}},  // inside the roof, onto the hull
      {{-10, 5, 40}, {1, 0, 0}, nullptr, 0.f, {}},              // over it all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " " << c.dir);
    RaycastHit hit;
    const bool any = Physics::Raycast(c.from, c.dir, hit, 20.f);
    ASSERT_EQ(any, c.hits != nullptr) << (any ? hit.collider->name() : "");
    if (!any) continue;
    EXPECT_EQ(hit.collider->name(), c.hits);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_LT(Vector3::Distance(hit.normal, c.normal), 1e-3f) << hit.normal;
    EXPECT_EQ(hit.rigidbody(), body);
  }
}

TEST_F(PhysicsTest, RaycastHonoursMasksAndTriggers) {
  using Q = QueryTriggerInteraction;
  struct Case {
    uint32_t mask;
    Q triggers;
    bool globalTriggers;
    const char* expected;
  };
  const uint32_t noLayer8 = Physics::AllLayers & ~(1u << 8);
  Case cases[] = {
      {Physics::DefaultRaycastLayers, Q::UseGlobal, true, "Trigger"},
      {Physics::DefaultRaycastLayers, Q::UseGlobal, false, "Layered"},
      {Physics::DefaultRaycastLayers, Q::Collide, false, "Trigger"},
      {Physics::DefaultRaycastLayers, Q::Ignore, true, "Layered"},
      {noLayer8 & Physics::DefaultRaycastLayers, Q::Ignore, true, "Plain"},
      {noLayer8, Q::Ignore, true, "Ignored"},
      {1u << 8, Q::Collide, true, "Layered"},
      {0u, Q::Collide, true, "none"},
  };
  for (const Case& c : cases) {
    Physics::queriesHitTriggers(c.globalTriggers);
    EXPECT_STREQ(FirstHit(c.mask, c.triggers), c.expected)
        << "mask " << std::hex << c.mask << " triggers " << static_cast<int>(c.triggers);
  }
}

TEST_F(PhysicsTest, RaycastAllIsSortedAndFiltered) {
  auto hits = Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 100.f, Physics::AllLayers);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                             [](auto& a, auto& b) { return a.distance < b.distance; }));
  EXPECT_EQ(hits[0].collider, trigger->GetComponent<Collider>());
  EXPECT_NEAR(hits[3].distance, 11.5f, 1e-4f);
  auto some = Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 10.f,
                                  Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
  ASSERT_EQ(some.size(), 1u);
  EXPECT_EQ(some[0].collider, layered->GetComponent<Collider>());
}

TEST_F(PhysicsTest, SphereCastStopsAtTheSurfaceMinusTheRadius) {
  RaycastHit hit;
  // Off the axis by 1.2: only a sphere wider than 0.7 can touch the boxes (half width 0.5).
  Vector3 origin(1.2f, 0, 0);
  EXPECT_FALSE(Physics::SphereCast(origin, 0.6f, Vector3::forward(), hit));
  ASSERT_TRUE(Physics::SphereCast(origin, 1.f, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider, trigger->GetComponent<Collider>());
  ASSERT_TRUE(Physics::SphereCast(origin, 1.f, Vector3::forward(), hit, Mathf::Infinity,
                                  Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, layered->GetComponent<Collider>());
  // Meeting the box's edge at x = 0.5, the centre has travelled 5.5 - sqrt(1 - 0.7^2)
  // (Bullet rounds box edges by its 4 cm margin, hence the looser bound).
  EXPECT_NEAR(hit.distance, 5.5f - std::sqrt(1.f - 0.49f), 0.03f);
  // Head-on, the sphere stops a radius short of the face.
  ASSERT_TRUE(Physics::SphereCast(Vector3(0.2f, 0, 0), 0.5f, Vector3::forward(), hit,
                                  Mathf::Infinity, 1u << 8));
  EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  ASSERT_TRUE(Physics::SphereCast(origin, 1.f, Vector3::forward(), hit, Mathf::Infinity, 1u << 0,
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, plain->GetComponent<Collider>());
  EXPECT_FALSE(Physics::SphereCast(origin, 1.f, Vector3::forward(), hit, 4.f, Physics::AllLayers,
                                   QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsTest, OverlapSphereCountsTouchingAndNothingBeyond) {
  // The layered box spans z 5.5..6.5 and x, y -0.5..0.5.
  struct Case {
    Vector3 center;
    float radius;
    bool found;
  };
  Case cases[] = {
      {{0, 0, 6}, 0.1f, true},           // inside
      {{0, 0, 4.5f}, 0.999f, false},     // just short of the face
      {{0, 0, 4.5f}, 1.001f, true},      // just past it
      {{1.5f, 1.5f, 6}, 1.414f, false},  // edge at sqrt(2) = 1.41421
      {{1.5f, 1.5f, 6}, 1.4145f, true},
  };
  for (const Case& c : cases) {
    auto found = Physics::OverlapSphere(c.center, c.radius, 1u << 8);
    bool has =
        std::find(found.begin(), found.end(), layered->GetComponent<Collider>()) != found.end();
    EXPECT_EQ(has, c.found) << c.center << " r " << c.radius;
    EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, 1u << 8), c.found);
  }
}

TEST_F(PhysicsTest, OverlapSphereHonoursMasksAndTriggers) {
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  Vector3 mid(0, 0, 7.5f);
  using V = std::vector<std::string>;
  EXPECT_EQ(names(Physics::OverlapSphere(mid, 5.f)), (V{"Ignored", "Layered", "Plain", "Trigger"}));
  EXPECT_EQ(names(Physics::OverlapSphere(mid, 5.f, Physics::DefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore)),
            (V{"Layered", "Plain"}));
  Physics::queriesHitTriggers(false);
  EXPECT_EQ(names(Physics::OverlapSphere(mid, 5.f, 1u << 0)), (V{"Plain"}));
  EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 50, 0), 1.f));
}

TEST_F(PhysicsTest, MovedStaticCollidersAreSeenAfterTheStepOrSyncTransforms) {
  layered->transform()->position(Vector3(0, 30, 6));
  EXPECT_EQ(FirstHit(1u << 8, QueryTriggerInteraction::Ignore), std::string("Layered"));
  Physics::SyncTransforms();
  EXPECT_EQ(FirstHit(1u << 8, QueryTriggerInteraction::Ignore), std::string("none"));
  layered->transform()->position(Vector3(0, 0, 6));
  Frames(1);
  EXPECT_EQ(FirstHit(1u << 8, QueryTriggerInteraction::Ignore), std::string("Layered"));
}

TEST_F(PhysicsTest, LayerIndicesOutsideTheRangeAreRefused) {
  LogCapture log;
  Physics::IgnoreLayerCollision(-1, 3);
  Physics::IgnoreLayerCollision(3, 32);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 40));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(PhysicsTest, GravityIsGlobal) {
  Physics::gravity(Vector3(0, 0, 5));
  EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 5));
  plain->GetComponent<Rigidbody>()->useGravity(true);
  Frames(10);
  EXPECT_GT(plain->GetComponent<Rigidbody>()->velocity().z, 0.9f);
}

}  // namespace
}  // namespace sc::test

/*
 * Checks what colliders report about themselves: closest points, bounds, the body they belong to
 * and their shape after edits. Expected values are worked out by hand from size, scale and
 * rotation, then compared with the collider or with a ray cast at it. Some changes show at once
 * and others only after a physics step, so where a test calls Frames is part of what it checks.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sc::test {
namespace {

class ColliderTest : public PhysicsFixture {
 protected:
  static std::vector<Vector3> CubePoints(float half) {
    std::vector<Vector3> pts;
    // The three low bits of i choose the signs of x, y and z. For example i = 5 (binary 101) gives
    // (half, -half, half), and 0 to 7 cover every corner.
    for (int i = 0; i < 8; ++i)
      pts.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
    return pts;
  }
};

TEST_F(ColliderTest, ClosestPointOnEachShape) {
  GameObject* box = Box("Box", Vector3(10, 0, 0), Vector3(2, 4, 6));
  box->transform()->rotation(Quaternion::Euler(0, 90, 0));  // local X now along world -Z
  GameObject* sphere = Sphere("Sphere", Vector3(0, 10, 0), 1.f);
  sphere->transform()->localScale(Vector3(1, 3, 1));  // radius scales with the largest axis
  GameObject* capsule = GameObject::Create("Capsule");
  auto* cap = capsule->AddComponent<CapsuleCollider>();
  cap->direction(0);
  cap->radius(0.5f);
  // The height includes the round ends, so along X the tips are at x = -2 and 2 around the centre
  // at z = 1.
  cap->height(4.f);
  cap->center(Vector3(0, 0, 1));
  GameObject* hull = GameObject::Create("Hull");
  hull->transform()->position(Vector3(0, -10, 0));
  hull->AddComponent<MeshCollider>()->points(CubePoints(1.f));

  struct Case {
    Collider* collider;
    Vector3 query, expected;
  };
  // The box has half sizes 1, 2, 3; turned by 90 degrees it reaches 3 along X and 1 along Z, so
  // (20, 5, 0) clamps to (13, 2, 0). The sphere's radius becomes 3, putting its top at y = 13. A
  // query inside a shape returns itself.
  Case cases[] = {
      {box->GetComponent<Collider>(), {10, 0, 20}, {10, 0, 1}},  // past the rotated X face
      {box->GetComponent<Collider>(), {20, 5, 0}, {13, 2, 0}},   // corner region
      {box->GetComponent<Collider>(), {10.5f, 1, 0.5f}, {10.5f, 1, 0.5f}},  // inside
      {sphere->GetComponent<Collider>(), {0, 20, 0}, {0, 13, 0}},
      {sphere->GetComponent<Collider>(), {0, 11, 0}, {0, 11, 0}},
      {cap, {5, 0, 1}, {2, 0, 1}},     // beyond the cap's tip
      {cap, {0, 3, 1}, {0, 0.5f, 1}},  // off the side
      {hull->GetComponent<Collider>(), {5, -10, 0}, {1, -10, 0}},
      {hull->GetComponent<Collider>(), {3, -7, 0}, {1, -9, 0}},  // nearest edge
      {hull->GetComponent<Collider>(), {0.2f, -10, 0}, {0.2f, -10, 0}},
  };
  for (const Case& c : cases) {
    Vector3 got = c.collider->ClosestPoint(c.query);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.collider->name() << " " << c.query;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.collider->name() << " " << c.query;
    EXPECT_NEAR(got.z, c.expected.z, 1e-3f) << c.collider->name() << " " << c.query;
  }
}

TEST_F(ColliderTest, BoundsFollowPoseAndScale) {
  GameObject* box = Box("Box", Vector3(1, 2, 3), Vector3(2, 2, 2));
  box->transform()->rotation(Quaternion::Euler(0, 45, 0));
  Bounds b = box->GetComponent<Collider>()->bounds();
  EXPECT_EQ(b.center, Vector3(1, 2, 3));
  // Turned by 45 degrees, the 2 x 2 footprint reaches half its diagonal, sqrt(1 + 1), along X.
  // Height is unaffected by a turn about Y.
  EXPECT_NEAR(b.extents.x, std::sqrt(2.f), 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.f, 1e-4f);

  GameObject* cap = GameObject::Create("Capsule");
  cap->transform()->localScale(Vector3(2, 1, 1));
  auto* c = cap->AddComponent<CapsuleCollider>();
  c->direction(0);
  c->height(3.f);  // world length 6, radius 0.5
  Bounds cb = c->bounds();
  // The scale of 2 lies along the capsule's axis, so it stretches the length to 6 but leaves the
  // radius at 0.5.
  EXPECT_EQ(cb.extents, Vector3(3, 0.5f, 0.5f));

  box->SetActive(false);
  // An inactive collider reports empty bounds, not its last ones.
  EXPECT_EQ(box->GetComponent<Collider>()->bounds().size(), Vector3::zero());
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestBodyAbove) {
  GameObject* root = GameObject::Create("Root");
  auto* rootBody = root->AddComponent<Rigidbody>();
  GameObject* child = Box("Child", Vector3::zero());
  child->transform()->SetParent(root->transform());
  // Has a body of its own, which is nearer than the root's and must win.
  GameObject* nested = Box("Nested", Vector3::zero(), Vector3::one(), true);
  nested->transform()->SetParent(child->transform());
  GameObject* loose = Box("Loose", Vector3(5, 0, 0));
  GameObject* inactive = Box("Inactive", Vector3::zero());
  inactive->transform()->SetParent(root->transform());
  inactive->SetActive(false);

  EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), rootBody);
  EXPECT_EQ(nested->GetComponent<Collider>()->attachedRigidbody(),
            nested->GetComponent<Rigidbody>());
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // Root has a body above it, but an inactive collider is attached to none.
  EXPECT_EQ(inactive->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // The bodies are those of Root and Nested; the colliders without a Rigidbody add none.
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 2u);

  // Reparenting takes effect at the next step.
  loose->transform()->SetParent(root->transform());
  Frames(1);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), rootBody);
  loose->transform()->SetParent(nullptr);
  Frames(1);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, ScalingAndResizingUpdateTheShape) {
  GameObject* box = Box("Box", Vector3(0, 0, 10));
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  box->transform()->localScale(Vector3(1, 1, 4));
  // The new scale reaches the ray after a step. The depth is now 4, so the face moves from 9.5 to
  // 10 - 2 = 8.
  Frames(1);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
  // No frame is run after this or the centre change: the collider's own setters must show in the
  // next query.
  box->GetComponent<BoxCollider>()->size(Vector3(1, 1, 0.5f));  // now 2 deep
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 9.f, 1e-3f);
  box->GetComponent<BoxCollider>()->center(Vector3(0, 0, -1));  // scaled: 4 nearer
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  // The offset of -1 is scaled by 4, moving the centre from z = 10 to 6; with a half depth of 1
  // the face is at 5.
  EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
}

TEST_F(ColliderTest, CapsuleRefusesAnInvalidDirection) {
  auto* c = GameObject::Create("C")->AddComponent<CapsuleCollider>();
  LogCapture log;
  c->direction(3);
  c->direction(-1);
  // Refused values leave the direction at 1, which it had from the start.
  EXPECT_EQ(c->direction(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(ColliderTest, WheelsAreDataOnlyButKnowTheirBody) {
  GameObject* car = Box("Car", Vector3(0, 5, 0), Vector3(2, 1, 4), true);
  GameObject* wheel = GameObject::Create("Wheel", car->transform());
  auto* w = wheel->AddComponent<WheelCollider>();
  w->radius(0.4f);
  Frames(1);
  EXPECT_EQ(w->attachedRigidbody(), car->GetComponent<Rigidbody>());
  // The car's box is the one object in the world; the wheel adds none. The overlap query at the
  // wheel's position likewise finds a single collider.
  EXPECT_EQ(PhysicsWorld::Get().objectCount(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere(wheel->transform()->position(), 0.1f).size() == 1u);
  EXPECT_EQ(w->bounds().extents, Vector3(0.4f, 0.4f, 0.4f));
}

}  // namespace
}  // namespace sc::test

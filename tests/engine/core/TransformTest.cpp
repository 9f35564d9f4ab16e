/*
 * Checks how world pose is derived from local values in a tree of transforms, and how a change to
 * one node shows on its descendants. The tests build small hierarchies, write through one setter
 * and read back through another view of the same pose. No test runs a frame, so each result must
 * be visible straight after the call that caused it. Change stamps and the hasChanged flag are
 * compared around moves, and the last tests cover lookup by path, sibling order, refused cycles
 * and activation inherited from a parent.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class TransformTest : public test::EngineFixture {};

// Compares with a tolerance per component, because rotating through quaternions leaves small
// rounding errors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldValuesComposeThroughTheHierarchy) {
  Transform* parent = GameObject::Create("p")->transform();
  Transform* child = GameObject::Create("c", parent)->transform();
  parent->position({10, 0, 0});
  parent->rotation(Quaternion::Euler(0, 90, 0));  // +Z turns to +X
  parent->localScale({2, 2, 2});
  child->localPosition({0, 0, 1});

  // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), turns to (2,0,0) and moves
  // by 10 to (12,0,0).
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(child->forward(), {1, 0, 0});
  ExpectNear(child->lossyScale(), {2, 2, 2});
  ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
  // A direction is rotated but not scaled, so its length stays 1; the vector on the next line also
  // takes the scale and becomes 2 long.
  ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});

  child->position({10, 0, 4});  // world setter goes through the parent
  // The setter undoes the parent step by step: (10,0,4) less (10,0,0) is (0,0,4), the inverse turn
  // makes it (-4,0,0), and halving gives (-2,0,0).
  ExpectNear(child->localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  Transform* parent = GameObject::Create("p")->transform();
  parent->SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 180, 0));
  Transform* a = GameObject::Create("a")->transform();
  a->position({6, 1, 0});
  a->SetParent(parent, true);
  ExpectNear(a->position(), {6, 1, 0});
  // The world offset from the parent is (1,1,0); undoing the half turn about Y flips x, giving
  // (-1,1,0).
  ExpectNear(a->localPosition(), {-1, 1, 0});

  Transform* b = GameObject::Create("b")->transform();
  b->position({1, 0, 0});
  b->SetParent(parent, false);
  ExpectNear(b->localPosition(), {1, 0, 0});
  // With false the local value stays (1,0,0), and the parent's half turn places it at 5 - 1 = 4 in
  // the world.
  ExpectNear(b->position(), {4, 0, 0});
}

TEST_F(TransformTest, ChangeStampReachesDescendantsOnly) {
  Transform* root = GameObject::Create("root")->transform();
  Transform* child = GameObject::Create("child", root)->transform();
  Transform* other = GameObject::Create("other")->transform();
  uint64_t c0 = child->changeStamp(), o0 = other->changeStamp();
  root->localPosition({1, 2, 3});
  EXPECT_NE(child->changeStamp(), c0);
  EXPECT_EQ(other->changeStamp(), o0);
}

// A move skips the subtree of a transform still dirty from an earlier move; whatever was read
// in between (a grandchild's stamp, its pose, its hasChanged, a middle bone's stamp, nothing),
// every later move must still show on the grandchild's stamp, pose and flag.
TEST_F(TransformTest, RepeatedMovesReachDescendantsWhateverWasReadBetween) {
  // Each value reads a different node or property, since a read may clear the dirty state at one
  // level and leave it at another.
  enum class Read { Nothing, LeafStamp, LeafPose, LeafFlagCleared, MiddleStamp, MiddlePose };
  for (Read read : {Read::Nothing, Read::LeafStamp, Read::LeafPose, Read::LeafFlagCleared,
                    Read::MiddleStamp, Read::MiddlePose}) {
    SCOPED_TRACE(static_cast<int>(read));
    Transform* root = GameObject::Create("root")->transform();
    Transform* middle = GameObject::Create("middle", root)->transform();
    Transform* leaf = GameObject::Create("leaf", middle)->transform();
    leaf->localPosition({0, 0, 1});
    root->localPosition({1, 0, 0});
    middle->localPosition({0, 1, 0});  // middle and leaf are dirty and unread
    switch (read) {
      case Read::Nothing:
        break;
      case Read::LeafStamp:
        (void)leaf->changeStamp();
        break;
      case Read::LeafPose:
        (void)leaf->position();
        break;
      case Read::LeafFlagCleared:
        leaf->hasChanged(false);
        break;
      case Read::MiddleStamp:
        (void)middle->changeStamp();
        break;
      case Read::MiddlePose:
        (void)middle->position();
        break;
    }
    // Three moves follow with nothing read in between, so the later ones can meet a subtree that
    // is still dirty.
    const uint64_t seen = leaf->changeStamp();
    root->localPosition({5, 0, 0});
    middle->localPosition({0, 2, 0});
    root->localPosition({7, 0, 0});
    EXPECT_NE(leaf->changeStamp(), seen);
    // One component comes from each level: x from the root's last move, y from the middle, z from
    // the leaf itself.
    ExpectNear(leaf->position(), {7, 2, 1});
    const uint64_t after = leaf->changeStamp();
    root->localPosition({8, 0, 0});
    EXPECT_NE(leaf->changeStamp(), after);
    // Cleared after the root's move, so the flag checked below can come only from the middle's
    // move.
    leaf->hasChanged(false);
    middle->localPosition({0, 3, 0});
    EXPECT_TRUE(leaf->hasChanged());
    ExpectNear(leaf->position(), {8, 3, 1});
  }
}

TEST_F(TransformTest, HierarchyQueriesAndCycleRefused) {
  LogCapture log;
  Transform* root = GameObject::Create("root")->transform();
  Transform* arm = GameObject::Create("Arm", root)->transform();
  Transform* hand = GameObject::Create("Hand", arm)->transform();
  GameObject::Create("Leg", root);
  EXPECT_EQ(root->Find("Arm/Hand"), hand);
  EXPECT_EQ(root->Find("Arm/Foot"), nullptr);
  EXPECT_TRUE(hand->IsChildOf(*root));
  EXPECT_EQ(root->childCount(), 2);
  arm->SetAsLastSibling();
  // Arm was created before Leg and started at index 0; moving it last makes it 1.
  EXPECT_EQ(arm->GetSiblingIndex(), 1);
  // A refused SetParent leaves the hierarchy as it was and logs one error.
  root->SetParent(hand);  // would make a cycle
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TransformTest, LookAtAndReparentingChangesActivation) {
  Transform* eye = GameObject::Create("eye")->transform();
  eye->LookAt(Vector3{0, 0, -5});
  ExpectNear(eye->forward(), {0, 0, -1});

  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* c = GameObject::Create("c");
  c->transform()->SetParent(off->transform());
  EXPECT_FALSE(c->activeInHierarchy());
  // The object "c" was never deactivated itself, so leaving the inactive parent is enough to make
  // it active again.
  c->transform()->SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
}

}  // namespace
}  // namespace sc

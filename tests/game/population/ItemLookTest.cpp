// Skinned bodies pay for posing and skinning only where the camera sees them close by: out of
// view their skins are off, near they are skinned and animated, far off they hold their pose
// on a plain mesh.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/game/population/PopulationFixture.h"

namespace sc {
namespace {

class ItemLookTest : public test::PopulationFixture {
 protected:
  void SetUp() override {
    PopulationFixture::SetUp();
    GameObject* eye = GameObject::Create("Camera");
    eye->tag("MainCamera");
    eye->AddComponent<Camera>();  // at the origin, looking along +z
  }

  // An item with a skinned body and an animator, placed by hand.
  test::PlacedItem* Walker(Vector3 at) {
    GameObject* go = GameObject::Create("Walker");
    go->transform()->position(at);
    GameObject* body = GameObject::Create("Mesh.Body", go->transform());
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = std::make_shared<Mesh>("Body");
    go->AddComponent<Animator>();
    auto* item = go->AddComponent<test::PlacedItem>();
    centre->transform()->position(at);  // never recycled by the distance rule
    return item;
  }
};

TEST_F(ItemLookTest, OnlyBodiesSeenCloseByAreSkinnedAndAnimated) {
  struct Case {
    Vector3 at;
    bool skinned, still, animated;
  } cases[] = {
      {{0, 0, 10}, true, false, true},     // in view, near
      {{0, 0, 120}, false, true, false},   // in view, far: its last pose on a plain mesh
      {{0, 0, -10}, false, false, false},  // behind the camera
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.at.z);
    test::PlacedItem* item = Walker(k.at);
    Frames(2);
    GameObject* body = item->transform()->Find("Mesh.Body")->gameObject();
    auto* skin = body->GetComponent<SkinnedMeshRenderer>();
    auto* still = body->GetComponent<MeshRenderer>();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(skin->enabled(), k.skinned);
    EXPECT_EQ(still->enabled(), k.still);
    EXPECT_EQ(item->GetComponent<Animator>()->enabled(), k.animated);
    if (k.still) EXPECT_EQ(body->GetComponent<MeshFilter>()->mesh, skin->sharedMesh);
    EXPECT_EQ(item->lookShown(), k.skinned || k.still);
    Destroy(item->gameObject());
    Frames(1);
  }
}

TEST_F(ItemLookTest, ABodyComingCloseIsAnimatedAgainInTheStateItLeft) {
  test::PlacedItem* item = Walker({0, 0, 120});
  auto* anim = item->GetComponent<Animator>();
  Frames(2);
  ASSERT_FALSE(anim->enabled());
  EXPECT_TRUE(anim->keepStateOnDisable);
  item->transform()->position({0, 0, 8});
  centre->transform()->position({0, 0, 8});
  Frames(1);
  EXPECT_TRUE(anim->enabled());
  auto* body = item->transform()->Find("Mesh.Body")->gameObject();
  EXPECT_TRUE(body->GetComponent<SkinnedMeshRenderer>()->enabled());
  EXPECT_FALSE(body->GetComponent<MeshRenderer>()->enabled());
}

}  // namespace
}  // namespace sc

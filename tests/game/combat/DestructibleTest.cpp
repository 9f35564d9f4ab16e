// Breaking: a building's death slices it into pieces that fly apart on bodies of their own and
// are gone a while later. The slicer decides how many pieces a cut makes, so the cases hold for
// any number of them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/MeshCollider.h"
#include "game/combat/MeshCut.h"
#include "tests/game/combat/CombatScene.h"

namespace sc {
namespace {

class DestructibleTest : public test::CombatFixture {
 protected:
  // Every live Destructible of the scene: the building or its pieces.
  static std::vector<Destructible*> Pieces() {
    std::vector<Destructible*> out;
    Scene& scene = SceneManager::GetActiveScene();
    for (size_t i = 0; i < scene.objectCount(); ++i) {
      GameObject* go = scene.objectAt(i);
      if (go->destroyPending()) continue;
      if (auto* d = go->GetComponent<Destructible>()) out.push_back(d);
    }
    return out;
  }
};

TEST_F(DestructibleTest, BuildingDeathBreaksItIntoFlyingPiecesThatAreClearedLater) {
  Physics::gravity({0.f, -9.81f, 0.f});
  Effects* building = Building("Building", {0.f, 5.f, 0.f}, {4.f, 10.f, 4.f});
  auto* sound = building->gameObject()->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  sound->clip = AudioClip::Create("Crumble", std::vector<float>(96000, 0.1f));
  Frames(1);

  Launch(building, Vector3::zero(), 3);
  Seconds(4.1);
  EXPECT_EQ(mode->buildings, 1);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_EQ(mode->Score(), ScoreOf(&Core::Score_Building_Destroyed));
  Frames(20);  // every level of the cut has run

  const std::vector<Destructible*> pieces = Pieces();
  ASSERT_GE(pieces.size(), 1u);
  for (Destructible* piece : pieces) {
    SCOPED_TRACE(piece->name());
    EXPECT_TRUE(piece->broken());
    EXPECT_EQ(piece->sound.get(), sound) << "every piece shares the building's sound";
    ASSERT_TRUE(piece->mesh_f);
    EXPECT_EQ(piece->mesh_f->gameObject(), piece->gameObject());
    ASSERT_TRUE(piece->mesh_f->mesh);
    EXPECT_GT(piece->mesh_f->mesh->triangles().size(), 0u);
    Rigidbody* body = piece->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    // One solid collider: the convex hull of the piece; the building's box is gone.
    int solid = 0;
    for (Collider* c : piece->GetComponents<Collider>()) solid += c->enabled() ? 1 : 0;
    EXPECT_EQ(solid, 1);
    auto* hull = piece->GetComponent<MeshCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->enabled());
    EXPECT_FALSE(hull->points().empty());
    EXPECT_EQ(piece->GetComponent<BoxCollider>(), nullptr);
  }
  const float heightThen = pieces.front()->transform()->position().y;
  Frames(10);
  EXPECT_LT(pieces.front()->transform()->position().y, heightThen) << "the pieces fall";

  // Each piece goes 2 s after its last slicing; nothing of the building is left.
  Seconds(2.5);
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(mode->buildings, 1);
}

// The pieces of one cut lie against each other: a piece waiting for its own turn in the cut
// must not be broken apart anew by the struck object tumbling against it.
TEST_F(DestructibleTest, EveryPieceOfACutIsAFragmentOnItsOwnBodyBesideTheVictim) {
  GameObject* street = GameObject::Create("Street");
  street->transform()->position({0.f, 0.f, 5.f});
  Effects* block = Building("Block", {2.f, 1.f, 5.f}, {2.f, 2.f, 2.f});
  Transform* bt = block->transform();
  bt->SetParent(street->transform());
  bt->rotation(Quaternion::Euler(0.f, 30.f, 0.f));
  bt->localScale({1.f, 2.f, 1.f});
  auto material = std::make_shared<Material>();
  block->GetComponent<MeshRenderer>()->material(material);
  Frames(1);

  const std::vector<Ref<Destructible>> pieces =
      MeshCut::Cut(block->GetComponent<MeshFilter>(), bt->position(), Vector3::right());
  ASSERT_GE(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].get(), block->GetComponent<Destructible>());
  EXPECT_EQ(block->gameObject()->name(), "left side");
  for (const Ref<Destructible>& piece : pieces) {
    ASSERT_TRUE(piece);
    SCOPED_TRACE(piece->name());
    EXPECT_TRUE(piece->broken());
    EXPECT_FALSE(piece->Break(Vector3::zero(), 3, 3.f));
    EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(piece->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(piece->GetComponent<MeshRenderer>()->material(), material);
    Transform* pt = piece->transform();
    EXPECT_EQ(pt->parent(), street->transform());
    EXPECT_EQ(pt->position(), bt->position());
    EXPECT_EQ(pt->localScale(), bt->localScale());
    EXPECT_LT(Quaternion::Angle(pt->rotation(), bt->rotation()), 0.01f);
  }
  for (size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(pieces[i]->name(), "right side");
}

TEST_F(DestructibleTest, CutWithoutDepthOnlyRemovesTheObjectLater) {
  Effects* block = Building("Block", {}, {2.f, 2.f, 2.f});
  auto* d = block->GetComponent<Destructible>();
  const MeshPtr mesh = d->mesh_f->mesh;
  Frames(1);
  d->StartCoroutine(d->Cut(Vector3::zero(), 0, 3.f));
  Frames(5);
  EXPECT_EQ(d->mesh_f->mesh, mesh);
  EXPECT_NE(block->GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(block->GetComponent<Rigidbody>(), nullptr);
  Seconds(1.8);
  EXPECT_FALSE(block->gameObject()->destroyPending());
  ASSERT_EQ(Pieces().size(), 1u);
  Seconds(0.2);
  EXPECT_TRUE(Pieces().empty());
}

TEST_F(DestructibleTest, ImpactOfALaunchedObjectBreaksWhatItHitsOnce) {
  Effects* block = Building("Block", {}, {2.f, 2.f, 2.f});
  auto* d = block->GetComponent<Destructible>();
  DestroyImmediate(block);  // a breakable object without an impact record
  Effects* striker = Strikeable("Striker", {-5.f, 0.f, 0.f}, 0);
  Frames(1);
  Launch(striker, {20.f, 0.f, 0.f}, 2);
  for (int i = 0; i < 30 && !d->broken(); ++i) Frames(1);
  EXPECT_TRUE(d->broken());
  EXPECT_EQ(striker->depth, 2) << "breaking spends nothing of the chain";
  EXPECT_FALSE(d->Break(Vector3::zero(), 3, 3.f)) << "a fragment does not break again";
  EXPECT_EQ(mode->buildings, 0) << "only a death reports a building";
}

TEST_F(DestructibleTest, CopyComponentCopiesTheReflectedFields) {
  GameObject* source = GameObject::Create("Source");
  auto* d = source->AddComponent<Destructible>();
  d->mesh_f = source->AddComponent<MeshFilter>();
  d->sound = source->AddComponent<AudioSource>();
  GameObject* destination = GameObject::Create("Destination");
  Destructible* copy = Destructible::CopyComponent(*d, *destination);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject(), destination);
  EXPECT_EQ(copy->mesh_f.get(), d->mesh_f.get());
  EXPECT_EQ(copy->sound.get(), d->sound.get());
  EXPECT_FALSE(copy->broken());
}

}  // namespace
}  // namespace sc

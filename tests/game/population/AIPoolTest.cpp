// The pools under faults: items handed back twice, destroyed while kept or out, struck and
// recycled before the strike lands, and handed back while their pool is being emptied or is
// gone. A pool must never keep a dead object nor the same item twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/population/AIPool.h"
#include "game/population/AITransformable.h"
#include "game/shapes/TransformerController.h"
#include "tests/game/population/PopulationFixture.h"

namespace sc {
namespace {

class AIPoolTest : public test::PopulationFixture {
 protected:
  // The pool's kept items, taken out one by one and given back (Get is the only window).
  static std::vector<AIItem*> DrainKept(AIPool& pool) {
    std::vector<AIItem*> kept;
    while (pool.countInactive() > 0) kept.push_back(pool.Get());
    for (AIItem* item : kept) pool.Release(item);
    return kept;
  }

  AIPack& WalkerPack(int max) {
    manager->packs.push_back(
        Pack(ShapeID::Robot, max, 0.02f, Template("Test/Walker", ShapeID::Robot)));
    return manager->packs.back();
  }

  // A transformable without bodies: enough to see its root come and go through the pool.
  static std::string TransformableTemplate() {
    Resources::RegisterTemplate("Test/Transformable", [] {
      GameObject* go = GameObject::Create("Transformable");
      go->AddComponent<TransformerController>();
      go->AddComponent<AITransformable>()->Wire();
      return go;
    });
    return "Test/Transformable";
  }
};

TEST_F(AIPoolTest, AnItemHandedBackTwiceIsKeptOnce) {
  AIPack& pack = WalkerPack(2);
  Frames(5);
  AIItem* item = GameObject::Find("Item Robot(Clone)")->GetComponent<AIItem>();
  item->Release(false);
  item->Release(true);
  pack.pool->Release(item);
  EXPECT_EQ(Kept(pack), 1);
  EXPECT_EQ(Out(pack), 1);
  EXPECT_EQ(test::PlacedItem::resets, 0);  // the refused release with reset changed nothing
}

TEST_F(AIPoolTest, AnItemOfAnotherPoolIsRefused) {
  WalkerPack(1);
  manager->packs.push_back(Pack(ShapeID::Car, 1, 0.02f, Template("Test/Car", ShapeID::Car)));
  Frames(5);
  AIPack& walkers = manager->packs[0];
  AIItem* car = GameObject::Find("Item Car(Clone)")->GetComponent<AIItem>();
  EXPECT_FALSE(walkers.pool->Release(car));
  EXPECT_EQ(Kept(walkers), 0);
  EXPECT_TRUE(car->isOut());
}

TEST_F(AIPoolTest, AnItemDestroyedWhileKeptLeavesThePool) {
  AIPack& pack = WalkerPack(3);
  Frames(1);
  ASSERT_EQ(Kept(pack), 3);
  std::vector<AIItem*> kept = DrainKept(*pack.pool);
  Destroy(kept[1]->gameObject());
  Frames(1);
  EXPECT_EQ(pack.pool->countAll(), Out(pack) + Kept(pack));
  // Everything the pool hands out from now on is alive.
  for (int i = 0; i < 3; ++i) {
    AIItem* item = pack.pool->Get();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Ref<AIItem>(item));
  }
}

TEST_F(AIPoolTest, AnItemDestroyedWhileOutIsReplaced) {
  AIPack& pack = WalkerPack(2);
  Frames(10);
  ASSERT_EQ(Out(pack), 2);
  Destroy(GameObject::Find("Item Robot(Clone)"));
  Frames(1);
  EXPECT_EQ(Out(pack), 1);
  Frames(5);
  EXPECT_EQ(Out(pack), 2);
}

// A strike kills its object four seconds later. Meanwhile the item drifted away and went back to
// its pool: the death must take it out of the pool, and nothing may hand out the dead object.
TEST_F(AIPoolTest, AStruckItemFliesOnAndDiesIntoItsPoolOnce) {
  Resources::RegisterTemplate("Test/Struck", [] {
    GameObject* go = GameObject::Create("Struck");
    go->AddComponent<test::PlacedItem>();
    go->AddComponent<DamageManager>();
    return go;
  });
  manager->packs.push_back(Pack(ShapeID::Robot, 2, 0.02f, "Test/Struck"));
  AIPack& pack = manager->packs[0];
  Frames(10);
  ASSERT_EQ(Out(pack), 2);
  Ref<AIItem> struck = GameObject::Find("Struck(Clone)")->GetComponent<AIItem>();
  struck->GetComponent<DamageManager>()->ApplyForce(Vector3::zero(), 1);
  centre->shapes = ShapeID::None;
  Frames(1);
  // A struck item has stopped its own behaviour and flies on: only the other is recycled.
  EXPECT_EQ(Kept(pack), 1);
  Seconds(4.5);
  // Its death hands it back to its pool, once; nothing dead stays there.
  ASSERT_TRUE(struck);
  EXPECT_EQ(Kept(pack), 2);
  EXPECT_EQ(pack.pool->countAll(), 2);
  centre->shapes = ShapeID::Robot;
  Frames(10);
  EXPECT_EQ(Out(pack), 2);
  EXPECT_EQ(pack.pool->countAll(), 2);
}

// A strike switches the item's behaviour off, makes its body dynamic and arms its impact
// record; recycled before the strike's death lands, it must come back from its pool whole and
// must not be killed later by that old strike.
TEST_F(AIPoolTest, AStruckItemRecycledBeforeItsDeathComesBackWhole) {
  Resources::RegisterTemplate("Test/StruckBody", [] {
    GameObject* go = GameObject::Create("StruckBody");
    go->AddComponent<CapsuleCollider>();
    go->AddComponent<Rigidbody>()->isKinematic(true);
    go->AddComponent<test::PlacedItem>();
    go->AddComponent<DamageManager>();
    go->AddComponent<Effects>()->depth = 2;
    return go;
  });
  manager->packs.push_back(Pack(ShapeID::Robot, 1, 0.02f, "Test/StruckBody"));
  AIPack& pack = manager->packs[0];
  Frames(5);
  ASSERT_EQ(Out(pack), 1);
  Ref<AIItem> item = GameObject::Find("StruckBody(Clone)")->GetComponent<AIItem>();
  GameObject* launcher = GameObject::Create("Launcher");
  auto* fx = item->GetComponent<Effects>();
  fx->owner = launcher->AddComponent<CapsuleCollider>();
  item->GetComponent<DamageManager>()->ApplyForce(Vector3::up(), 5);
  ASSERT_FALSE(item->GetComponent<Rigidbody>()->isKinematic());
  ASSERT_FALSE(item->enabled());
  ASSERT_TRUE(fx->enabled());

  item->Release(false);  // recycled while the strike is under way
  Frames(5);             // and taken out again
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->isOut());
  EXPECT_TRUE(item->enabled());
  EXPECT_TRUE(item->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(fx->enabled());
  EXPECT_FALSE(fx->owner);
  EXPECT_EQ(fx->depth, 2);
  EXPECT_FALSE(fx->shook());
  const int kills = test::PlacedItem::resets;
  Seconds(4.5);  // past the old strike's death
  EXPECT_TRUE(item->isOut());
  EXPECT_EQ(test::PlacedItem::resets, kills);
  EXPECT_EQ(pack.pool->countAll(), 1);
}

// A delayed routine that still holds an item hands it back after it was recycled and spawned
// again: the item is recycled once more, counted once, and never kept twice.
TEST_F(AIPoolTest, ALateReleaseOfARespawnedItemIsSafe) {
  AIPack& pack = WalkerPack(1);
  Frames(5);
  Ref<AIItem> item = GameObject::Find("Item Robot(Clone)")->GetComponent<AIItem>();
  MainThread::After(0.5, [item] {
    if (item) item->Release(true);
  });
  item->Release(false);  // recycled now ...
  Frames(2);             // ... and out again
  ASSERT_TRUE(item->isOut());
  Seconds(1.0);
  EXPECT_EQ(Out(pack) + Kept(pack), 1);
  EXPECT_EQ(pack.pool->countAll(), 1);
}

TEST_F(AIPoolTest, EmptyingAPoolWhileItsItemsHandThemselvesBackKeepsNothingDead) {
  manager->packs.push_back(Pack(ShapeID::Transformable, 3, 0.02f, TransformableTemplate()));
  AIPack& pack = manager->packs[0];
  Frames(3);  // one out, two kept
  ASSERT_EQ(Out(pack), 1);
  ASSERT_EQ(Kept(pack), 2);
  LogCapture log;
  // Discarding each kept root runs its _Destroy, which hands the root back to the same pool.
  pack.CleanUp();
  EXPECT_EQ(Kept(pack), 0);
  // The one out comes back into the disposed pool and is discarded, not kept.
  centre->shapes = ShapeID::None;
  Frames(2);
  EXPECT_EQ(Kept(pack), 0);
  EXPECT_EQ(Out(pack), 0);
  EXPECT_EQ(GameObject::Find("Transformable(Clone)"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The Career mode's end of level: the Transformable pack's pool is disposed and the pack
// removed, then no shape is allowed. Every transformable goes; the other packs are untouched.
TEST_F(AIPoolTest, RemovingTheTransformablePackRemovesEveryTransformable) {
  manager->packs.push_back(Pack(ShapeID::Transformable, 3, 0.02f, TransformableTemplate()));
  manager->packs.push_back(Pack(ShapeID::Robot, 2, 0.02f, Template("Test/Walker", ShapeID::Robot)));
  test::PlacedItem::step = 3.f;
  Frames(20);
  ASSERT_EQ(Out(manager->packs[0]), 3);
  LogCapture log;
  manager->Pack(ShapeID::Transformable)->CleanUp();
  manager->packs.erase(manager->packs.begin());
  centre->shapes = ShapeID::None;
  Frames(3);
  EXPECT_EQ(GameObject::Find("Transformable(Clone)"), nullptr);
  ASSERT_EQ(manager->packs.size(), 1u);
  EXPECT_EQ(Out(manager->packs[0]), 0);
  EXPECT_EQ(Kept(manager->packs[0]), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AIPoolTest, ItemsOutlivingTheirManagerOnlyHide) {
  WalkerPack(2);
  Frames(10);
  Ref<AIItem> item = GameObject::Find("Item Robot(Clone)")->GetComponent<AIItem>();
  DestroyImmediate(manager->gameObject());
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->pool.expired());
  item->Release(true);
  EXPECT_FALSE(item->gameObject()->activeSelf());
}

TEST_F(AIPoolTest, ThePoolHandsOutTheLastKeptItemFirstAndCountsAll) {
  int created = 0;
  std::vector<GameObject*> made;
  auto pool = std::make_shared<AIPool>(
      [&] {
        ++created;
        GameObject* go = GameObject::Create("Pooled");
        made.push_back(go);
        return go->AddComponent<test::PlacedItem>();
      },
      [](AIItem* i) { i->gameObject()->SetActive(true); },
      [](AIItem* i) { i->gameObject()->SetActive(false); },
      [](AIItem* i) { Destroy(i->gameObject()); }, 2);
  EXPECT_EQ(pool->Warm(5), 2);  // no more than the kept-item limit
  AIItem* a = pool->Get();
  AIItem* b = pool->Get();
  AIItem* c = pool->Get();  // a new one
  EXPECT_EQ(created, 3);
  EXPECT_EQ(pool->countActive(), 3);
  pool->Release(a);
  pool->Release(b);
  pool->Release(c);  // beyond the limit: discarded
  EXPECT_EQ(pool->countInactive(), 2);
  EXPECT_EQ(pool->countAll(), 2);
  EXPECT_EQ(pool->Get(), b);
  pool->Dispose();
  EXPECT_EQ(pool->Get(), nullptr);
  pool->Release(b);  // into a disposed pool: discarded
  EXPECT_EQ(pool->countInactive(), 0);
  EXPECT_EQ(pool->countAll(), 0);
}

}  // namespace
}  // namespace sc

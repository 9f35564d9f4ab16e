// The population manager's rules: the pools are filled before the first step, at most one item
// spawns per physics step in pack order, and free items go back to their pools when they drift
// beyond clearDistance or their shape is no longer allowed.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/population/PopulationFixture.h"

namespace sc {
namespace {

class AIControllerTest : public test::PopulationFixture {};

TEST_F(AIControllerTest, PoolsAreFilledBeforeTheFirstStepAndOnlyReusedAfterwards) {
  manager->packs.push_back(Pack(ShapeID::Robot, 4, 0.02f, Template("Test/Walker", ShapeID::Robot)));
  Frames(1);
  AIPack& pack = manager->packs[0];
  ASSERT_TRUE(pack.pool);
  EXPECT_EQ(pack.pool->countAll(), 4);
  // Spawn all four, recycle them by moving the centre away, bring them back: many times over.
  for (int round = 0; round < 5; ++round) {
    centre->transform()->position(Vector3::zero());
    Frames(10);
    EXPECT_EQ(Out(pack), 4);
    centre->transform()->position(Vector3(1000, 0, 0));
    Frames(1);
    EXPECT_EQ(Out(pack), 0);
  }
  EXPECT_EQ(pack.pool->countAll(), 4);
}

TEST_F(AIControllerTest, OnlyTheFirstDuePackSpawnsInAStepAndTheSkippedOneKeepsItsTimer) {
  manager->packs.push_back(Pack(ShapeID::Robot, 5, 0.05f, Template("Test/Walker", ShapeID::Robot)));
  manager->packs.push_back(Pack(ShapeID::Car, 5, 0.05f, Template("Test/Car", ShapeID::Car)));
  Frames(2);  // both timers at 0.01
  EXPECT_EQ(Out(manager->packs[0]), 0);
  Frames(1);  // both due: the first spawns, the second is not even counted down
  EXPECT_EQ(Out(manager->packs[0]), 1);
  EXPECT_EQ(Out(manager->packs[1]), 0);
  EXPECT_NEAR(manager->packs[1].timer, 0.01f, 1e-4f);
  Frames(1);
  EXPECT_EQ(Out(manager->packs[1]), 1);
  EXPECT_EQ(manager->stats.spawns, 2);
}

TEST_F(AIControllerTest, AFullPackCountsDownAndSpawnsAtOnceWhenAnItemComesBack) {
  manager->packs.push_back(Pack(ShapeID::Robot, 1, 0.1f, Template("Test/Walker", ShapeID::Robot)));
  Frames(6);
  AIPack& pack = manager->packs[0];
  ASSERT_EQ(Out(pack), 1);
  Frames(20);
  EXPECT_LT(pack.timer, 0.f);
  AIItem* item = GameObject::Find("Item Robot(Clone)")->GetComponent<AIItem>();
  item->Release(false);
  EXPECT_EQ(Out(pack), 0);
  Frames(1);
  EXPECT_EQ(Out(pack), 1);
}

TEST_F(AIControllerTest, NoShapesAllowedStopsSpawningAndRecyclesEveryFreeItem) {
  manager->packs.push_back(Pack(ShapeID::Robot, 3, 0.02f, Template("Test/Walker", ShapeID::Robot)));
  Frames(10);
  ASSERT_EQ(Out(manager->packs[0]), 3);
  centre->shapes = ShapeID::None;
  Frames(1);
  EXPECT_EQ(Out(manager->packs[0]), 0);
  Frames(30);
  EXPECT_EQ(Out(manager->packs[0]), 0);
  centre->shapes = ShapeID::Robot;
  Frames(10);
  EXPECT_EQ(Out(manager->packs[0]), 3);
}

TEST_F(AIControllerTest, InactiveManagerSpawnsNothing) {
  manager->packs.push_back(Pack(ShapeID::Robot, 3, 0.02f, Template("Test/Walker", ShapeID::Robot)));
  manager->active = false;
  Frames(10);
  EXPECT_EQ(Out(manager->packs[0]), 0);
}

TEST_F(AIControllerTest, AnItemAtClearDistanceStaysAndOneJustBeyondIsRecycled) {
  struct Case {
    float x;
    bool stays;
  } cases[] = {{149.f, true}, {150.f, true}, {150.05f, false}, {400.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    manager->packs.push_back(
        Pack(ShapeID::Robot, 1, 0.02f, Template("Test/Walker", ShapeID::Robot)));
    test::PlacedItem::spot = Vector3(c.x, 0, 0);
    Frames(2);  // the item is out after the first step and its frame judges it
    EXPECT_EQ(Out(manager->packs[0]), c.stays ? 1 : 0);
  }
}

TEST_F(AIControllerTest, APackWithoutTemplateSaysSoOnceAndTheOtherPacksGoOn) {
  LogCapture log;
  manager->packs.push_back(Pack(ShapeID::Car, 3, 0.02f, ""));
  manager->packs.push_back(Pack(ShapeID::Robot, 3, 0.02f, Template("Test/Walker", ShapeID::Robot)));
  Frames(20);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("the Car pack has no item template"));
  EXPECT_EQ(Out(manager->packs[1]), 3);
}

TEST_F(AIControllerTest, APackWhoseTemplatesAreDestroyedStopsWithOneLine) {
  manager->packs.push_back(Pack(ShapeID::Robot, 2, 0.02f, Template("Test/Walker", ShapeID::Robot)));
  Frames(5);
  AIPack& pack = manager->packs[0];
  ASSERT_EQ(Out(pack), 2);
  // The pool's kept items and the template are gone; the pack has nothing to make items from.
  for (GameObject* go : {GameObject::Find("Item Robot(Clone)")}) Destroy(go);
  Frames(1);
  LogCapture log;
  DestroyImmediate(pack.resources[0]->gameObject());
  Frames(20);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("lost its item templates"));
  EXPECT_EQ(Out(pack), 1);
}

}  // namespace
}  // namespace sc

/*
 * Checks how part ownership, the worn robot, upgrade levels and watched videos map to keys in the
 * store. The tests go both ways, writing through Robot::Part and reading raw keys, or setting a
 * raw key and asking Robot::Part. A final test compares the ratings in the catalogue itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "game/core/Core.h"
#include "game/customisation/Robot.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

using Type = Robot::Part::Type;

class RobotTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto fresh = std::make_unique<MemoryStore>();
    // Taken before the move, which leaves `fresh` empty. The current store owns the object, so the
    // pointer is good until TearDown replaces it.
    store = fresh.get();
    KeyValueStore::SetCurrent(std::move(fresh));
    ASSERT_NE(Core::Inst(), nullptr);
  }
  void TearDown() override {
    KeyValueStore::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }
  MemoryStore* store = nullptr;
};

TEST_F(RobotTest, FreePartsAreOwnedAndPricedPartsNeedTheirKeyAtOne) {
  // Robot 0's parts cost nothing: owned whatever the key says.
  store->SetInt("Part_Unlock_Head_0", 0);
  EXPECT_TRUE(Robot::Part::isUnlocked(Type::Head, 0));
  EXPECT_TRUE(Robot::Part::isUnlocked(Type::Legs, 0));

  EXPECT_FALSE(Robot::Part::isUnlocked(Type::Arms, 1));
  // Any number other than 1 means not owned, even a larger one.
  store->SetInt("Part_Unlock_Arms_1", 2);
  EXPECT_FALSE(Robot::Part::isUnlocked(Type::Arms, 1));
  Robot::Part::Unlocked(Type::Arms, 1);
  EXPECT_EQ(store->GetInt("Part_Unlock_Arms_1", 0), 1);
  EXPECT_TRUE(Robot::Part::isUnlocked(Type::Arms, 1));
  EXPECT_FALSE(Robot::Part::isUnlocked(Type::Torso, 1)) << "ownership is per part type";
}

TEST_F(RobotTest, PartStateUsesItsOwnKeys) {
  for (Type t : {Type::Head, Type::Torso, Type::Arms, Type::Legs}) {
    EXPECT_EQ(Robot::Part::getCurrent(t), 0);
    EXPECT_EQ(Robot::Part::getUpgradeIndex(t, 2), 0);
  }
  // Four different values, so two setters sharing or swapping a key would show.
  Robot::Part::setCurrent(Type::Legs, 3);
  Robot::Part::setUpgradeIndex(Type::Torso, 2, 4);
  Robot::Part::setWatchedVideos(Type::Head, 1, 5);
  Robot::Part::Upgrade::setWatchedVideos(Type::Head, 1, 6);
  // The -1 tells a missing key from a saved 0.
  EXPECT_EQ(store->GetInt("Current_Legs", -1), 3);
  EXPECT_EQ(store->GetInt("Upgrade_Torso_2", -1), 4);
  EXPECT_EQ(store->GetInt("Videos_Head_1", -1), 5);
  EXPECT_EQ(store->GetInt("Upgrade_Videos_Head_1", -1), 6);
  EXPECT_EQ(Robot::Part::getWatchedVideos(Type::Head, 1), 5);
  EXPECT_EQ(Robot::Part::Upgrade::getWatchedVideos(Type::Head, 1), 6);
  // One key per setter; the reads at the top have stored nothing.
  EXPECT_EQ(store->size(), 4u);
}

TEST_F(RobotTest, LastRobotHasTheBestRatingOfEachType) {
  const auto& robots = Core::Inst()->robots;
  for (Type t : {Type::Head, Type::Torso, Type::Arms, Type::Legs}) {
    const float best = robots.back().Find(t)->maxvalue();
    for (const Robot& r : robots) EXPECT_LE(r.Find(t)->maxvalue(), best);
    // Strictly greater than the first robot, since equal ratings throughout would satisfy the loop
    // above.
    EXPECT_GT(best, robots.front().Find(t)->maxvalue());
  }
}

}  // namespace
}  // namespace sc

/*
 * Follows the robot's parts from saved choices to a robot ready to play, and the buying and
 * upgrading that change those choices. Fitted turns the saved robots and levels into combat
 * values, ApplyFitted puts them on the components, and WearFittedParts swaps the meshes. BuyPart
 * and UpgradePart charge coins and either complete or leave the state as it was. Expected numbers
 * are mostly read from the Core catalogue, so the tests follow its data. Each test gets its own
 * memory store; the last one uses SQLite and a second process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine/assets/Model.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/SqliteStore.h"
#include "game/core/Core.h"
#include "game/customisation/RobotFit.h"
#include "game/shapes/PlayerRobot.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace sc {
namespace {

using Type = Robot::Part::Type;

class RobotFitTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    core = Core::Inst();
    ASSERT_NE(core, nullptr);
    // The tests index robots up to 3.
    ASSERT_GE(core->robots.size(), 4u);
  }
  void TearDown() override {
    KeyValueStore::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }
  const std::vector<float>& Values(Type t, int robot, int level) const {
    // Does no checking: the part must exist and `level` must lie within its upgrades. The
    // reference points into the catalogue itself.
    return core->robots[robot].Find(t)->upgrades[level].values;
  }
  const Core* core = nullptr;
};

// Each part type feeds its own combat values, from the robot worn for that type at that part's
// own saved level, so mixing robots and levels must not cross the wires.
TEST_F(RobotFitTest, WornPartsAtTheirLevelsSetTheirOwnValues) {
  struct Case {
    const char* what;
    int head, torso, arms, legs;  // robot worn per type
    int level;                    // saved level of every worn part
  };
  const Case cases[] = {
      {"fresh robot", 0, 0, 0, 0, 0},
      {"mixed robots", 3, 1, 2, 0, 0},
      {"mixed robots, raised", 1, 2, 3, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a worn part or level of the previous case would still be saved.
    KeyValueStore::Current().DeleteAll();
    // The order must match the numeric values of Type, since the loop casts its index to it.
    const int worn[] = {c.head, c.torso, c.arms, c.legs};
    for (int t = 0; t < 4; ++t) {
      Robot::Part::setCurrent(static_cast<Type>(t), worn[t]);
      Robot::Part::setUpgradeIndex(static_cast<Type>(t), worn[t], c.level);
    }
    const FittedValues v = Fitted(core->robots);
    const std::vector<float>& head = Values(Type::Head, c.head, c.level);
    EXPECT_FLOAT_EQ(v.laserDamage, head[0]);
    EXPECT_FLOAT_EQ(v.laserWidth, head[1]);
    // Energy and recharge are taken from the end of the list, damage and width from the front.
    // With five values they would be numbers 3 and 4, and number 2 would be skipped.
    EXPECT_FLOAT_EQ(v.laserEnergy, head[head.size() - 2]);
    EXPECT_FLOAT_EQ(v.laserRecharge, head.back());
    EXPECT_FLOAT_EQ(v.health, Values(Type::Torso, c.torso, c.level)[0]);
    EXPECT_FLOAT_EQ(v.gunDamage, Values(Type::Arms, c.arms, c.level)[0]);
    EXPECT_FLOAT_EQ(v.stamina, Values(Type::Legs, c.legs, c.level)[0]);
  }
  // A level saved for another robot's part is not this part's level.
  KeyValueStore::Current().DeleteAll();
  // Robot 0's torso is worn here, so robot 1's saved level 3 must have no effect.
  Robot::Part::setUpgradeIndex(Type::Torso, 1, 3);
  EXPECT_FLOAT_EQ(Fitted(core->robots).health, Values(Type::Torso, 0, 0)[0]);
}

TEST_F(RobotFitTest, SavedStateOutsideTheCatalogueStillDressesTheRobot) {
  // A level beyond the end falls back to the last one and a negative level to the first. A robot
  // outside the list, 99 or -1, becomes robot 0 instead of the nearest.
  const int last = static_cast<int>(core->robots[0].Find(Type::Legs)->upgrades.size()) - 1;
  Robot::Part::setCurrent(Type::Head, 99);
  Robot::Part::setCurrent(Type::Arms, -1);
  Robot::Part::setUpgradeIndex(Type::Legs, 0, 40);
  Robot::Part::setUpgradeIndex(Type::Torso, 0, -3);
  const FittedValues v = Fitted(core->robots);
  EXPECT_EQ(WornRobot(core->robots, Type::Head), 0);
  EXPECT_FLOAT_EQ(v.laserDamage, Values(Type::Head, 0, 0)[0]);
  EXPECT_FLOAT_EQ(v.gunDamage, Values(Type::Arms, 0, 0)[0]);
  EXPECT_FLOAT_EQ(v.stamina, Values(Type::Legs, 0, last)[0]);
  EXPECT_FLOAT_EQ(v.health, Values(Type::Torso, 0, 0)[0]);
}

// The player's model wears each worn part's mesh from that robot's own model, on the one
// skeleton they share.
TEST_F(RobotFitTest, TheModelWearsTheMeshesOfTheWornRobots) {
  ModelPtr base = Models::Load("Models/robot");
  ModelPtr nova = Models::Load("Models/robot_3");
  // Robot 0's own model: the three types left unset are worn from it.
  ModelPtr striker = Models::Load("Models/robot_0");
  ASSERT_TRUE(base && nova && striker);
  Transform* root = base->Instantiate()->transform();
  Robot::Part::setCurrent(Type::Head, 3);
  EXPECT_EQ(WearFittedParts(root, core->robots), 4);
  auto meshOf = [](const Model& m, const char* node) {
    // Goes from node name to node to mesh index to mesh. The results are used as indexes directly,
    // so the node must exist and carry a mesh.
    return m.meshes[static_cast<size_t>(m.nodes[static_cast<size_t>(m.FindNode(node))].mesh)].mesh;
  };
  auto worn = [root](const char* node) -> MeshPtr {
    std::vector<SkinnedMeshRenderer*> all =
        root->gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>();
    for (SkinnedMeshRenderer* r : all)
      if (r->gameObject()->name() == node) return r->sharedMesh;
    return nullptr;
  };
  EXPECT_EQ(worn("Mesh.Head"), meshOf(*nova, "Mesh.Head"));
  EXPECT_EQ(worn("Mesh.Legs"), meshOf(*striker, "Mesh.Legs"));
  // If both robots shared one head mesh, the first comparison would pass without any swap.
  EXPECT_NE(worn("Mesh.Head"), meshOf(*striker, "Mesh.Head"));
}

TEST_F(RobotFitTest, FittingSetsLaserGunsHealthAndStamina) {
  GameObject* go = GameObject::Create("Robot");
  auto* health = go->AddComponent<Health>();
  auto* robot = go->AddComponent<PlayerRobot>();
  robot->cont = go->AddComponent<ThirdPersonController>();
  robot->laser = GameObject::Create("Laser", go->transform())->AddComponent<Laser>();
  // Pointers to the members, so that the loop fills both gun slots of the robot itself.
  for (Ref<ArmGun>* gun : {&robot->LeftGun, &robot->RightGun}) {
    GameObject* g = GameObject::Create("Gun", go->transform());
    *gun = g->AddComponent<ArmGun>();
    (*gun)->launcher = g->AddComponent<WeaponLauncher>();
  }
  // All the numbers differ, so a value that lands in the wrong field is noticed.
  FittedValues v;
  v.laserDamage = 12.f;
  v.laserWidth = 1.5f;
  v.laserEnergy = 80.f;
  v.laserRecharge = 7.f;
  v.gunDamage = 33.f;
  v.health = 640.f;
  v.stamina = 150.f;
  ApplyFitted(*robot, v);
  EXPECT_FLOAT_EQ(robot->laser->damage, 12.f);
  // The width scales x and y only; z stays at 1.
  EXPECT_EQ(robot->laser->transform()->localScale(), Vector3(1.5f, 1.5f, 1.f));
  EXPECT_FLOAT_EQ(robot->laser->energy_max, 80.f);
  EXPECT_FLOAT_EQ(robot->laser->energy_current, 80.f) << "a fitted laser is ready to fire";
  EXPECT_FLOAT_EQ(robot->laser->rechargespeed, 7.f);
  EXPECT_FLOAT_EQ(robot->LeftGun->launcher->damage, 33.f);
  EXPECT_FLOAT_EQ(robot->RightGun->launcher->damage, 33.f);
  EXPECT_EQ(health->maxHealth, 640);
  // The current amount is filled along with the maximum, for health and stamina as for the laser's
  // energy.
  EXPECT_FLOAT_EQ(health->currentHealth, 640.f);
  EXPECT_FLOAT_EQ(robot->cont->maxStamina, 150.f);
  EXPECT_FLOAT_EQ(robot->cont->currentStamina, 150.f);
}

TEST_F(RobotFitTest, BuyingChargesThePriceOrChangesNothingAndSaysWhy) {
  const int price = core->robots[1].Find(Type::Arms)->price;
  ASSERT_GT(price, 0);
  struct Case {
    const char* what;
    int coins;
    Type type;
    int robot;
    bool bought;
    // Looked for as a part of the message, so the full wording may vary.
    const char* why;
  };
  // The first two cases sit on either side of the limit: exactly the price buys and leaves 0, one
  // coin less is refused and leaves price - 1.
  const Case cases[] = {
      {"enough coins", price, Type::Arms, 1, true, ""},
      {"one coin short", price - 1, Type::Arms, 1, false, "not enough coins"},
      {"free part", 100000, Type::Arms, 0, false, "already owned"},
      {"no such robot", 100000, Type::Arms, 17, false, "no such part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyValueStore::Current().DeleteAll();
    Core::Coins(c.coins);
    const int diamonds = Core::Diamonds();
    std::string why;
    EXPECT_EQ(BuyPart(c.type, c.robot, &why), c.bought);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(Core::Coins(), c.bought ? c.coins - price : c.coins);
    EXPECT_EQ(Core::Diamonds(), diamonds);
    // Only robot 1 is asked: robot 0's part counts as owned without a purchase, and robot 17 does
    // not exist.
    if (c.robot == 1) EXPECT_EQ(Robot::Part::isUnlocked(c.type, c.robot), c.bought);
  }
  // Bought once, never charged again.
  Core::Coins(price * 3);
  std::string why;
  // The last case cleared the store, so this part is not owned yet.
  ASSERT_TRUE(BuyPart(Type::Arms, 1, &why)) << why;
  // Two prices are still in the balance, so the refusal can only come from ownership.
  EXPECT_FALSE(BuyPart(Type::Arms, 1, &why));
  EXPECT_NE(why.find("already owned"), std::string::npos) << why;
  EXPECT_EQ(Core::Coins(), price * 2);
}

// The upgrade screen shows the next level's price; raising the level charges exactly that.
TEST_F(RobotFitTest, UpgradingChargesTheShownPriceLevelByLevel) {
  const Robot::Part& head = *core->robots[0].Find(Type::Head);
  const int levels = static_cast<int>(head.upgrades.size());
  ASSERT_GE(levels, 2);
  // Has to cover the prices of all the levels together.
  Core::Coins(1000000);
  // There is one step fewer than there are levels: with four levels, `u` runs 0, 1, 2 and the part
  // ends at level 3.
  for (int u = 0; u + 1 < levels; ++u) {
    SCOPED_TRACE(u);
    const Robot::Part::Upgrade* next = NextLevel(core->robots, Type::Head, 0);
    ASSERT_NE(next, nullptr);
    // The same address, not just equal contents: NextLevel points into the catalogue.
    EXPECT_EQ(next, &head.upgrades[u + 1]);
    const int before = Core::Coins();
    std::string why;
    ASSERT_TRUE(UpgradePart(Type::Head, 0, &why)) << why;
    EXPECT_EQ(Core::Coins(), before - next->price);
    EXPECT_EQ(Robot::Part::getUpgradeIndex(Type::Head, 0), u + 1);
  }
  // At the top there is no next level, so anything that shows its price must allow for null.
  EXPECT_EQ(NextLevel(core->robots, Type::Head, 0), nullptr);
  const int top = Core::Coins();
  std::string why;
  EXPECT_FALSE(UpgradePart(Type::Head, 0, &why));
  EXPECT_NE(why.find("last level"), std::string::npos) << why;
  EXPECT_EQ(Core::Coins(), top);
  EXPECT_EQ(Robot::Part::getUpgradeIndex(Type::Head, 0), levels - 1);
}

TEST_F(RobotFitTest, UpgradeRefusedForAnUnownedPartOrAShortBalance) {
  Core::Coins(1000000);
  std::string why;
  // With a million coins the price is no obstacle, so this isolates the ownership check.
  EXPECT_FALSE(UpgradePart(Type::Legs, 2, &why)) << "robot 2's legs are not bought";
  EXPECT_NE(why.find("buy"), std::string::npos) << why;
  EXPECT_EQ(Core::Coins(), 1000000);

  // Robot 0's legs are owned from the start, which leaves the balance as the only reason to
  // refuse.
  const int price = NextLevel(core->robots, Type::Legs, 0)->price;
  Core::Coins(price - 1);
  EXPECT_FALSE(UpgradePart(Type::Legs, 0, &why));
  EXPECT_NE(why.find("not enough coins"), std::string::npos) << why;
  EXPECT_EQ(Core::Coins(), price - 1);
  EXPECT_EQ(Robot::Part::getUpgradeIndex(Type::Legs, 0), 0);
}

// A purchase is on disk when it returns: a process killed straight afterwards, before the
// frame's own commit, comes back with the part and the lower balance together.
TEST_F(RobotFitTest, PurchaseSurvivesAProcessKilledRightAfterIt) {
  test::TempDir folder;
  const int price = core->robots[2].Find(Type::Torso)->price;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The child continues with a copy of the memory, so what it buys can reach the parent only
  // through the folder on disk; the pipe just carries the result.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    try {
      KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder.path()));
      Core::Coins(price + 7);
      // Saves the starting balance first, so that afterwards only the purchase itself is at stake.
      KeyValueStore::Current().Commit();
      const char ok = BuyPart(Type::Torso, 2, nullptr) ? 1 : 0;
      // _exit skips destructors, so the child never removes the folder that the parent still
      // needs.
      if (write(fds[1], &ok, 1) != 1) _exit(4);
      // Waits to be killed, so no orderly shutdown or later frame can save the purchase on its
      // behalf.
      for (;;) pause();
    } catch (...) {
      _exit(2);
    }
  }
  // Otherwise the parent itself would keep the pipe open, and the read would block forever if the
  // child ended without writing.
  close(fds[1]);
  char ok = 0;
  // Blocks until the byte arrives, which happens only after BuyPart has returned, so the kill
  // cannot come too early.
  const bool reported = read(fds[0], &ok, 1) == 1;
  close(fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  // Makes sure the child is gone before its database is opened again. The assertions come
  // afterwards, so that a failure leaves no process behind.
  waitpid(child, &status, 0);
  ASSERT_TRUE(reported) << "the child never bought";
  ASSERT_EQ(ok, 1);

  KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder.path()));
  // price + 7 - price = 7. Together with the unlocked part this shows that both halves of the
  // purchase were saved.
  EXPECT_EQ(Core::Coins(), 7);
  EXPECT_TRUE(Robot::Part::isUnlocked(Type::Torso, 2));
}

}  // namespace
}  // namespace sc

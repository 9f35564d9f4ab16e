// The assembly and upgrade screens of the main menu, driven by taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/core/Core.h"
#include "game/customisation/PlayerAssembly.h"
#include "game/customisation/PlayerUpgrade.h"
#include "game/customisation/RobotFit.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

using Type = Robot::Part::Type;

class RobotScreensTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    EnterWithPopUps("MainMenu");
    core = Core::Inst();
    ASSERT_NE(core, nullptr);
  }
  PlayerAssembly* OpenAssembly(const std::string& instruction = "") {
    auto* a = dynamic_cast<PlayerAssembly*>(Panel::Open(Panel::ID::PlayerAssembly, instruction));
    Frames(1);
    return a;
  }
  PlayerUpgrade* OpenUpgrade(const std::string& instruction = "") {
    auto* u = dynamic_cast<PlayerUpgrade*>(Panel::Open(Panel::ID::PlayerUpgrade, instruction));
    Frames(1);
    return u;
  }
  static bool Active(const char* name) {
    GameObject* obj = GameObject::Find(name);
    return obj && obj->activeInHierarchy();
  }
  static std::string TextOf(const char* name) {
    GameObject* obj = GameObject::Find(name);
    Text* t = obj ? obj->GetComponentInChildren<Text>() : nullptr;
    return t ? t->text() : std::string();
  }
  const Robot::Part& PartOf(Type t, int robot) const { return *core->robots[robot].Find(t); }
  const Core* core = nullptr;
};

TEST_F(RobotScreensTest, FreshRobotWearsTheFirstRobotAndCanPlayOrUpgrade) {
  PlayerAssembly* a = OpenAssembly();
  ASSERT_NE(a, nullptr);
  for (Type t : {Type::Head, Type::Torso, Type::Arms, Type::Legs}) EXPECT_EQ(a->selection(t), 0);
  EXPECT_EQ(a->currentType(), Type::Head);
  EXPECT_TRUE(Active("btn_AssemblyNext"));
  EXPECT_TRUE(Active("btn_Upgrade"));
  EXPECT_FALSE(Active("btn_BuyPart"));
}

// A part that is not owned can be looked at but not worn: its price shows on the buy button,
// and the next button pressed puts the fitted part back.
TEST_F(RobotScreensTest, PreviewOfAPartNotOwnedShowsItsPriceAndIsTakenBackOff) {
  PlayerAssembly* a = OpenAssembly();
  Tap("btn_PartArms");
  Tap("btn_Skin2");
  EXPECT_EQ(a->previewRobot(), 2);
  EXPECT_TRUE(Active("btn_BuyPart"));
  EXPECT_FALSE(Active("btn_AssemblyNext"));
  EXPECT_FALSE(Active("btn_Upgrade"));
  EXPECT_NE(TextOf("btn_BuyPart").find(std::to_string(PartOf(Type::Arms, 2).price) + " coins"),
            std::string::npos)
      << TextOf("btn_BuyPart");
  for (const char* next : {"btn_PartLegs", "btn_Skin0"}) {
    SCOPED_TRACE(next);
    Tap("btn_PartArms");
    Tap("btn_Skin2");
    Tap(next);
    EXPECT_EQ(a->selection(Type::Arms), 0) << "an unbought preview is never committed";
  }
  EXPECT_EQ(Robot::Part::getCurrent(Type::Arms), 0);
}

TEST_F(RobotScreensTest, BuyingChargesOnceFitsAtOnceAndSavesOnPlay) {
  PlayerAssembly* a = OpenAssembly();
  const int price = PartOf(Type::Arms, 2).price;
  Tap("btn_PartArms");
  Tap("btn_Skin2");

  // Short of coins: the unlock pop-up's yes takes nothing and opens the shop on its coin tab;
  // back from the shop is the assembly, the part still for sale.
  Core::Coins(price - 1);
  Tap("btn_BuyPart");
  ASSERT_EQ(ShownPopUp(), PopUp::ID::Unlock);
  Tap("btn_Yes");
  EXPECT_EQ(Shown(), Panel::ID::Shop);
  EXPECT_TRUE(Active("tab_Coins_Page"));
  EXPECT_EQ(Core::Coins(), price - 1);
  EXPECT_FALSE(Robot::Part::isUnlocked(Type::Arms, 2));
  Back();
  ASSERT_EQ(Shown(), Panel::ID::PlayerAssembly);
  Tap("btn_PartArms");
  Tap("btn_Skin2");
  EXPECT_TRUE(Active("btn_BuyPart")) << "still for sale";

  Core::Coins(price + 100);
  Tap("btn_BuyPart");
  ASSERT_EQ(ShownPopUp(), PopUp::ID::Unlock);
  EXPECT_EQ(Robot::Part::isUnlocked(Type::Arms, 2), false) << "nothing is paid before yes";
  Tap("btn_Yes");
  EXPECT_EQ(ShownPopUp(), PopUp::ID::None);
  EXPECT_EQ(Core::Coins(), 100);
  EXPECT_TRUE(Robot::Part::isUnlocked(Type::Arms, 2));
  EXPECT_EQ(a->selection(Type::Arms), 2);
  EXPECT_FALSE(Active("btn_BuyPart"));
  EXPECT_TRUE(Active("btn_AssemblyNext"));
  EXPECT_EQ(Robot::Part::getCurrent(Type::Arms), 0) << "saved only by play or upgrade";

  Tap("btn_AssemblyNext");
  EXPECT_EQ(Shown(), Panel::ID::PackSelection);
  EXPECT_EQ(Robot::Part::getCurrent(Type::Arms), 2);
  EXPECT_FLOAT_EQ(Fitted(core->robots).gunDamage, PartOf(Type::Arms, 2).upgrades[0].values[0]);
}

TEST_F(RobotScreensTest, UpgradeShowsTheNextPriceChargesItAndStopsAtTheTop) {
  OpenUpgrade();
  const Robot::Part& head = PartOf(Type::Head, 0);
  const int levels = static_cast<int>(head.upgrades.size());
  Core::Coins(1000000);
  for (int u = 0; u + 1 < levels; ++u) {
    SCOPED_TRACE(u);
    ASSERT_TRUE(Active("btn_UpgradePart"));
    EXPECT_TRUE(Active("PriceTag"));
    EXPECT_EQ(TextOf("txtUpgrade"), std::to_string(head.upgrades[u + 1].price));
    const int before = Core::Coins();
    Tap("btn_UpgradePart");
    EXPECT_EQ(Core::Coins(), before - head.upgrades[u + 1].price) << "charged what was shown";
    EXPECT_EQ(Robot::Part::getUpgradeIndex(Type::Head, 0), u + 1);
  }
  EXPECT_FALSE(Active("btn_UpgradePart"));
  EXPECT_FALSE(Active("PriceTag"));

  // Another part: its own level and price.
  Tap("btn_UpgradeLegs");
  EXPECT_TRUE(Active("btn_UpgradePart"));
  EXPECT_EQ(TextOf("txtUpgrade"), std::to_string(PartOf(Type::Legs, 0).upgrades[1].price));
  Core::Coins(3);
  PlayerUpgrade* up = dynamic_cast<PlayerUpgrade*>(Panel::active());
  ASSERT_NE(up, nullptr);
  Tap("btn_UpgradePart");
  EXPECT_NE(up->message().find("not enough coins"), std::string::npos) << up->message();
  EXPECT_EQ(Core::Coins(), 3);
  EXPECT_EQ(Robot::Part::getUpgradeIndex(Type::Legs, 0), 0);
}

// The first-run walkthrough: each type's button, then the first robot's part, head to legs.
// Only the highlighted button acts, and the walkthrough counts as done only at its end.
TEST_F(RobotScreensTest, AssemblyWalkthroughIsDoneOnlyWhenItsLastStepIsTaken) {
  PlayerAssembly* a = OpenAssembly("Tutorial");
  ASSERT_TRUE(a->walkthroughRunning());
  auto* play = GameObject::Find("btn_AssemblyNext")->GetComponent<Button>();
  EXPECT_FALSE(play->interactable());
  Tap("btn_PartTorso");  // out of turn
  EXPECT_EQ(a->currentType(), Type::Head);
  const std::vector<std::string> steps = {"btn_PartHead", "btn_Skin0",    "btn_PartTorso",
                                          "btn_Skin0",    "btn_PartArms", "btn_Skin0",
                                          "btn_PartLegs", "btn_Skin0"};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i]);
    EXPECT_FALSE(Core::AssemblyWalkthrough());
    Tap(steps[i]);
    Frames(1);
  }
  EXPECT_TRUE(Core::AssemblyWalkthrough());
  EXPECT_FALSE(a->walkthroughRunning());
  EXPECT_TRUE(play->interactable());
  Tap("btn_AssemblyNext");
  EXPECT_EQ(Shown(), Panel::ID::PackSelection);
}

TEST_F(RobotScreensTest, AssemblyWalkthroughLeftHalfWayIsNotDone) {
  OpenAssembly("Tutorial");
  Tap("btn_PartHead");
  Tap("btn_Skin0");
  Back();
  EXPECT_FALSE(Core::AssemblyWalkthrough());
  PlayerAssembly* a = OpenAssembly();
  EXPECT_FALSE(a->walkthroughRunning());
  EXPECT_TRUE(GameObject::Find("btn_AssemblyNext")->GetComponent<Button>()->interactable());
}

// After the first won level: the assembly screen leads only to the upgrade screen, whose
// walkthrough grants the coins for and makes one raise of every part, then returns to the
// assembly screen and moves on to the packs.
TEST_F(RobotScreensTest, UpgradeWalkthroughRaisesEachPartOnceThenMovesOnToThePacks) {
  const int coins = Core::Coins();
  OpenAssembly("Upgrade");
  Tap("btn_PartLegs");  // locked
  EXPECT_EQ(Shown(), Panel::ID::PlayerAssembly);
  Tap("btn_Upgrade");
  ASSERT_EQ(Shown(), Panel::ID::PlayerUpgrade);
  Frames(1);
  EXPECT_EQ(Core::Coins(), coins + 2000);
  int spent = 0;
  for (const char* part :
       {"btn_UpgradeHead", "btn_UpgradeTorso", "btn_UpgradeArms", "btn_UpgradeLegs"}) {
    SCOPED_TRACE(part);
    Tap(part);
    Tap("btn_UpgradePart");
    Frames(1);
  }
  for (Type t : {Type::Head, Type::Torso, Type::Arms, Type::Legs}) {
    EXPECT_EQ(Robot::Part::getUpgradeIndex(t, 0), 1);
    spent += PartOf(t, 0).upgrades[1].price;
  }
  EXPECT_EQ(Core::Coins(), coins + 2000 - spent);
  EXPECT_FALSE(Core::UpgradeWalkthrough());
  ASSERT_GT(SecondsUntil([] { return Shown() == Panel::ID::PlayerAssembly; }, 3), 0);
  EXPECT_TRUE(Core::UpgradeWalkthrough());
  ASSERT_GT(SecondsUntil([] { return Shown() == Panel::ID::PackSelection; }, 3), 0);
}

}  // namespace
}  // namespace sc

/*
 * Checks which panel the main menu opens with, depending on the parameters handed to the loading
 * screen. Each test starts in Gameplay, loads the menu through LoadMainMenu and then reads the
 * active panel and the active flags of the panel objects. A panel parameter replaces the home
 * panel for that one load, and a load without parameters brings home back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "game/ui/Panel.h"
#include "tests/game/core/SceneFlowFixture.h"

namespace sc {
namespace {

// The main menu's own screens, loaded through the loading screen.
class MenuTest : public test::SceneFlowFixture {
 protected:
  // Loads the main menu through the loading screen and ticks until the screen is gone.
  static void LoadMainMenu(std::vector<Loading::Parameter> parameters) {
    // Matters when the menu is loaded from the menu itself: the scene name already matches then,
    // so only the end of the old Menu shows that the new scene has replaced it. Coming from
    // Gameplay there is no old one and this part holds at once.
    Ref<Menu> before = Menu::Inst();
    Loading::Load(SceneID::MainMenu, 2.5f, AdFormat::INTERSTITIAL, std::move(parameters));
    ASSERT_GT(SecondsUntil([&] {
                return !before && ActiveScene() == "MainMenu" &&
                       !Loading::Inst()->gameObject()->activeSelf();
              }),
              0);
  }
  static Panel* Screen(Panel::ID id) { return Panel::Get(id); }
};

TEST_F(MenuTest, UpgradeParameterOpensTheAssemblyPanelInsteadOfHome) {
  Enter("Gameplay");
  LoadMainMenu({{Loading::Parameter::Type::Panel, static_cast<int32_t>(Panel::ID::PlayerAssembly),
                 "Upgrade"}});

  ASSERT_NE(Panel::active(), nullptr);
  EXPECT_EQ(Panel::active()->id(), Panel::ID::PlayerAssembly);
  Panel* assembly = Screen(Panel::ID::PlayerAssembly);
  ASSERT_NE(assembly, nullptr);
  EXPECT_TRUE(assembly->gameObject()->activeSelf());
  Panel* home = Screen(Panel::ID::Home);
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->gameObject()->activeSelf()) << "the home panel must stay hidden";
}

TEST_F(MenuTest, ParametersLastOnlyUntilTheNextLoad) {
  Enter("Gameplay");
  LoadMainMenu({{Loading::Parameter::Type::Panel, static_cast<int32_t>(Panel::ID::PlayerAssembly),
                 "Tutorial"}});
  ASSERT_NE(Panel::active(), nullptr);
  EXPECT_EQ(Panel::active()->id(), Panel::ID::PlayerAssembly);

  // Goes from the main menu to the main menu, with the assembly panel still open from the first
  // load.
  LoadMainMenu({});
  EXPECT_TRUE(Loading::parameters().empty());
  ASSERT_NE(Panel::active(), nullptr);
  EXPECT_EQ(Panel::active()->id(), Panel::ID::Home);
  Panel* home = Screen(Panel::ID::Home);
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->gameObject()->activeSelf());
  // The active panel and the object flags are checked separately, since two panels could be
  // visible while only one counts as active.
  EXPECT_FALSE(Screen(Panel::ID::PlayerAssembly)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace sc

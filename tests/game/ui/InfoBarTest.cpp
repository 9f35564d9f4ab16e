// The main menu's information bar on the game's own main-menu scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/core/Core.h"
#include "game/ui/InfoBar.h"
#include "game/ui/Shop.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

// Every test begins in a freshly entered main menu, with the home panel shown and the starting
// balances of 50000 coins and 1000 diamonds.
class InfoBarTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    EnterWithPopUps("MainMenu");
    bar = InfoBar::Inst();
    ASSERT_NE(bar, nullptr);
  }
  static std::string Number(Button* button) {
    return button->GetComponentInChildren<RichText>(true)->text();
  }
  InfoBar* bar = nullptr;
};

TEST_F(InfoBarTest, BalancesShowAtStartAndFollowEveryChangeAtOnce) {
  EXPECT_EQ(Menu::info(), bar);
  EXPECT_EQ(Number(bar->Coins.get()), "50000");
  EXPECT_EQ(Number(bar->Diamonds.get()), "1000");
  // With an argument Coins sets the balance, without one it reads it. The label has to change
  // within this very call.
  Core::Coins(1234);
  EXPECT_EQ(Number(bar->Coins.get()), "1234") << "no frame needed";
  Core::Diamonds(0);
  EXPECT_EQ(Number(bar->Diamonds.get()), "0");
}

TEST_F(InfoBarTest, TitleHeaderBackgroundAndBackIconFollowTheScreen) {
  // The title's parent is the header as a whole; it is switched off on home rather than the text
  // being emptied.
  GameObject* header = bar->title->transform()->parent()->gameObject();
  auto* backIcon = dynamic_cast<Image*>(bar->btn_Back->targetGraphic());
  ASSERT_NE(backIcon, nullptr);
  ASSERT_EQ(Shown(), Panel::ID::Home);
  EXPECT_FALSE(header->activeSelf()) << "home shows no header";
  EXPECT_FALSE(bar->GetComponent<Image>()->enabled());
  EXPECT_EQ(backIcon->sprite(), bar->back_sprites[1]) << "on home, back offers to leave";
  EXPECT_TRUE(bar->BG->enabled());

  Panel::Open(Panel::ID::ModeSelection, "");
  EXPECT_TRUE(header->activeSelf());
  EXPECT_TRUE(bar->GetComponent<Image>()->enabled());
  // The title is the name of the panel's object, so renaming that object changes what the player
  // reads. The next line pins the wording itself.
  EXPECT_EQ(bar->title->text(), Panel::active()->gameObject()->name());
  EXPECT_EQ(bar->title->text(), "Select Mode");
  EXPECT_EQ(backIcon->sprite(), bar->back_sprites[0]);
}

TEST_F(InfoBarTest, BackOpensTheParentAndOnHomeOffersToLeave) {
  struct Case {
    Panel::ID from, to;
  };
  // The parent belongs to the panel and is not the one shown before: PlayerUpgrade is opened while
  // ModeSelection is up, yet back leads to PlayerAssembly.
  const Case cases[] = {{Panel::ID::ModeSelection, Panel::ID::Home},
                        {Panel::ID::PlayerAssembly, Panel::ID::ModeSelection},
                        {Panel::ID::PlayerUpgrade, Panel::ID::PlayerAssembly},
                        {Panel::ID::PackSelection, Panel::ID::PlayerAssembly},
                        {Panel::ID::CarSelection, Panel::ID::ModeSelection},
                        {Panel::ID::Shop, Panel::ID::Home}};
  for (const Case& c : cases) {
    SCOPED_TRACE(detail::EnumToName(c.from));
    Panel::Open(c.from, "");
    Frames(1);
    Tap("btn_Back");
    EXPECT_EQ(Shown(), c.to);
    EXPECT_EQ(ShownPopUp(), PopUp::ID::None);
  }
  // Home has no parent to go to, so back opens the exit pop-up and leaves the panel as it is.
  Panel::Open(Panel::ID::Home, "");
  Tap("btn_Back");
  EXPECT_EQ(ShownPopUp(), PopUp::ID::Exit);
  EXPECT_EQ(Shown(), Panel::ID::Home);
}

TEST_F(InfoBarTest, CurrencyButtonsOpenTheShopOnTheirTabWithTheScreenAsParent) {
  auto* shop = dynamic_cast<Shop*>(Panel::Get(Panel::ID::Shop));
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->toggles.size(), 3u);
  struct Case {
    Panel::ID from;
    const char* button;
    size_t tab;
  };
  // Index 0 is the coins tab and 1 the diamonds tab. The third toggle must be off in both cases.
  for (const Case& c : {Case{Panel::ID::PlayerAssembly, "btn_Coins", 0},
                        Case{Panel::ID::CarSelection, "btn_Diamonds", 1}}) {
    SCOPED_TRACE(c.button);
    Panel::Open(c.from, "");
    Frames(1);
    Tap(c.button);
    ASSERT_EQ(Shown(), Panel::ID::Shop);
    // Unlike the fixed parents above, the shop's parent is set to the panel it was opened from.
    EXPECT_EQ(shop->parent->id(), c.from);
    for (size_t i = 0; i < shop->toggles.size(); ++i) {
      EXPECT_EQ(shop->toggles[i]->isOn(), i == c.tab) << i;
      // A page is named after its toggle with "_Page" added, and only the chosen one may be found.
      EXPECT_EQ(GameObject::Find(shop->toggles[i]->gameObject()->name() + "_Page") != nullptr,
                i == c.tab)
          << "only the chosen tab's page shows";
    }
  }
  // From the shop itself the earlier parent stays.
  Tap("btn_Coins");
  // Were the shop to record the current screen here, it would become its own parent and back could
  // never leave it.
  EXPECT_EQ(shop->parent->id(), Panel::ID::CarSelection);
  EXPECT_TRUE(shop->toggles[0]->isOn());
  Tap("btn_Back");
  EXPECT_EQ(Shown(), Panel::ID::CarSelection);
}

TEST_F(InfoBarTest, WatchAdButtonFollowsTheRewardedVideoAtMostEveryFiveSeconds) {
  struct Case {
    float fill;
    bool shown;
  };
  for (const Case& c : {Case{0.f, false}, Case{1.f, true}}) {
    SCOPED_TRACE(c.fill);
    // Each case needs adverts with another fill, so the engine and scene are built anew. The
    // earlier bar went with them and has to be fetched again.
    Engine::Reset();
    ResetAds();
    MainThreadQueue::Init();
    EnterWithPopUps("MainMenu");
    bar = InfoBar::Inst();
    AdsSimulatorSettings s = Fast();
    s.fill = c.fill;
    StartAds(s, s);
    GameObject* watch = bar->WatchAd->gameObject();
    // Starts in the opposite state, so that the refresh itself is visible as a change.
    watch->SetActive(!c.shown);
    // delay() is the time since the last refresh. If it reads 0.4, the wait is 4.6 s, and the
    // checks fall at 4.5 s and 4.7 s, just before and after the refresh.
    const float wait = 5.f - bar->delay();
    Seconds(wait - 0.1);
    EXPECT_EQ(watch->activeSelf(), !c.shown) << "not yet refreshed";
    Seconds(0.2);
    EXPECT_EQ(watch->activeSelf(), c.shown);
    // The timer has started over, by now only about 0.1 s ago.
    EXPECT_LT(bar->delay(), 0.5f);
  }
}

TEST_F(InfoBarTest, WatchAdRewardPaysAThousandCoinsAndSaysSo) {
  StartAds();
  // Switched on by hand instead of waiting up to five seconds for the bar's own refresh.
  bar->WatchAd->gameObject()->SetActive(true);
  Tap("btn_WatchAd");
  ASSERT_EQ(ShownPopUp(), PopUp::ID::WatchVideo);
  Tap("btn_Yes");
  // The reward comes some frames after the video is accepted; the message is the sign that it has
  // been paid.
  ASSERT_TRUE(FramesUntil([] { return ShownPopUp() == PopUp::ID::Message; }, 300));
  EXPECT_EQ(PopUp::active()->Title->text(), "Congratulations");
  EXPECT_EQ(PopUp::active()->Desc->text(), "You have received 1000 coins");
  // 50000 at the start plus the reward of 1000.
  EXPECT_EQ(Core::Coins(), 51000);
  EXPECT_EQ(Number(bar->Coins.get()), "51000");
}

}  // namespace
}  // namespace sc

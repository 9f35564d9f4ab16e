// The game's menus and playing-scene screens played through taps and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/CutsceneManager.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/SavedKeys.h"
#include "game/modes/Mode.h"
#include "game/modes/ModeSelection.h"
#include "game/modes/Success.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/PackSelection.h"
#include "game/ui/Pause.h"
#include "game/ui/Shop.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

// Drives the game's scenes the way a player does: a test enters a scene with its pop-ups, taps
// buttons by object name or presses a key, then reads the shown panel, the shown pop-up, the mode
// and the saved balances. Tests that leave a scene wait on Settled before looking at the next one.
// Several tests loop over rows of cases, and each row puts back the state that the row before it
// changed.
class MenuFlowTest : public test::UiFixture {
 protected:
  // Mode::current is static and outlives a test. The race and Freeplay routes change it, so it is
  // set back to Career before the base class tears down.
  void TearDown() override {
    Mode::current = Mode::ID::Career;
    UiFixture::TearDown();
  }
  // The scene's name alone is not enough: the scene can be active while the loading object is
  // still on. Loading::Inst() is tested first because it is dereferenced right after.
  static bool Settled(const char* scene) {
    return ActiveScene() == scene && Loading::Inst() &&
           !Loading::Inst()->gameObject()->activeSelf();
  }
  // The frame after each tap lets the screen it opened come up before the next name is tapped, so
  // {"btn_Play", "btn_Race"} finds the second button on mode selection.
  void TapAll(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      Tap(n);
      Frames(1);
    }
  }
};

TEST_F(MenuFlowTest, MainButtonsLeadToTheirScreens) {
  // Each row is a complete route from the home screen, so no row relies on where another ended.
  struct Case {
    std::vector<std::string> taps;
    Panel::ID shown;
    Mode::ID mode;
  };
  const Case cases[] = {
      {{"btn_Play"}, Panel::ID::ModeSelection, Mode::ID::Career},
      {{"btn_Shop"}, Panel::ID::Shop, Mode::ID::Career},
      {{"btn_Play", "btn_Career"}, Panel::ID::PlayerAssembly, Mode::ID::Career},
      {{"btn_Play", "btn_Race"}, Panel::ID::CarSelection, Mode::ID::Race},
      {{"btn_Play", "btn_Career", "btn_Upgrade"}, Panel::ID::PlayerUpgrade, Mode::ID::Career},
      {{"btn_Play", "btn_Career", "btn_AssemblyNext"}, Panel::ID::PackSelection, Mode::ID::Career},
  };
  EnterWithPopUps("MainMenu");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taps.back());
    // The scene is entered once for all rows, so each row returns to home and Career by itself.
    // Otherwise the mode set by the btn_Race row would still be there when the next one starts.
    Panel::Open(Panel::ID::Home, "");
    Mode::current = Mode::ID::Career;
    Frames(1);
    TapAll(c.taps);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Mode::current, c.mode);
    EXPECT_EQ(ShownPopUp(), PopUp::ID::None);
  }
}

TEST_F(MenuFlowTest, BackKeyClosesAPopUpFirstThenWalksTheParentsToTheExitOffer) {
  EnterWithPopUps("MainMenu");
  // Three taps build the depth that the back key later undoes: home, mode selection, assembly,
  // packs.
  TapAll({"btn_Play", "btn_Career", "btn_AssemblyNext"});
  ASSERT_EQ(Shown(), Panel::ID::PackSelection);

  // With a pop-up over the packs, one press must be spent on the pop-up alone and leave the panel
  // as it was.
  PopUp::Open(PopUp::ID::Message);
  Back();
  EXPECT_EQ(ShownPopUp(), PopUp::ID::None);
  EXPECT_EQ(Shown(), Panel::ID::PackSelection) << "only the pop-up closes";

  // The parents in the order they are reached, one press for each level.
  for (Panel::ID expected :
       {Panel::ID::PlayerAssembly, Panel::ID::ModeSelection, Panel::ID::Home}) {
    Back();
    EXPECT_EQ(Shown(), expected);
  }
  // Home has no parent to go to, so this press raises the exit offer. The next one declines it,
  // which must neither leave home nor ask the platform to quit.
  Back();
  EXPECT_EQ(ShownPopUp(), PopUp::ID::Exit);
  Back();
  EXPECT_EQ(ShownPopUp(), PopUp::ID::None);
  EXPECT_EQ(Shown(), Panel::ID::Home);
  EXPECT_FALSE(Platform::quitRequested());
}

TEST_F(MenuFlowTest, FreeplayIsBoughtOnceThenStartedByTheNextPress) {
  // The two balances sit on either side of the 10000 price: 9999 is one short and stays untouched,
  // while 10000 is just enough and leaves 0.
  struct Case {
    int coins;
    bool bought;
    const char* message;
  };
  for (const Case& c :
       {Case{9999, false, "OOPs!\n You don't have sufficient coins"},
        Case{10000, true, "Congratulations!\n You have unlocked the Freeplay mode!"}}) {
    SCOPED_TRACE(c.coins);
    // Each row starts from an empty save. The balance is written only after the new store is in
    // place, since it would otherwise go to the one being replaced.
    Engine::Reset();
    MainThreadQueue::Init();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    Core::Coins(c.coins);
    EnterWithPopUps("MainMenu");
    Tap("btn_Play");
    // The pointer is kept across the purchase, so the later check sees the same lock object
    // switched off.
    GameObject* lock = GameObject::Find("btn_Freeplay")->transform()->Find("Lock")->gameObject();
    EXPECT_TRUE(lock->activeSelf());

    Tap("btn_Freeplay");
    ASSERT_EQ(ShownPopUp(), PopUp::ID::Message);
    EXPECT_EQ(PopUp::active()->Title->text(), "Freeplay for VIP");
    EXPECT_EQ(PopUp::active()->Desc->text(), c.message);
    EXPECT_EQ(Core::Coins(), c.bought ? 0 : c.coins);
    EXPECT_EQ(lock->activeSelf(), !c.bought);
    EXPECT_EQ(Shown(), Panel::ID::ModeSelection) << "buying does not start the mode";
    EXPECT_EQ(ModeButton::isUnlocked(Mode::ID::Freeplay), c.bought);

    // The message is dismissed before the button is pressed again. This second press starts
    // Freeplay when it was bought and is refused again when it was not.
    Tap("btn_Yes");
    Tap("btn_Freeplay");
    EXPECT_EQ(Shown(), c.bought ? Panel::ID::PlayerAssembly : Panel::ID::ModeSelection);
    EXPECT_EQ(Mode::current == Mode::ID::Freeplay, c.bought);
  }
}

TEST_F(MenuFlowTest, PacksAreBrowsedRoundAndBoughtWithTheirCurrency) {
  // The catalogue's packs: 1 costs 25000 coins, 2 costs 800 diamonds, 3 (the last) 75000 coins.
  struct Case {
    int pack;
    int coins, diamonds;
    bool bought;
  };
  // Each pair of rows is one short of the price and then exactly on it. The other currency never
  // decides the outcome: with 799 diamonds, pack 2 is refused although 50000 coins are at hand, so
  // a charge to the wrong balance would show.
  for (const Case& c : {Case{1, 24999, 1000, false}, Case{1, 25000, 1000, true},
                        Case{2, 50000, 799, false}, Case{2, 50000, 800, true}}) {
    SCOPED_TRACE(testing::Message() << "pack " << c.pack << " with " << c.coins << " coins, "
                                    << c.diamonds << " diamonds");
    Engine::Reset();
    MainThreadQueue::Init();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    Core::Coins(c.coins);
    Core::Diamonds(c.diamonds);
    EnterWithPopUps("MainMenu");
    // Opened directly rather than by the route from home. The cast gives null if the panel is
    // missing or of another type, which the next check stops on.
    auto* packs = dynamic_cast<PackSelection*>(Panel::Open(Panel::ID::PackSelection, ""));
    ASSERT_NE(packs, nullptr);
    ASSERT_EQ(packs->packs.size(), 4u);
    Frames(1);
    EXPECT_EQ(packs->selected(), 0);
    EXPECT_TRUE(packs->btn_Next->gameObject()->activeSelf()) << "pack 0 is owned";
    EXPECT_FALSE(packs->btn_Buy->gameObject()->activeSelf());

    // The selection wraps round the four packs: left from 0 gives 3, and right from 3 gives 0
    // again.
    Tap("btn_PackLeft");
    EXPECT_EQ(packs->selected(), 3) << "left from the first shows the last";
    EXPECT_TRUE(packs->packs[3]->activeSelf());
    EXPECT_FALSE(packs->packs[0]->activeSelf());
    EXPECT_FALSE(packs->btn_Next->gameObject()->activeSelf());
    EXPECT_EQ(packs->txtPrice->text(), "75000");
    EXPECT_EQ(packs->img_currency->sprite(), packs->currency[0]) << "above 1000: coins";
    Tap("btn_PackRight");
    EXPECT_EQ(packs->selected(), 0) << "right from the last shows the first";
    // The selection is back at 0 here, so as many presses as the pack's number reach it.
    for (int i = 0; i < c.pack; ++i) Tap("btn_PackRight");
    ASSERT_EQ(packs->selected(), c.pack);
    // Of the two packs bought here, only pack 1 is priced in coins. Index 0 stands for coins and 1
    // for diamonds, both in the currency sprites and in the shop's tabs.
    const bool inCoins = c.pack == 1;
    EXPECT_EQ(packs->txtPrice->text(), inCoins ? "25000" : "800");
    EXPECT_EQ(packs->img_currency->sprite(), packs->currency[inCoins ? 0 : 1]);

    Tap("btn_PackBuy");
    const int price = inCoins ? 25000 : 800;
    // Only the balance of the pack's own currency may drop, and only on success: 25000 coins
    // become 0 while the 1000 diamonds stay, and for pack 2 the 800 diamonds become 0 while the
    // 50000 coins stay.
    EXPECT_EQ(Core::Coins(), c.coins - (c.bought && inCoins ? price : 0));
    EXPECT_EQ(Core::Diamonds(), c.diamonds - (c.bought && !inCoins ? price : 0));
    EXPECT_EQ(Core::isPackUnlocked(c.pack), c.bought);
    // Once bought, the pack offers the next button in place of the buy button, without the screen
    // being reopened.
    if (c.bought) {
      ASSERT_EQ(ShownPopUp(), PopUp::ID::Message);
      EXPECT_EQ(PopUp::active()->Title->text(), "Congratulations!");
      EXPECT_TRUE(packs->btn_Next->gameObject()->activeSelf());
      EXPECT_FALSE(packs->btn_Buy->gameObject()->activeSelf());
      Tap("btn_Yes");
    } else {
      // The shortage question: yes opens the shop on the tab of the missing currency, back
      // returns to the packs.
      ASSERT_EQ(ShownPopUp(), PopUp::ID::Dialogue);
      EXPECT_EQ(PopUp::active()->Title->text(), "OOPS!");
      Tap("btn_Yes");
      EXPECT_EQ(Shown(), Panel::ID::Shop);
      EXPECT_TRUE(dynamic_cast<Shop*>(Panel::active())->toggles[inCoins ? 0 : 1]->isOn());
      Tap("btn_Back");
      EXPECT_EQ(Shown(), Panel::ID::PackSelection);
      EXPECT_EQ(packs->selected(), 0) << "showing the screen starts at the saved pack";
    }
  }
}

// What a store holds at its last commit: what survives a process killed after it.
class CommitSnapshotStore : public MemoryStore {
 public:
  // Reads the values at the moment of the commit, so a change written afterwards does not show in
  // the fields until another commit comes.
  void Commit() override {
    coins = GetInt(SavedKeys::CoinsEarned, SavedKeys::kCoinsDefault);
    pack1 = GetInt(SavedKeys::Pack(1), 0);
  }
  // -1 means that no commit has been recorded, as neither the coins nor the pack flag is expected
  // to hold it.
  int coins = -1, pack1 = -1;
};

TEST_F(MenuFlowTest, ABoughtPackIsCommittedWithItsPaymentAtOnce) {
  Engine::Reset();
  MainThreadQueue::Init();
  auto owned = std::make_unique<CommitSnapshotStore>();
  // Ownership passes to KeyValueStore on the next line, so this pointer is good only while that
  // store stays the current one.
  CommitSnapshotStore* store = owned.get();
  KeyValueStore::SetCurrent(std::move(owned));
  Core::Coins(30000);
  EnterWithPopUps("MainMenu");
  auto* packs = dynamic_cast<PackSelection*>(Panel::Open(Panel::ID::PackSelection, ""));
  ASSERT_NE(packs, nullptr);
  Frames(1);
  Tap("btn_PackRight");
  // Commits made while the scene was entered and the packs browsed are forgotten, so whatever is
  // read below was recorded by the purchase.
  store->coins = store->pack1 = -1;
  // Called directly instead of tapping the button, so that no frame runs in between. Pack 1 takes
  // 25000 of the 30000 coins, which leaves 5000 in the snapshot.
  packs->Buy();
  // No frame has ended since: the commit came from the purchase itself.
  EXPECT_EQ(store->coins, 5000);
  EXPECT_EQ(store->pack1, 1);
}

TEST_F(MenuFlowTest, PlayingAPackStoresItAndLoadsTheCity) {
  // Unlocked before the screen opens, so that pack 1 can be played rather than bought.
  Core::UnlockPack(1);
  EnterWithPopUps("MainMenu");
  Panel::Open(Panel::ID::PackSelection, "");
  Frames(1);
  Tap("btn_PackRight");
  // Starts before the tap so that lines logged during the scene load are caught as well.
  LogCapture log;
  Tap("btn_PackPlay");
  EXPECT_EQ(Core::CurrentPack(), 1);
  ASSERT_GT(SecondsUntil([] { return Settled("Gameplay"); }), 0);
  EXPECT_TRUE(log.Contains("Advertisement : ShowAppOpen"));
  // The player has the pack's bodies: no flyer, and no pad offers one.
  Frames(2);
  ASSERT_NE(PlayerController::Inst(), nullptr);
  EXPECT_EQ(PlayerController::Inst()->Shapes.size(), 4u);
  int flyerButtons = 0;
  // The search includes inactive objects, because the buttons it looks for are expected to be
  // switched off and would otherwise not be found.
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    for (Button* b : root->GetComponentsInChildren<Button>(true))
      if (b->gameObject()->name() == "btn_Fly") {
        ++flyerButtons;
        EXPECT_FALSE(b->gameObject()->activeSelf());
      }
  // Without this count the loop would pass just as well if it had met no flyer button at all.
  EXPECT_GT(flyerButtons, 0) << "the pads were looked at";
}

TEST_F(MenuFlowTest, CarSelectionPlayLoadsTheRace) {
  EnterWithPopUps("MainMenu");
  // The last tap starts a scene load, which takes longer than the single frame TapAll allows,
  // hence the wait below.
  TapAll({"btn_Play", "btn_Race", "btn_CarPlay"});
  ASSERT_GT(SecondsUntil([] { return Settled("Race"); }), 0);
}

TEST_F(MenuFlowTest, BackAndPauseKeysPauseAndResumePlay) {
  // Both keys are tried in both playing scenes, and the scene is entered afresh for each of the
  // four pairs.
  for (const char* key : {Menu::kBackButton, Menu::kPauseButton}) {
    for (const char* scene : {"Gameplay", "Race"}) {
      SCOPED_TRACE(std::string(key) + " in " + scene);
      EnterWithPopUps(scene);
      // Play starts with no panel shown, so the pause panel seen next was opened by the key.
      ASSERT_EQ(Shown(), Panel::ID::None);
      finger->PressButton(key);
      Frames(2);
      EXPECT_EQ(Shown(), Panel::ID::Pause);
      EXPECT_EQ(Time::timeScale(), 0.f);
      // The same key works as a toggle: the second press closes the panel and brings time back
      // from 0 to 1.
      finger->PressButton(key);
      Frames(2);
      EXPECT_NE(Shown(), Panel::ID::Pause);
      EXPECT_EQ(Time::timeScale(), 1.f);
    }
  }
  // In the menus the pause key does nothing.
  EnterWithPopUps("MainMenu");
  finger->PressButton(Menu::kPauseButton);
  Frames(2);
  EXPECT_EQ(Shown(), Panel::ID::Home);
  EXPECT_EQ(ShownPopUp(), PopUp::ID::None);
}

TEST_F(MenuFlowTest, PauseFreezesWithOrWithoutItsAdvertAndItsButtonsLeave) {
  // Each row joins one advert setting with one way out of the pause screen, so two runs cover both
  // choices of each.
  struct Case {
    bool ad;
    const char* button;
    const char* scene;
  };
  for (const Case& c :
       {Case{true, "btn_PauseRestart", "Gameplay"}, Case{false, "btn_PauseHome", "MainMenu"}}) {
    SCOPED_TRACE(c.button);
    EnterWithPopUps("Gameplay");
    // Capturing starts after the scene is in, so a banner logged while entering it cannot count
    // for the pause screen.
    LogCapture log;
    Pause::Show(c.ad);
    EXPECT_EQ(Shown(), Panel::ID::Pause);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // Compared with the flag rather than just expected, so the row without an advert also proves
    // that no banner was asked for.
    EXPECT_EQ(log.Contains("Advertisement : ShowBanner"), c.ad);
    Frames(1);
    Tap(c.button);
    ASSERT_GT(SecondsUntil([&] { return Settled(c.scene); }), 0);
    // Leaving must lift the freeze, or the next scene would start with its time standing still.
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(log.Contains("Advertisement : ShowInterstitial"));
  }
}

TEST_F(MenuFlowTest, SuccessShowsThePayoutAndPaysItWhenLeft) {
  EnterWithPopUps("Gameplay");
  // The payout is handed over here but not yet paid. The doubled texts show what the advert would
  // make of it: 120 coins become 240 and 3 diamonds become 6.
  Success* success = Success::Show(120, 3);
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(success->txtCoins->text(), "120");
  EXPECT_EQ(success->txtDiamonds->text(), "3");
  EXPECT_EQ(success->txtCoinsDouble->text(), "240");
  EXPECT_EQ(success->txtDiamondsDouble->text(), "6");
  EXPECT_EQ(Core::Coins(), 50000) << "paid only when the screen goes away";

  // The adverts are started only now, before the tap that needs one to be watched.
  StartAds();
  Tap("btn_Double");
  // The reward arrives some frames after the tap, so this waits up to 300 frames for the payout to
  // change from 120 to 240.
  ASSERT_TRUE(FramesUntil([&] { return success->coins() == 240; }, 300));
  EXPECT_EQ(success->txtCoins->text(), "240");
  EXPECT_EQ(success->txtDiamonds->text(), "6");
  Frames(1);
  EXPECT_FALSE(success->btnDouble) << "the offer goes once taken";

  // The advert's cover stays up while the game is frozen, so this leaves through the home
  // button's action rather than a tap.
  success->btn_Home->onClick.Invoke();
  ASSERT_GT(SecondsUntil([] { return Settled("MainMenu"); }), 0);
  // The doubled payout replaces the first one and is paid once: 50000 + 240 coins, and 1000 + 6
  // diamonds.
  EXPECT_EQ(Core::Coins(), 50240);
  EXPECT_EQ(Core::Diamonds(), 1006);
}

TEST_F(MenuFlowTest, ResultScreensRestartTheScene) {
  for (Panel::ID result : {Panel::ID::Success, Panel::ID::Fail}) {
    SCOPED_TRACE(detail::EnumToName(result));
    EnterWithPopUps("Gameplay");
    // The result screen is opened directly, without playing a level to its end.
    Panel::Open(result, "");
    Frames(1);
    // A restart loads a scene of the same name, so the name cannot tell the new one from the old.
    // This reference turns false once the old menu is destroyed, and the wait below needs both
    // that and a settled scene.
    Ref<Menu> before = Menu::Inst();
    Tap(result == Panel::ID::Success ? "btn_SuccessNext" : "btn_FailRestart");
    ASSERT_GT(SecondsUntil([&] { return !before && Settled("Gameplay"); }), 0);
  }
}

// A first run: the Desert scene's opening plays out (or is skipped by a tap) and leads to the
// assembly screen's walkthrough, which counts as done once its steps are taken, so the next
// start goes straight to the main menu.
TEST_F(MenuFlowTest, TheDesertOpeningLeadsToTheAssemblyWalkthroughOnATapOrByItself) {
  for (bool tap : {true, false}) {
    SCOPED_TRACE(tap ? "tap" : "played out");
    // Each pass must be a first run. The walkthrough flag saved by the tap pass would otherwise
    // still be set in the second.
    KeyValueStore::Current().DeleteAll();
    LogCapture log;
    EnterWithPopUps("Desert");
    auto* opening = CutsceneManager::Inst();
    ASSERT_NE(opening, nullptr);
    if (tap) {
      Seconds(3);
      Tap("btn_Continue");
      EXPECT_TRUE(opening->skipped());
    } else {
      // Five seconds in, the opening is still on its first part, so the tap after three seconds in
      // the other pass does interrupt it.
      Seconds(5);
      EXPECT_EQ(opening->current(), 0);
      EXPECT_FALSE(opening->finished());
    }
    // The limit is set to 60 because one pass waits for the whole opening to play.
    ASSERT_GT(SecondsUntil([] { return Settled("MainMenu"); }, 60), 0);
    EXPECT_EQ(Shown(), Panel::ID::PlayerAssembly);
    EXPECT_FALSE(Core::AssemblyWalkthrough()) << "arriving is not doing it";
    // The walkthrough goes through four body parts, and each needs a skin picked after the part is
    // chosen.
    TapAll({"btn_PartHead", "btn_Skin0", "btn_PartTorso", "btn_Skin0", "btn_PartArms", "btn_Skin0",
            "btn_PartLegs", "btn_Skin0"});
    Frames(1);
    EXPECT_TRUE(Core::AssemblyWalkthrough());
    // Every signal and caption of the timelines found its receiver.
    for (const LogLine& l : log.lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
  }
}

}  // namespace
}  // namespace sc

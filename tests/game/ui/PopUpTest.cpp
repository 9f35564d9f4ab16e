// Pop-ups on the game's own pop-up manager (the template "UI/PopUpManager" created by its
// start-up job), tapped through the UI's event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/RecordingPlatformBackend.h"
#include "engine/ui/Navigation.h"
#include "game/core/MainThreadQueue.h"
#include "game/core/SavedKeys.h"
#include "game/ui/Dialogue.h"
#include "game/ui/Exit.h"
#include "game/ui/RateUs.h"
#include "game/ui/WatchVideo.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

// Opens pop-ups by identifier on the main menu, taps their buttons and checks which pop-up is
// active afterwards and whether its completion ran. One pop-up is active at a time, and the
// objects are reused between openings. A completion action lasts for one opening only, so a test
// sets it after each Open. Effects that leave the game, such as quitting or opening the store, are
// read from the recording platform backend.
class PopUpTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    EnterWithPopUps("MainMenu");
  }
  // Casting to a reference throws std::bad_cast if another backend is in use, so a wrong set-up
  // ends the test instead of giving a null pointer.
  static RecordingPlatformBackend& platform() {
    return dynamic_cast<RecordingPlatformBackend&>(Platform::backend());
  }
};

TEST_F(PopUpTest, OneAtATimeAndClosingClearsTheCompletionButNotTheTexts) {
  PopUp* message = PopUp::Open(PopUp::ID::Message);
  ASSERT_NE(message, nullptr);
  message->Title->text("Hello");
  int ran = 0;
  message->_onComplete = [&] { ++ran; };

  // Opening a second pop-up closes the first, with no explicit close in between.
  PopUp* dialogue = PopUp::Open(PopUp::ID::Dialogue);
  ASSERT_NE(dialogue, nullptr);
  EXPECT_EQ(PopUp::active(), dialogue);
  EXPECT_FALSE(message->gameObject()->activeSelf());
  EXPECT_FALSE(message->_onComplete) << "closing clears the completion action";

  // The same object comes back, which is why its title is still there from the first opening.
  EXPECT_EQ(PopUp::Open(PopUp::ID::Message), message);
  EXPECT_FALSE(dialogue->gameObject()->activeSelf());
  EXPECT_EQ(message->Title->text(), "Hello") << "texts stay until a caller writes them";
  EXPECT_EQ(ran, 0);

  // Identifiers no pop-up answers to only close.
  for (PopUp::ID none : {PopUp::ID::None, PopUp::ID::Gift}) {
    // Opened again on each pass so that there is something for the next call to close.
    PopUp::Open(PopUp::ID::Message);
    EXPECT_EQ(PopUp::Open(none), nullptr) << detail::EnumToName(none);
    EXPECT_EQ(PopUp::active(), nullptr);
    EXPECT_FALSE(message->gameObject()->activeSelf());
  }
}

TEST_F(PopUpTest, CloseNeverRunsTheCompletionAndYesRunsItOnceThenCloses) {
  struct Case {
    PopUp::ID id;
    const char* button;
    int runs;
  };
  // Exit is tried only with its close button, because its other button quits the game and has a
  // test of its own.
  const Case cases[] = {{PopUp::ID::Message, "btn_Close", 0},
                        {PopUp::ID::Message, "btn_Yes", 1},
                        {PopUp::ID::Dialogue, "btn_Close", 0},
                        {PopUp::ID::Dialogue, "btn_Yes", 1},
                        {PopUp::ID::Exit, "btn_Close", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(detail::EnumToName(c.id)) + " " + c.button);
    int runs = 0;
    PopUp* p = PopUp::Open(c.id);
    ASSERT_NE(p, nullptr);
    // The counter is local to the row. Closing the pop-up clears this action, so nothing is left
    // holding a reference to it.
    p->_onComplete = [&] { ++runs; };
    Frames(1);
    Tap(c.button);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(PopUp::active(), nullptr);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->_onComplete);
  }
}

TEST_F(PopUpTest, APopUpOpenedByTheCompletionClosesAtOnceButOneOpenedLaterStays) {
  PopUp* dialogue = PopUp::Open(PopUp::ID::Dialogue);
  // The message opens while the yes button is still being handled. The button then closes whatever
  // is active, which by now is the message, so nothing remains shown.
  dialogue->_onComplete = [] { PopUp::Open(PopUp::ID::Message); };
  Frames(1);
  Tap("btn_Yes");
  EXPECT_EQ(PopUp::active(), nullptr) << "the yes button closes after its action";

  dialogue = PopUp::Open(PopUp::ID::Dialogue);
  // As an advert's reward: later, on the main thread.
  dialogue->_onComplete = [] { MainThread::After(0.2, [] { PopUp::Open(PopUp::ID::Message); }); };
  Frames(1);
  Tap("btn_Yes");
  EXPECT_EQ(PopUp::active(), nullptr);
  // Longer than the 0.2 second delay, so the message opens well after the button's own closing is
  // over.
  Seconds(0.3);
  EXPECT_EQ(ShownPopUp(), PopUp::ID::Message);
}

TEST_F(PopUpTest, APopUpMissingFromTheListIsFoundAmongTheManagersChildren) {
  PopUpManager* manager = PopUpManager::Inst();
  // With the list emptied, the lookup has to fall back on the manager's child objects.
  manager->popUps.clear();
  PopUp* exit = PopUp::Get(PopUp::ID::Exit);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->gameObject()->name(), "pop_Exit");
  // What the fallback finds is added to the list, so the second lookup does not add it again.
  ASSERT_EQ(manager->popUps.size(), 1u);
  EXPECT_EQ(manager->popUps[0].get(), exit);
  EXPECT_EQ(PopUp::Get(PopUp::ID::Exit), exit);
  EXPECT_EQ(manager->popUps.size(), 1u) << "found in the list the second time";
}

TEST_F(PopUpTest, EveryPopUpOfTheTemplateAnswersToItsIdentifier) {
  const std::pair<PopUp::ID, const char*> all[] = {{PopUp::ID::Message, "pop_Message"},
                                                   {PopUp::ID::Dialogue, "pop_Dialogue"},
                                                   {PopUp::ID::WatchVideo, "pop_WatchVideo"},
                                                   {PopUp::ID::RateUs, "pop_RateUs"},
                                                   {PopUp::ID::Unlock, "pop_Unlock"},
                                                   {PopUp::ID::Exit, "pop_Exit"},
                                                   {PopUp::ID::Boss, "pop_Boss"}};
  for (const auto& [id, name] : all) {
    // Each opening also closes the pop-up of the previous row, so no cleaning up is needed between
    // rows.
    PopUp* p = PopUp::Open(id);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->gameObject()->name(), name);
    EXPECT_TRUE(p->Title && p->Desc) << name;
    // The boss pop-up is left only by its OK: closing it otherwise would strand the level.
    if (id == PopUp::ID::Boss)
      EXPECT_TRUE(p->btnYes && !p->btnClose) << name;
    else
      EXPECT_TRUE(p->btnClose) << name << " needs a way out";
  }
  // Equal to the number of rows above, so the template holds no pop-up that this test passes over.
  EXPECT_EQ(PopUpManager::Inst()->popUps.size(), 7u);
}

TEST_F(PopUpTest, DialogueShowsItsTextsAndYesRunsTheAction) {
  bool yes = false;
  Dialogue::Show("OOPS!", "Not enough\nBuy more?", [&] { yes = true; });
  ASSERT_EQ(ShownPopUp(), PopUp::ID::Dialogue);
  EXPECT_EQ(PopUp::active()->Title->text(), "OOPS!");
  EXPECT_EQ(PopUp::active()->Desc->text(), "Not enough\nBuy more?");
  Frames(1);
  Tap("btn_Yes");
  EXPECT_TRUE(yes);
}

TEST_F(PopUpTest, WatchVideoRunsTheActionOnlyWhenTheRewardIsEarned) {
  struct Case {
    const char* what;
    float fill;
    bool rewarded;
  };
  for (const Case& c : {Case{"filled", 1.f, true}, Case{"no advert", 0.f, false}}) {
    SCOPED_TRACE(c.what);
    // Adverts, queue and scene are set up anew for each row, so an advert made ready in the first
    // row cannot serve the second.
    Engine::Reset();
    ResetAds();
    MainThreadQueue::Init();
    EnterWithPopUps("MainMenu");
    AdsSimulatorSettings s = Fast();
    // At 1 an advert is there to be watched. At 0 there is none, so the reward must never come.
    s.fill = c.fill;
    StartAds(s, s);
    bool rewarded = false;
    WatchVideo::Show([&] { rewarded = true; });
    Frames(1);
    Tap("btn_Yes");
    EXPECT_EQ(PopUp::active(), nullptr) << "the offer closes before the video";
    EXPECT_FALSE(rewarded);
    // The result is not checked here: the row without an advert uses up all 300 frames, and the
    // comparison below judges both rows.
    FramesUntil([&] { return rewarded; }, 300);
    EXPECT_EQ(rewarded, c.rewarded);
  }
}

TEST_F(PopUpTest, ExitAsksForAnInterstitialEachTimeAndLeaveQuits) {
  LogCapture log;
  PopUp::Open(PopUp::ID::Exit);
  // Closes the offer between the two openings, so that the second is a real one and logs its own
  // request.
  PopUp::Open(PopUp::ID::None);
  PopUp::Open(PopUp::ID::Exit);
  EXPECT_EQ(CountExact(log, "Advertisement : ShowInterstitial"), 2);
  Frames(1);
  Tap("btn_Leave");
  EXPECT_TRUE(Platform::quitRequested());
  // A single tap must reach the platform as a single request to quit.
  EXPECT_EQ(platform().quitCount(), 1);
}

TEST_F(PopUpTest, OnlyTheFourthAndFifthStarsAndTheRateButtonGoToTheStore) {
  struct Case {
    const char* button;
    bool toStore;
    // Ratings count from 0, so the third star gives 2 and the fifth gives 4. The rate button,
    // pressed with no star tapped since the opening, also ends at 4.
    int rating;
  };
  const Case cases[] = {{"btn_Star1", false, 0}, {"btn_Star2", false, 1}, {"btn_Star3", false, 2},
                        {"btn_Star4", true, 3},  {"btn_Star5", true, 4},  {"btn_Rate", true, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The saved answer is cleared for each row, as HasRated would otherwise stay true after the
    // fourth star. The recorded links are cleared for the same reason.
    KeyValueStore::Current().SetInt(SavedKeys::RateUs, 0);
    platform().Clear();
    auto* rate = dynamic_cast<RateUs*>(PopUp::Open(PopUp::ID::RateUs));
    ASSERT_NE(rate, nullptr);
    Frames(1);
    Tap(c.button);
    EXPECT_EQ(rate->rating(), c.rating);
    EXPECT_EQ(RateUs::HasRated(), c.toStore);
    EXPECT_EQ(platform().openedURLs().size(), c.toStore ? 1u : 0u);
    if (c.toStore)
      EXPECT_NE(platform().openedURLs()[0].find("store/apps/details?id="), std::string::npos);
    EXPECT_EQ(PopUp::active() == nullptr, c.toStore) << "a low rating keeps the pop-up open";
  }
}

// Enter or the pad's A answers a pop-up just opened with its forward button - except the exit
// offer, whose default is to stay in the game.
TEST_F(PopUpTest, TheKeyboardAnswersEachPopUpWithItsDefaultButton) {
  struct Case {
    PopUp::ID id;
    const char* focused;
  };
  const Case cases[] = {{PopUp::ID::Message, "btn_Yes"},    {PopUp::ID::Dialogue, "btn_Yes"},
                        {PopUp::ID::WatchVideo, "btn_Yes"}, {PopUp::ID::RateUs, "btn_Rate"},
                        {PopUp::ID::Unlock, "btn_Yes"},     {PopUp::ID::Exit, "btn_Close"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(detail::EnumToName(c.id));
    Navigation::PointerUsed();  // as a player who tapped before: the ring is hidden
    PopUp* p = PopUp::Open(c.id);
    ASSERT_NE(p, nullptr);
    bool answered = false;
    p->_onComplete = [&] { answered = true; };
    Frames(1);
    ASSERT_TRUE(Navigation::Submit());  // shows the ring on the default
    ASSERT_NE(Navigation::focused(), nullptr);
    EXPECT_EQ(Navigation::focused()->gameObject()->name(), c.focused);
    // The first submit only brought up the focus ring. This second one presses the focused button.
    ASSERT_TRUE(Navigation::Submit());
    Frames(1);
    EXPECT_EQ(PopUp::active(), nullptr) << "answered and closed";
    // Only the yes buttons run the completion. The rate button and the exit offer's close button
    // shut their pop-ups without it.
    EXPECT_EQ(answered, std::string(c.focused) == "btn_Yes");
    EXPECT_FALSE(Platform::quitRequested());
  }
}

// The pop-up manager's template, broken in each way it can be: one clear error line, no
// retry on later scene loads, and the menus go on working without pop-ups.
class PopUpManagerStartTest : public test::UiFixture {};

TEST_F(PopUpManagerStartTest, IsCreatedOnceAfterTheFirstSceneAndSurvivesSceneLoads) {
  EnterWithPopUps("MainMenu");
  PopUpManager* manager = PopUpManager::Inst();
  Enter("Gameplay");
  Frames(3);
  EXPECT_EQ(PopUpManager::Inst(), manager);
  int managers = 0;
  // A manager that survives scene loads sits among the persistent scene's root objects. Each root
  // that has one adds 1, so a second manager made by the later load would give 2.
  for (GameObject* root : SceneManager::persistentScene().GetRootGameObjects())
    managers += root->GetComponent<PopUpManager>() != nullptr;
  EXPECT_EQ(managers, 1);
}

TEST_F(PopUpManagerStartTest, ABadTemplateLogsOneErrorAndTheMenusStillWork) {
  struct Case {
    const char* what;
    TemplateBuilder builder;
    const char* error;
  };
  // The rows fail at different stages: no object at all, an exception while building, and an
  // object without the needed component. Each must be reported with its own reason.
  const Case cases[] = {
      {"builds nothing", [] { return static_cast<GameObject*>(nullptr); }, "made no object"},
      {"throws", []() -> GameObject* { throw std::runtime_error("broken layout"); },
       "broken layout"},
      {"has no manager", [] { return GameObject::Create("NotAManager"); },
       "has no PopUpManager on its root object"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    MainThreadQueue::Init();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    // Registered after the reset and before the first scene is entered, because the manager is
    // created from this path once that scene is up.
    Resources::RegisterTemplate(PopUpManager::kTemplatePath, c.builder);
    LogCapture log;
    Enter("MainMenu");
    // Gives the start-up job time to run and fail before the log is read.
    Frames(5);
    EXPECT_EQ(PopUpManager::Inst(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(c.error)) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_TRUE(log.Contains("no pop-ups for the rest of this run"));

    // The menus without pop-ups: the back button on home opens nothing, the screens change.
    ASSERT_EQ(Shown(), Panel::ID::Home);
    // On home this would normally raise the exit offer. Without a manager it must do nothing and
    // leave the panel shown.
    Tap("btn_Back");
    EXPECT_EQ(ShownPopUp(), PopUp::ID::None);
    EXPECT_EQ(Shown(), Panel::ID::Home);
    Tap("btn_Play");
    EXPECT_EQ(Shown(), Panel::ID::ModeSelection);
    Back();
    EXPECT_EQ(Shown(), Panel::ID::Home);

    Enter("Gameplay");
    Frames(5);
    // The count is still 1 after a second scene load in the same run.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a broken template is not tried on every load";
  }
  // The last broken builder is still registered when the loop ends, so the game's own content is
  // registered again for the tests that follow.
  content::RegisterGameScenes();
}

}  // namespace
}  // namespace sc

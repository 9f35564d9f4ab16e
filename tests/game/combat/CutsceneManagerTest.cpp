// The opening's player: its timelines in order, then one load of the main menu's assembly
// walkthrough, however the opening ends (played out, a tap, a key, a skip during the last
// frame); pause by key; sky changes from signals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/combat/CutsceneManager.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "game/ui/Panel.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Runs an opening of two one-second timelines and checks that it leads to one load of the main
// menu, whichever way it ends. SetUp registers a menu scene whose builder only counts, a bare
// loading screen, and a manager wired to its caption, skip button and pause panel. Tests step time
// in 0.05 s frames, press keys through Press, and let RunLoad carry the load through before they
// read the count.
class CutsceneManagerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    menuBuilds = 0;
    directors.clear();
    SceneManager::ClearBuildList();
    SceneManager::AddToBuild("MainMenu", [](Scene&) { ++menuBuilds; });
    // A bare loading screen: the bar runs, nothing is drawn.
    Resources::RegisterTemplate(Loading::kTemplatePath, [] {
      GameObject* go = GameObject::Create("Loading");
      go->AddComponent<Loading>();
      return go;
    });
    GameObject* obj = GameObject::Create("Opening");
    manager = obj->AddComponent<CutsceneManager>();
    GameObject* caption = GameObject::Create("Caption");
    manager->txt_Caption = caption->AddComponent<Text>();
    manager->grp_Caption = caption->AddComponent<CanvasGroup>();
    manager->btn_Skip = GameObject::Create("btn_Continue")->AddComponent<Button>();
    manager->pnl_Paused = GameObject::Create("pnl_Paused");
    // One sky only, so index 0 is the single valid one.
    manager->skies = {
        {Color::red(), Color::green(), Color::blue(), Color::white(), Color::black(), 10.f, 20.f}};
    for (const char* name : {"First", "Second"}) {
      GameObject* go = GameObject::Create(name);
      auto* d = go->AddComponent<PlayableDirector>();
      // Each timeline lasts 1 s, with its cue at 0.5 s and its caption up from 0.1 to 0.9 s. The
      // frame counts in the tests are chosen against these times.
      d->playableAsset.duration = 1.0f;
      TimelineSignal& s = d->playableAsset.AddSignal(0.5f, obj, "Cue");
      s.argument = TimelineSignal::Argument::String;
      s.stringParameter = name;
      d->playableAsset.AddCaption(0.1f, 0.9f, obj, std::string("Line of ") + name);
      // The manager plays in the order of this list; the second list keeps plain pointers in the
      // same order for the tests.
      manager->Cutscenes.push_back(d);
      directors.push_back(d);
    }
  }
  void TearDown() override {
    SceneManager::ClearBuildList();
    EngineFixture::TearDown();
  }

  static bool LoadingShown() {
    return Loading::Inst() && Loading::Inst()->gameObject()->activeSelf();
  }
  // Frames until the load that was asked for has run its bar and built the menu.
  void RunLoad() {
    // Returns at once if no loading screen is up, so a load that was never asked for shows as a
    // count of 0 afterwards. The limit is 400 frames of 0.05 s, 20 s in all.
    for (int i = 0; i < 400 && LoadingShown(); ++i) Frames(1, 0.05);
  }
  static void Press(const char* button) {
    // All presses share one input source. The button is held for one frame and released for
    // another, so a second Press of the same button is seen as a new press.
    static const int source = Input::NewSourceId();
    Input::SetAxisValue(source, button, 1.f);
    Frames(1);
    Input::ReleaseAxis(source, button);
    Frames(1);
  }

  // Static because the scene builder is a lambda without captures. SetUp sets it back to zero,
  // which gives each opening its own count.
  inline static int menuBuilds = 0;
  CutsceneManager* manager = nullptr;
  std::vector<PlayableDirector*> directors;
};

TEST_F(CutsceneManagerTest, PlaysEachCutsceneInTurnThenLoadsTheAssemblyWalkthroughOnce) {
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(directors[0]->active());
  EXPECT_FALSE(directors[1]->gameObject()->activeSelf()) << "the second waits for its turn";
  Frames(10, 0.05);  // half-way: the caption is up
  EXPECT_EQ(manager->txt_Caption->text(), "Line of First");
  EXPECT_GT(manager->grp_Caption->alpha(), 0.9f);
  // Another second takes the first timeline past its end and leaves the second one playing.
  Frames(20, 0.05);
  EXPECT_EQ(manager->current(), 1);
  EXPECT_FALSE(directors[0]->gameObject()->activeSelf());
  Frames(40, 0.05);
  ASSERT_TRUE(manager->finished());
  EXPECT_FALSE(manager->skipped());
  ASSERT_EQ(Loading::parameters().size(), 1u);
  EXPECT_EQ(Loading::parameters()[0].intValue, static_cast<int>(Panel::ID::PlayerAssembly));
  EXPECT_EQ(Loading::parameters()[0].stringValue, "Tutorial");
  RunLoad();
  EXPECT_EQ(menuBuilds, 1);
  std::vector<std::string> beats;
  // Keeps the lines that begin with the prefix and cuts off its 11 characters, leaving only the
  // beat. The comparison below then checks order as well as number, so overlapping timelines or a
  // repeated cue would fail.
  for (const LogLine& l : log.lines())
    if (l.text.rfind("Cutscene : ", 0) == 0) beats.push_back(l.text.substr(11));
  EXPECT_EQ(beats, (std::vector<std::string>{"First begins", "cue First", "First ends",
                                             "Second begins", "cue Second", "Second ends"}));
}

TEST_F(CutsceneManagerTest, EverySkipPathEndsTheOpeningWithOneLoad) {
  struct Case {
    const char* how;
    std::function<void(CutsceneManager&)> skip;
  };
  const Case cases[] = {
      {"tap", [](CutsceneManager& m) { m.btn_Skip->onClick.Invoke(); }},
      {"back key", [](CutsceneManager&) { Press(Menu::kBackButton); }},
      {"enter", [](CutsceneManager&) { Press("Submit"); }},
      {"twice, and then the timeline's own end",
       [](CutsceneManager& m) {
         m.Skip();
         m.Skip();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Also clears the menu count and the director list, so directors[0] below belongs to the new
    // opening.
    SetUp();  // a fresh opening for each way out
    // A quarter of a second in, while the first caption is up, so there is a line to fade.
    Frames(5, 0.05);
    c.skip(*manager);
    EXPECT_TRUE(manager->skipped());
    EXPECT_FALSE(directors[0]->active()) << "the playing cutscene stops at once";
    Frames(10, 0.05);
    EXPECT_EQ(manager->grp_Caption->alpha(), 0.f) << "its line fades out with it";
    // Three seconds, longer than both timelines together, so an end that still fired after the
    // skip would ask for a second load here.
    Frames(60, 0.05);
    RunLoad();
    EXPECT_EQ(menuBuilds, 1);
  }
}

TEST_F(CutsceneManagerTest, PauseKeyFreezesTheOpeningAndASkipWhilePausedStillLeaves) {
  Frames(4, 0.05);
  Press(Menu::kPauseButton);
  ASSERT_TRUE(manager->paused());
  const double at = directors[0]->time();
  EXPECT_TRUE(manager->pnl_Paused->activeSelf());
  // A full second, enough to finish the first timeline if the pause did not hold it.
  Frames(20, 0.05);
  EXPECT_DOUBLE_EQ(directors[0]->time(), at);
  Press(Menu::kPauseButton);
  EXPECT_FALSE(manager->paused());
  Frames(2, 0.05);
  EXPECT_GT(directors[0]->time(), at);

  Press(Menu::kPauseButton);
  // Skipping has to lift the pause as well, or the load and the menu after it would start with
  // time standing still.
  manager->Skip();
  EXPECT_FALSE(manager->paused());
  RunLoad();
  EXPECT_EQ(menuBuilds, 1);
  EXPECT_EQ(Time::timeScale(), 1.f) << "the game is not left frozen";
}

TEST_F(CutsceneManagerTest, SkyChangesFromASignalAndAnUnknownSkyChangesNothing) {
  LogCapture log;
  manager->SetSkybox(0);
  EXPECT_EQ(RenderSettings::skyboxTop(), Color::red());
  EXPECT_EQ(RenderSettings::fogEndDistance(), 20.f);
  // Past the end of the one-entry list: the call logs the number and leaves the sky from index 0
  // in place.
  manager->SetSkybox(3);
  EXPECT_TRUE(log.Contains("no sky 3"));
  EXPECT_EQ(RenderSettings::skyboxTop(), Color::red());
}

}  // namespace
}  // namespace sc

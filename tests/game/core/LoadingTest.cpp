/*
 * Drives the loading screen through whole scene changes and checks what the player sees and when
 * the new scene takes over. A load fades the screen in, runs a progress bar, makes the advert
 * call, waits a second, activates the scene and fades out. The tests step frames until a condition
 * holds and compare elapsed real time with the sum of those stages. The in-game restart and home
 * actions are then checked through the same sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "game/core/InGame.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "tests/game/core/SceneFlowFixture.h"

namespace sc {
namespace {

class LoadingTest : public test::SceneFlowFixture {
 protected:
  // The instance is null until the first load creates it. Afterwards it persists and is merely
  // deactivated, so both conditions are needed.
  static bool ScreenUp() { return Loading::Inst() && Loading::Inst()->gameObject()->activeSelf(); }
};

TEST_F(LoadingTest, BarTextShowsWholePercentagesFromZero) {
  for (float time : {2.5f, 0.7f, 1.3f}) {
    SCOPED_TRACE(time);
    Enter("Gameplay");
    Loading::Load(SceneID::Race, time, AdFormat::NONE);
    ASSERT_NE(Loading::Inst(), nullptr);
    Text* label = Loading::Inst()->txt_progress.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "0 %");

    // Accepts 0, 1 to 99 without a leading zero, and 100, so a fraction such as "12.5 %" or a
    // padded "07 %" fails.
    const std::regex whole("^(0|[1-9][0-9]?|100) %$");
    std::vector<int> shown;
    while (ScreenUp()) {
      ASSERT_TRUE(std::regex_match(label->text(), whole)) << '"' << label->text() << '"';
      int value = std::stoi(label->text());
      // Several frames can show the same percentage. Dropping repeats leaves a list that must rise
      // strictly, so any step backwards is caught below.
      if (shown.empty() || shown.back() != value) shown.push_back(value);
      // The slider works on the same 0 to 100 scale as the text and holds the rounded number.
      EXPECT_FLOAT_EQ(Loading::Inst()->sdr_progress->value(), static_cast<float>(value));
      Frames(1);
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 0);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    // The last update shows the last step of the bar's single-precision clock.
    EXPECT_EQ(shown.back(), static_cast<int>(std::nearbyint(BarSteps(time).back() / time * 100.f)));
    EXPECT_EQ(ActiveScene(), "Race");
  }
}

TEST_F(LoadingTest, RunsItsMinimumDurationInRealTimeWhilePaused) {
  Enter("Gameplay");
  Time::timeScale(0);
  const float gameTime = Time::time();
  const double start = Time::realtimeSinceStartupAsDouble();
  Loading::Load(SceneID::Race, 2.5f, AdFormat::NONE);

  // The wait steps real time, so it makes progress although game time stands still. A result that
  // is not positive means the scene never changed.
  double activatedAfter = SecondsUntil([] { return ActiveScene() == "Race"; });
  ASSERT_GT(activatedAfter, 0) << "the paused game never left the scene";
  // Fade-in (50 steps of 0.02 s), the bar for 2.5 s, then the second after the advert call:
  // the background load finished long before, yet nothing activates earlier.
  EXPECT_GE(Time::realtimeSinceStartupAsDouble() - start, 1.0 + 2.5 + 1.0);
  EXPECT_EQ(Time::timeScale(), 0.f) << "the time scale stays 0 until the fade-out has ended";
  EXPECT_FLOAT_EQ(Time::time(), gameTime) << "game time must stand still while loading";

  ASSERT_GT(SecondsUntil([] { return !ScreenUp(); }), 0);
  // The fade-out adds another second to the 4.5 s before activation, making at least 5.5 s in
  // total.
  EXPECT_GE(Time::realtimeSinceStartupAsDouble() - start, 1.0 + 2.5 + 1.0 + 1.0);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_FLOAT_EQ(Loading::Inst()->group->alpha(), 0.f);
}

TEST_F(LoadingTest, ActivationWaitsForTheBarAndTheAdvert) {
  StartAds();
  Enter("Gameplay");
  LogCapture log;
  Loading::Load(SceneID::MainMenu, 2.5f, AdFormat::INTERSTITIAL);

  // The log line marks the moment of the advert call, which is the reference point for the timing
  // below.
  ASSERT_GT(SecondsUntil([&] { return log.Contains("Advertisement : ShowInterstitial"); }), 0);
  EXPECT_EQ(ActiveScene(), "Gameplay") << "activated before the advert call";
  EXPECT_EQ(Loading::Inst()->txt_progress->text(), "100 %") << "the bar has run in full";
  auto advert = TestAdvertScreen::current();
  ASSERT_TRUE(advert.has_value()) << "the interstitial was not shown";
  EXPECT_EQ(advert->format, "Interstitial");

  // Stops 0.1 s short of the full second. Activation must then follow within 0.2 s, which leaves a
  // small margin for frame steps.
  Seconds(0.9);
  EXPECT_EQ(ActiveScene(), "Gameplay") << "activated before the second after the advert";
  double rest = SecondsUntil([] { return ActiveScene() == "MainMenu"; });
  EXPECT_GE(rest, 0);
  EXPECT_LE(rest, 0.2);
  EXPECT_TRUE(ScreenUp()) << "the screen fades out over the new scene";
}

TEST_F(LoadingTest, ScreenIsCreatedOnceAndSurvivesSceneLoads) {
  Enter("Gameplay");
  Loading::Load(SceneID::Race, 2.5f, AdFormat::NONE);
  Loading* first = Loading::Inst();
  ASSERT_NE(first, nullptr);
  // The new scene becomes active while the screen is still fading out, so both conditions must
  // hold before the load counts as finished.
  ASSERT_GT(SecondsUntil([] { return !ScreenUp() && ActiveScene() == "Race"; }), 0);
  Loading::Load(SceneID::Desert, 2.5f, AdFormat::NONE);
  // Compared straight after the call and again once the load is over, so a replacement at either
  // point would be noticed.
  EXPECT_EQ(Loading::Inst(), first);
  ASSERT_GT(SecondsUntil([] { return !ScreenUp() && ActiveScene() == "Desert"; }), 0);
  EXPECT_EQ(Loading::Inst(), first);
}

class InGameTest : public test::SceneFlowFixture {};

TEST_F(InGameTest, RestartReloadsTheCurrentScene) {
  for (const char* scene : {"Gameplay", "Race"}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    // A restart leaves the scene name unchanged, so the name cannot prove a reload. This reference
    // turns false when the old scene's menu is destroyed, and that can.
    Ref<Menu> before = Menu::Inst();
    ASSERT_TRUE(before);
    InGame::Restart(AdFormat::INTERSTITIAL);
    ASSERT_GT(SecondsUntil([&] { return !before; }), 0) << "the scene was not reloaded";
    Frames(1);
    EXPECT_EQ(ActiveScene(), scene);
    EXPECT_NE(Menu::Inst(), nullptr);
    // Wait for the screen to go down so that the next round does not begin in the middle of this
    // load.
    ASSERT_GT(SecondsUntil([] { return !Loading::Inst()->gameObject()->activeSelf(); }), 0);
  }
}

TEST_F(InGameTest, HomeCompletesFromAPausedGame) {
  Enter("Gameplay");
  // Home is called here with the time scale at 0. It must complete regardless, and the scale must
  // be back at 1 once the screen has gone.
  Time::timeScale(0);
  InGame::Home(AdFormat::NONE);
  ASSERT_GT(SecondsUntil([] { return ActiveScene() == "MainMenu"; }), 0);
  ASSERT_GT(SecondsUntil([] { return !Loading::Inst()->gameObject()->activeSelf(); }), 0);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace sc

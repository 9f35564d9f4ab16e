/*
 * Boots the game headless from its start-up hooks and first scene, and checks where it ends up.
 * StartGame runs the hooks and requests the first scene; the tests then tick with SecondsUntil
 * until Settled reports that the expected scene is active and its loading object switched off.
 * Stored progress decides which scene follows, so it is set before StartGame. The log capture also
 * comes first, so that start-up lines are among those checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/MainThreadQueue.h"
#include "game/core/Splash.h"
#include "game/ui/Panel.h"
#include "tests/game/core/SceneFlowFixture.h"

namespace sc {
namespace {

// The application's start: the start-up hooks, then the first scene, ticked headless.
class SplashTest : public test::SceneFlowFixture {
 protected:
  static void StartGame() {
    MainThreadQueue::Init();
    Core::StartUp();
    Ads::InstallStartupHook();
    AudioManager::InstallStartupHook();
    ASSERT_TRUE(SceneManager::LoadSceneAsync("Splash"));
  }
  // The scene name alone is not enough: the loading object must also exist and be inactive, and
  // Inst() is tested before it is dereferenced.
  static bool Settled(const char* scene) {
    return ActiveScene() == scene && Loading::Inst() &&
           !Loading::Inst()->gameObject()->activeSelf();
  }
};

TEST_F(SplashTest, FirstRunLoadsDesertAndLaterRunsTheMainMenu) {
  struct Case {
    bool walkthroughDone;
    const char* expected;
  };
  for (const Case& c : {Case{false, "Desert"}, Case{true, "MainMenu"}}) {
    SCOPED_TRACE(c.expected);
    // Each pass needs its own engine, adverts, audio record and empty store, or the second would
    // inherit the first one's progress and music count.
    Engine::Reset();
    ResetAds();
    Audio::headless().Clear();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    if (c.walkthroughDone) Core::AssemblyWalkthrough(true);
    LogCapture log;
    StartGame();

    ASSERT_GT(SecondsUntil([&] { return Settled(c.expected); }), 0) << ActiveScene();
    EXPECT_TRUE(log.Contains("Advertisement : Initialize : DevMode = True"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    // The sum is 1 whichever track the scene uses, so it catches both a missing track and one
    // started twice.
    EXPECT_EQ(Audio::headless().CountOf("music_desert") + Audio::headless().CountOf("music_menu"),
              1)
        << "the scene's music plays once the sound manager exists";
  }
}

TEST_F(SplashTest, PlayingFromTheMenuShowsTheAppOpenAdvertAfterTheBar) {
  Core::AssemblyWalkthrough(true);
  LogCapture log;
  StartGame();
  ASSERT_GT(SecondsUntil([] { return Settled("MainMenu"); }), 0);
  ASSERT_NE(Panel::active(), nullptr);
  EXPECT_EQ(Panel::active()->id(), Panel::ID::Home);

  Loading::Load(SceneID::Gameplay, 2.5f, AdFormat::APPOPENAD);
  bool shown = false;
  ASSERT_GT(SecondsUntil([&] {
              auto advert = TestAdvertScreen::current();
              // Latched on each poll, because the advert may be gone again by the time the scene
              // has settled.
              shown = shown || (advert && advert->format == "App open");
              return Settled("Gameplay");
            }),
            0);
  EXPECT_TRUE(shown) << "the test advert never came on screen";
  EXPECT_TRUE(log.Contains("Advertisement : ShowAppOpen"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sc

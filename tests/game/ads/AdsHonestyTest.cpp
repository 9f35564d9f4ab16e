// Adverts that keep faith with the player: a full-screen advert never lands in the middle of a
// level (only at the scene changes), and a rewarded video watched to the end pays even when the
// game lost focus while it played.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ads/Ads.h"
#include "game/modes/Mode.h"
#include "tests/game/ads/AdsFixture.h"

namespace sc {
namespace {

using ID = AdsNetwork::ID;

class AdsHonestyTest : public test::AdsFixture {};

TEST_F(AdsHonestyTest, FullScreenAdvertsWaitForASceneChangeWhileALevelIsInPlay) {
  struct Case {
    const char* name;
    bool inPlay;
    bool viaLoadingScreen;
    AdFormat format;
    bool shown;
  } cases[] = {
      {"interstitial from the pause screen", true, false, AdFormat::INTERSTITIAL, false},
      {"app-open from the pause screen", true, false, AdFormat::APPOPENAD, false},
      {"interstitial after the loading bar", true, true, AdFormat::INTERSTITIAL, true},
      {"app-open after the loading bar", true, true, AdFormat::APPOPENAD, true},
      {"interstitial in the menus (the exit pop-up)", false, false, AdFormat::INTERSTITIAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartAds();
    // A running mode is a level in play; its own start (the player, the score) is not needed.
    if (c.inPlay) GameObject::Create("Mode")->AddComponent<Mode>()->enabled(false);
    ASSERT_EQ(Ads::inPlay(), c.inPlay);
    LogCapture log;
    if (c.viaLoadingScreen) {
      EXPECT_TRUE(Ads::Show(c.format));
    } else if (c.format == AdFormat::INTERSTITIAL) {
      Ads::ShowInterstitial();
    } else {
      Ads::ShowAppOpen();
    }
    EXPECT_EQ(TestAdvertScreen::busy(), c.shown);
    EXPECT_EQ(log.Contains("held back: a level is in play"), !c.shown);
    Seconds(3);
  }
}

TEST_F(AdsHonestyTest, ARewardedVideoWatchedToTheEndPaysAfterTheGameLostFocus) {
  struct Case {
    const char* name;
    ID network;
    bool framesWhilePaused;  // the video plays on while the game is in the background
  } cases[] = {
      {"first network, the game frozen meanwhile", ID::GOOGLEADS, false},
      {"first network, the advert finishing in the background", ID::GOOGLEADS, true},
      {"second network, the game frozen meanwhile", ID::VIDEOADS, false},
      {"second network, the advert finishing in the background", ID::VIDEOADS, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartAds();
    int paid = 0;
    Ads::ShowRewarded([&] { ++paid; }, {c.network});
    ASSERT_TRUE(TestAdvertScreen::busy());
    Frames(5);
    Engine::Pause(true);  // the player switched away (a call, the home button)
    if (c.framesWhilePaused) Seconds(3);
    Engine::Pause(false);
    Seconds(3);
    EXPECT_FALSE(TestAdvertScreen::busy());
    EXPECT_EQ(paid, 1) << "the reward is paid, once";
    Seconds(2);
    EXPECT_EQ(paid, 1);
  }
}

}  // namespace
}  // namespace sc

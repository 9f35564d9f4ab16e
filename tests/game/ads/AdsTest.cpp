/*
 * Drives the advert facade through both adapters and their simulators, ticking frames by hand, and
 * checks the screen, the log and the reward callbacks. StartAds applies the settings and runs the
 * start-up until the preloads have landed. A request then goes through the networks in priority
 * order, or to just the ones it names, and a full-screen advert takes the single TestAdvertScreen.
 * Results come back during later frames, so most checks follow a wait. The simulators, the job
 * queue and the active banner are static state, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/JsonAsset.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"
#include "game/ads/GoogleAds.h"
#include "game/ads/TestAdvertOverlay.h"
#include "game/ads/VideoAds.h"
#include "tests/game/ads/AdsFixture.h"

namespace sc {
namespace {

using ID = AdsNetwork::ID;

class AdsTest : public test::AdsFixture {};

TEST_F(AdsTest, OfflineStartUpRetriesEveryFiveSecondsThenInitialisesOnce) {
  LogCapture log;
  Platform::internetReachability(NetworkReachability::NotReachable);
  Ads::Inst();
  Configure(Fast(), Fast());
  Ads::StartUp();
  Seconds(12);  // attempts at 0, 5 and 10 s
  EXPECT_EQ(CountExact(log, "Advertisement : Internet Not Connected"), 3);
  // While offline the start-up must not get as far as the adapters.
  EXPECT_EQ(CountExact(log, "GOOGLEADS : Initialize"), 0);

  Platform::internetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  // This runs from 12 s to 22 s. The next retry is due at 15 s and finds the device online; a
  // further one would fall at 20 s, so the counts of 1 below also show that retrying stops after
  // success.
  Seconds(10);
  EXPECT_EQ(CountExact(log, "Advertisement : Internet Not Connected"), 3);
  EXPECT_EQ(CountExact(log, "Advertisement : Initialize : DevMode = True"), 1);
  EXPECT_EQ(CountExact(log, "GOOGLEADS : Initialize"), 1);
  EXPECT_EQ(CountExact(log, "VIDEOADS : Initialize"), 1);
  EXPECT_TRUE(Network(ID::GOOGLEADS)->isInitialized());
  EXPECT_TRUE(Network(ID::VIDEOADS)->isInitialized());
}

TEST_F(AdsTest, StartUpReplacesEntriesByAdaptersAndPreloads) {
  Ads* ads = StartAds();
  ASSERT_EQ(ads->config.networks.size(), 2u);
  // The asset's network entries are swapped for the concrete adapters in place, so the list keeps
  // its size and order.
  EXPECT_NE(std::dynamic_pointer_cast<GoogleAds>(ads->config.networks[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<VideoAds>(ads->config.networks[1]), nullptr);
  auto google = Network(ID::GOOGLEADS), video = Network(ID::VIDEOADS);
  EXPECT_TRUE(google->HasInterstitial() && google->HasRewarded() && google->HasAppOpen());
  EXPECT_TRUE(video->HasBanner() && video->HasInterstitial() && video->HasRewarded());
  EXPECT_FALSE(video->HasAppOpen());
  EXPECT_TRUE(Ads::HasRewarded());
}

TEST_F(AdsTest, InterstitialTriesThePriorityOrderAndRefillsOnARefusal) {
  AdsSimulatorSettings noFill = Fast();
  noFill.fill = 0;
  Ads* ads = StartAds(Fast(), noFill);
  // The order is turned round so that the network without adverts is asked first and the request
  // has to fall through.
  ads->config.Priorities = {{AdFormat::INTERSTITIAL, {ID::VIDEOADS, ID::GOOGLEADS}}};
  ASSERT_FALSE(Network(ID::VIDEOADS)->HasInterstitial());
  ASSERT_TRUE(Network(ID::GOOGLEADS)->HasInterstitial());

  LogCapture log;
  EXPECT_TRUE(Ads::Show(AdFormat::INTERSTITIAL));
  const int videoAsked = LineIndex(log, "VIDEOADS : ShowInterstitial");
  const int refill = LineIndex(log, "GOOGLEADS : LoadInterstitial", videoAsked);
  const int videoRefill = LineIndex(log, "VIDEOADS : LoadInterstitial", videoAsked);
  const int googleAsked = LineIndex(log, "GOOGLEADS : ShowInterstitial");
  ASSERT_GE(videoAsked, 0);
  // The refusal sets off reloads on both networks, not just the one that refused, and the first
  // network's reload is logged before that network is asked to show.
  EXPECT_GT(refill, videoAsked);
  EXPECT_GT(videoRefill, videoAsked);
  EXPECT_GT(googleAsked, refill);
  ASSERT_TRUE(TestAdvertScreen::current());
  EXPECT_EQ(TestAdvertScreen::current()->network, "GoogleAds");

  // The overlay covers the start for 2 s of game time; the time scale 0 of a scene change
  // holds it.
  ASSERT_TRUE(ads->_Lock);
  Frames(1);
  EXPECT_TRUE(ads->_Lock->activeSelf());
  SceneManager::AddToBuild("Next", [](Scene&) {});
  auto change = SceneManager::LoadSceneAsync("Next");
  // Holding back activation keeps the scene change in progress, so the 3 s that follow are spent
  // inside it. They exceed the overlay's 2 s, yet it must stay up.
  change->allowSceneActivation(false);
  Time::timeScale(0);
  Seconds(3);
  EXPECT_TRUE(ads->_Lock->activeSelf());
  change->allowSceneActivation(true);
  Frames(1);
  Time::timeScale(1);
  // With the time scale back at 1 the overlay finishes its 2 s of game time; the 3 s spent at
  // scale 0 did not count.
  Seconds(2.1);
  EXPECT_FALSE(ads->_Lock->activeSelf());
}

TEST_F(AdsTest, OverlayOnAScreenHeldAtTimeScaleZeroGoesAfterTwoRealSeconds) {
  // The result and pause screens hold the game at time scale 0 without a scene change: the
  // cover must not stay there and swallow every tap.
  StartAds();
  Ads* ads = Ads::Inst();
  ASSERT_TRUE(ads);
  Time::timeScale(0);
  ASSERT_TRUE(Ads::Show(AdFormat::INTERSTITIAL));
  ASSERT_TRUE(ads->_Lock);
  Frames(1);
  EXPECT_TRUE(ads->_Lock->activeSelf());
  // No scene change is in progress here, so real time counts: the overlay is still up after 1.5 s
  // and gone after 2.2 s.
  Seconds(1.5);
  EXPECT_TRUE(ads->_Lock->activeSelf());
  Seconds(0.7);
  EXPECT_FALSE(ads->_Lock->activeSelf());
  Time::timeScale(1);
}

TEST_F(AdsTest, OnlyTheThreeShownFormatsAnswerShow) {
  StartAds();
  const struct {
    AdFormat format;
    bool answer;
  } cases[] = {{AdFormat::NONE, false},
               {AdFormat::REWARDED, false},
               {AdFormat::BANNER, true},
               {AdFormat::INTERSTITIAL, true},
               {AdFormat::APPOPENAD, true}};
  for (const auto& c : cases) {
    // Just five frames pass between cases, so without this reset the one-second interstitial would
    // still hold the screen when the app-open advert is asked for.
    TestAdvertScreen::Reset();
    EXPECT_EQ(Ads::Show(c.format), c.answer) << static_cast<int>(c.format);
    // A banner answers true as well, but it must not occupy the full-screen slot.
    const bool fullScreen = c.format == AdFormat::INTERSTITIAL || c.format == AdFormat::APPOPENAD;
    EXPECT_EQ(TestAdvertScreen::busy(), fullScreen) << static_cast<int>(c.format);
    Frames(5);
  }
}

TEST_F(AdsTest, OverrideTriesOnlyTheNamedNetwork) {
  AdsSimulatorSettings noFill = Fast();
  noFill.fill = 0;
  StartAds(noFill, Fast());  // only the second network holds adverts
  LogCapture log;
  // The second network has an advert ready, but naming the first confines the request to it, so
  // nothing shows. The empty list further down brings back the normal order, and the second
  // network then serves it.
  Ads::ShowRewarded({}, {ID::GOOGLEADS});
  EXPECT_FALSE(TestAdvertScreen::busy());
  EXPECT_EQ(LineIndex(log, "VIDEOADS : ShowRewarded"), -1);
  Ads::ShowRewarded({}, {});
  ASSERT_TRUE(TestAdvertScreen::current());
  EXPECT_EQ(TestAdvertScreen::current()->network, "VideoAds");
}

TEST_F(AdsTest, SecondNetworkHasNoAppOpenAndAskingItRefillsAllNetworks) {
  StartAds();
  LogCapture log;
  // Called on the adapter itself, so the refusal and the reloads come from there and not from the
  // facade's walk through the networks. The reload request is logged even for the network that has
  // no such format.
  EXPECT_FALSE(Network(ID::VIDEOADS)->ShowAppOpen());
  EXPECT_GE(LineIndex(log, "GOOGLEADS : LoadAppOpen"), 0);
  EXPECT_GE(LineIndex(log, "VIDEOADS : LoadAppOpen"), 0);
}

// Rewards: who reports it, whether the video was watched to the end, and where it runs.
TEST_F(AdsTest, CompletedRewardIsGrantedOnceOnTheMainThreadAndSkippedNever) {
  const struct {
    ID network;
    float completion;
    int granted;
  } cases[] = {
      {ID::GOOGLEADS, 1, 1}, {ID::GOOGLEADS, 0, 0}, {ID::VIDEOADS, 1, 1}, {ID::VIDEOADS, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.network)) + " completion " + std::to_string(c.completion));
    // Each row gets a fresh world, so an advert or a late reward from the previous row cannot be
    // counted in this one.
    TearDown();
    SetUp();
    AdsSimulatorSettings s = Fast();
    s.completion = c.completion;
    StartAds(s, s);
    int granted = 0;
    bool onMain = true;
    Ads::ShowRewarded(
        [&] {
          ++granted;
          onMain = onMain && MainThread::IsMainThread();
        },
        {c.network});
    ASSERT_TRUE(TestAdvertScreen::busy());
    // Three seconds cover the one-second advert and leave time for the result to travel from the
    // worker to the main thread.
    Seconds(3);
    EXPECT_FALSE(TestAdvertScreen::busy());
    EXPECT_EQ(granted, c.granted);
    EXPECT_TRUE(onMain);
    Seconds(2);  // nothing arrives later
    EXPECT_EQ(granted, c.granted);
  }
}

TEST_F(AdsTest, ClosingATestAdvertEarlySkipsItsReward) {
  StartAds();
  int granted = 0;
  // Completion is left at its default of 1, so the early close is what withholds the reward here.
  Ads::ShowRewarded([&] { ++granted; }, {ID::VIDEOADS});
  ASSERT_TRUE(TestAdvertScreen::current()) << "the rewarded advert was not shown";
  EXPECT_EQ(TestAdvertScreen::current()->network, "VideoAds");
  Frames(5);
  ASSERT_TRUE(TestAdvertScreen::busy()) << "the advert ended before it was closed";
  TestAdvertScreen::Close();
  Seconds(2);
  EXPECT_FALSE(TestAdvertScreen::busy());
  EXPECT_EQ(granted, 0);
}

TEST_F(AdsTest, OnlyTheLatestOfTwoRewardedRequestsIsGranted) {
  StartAds();
  LogCapture log;
  int first = 0, second = 0;
  Ads::ShowRewarded([&] { ++first; });
  ASSERT_TRUE(TestAdvertScreen::busy());
  Ads::ShowRewarded([&] { ++second; });  // the screen is taken: nothing new shows
  Seconds(3);
  // One video plays, yet the second request is paid: its action replaced the first one's, and the
  // running video's completion then ran whichever action was held.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The second request fell through to the second network, whose SDK refused it.
  EXPECT_TRUE(
      log.Contains("VideoAds : OnShowFailure : Rewarded_Android : Reason : ALREADY_SHOWING"
                   " : Message : Another advert is already showing"));
}

class AdsBannerTest : public test::AdsFixture {};

TEST_F(AdsBannerTest, HigherPriorityNetworkTakesTheBannerOver) {
  StartAds();
  // The cast gives access to the adapter's own banner object, which the base pointer does not
  // offer here.
  auto google = std::static_pointer_cast<GoogleAds>(Network(ID::GOOGLEADS));
  auto video = Network(ID::VIDEOADS);
  // The argument names the network whose banner is spared. NONE clears them all, so the second
  // network can show its own without being refused.
  Ads::HideBanner(ID::NONE);
  ASSERT_TRUE(video->ShowBanner());
  // The test records the second network as active itself; the first network's takeover below then
  // updates the record on its own.
  AdsNetwork::ActiveBanner(ID::VIDEOADS);
  Frames(2);
  ASSERT_TRUE(VideoAdsSimulator::bannerVisible());

  EXPECT_TRUE(google->ShowBanner());
  EXPECT_EQ(AdsNetwork::ActiveBanner(), ID::GOOGLEADS);
  EXPECT_FALSE(VideoAdsSimulator::bannerVisible());
  EXPECT_TRUE(google->banner->visible());
}

TEST_F(AdsBannerTest, LowerPriorityNetworkIsRefusedWhileTheHigherOneShows) {
  StartAds();
  auto google = std::static_pointer_cast<GoogleAds>(Network(ID::GOOGLEADS));
  auto video = Network(ID::VIDEOADS);
  ASSERT_TRUE(video->HasBanner());
  // Naming the first network leaves its banner up, as the next check confirms.
  Ads::HideBanner(ID::GOOGLEADS);
  ASSERT_TRUE(google->banner->visible());

  EXPECT_FALSE(video->ShowBanner());
  EXPECT_EQ(AdsNetwork::ActiveBanner(), ID::GOOGLEADS);
  // Another test gives the second network's banner two frames to appear, so the same wait comes
  // before concluding that it stayed hidden.
  Frames(2);
  EXPECT_FALSE(VideoAdsSimulator::bannerVisible());
  EXPECT_TRUE(google->banner->visible());
}

TEST_F(AdsBannerTest, FullScreenAdvertHidesTheBannerUntilTheOverlayEnds) {
  StartAds();
  auto google = std::static_pointer_cast<GoogleAds>(Network(ID::GOOGLEADS));
  ASSERT_TRUE(google->banner->visible());
  Ads::ShowInterstitial();
  Frames(1);
  EXPECT_FALSE(google->banner->visible());
  EXPECT_EQ(AdsNetwork::ActiveBanner(), ID::NONE);
  // The advert itself ends after 1 s, but the banner comes back with the end of the 2 s overlay,
  // so the wait goes just past that.
  Seconds(2.1);
  EXPECT_TRUE(google->banner->visible());
}

TEST_F(AdsTest, RequestsAreRefusedWhileOffline) {
  StartAds();
  // The device goes offline after the preloads have landed, so the refusal is down to the
  // connection and not to a lack of adverts.
  Platform::internetReachability(NetworkReachability::NotReachable);
  LogCapture log;
  int granted = 0;
  Ads::ShowRewarded([&] { ++granted; });
  Seconds(2);
  EXPECT_FALSE(TestAdvertScreen::busy());
  EXPECT_EQ(granted, 0);
  EXPECT_GE(CountExact(log, "Advertisement : Skipping Reason = Internet not connected"), 2);
}

TEST_F(AdsTest, StartUpIsQueuedOnceAfterTheFirstSceneLoads) {
  LogCapture log;
  Ads::InstallStartupHook();
  // Installing twice must still give a single start-up.
  Ads::InstallStartupHook();
  SceneManager::AddToBuild("AdsTestScene", [](Scene&) {});
  Frames(5);
  EXPECT_FALSE(log.Contains("Advertisement : Initialize : DevMode"));
  SceneManager::LoadScene("AdsTestScene");
  Frames(5);
  // A second scene load checks that the hook responds to the first one alone; the count below must
  // stay at 1.
  SceneManager::LoadScene("AdsTestScene");
  Frames(5);
  EXPECT_EQ(CountExact(log, "Advertisement : Initialize : DevMode = True"), 1);
  ASSERT_NE(Ads::Inst(), nullptr);
  ASSERT_TRUE(Ads::Inst()->_Lock);
  EXPECT_FALSE(Ads::Inst()->_Lock->activeSelf());
}

TEST_F(AdsTest, BadNetworkEntryIsAnErrorWithItsPlaceAndLeavesTheAssetAsItWas) {
  Ads* ads = Ads::Inst();
  ASSERT_NE(ads, nullptr);
  // Copies the list of shared pointers, so the final comparison demands the very same network
  // objects, not merely equal ones.
  const auto before = ads->config.networks;
  auto error = LoadJsonText(*ads, R"({"config": {"networks": [{"NetworkID": "GOOGLEADS"},
      {"NetworkID": "ADCOLONY"}]}})",
                            "Ads.json");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->line, 2);
  EXPECT_NE(error->field.find("networks[1].NetworkID"), std::string::npos) << error->field;
  EXPECT_EQ(ads->config.networks, before);
}

class TestAdvertOverlayTest : public test::AdsFixture {};

TEST_F(TestAdvertOverlayTest, ShowsTheAdvertAndItsCloseButtonSkipsIt) {
  AdsSimulatorSettings s = Fast();
  s.showDuration = 5;
  s.autoClose = false;  // as in the windowed app
  StartAds(s, s);
  TestAdvertOverlay* overlay = TestAdvertOverlay::Inst();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->pnl_Advert->activeSelf());

  int granted = 0;
  Ads::ShowRewarded([&] { ++granted; }, {ID::VIDEOADS});
  Seconds(1);
  EXPECT_TRUE(overlay->pnl_Advert->activeSelf());
  EXPECT_EQ(overlay->txt_Network->text(), "VideoAds test advert");
  // One of the advert's 5 seconds has passed, so the countdown reads 4.
  EXPECT_EQ(overlay->txt_Countdown->text(), "Ends in 4");
  // That makes 7 s in all against a duration of 5 s; with autoClose off the advert keeps the
  // screen.
  Seconds(6);  // the countdown ran out; the advert waits for its close button
  EXPECT_TRUE(TestAdvertScreen::busy());
  // The same button has two outcomes, depending on the countdown: pressed after it ran out, the
  // reward is paid; pressed 1 s into the second advert, it is not.
  overlay->btn_Close->GetComponent<Button>()->onClick.Invoke();
  Frames(3);
  EXPECT_FALSE(overlay->pnl_Advert->activeSelf());
  EXPECT_EQ(granted, 1);  // watched to the end

  Ads::ShowRewarded([&] { ++granted; }, {ID::VIDEOADS});
  Seconds(1);
  overlay->btn_Close->GetComponent<Button>()->onClick.Invoke();
  Frames(3);
  EXPECT_FALSE(TestAdvertScreen::busy());
  EXPECT_EQ(granted, 1);  // closed early: skipped
}

TEST_F(AdsTest, BadDeveloperSettingsAreReportedAndReplacedByDefaults) {
  Ads* ads = Ads::Inst();
  ASSERT_NE(ads, nullptr);
  LogCapture log;
  ads->Developer.fill = 3;
  // Called by hand so that the changed settings are checked again. The value 3 lies outside 0 to
  // 1, and the default fill of 1 is used in its place.
  ads->OnLoaded();
  EXPECT_TRUE(
      log.Contains("Advertisement : Developer settings ignored : fill must be from 0 to 1"));
  EXPECT_FLOAT_EQ(GoogleAdsSimulator::settings().fill, 1.f);
}

}  // namespace
}  // namespace sc

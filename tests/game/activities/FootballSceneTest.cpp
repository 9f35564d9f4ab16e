// The ways into the football game in the real gameplay scene, played the way a player does:
// walking onto the pitch's penalty spot and taking its offer, or pressing the use button at
// one of the city's ball-game spots; each needs a rewarded video, and an unavailable video
// starts nothing. In the game, scripted drags shoot; leaving puts the robot back.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/activities/ActivityRegistry.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballGame.h"
#include "game/activities/FootballTrigger.h"
#include "game/activities/RandomInteractable.h"
#include "game/core/Manager.h"
#include "game/core/Menu.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"
#include "game/shapes/RobotControls.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

class FootballSceneTest : public test::UiFixture {
 protected:
  // The gameplay scene with the robot in play and the advertising up, filled or not.
  void Play(float videoFill) {
    AdsSimulatorSettings s = Fast();
    s.fill = videoFill;
    StartAds(s, s);
    EnterWithPopUps("Gameplay");
    ASSERT_TRUE(FramesUntil(
        [] {
          return Robot() && RobotControls::Inst() &&
                 RobotControls::Inst()->gameObject()->activeInHierarchy();
        },
        600));
    Frames(30);
  }

  static PlayerRobot* Robot() {
    auto* robot = dynamic_cast<PlayerRobot*>(PlayerController::active());
    return robot && robot->gameObject()->activeInHierarchy() ? robot : nullptr;
  }

  // Puts the robot at `at` (as if it had walked there) and lets the triggers see it.
  static void MoveRobot(const Vector3& at) {
    PlayerRobot* robot = Robot();
    ASSERT_NE(robot, nullptr);
    if (auto* rb = robot->GetComponent<Rigidbody>()) {
      rb->position(at);
      rb->velocity(Vector3::zero());
    } else {
      robot->transform()->position(at);
    }
    Frames(30);
  }

  static RandomInteractable* BallGameSpot() {
    Manager* m = Manager::Inst();
    if (!m || !m->Interactables) return nullptr;
    for (Transform* t : m->Interactables->transform()->children())
      if (auto* spot = t->gameObject()->GetComponent<RandomInteractable>();
          spot && spot->activityType == RandomInteractable::InteractableType::BallGame)
        return spot;
    return nullptr;
  }

  // The advert's fade lies over the screen for a moment after the video; then the game's
  // drag area is what a finger meets.
  static void WaitForTheAimPad() {
    ASSERT_TRUE(FramesUntil(
        [] {
          GameObject* target = EventSystem::PressTargetAt({640, 180});
          return target && target->name() == "AimPad";
        },
        400));
  }

  // Three drags: two into the corners, one at the keeper.
  void TakeThreeShots(FootballGame* game) {
    WaitForTheAimPad();
    const Vector2 aims[] = {{80, 80}, {0, 70}, {-80, 80}};
    int id = 7;
    for (const Vector2& aim : aims) {
      ASSERT_TRUE(FramesUntil([game] { return !game->ball->isShoot && !game->ball->kick; }, 400));
      const Vector2 from{640, 180};
      finger->Press(id, from);
      Frames(1);
      finger->Drag(id, from + aim, 4);
      Frames(1);
      finger->Release(id);
      ++id;
      ASSERT_TRUE(FramesUntil([game] { return game->ball->isShoot; }, 60)) << "the drag kicks";
      Seconds(4.5);
    }
  }

  static void ExpectBackInTheCity(const Vector3& where) {
    ASSERT_TRUE(FramesUntil([] { return Robot() != nullptr; }, 300));
    Frames(30);
    EXPECT_EQ(FootballGame::Inst(), nullptr);
    EXPECT_TRUE(Menu::Inst()->gameObject()->activeSelf());
    const Vector3 at = Robot()->transform()->position();
    EXPECT_LT(Vector3(at.x - where.x, 0, at.z - where.z).magnitude(), 1.5f);
  }
};

TEST_F(FootballSceneTest, ThePitchOffersTheGameForAVideoAndTheRobotComesBack) {
  LogCapture log;
  Play(1.f);
  TriggerHandler* pitch = TriggerHandler::Inst();
  ASSERT_NE(pitch, nullptr);
  EXPECT_FALSE(pitch->FootBallPanel->activeSelf());
  const Vector3 spot = pitch->transform()->position() + Vector3{0.5f, 0.2f, 0.5f};
  MoveRobot(spot);
  ASSERT_TRUE(pitch->FootBallPanel->activeSelf()) << "standing on the spot shows the offer";
  Tap("btn_FootballPlay");
  ASSERT_TRUE(pitch->Panel->activeSelf());
  Tap("btn_FootballWatch");
  ASSERT_TRUE(FramesUntil([] { return FootballGame::Inst() != nullptr; }, 400));
  FootballGame* game = FootballGame::Inst();
  ASSERT_TRUE(FramesUntil([] { return Robot() == nullptr; }, 300)) << "the robot is hidden";
  EXPECT_FALSE(Menu::Inst()->gameObject()->activeSelf());

  TakeThreeShots(game);
  EXPECT_EQ(game->shots, 3);
  EXPECT_GE(game->_score, 1) << "a corner beats the keeper";
  EXPECT_LT(game->_score, 3);
  Tap("btn_FootballLeave");
  ExpectBackInTheCity(spot);
  // Back on the spot, the offer waits until the robot has stepped off it and come back.
  EXPECT_FALSE(pitch->FootBallPanel->activeSelf());
  MoveRobot(spot + Vector3{6, 0, 0});
  MoveRobot(spot);
  EXPECT_TRUE(pitch->FootBallPanel->activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FootballSceneTest, ABallGameSpotStartsTheGameThroughTheUseButton) {
  LogCapture log;
  Play(1.f);
  RandomInteractable* spot = BallGameSpot();
  ASSERT_NE(spot, nullptr);
  ASSERT_TRUE(spot->ren->gameObject()->activeSelf()) << "an available activity shows its marker";
  const Vector3 at = spot->transform()->position() + Vector3{0, 0.3f, 0};
  MoveRobot(at);
  Button* use = RobotControls::Inst()->btnUse.get();
  ASSERT_TRUE(use->gameObject()->activeInHierarchy());
  EXPECT_EQ(use->transform()->Find("Icon")->gameObject()->GetComponent<Image>()->sprite().shape,
            "icon:kick");
  Tap("btn_Use");
  ASSERT_EQ(ShownPopUp(), PopUp::ID::WatchVideo);
  Tap("btn_Yes");
  ASSERT_TRUE(FramesUntil([] { return FootballGame::Inst() != nullptr; }, 400));
  FootballGame* game = FootballGame::Inst();
  ASSERT_TRUE(FramesUntil([] { return Robot() == nullptr; }, 300));
  // One scored drag is enough here; then straight back to the spot.
  WaitForTheAimPad();
  ASSERT_TRUE(FramesUntil([game] { return !game->ball->isShoot && !game->ball->kick; }, 400));
  finger->Press(3, {640, 180});
  finger->Drag(3, {720, 260}, 4);
  finger->Release(3);
  Seconds(3);
  EXPECT_EQ(game->_score, 1);
  Tap("btn_FootballLeave");
  ExpectBackInTheCity(at);
  EXPECT_TRUE(spot->ren->gameObject()->activeSelf()) << "the spot stays for another go";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FootballSceneTest, AnUnavailableVideoLeavesTheSpotAsItWas) {
  Play(0.f);
  RandomInteractable* spot = BallGameSpot();
  ASSERT_NE(spot, nullptr);
  MoveRobot(spot->transform()->position() + Vector3{0, 0.3f, 0});
  Button* use = RobotControls::Inst()->btnUse.get();
  ASSERT_TRUE(use->gameObject()->activeInHierarchy());
  Tap("btn_Use");
  ASSERT_EQ(ShownPopUp(), PopUp::ID::WatchVideo);
  Tap("btn_Yes");
  Seconds(5);
  // The player is told why nothing started; the message goes away with its OK.
  ASSERT_EQ(ShownPopUp(), PopUp::ID::Message);
  Tap("btn_Yes");
  Frames(5);
  EXPECT_EQ(FootballGame::Inst(), nullptr);
  EXPECT_NE(Robot(), nullptr);
  EXPECT_TRUE(use->gameObject()->activeInHierarchy()) << "the offer is still there";
  EXPECT_EQ(RandomInteractable::offering(), spot);
  // And it still works once a video is there.
  VideoAdsSimulator::settings(Fast());
  GoogleAdsSimulator::settings(Fast());
  Ads::LoadRewarded();
  Frames(20);
  Tap("btn_Use");
  Tap("btn_Yes");
  EXPECT_TRUE(FramesUntil([] { return FootballGame::Inst() != nullptr; }, 400));
}

TEST_F(FootballSceneTest, SpotsOfActivitiesMissingFromTheBuildStayQuiet) {
  Play(1.f);
  Manager* m = Manager::Inst();
  ASSERT_NE(m, nullptr);
  // Every kind of spot the city has is an activity of this build, and each spot has one
  // offer, so no two triggers fight over the use button.
  for (Transform* t : m->Interactables->transform()->children()) {
    auto* spot = t->gameObject()->GetComponent<RandomInteractable>();
    if (!spot) continue;
    EXPECT_EQ(t->gameObject()->GetComponents<RandomInteractable>().size(), 1u);
    EXPECT_EQ(t->GetComponentsInChildren<Collider>().size(), 1u) << t->gameObject()->name();
    EXPECT_TRUE(ActivityRegistry::Has(spot->activity())) << t->gameObject()->name();
    EXPECT_TRUE(spot->ren->gameObject()->activeSelf()) << t->gameObject()->name();
  }
  // One taken out of the build: its spots offer nothing; the others still do.
  ActivityRegistry::Register("RescueMission", {});
  int quiet = 0;
  for (Transform* t : m->Interactables->transform()->children()) {
    auto* spot = t->gameObject()->GetComponent<RandomInteractable>();
    if (!spot) continue;
    MoveRobot(t->position() + Vector3{0, 0.3f, 0});
    const bool offered = RobotControls::Inst()->btnUse->gameObject()->activeInHierarchy();
    EXPECT_EQ(offered, ActivityRegistry::Has(spot->activity())) << t->gameObject()->name();
    if (!offered) ++quiet;
    MoveRobot(t->position() + Vector3{0, 0.3f, 8.f});
  }
  EXPECT_GT(quiet, 0);
  // The registry's own contract: an unknown name is an error that starts nothing.
  LogCapture log;
  EXPECT_FALSE(ActivityRegistry::Start("NoSuchActivity", {}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace sc

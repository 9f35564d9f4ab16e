// The penalty game on its own, on a flat field: shots into the corners beat the keeper, shots
// at him are saved, three goals end the game, and input during a kick changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "content/activities/FootballPitch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballGame.h"
#include "game/activities/FootballTrajectory.h"
#include "game/activities/Goalkeeper.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class FootballGameTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The drags below are given in screen positions, with x = 640 as the middle of a 1280 wide
    // screen, so the size is fixed before a game is built.
    Canvas::screenSize(Vector2{1280, 720});
  }

  // The goal at the origin, its mouth facing +z; the penalty spot 5.5 m out.
  static FootballGame* MakeGame() {
    GameObject* ground = GameObject::Create("Ground");
    auto* box = ground->AddComponent<BoxCollider>();
    // Half of the 1 m height lies above the centre at y = -0.5, which puts the top face at y = 0,
    // level with the goal's origin.
    box->center({0, -0.5f, 0});
    box->size({100, 1, 100});
    FootballGame* game = content::BuildFootballGame(Vector3::zero(), Quaternion::identity());
    Frames(2);
    return game;
  }

  // A drag on the screen of `aim` reference pixels, from the lower middle of the screen.
  static void Drag(FootballGame* game, Vector2 aim) {
    // The shot depends on the offset from the press, not on where the finger is. An aim of {80,
    // 80} presses at {640, 200}, passes {680, 240} and releases at {720, 280}. No frame runs in
    // between, so a caller has to tick before the kick can proceed.
    const Vector2 from{640, 200};
    game->AimPress(from);
    game->AimDrag(from + aim * 0.5f);
    game->AimDrag(from + aim);
    game->AimRelease(from + aim);
  }

  // Ticks until the ball goes in or the game puts it back on the spot; what the shot came to.
  static FootBall::Outcome Resolve(FootballGame* game, double seconds = 8) {
    FootBall* ball = game->ball.get();
    // Holds the outcome seen on the latest frame of flight, because the ball is no longer in
    // flight when its return to the spot is noticed. During the run-up isShoot is false and this
    // is still None, so the loop keeps waiting instead of taking the waiting ball for a finished
    // shot. A shot that never starts gives None after the time limit.
    FootBall::Outcome last = FootBall::Outcome::None;
    for (double t = 0; t < seconds; t += 0.02) {
      Frames(1);
      if (ball->goal) return FootBall::Outcome::Goal;
      if (ball->isShoot)
        last = ball->outcome();
      else if (last != FootBall::Outcome::None)
        return last;
    }
    return last;
  }
};

TEST_F(FootballGameTest, CornersBeatTheKeeperAndShotsAtHimAreSaved) {
  struct Case {
    const char* what;
    Vector2 aim;
    FootBall::Outcome outcome;
  };
  const Case cases[] = {{"low right corner", {80, 80}, FootBall::Outcome::Goal},
                        {"low left corner", {-80, 80}, FootBall::Outcome::Goal},
                        {"at the keeper", {0, 70}, FootBall::Outcome::Saved},
                        {"over the bar", {0, 220}, FootBall::Outcome::Missed},
                        {"wide", {220, 60}, FootBall::Outcome::Missed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh world, since the score, the shot count and the keeper would otherwise
    // carry over. Pointers from the previous round are invalid from here on.
    Engine::Reset();
    FootballGame* game = MakeGame();
    ASSERT_NE(game, nullptr);
    ASSERT_GT(DrawTrajectory::instance()->points().size(), 5u) << "the aim is drawn from the start";
    Drag(game, c.aim);
    EXPECT_EQ(Resolve(game), c.outcome);
    if (c.outcome == FootBall::Outcome::Goal) {
      EXPECT_EQ(game->_score, 0) << "the goal counts after the celebration";
      Seconds(2.1);
      EXPECT_EQ(game->_score, 1);
      EXPECT_EQ(game->txtGoals->text(), "1 / 3");
      EXPECT_TRUE(game->Effects->activeSelf());
    } else {
      // The wait is longer than the 2.1 s after which a goal has been counted, so a point wrongly
      // given for a save or a miss would show up here.
      Seconds(2.5);
      EXPECT_EQ(game->_score, 0);
    }
    EXPECT_EQ(game->shots, 1);
  }
}

TEST_F(FootballGameTest, ThreeGoalsEndTheGame) {
  FootballGame* game = MakeGame();
  // Held as a Ref because it is checked after the game has gone, when game->hud can no longer be
  // read.
  Ref<GameObject> hud = game->hud;
  const Vector2 aims[] = {{80, 80}, {-80, 80}, {85, 60}};
  for (const Vector2& aim : aims) {
    ASSERT_TRUE(FootballGame::Inst());
    // A fresh ball waits on the spot.
    ASSERT_FALSE(game->ball->isShoot);
    Drag(game, aim);
    ASSERT_EQ(Resolve(game), FootBall::Outcome::Goal);
    // Covers both the delayed counting of the goal and the return of the ball, which the next
    // round asserts before it drags.
    Seconds(3.2);
  }
  EXPECT_EQ(game->_score, 3);
  EXPECT_EQ(game->shots, 3);
  EXPECT_TRUE(game->ball->goal) << "no new ball after the third goal";
  // By now 3.2 + 3.5 = 6.7 s have passed since the third goal and the game has removed itself, so
  // only Inst() and the Ref may be used from here, not the game pointer.
  Seconds(3.5);
  EXPECT_EQ(FootballGame::Inst(), nullptr);
  EXPECT_FALSE(hud) << "the HUD goes with the game";
}

TEST_F(FootballGameTest, InputDuringTheKickAndAfterTheShotIsIgnored) {
  FootballGame* game = MakeGame();
  // Worked out before the first drag, as the reference for the force that must survive both later
  // drags. The second drag falls in the run-up, while kick is set, and the third in the flight,
  // while isShoot is set, so both states are covered.
  const Vector3 force = game->ball->ForceFor({80, 80});
  Drag(game, {80, 80});
  ASSERT_TRUE(game->ball->kick) << "the kicker runs up";
  Drag(game, {-200, 200});
  Frames(30);
  ASSERT_TRUE(game->ball->isShoot);
  Drag(game, {-200, 200});
  Frames(5);
  EXPECT_EQ(game->ball->shotForce(), force);
  EXPECT_EQ(game->shots, 1);
}

TEST_F(FootballGameTest, TheKeyboardAimsAndKicks) {
  FootballGame* game = MakeGame();
  ScriptedInput keys;
  const Vector2 before = game->padAim();
  const std::vector<Vector3> line = DrawTrajectory::instance()->points();
  keys.HoldAxis("Horizontal", 1.f);
  Seconds(0.5);
  keys.ReleaseAxis("Horizontal");
  Frames(1);
  // Holding the axis fully for half a second has to move the aim by more than 40, which is a rate
  // above 80 per second.
  EXPECT_GT(game->padAim().x, before.x + 40);
  EXPECT_NE(DrawTrajectory::instance()->points().back().x, line.back().x) << "the line follows";
  // Taken before the button is pressed, so the comparison is with the aim the player saw at that
  // moment.
  const Vector3 expected = game->ball->ForceFor(game->padAim());
  keys.PressButton("Fire1");
  // At 0.02 s a frame this is 0.8 s, enough for the run-up to end and the ball to leave the spot.
  Frames(40);
  EXPECT_TRUE(game->ball->isShoot);
  EXPECT_EQ(game->ball->shotForce(), expected);
}

TEST_F(FootballGameTest, LeaveEndsTheGameAtOnce) {
  FootballGame* game = MakeGame();
  game->Leave();
  Frames(1);
  EXPECT_EQ(FootballGame::Inst(), nullptr);
}

}  // namespace
}  // namespace sc

// The flight line of the football game against the physics: the ball, once kicked, passes
// through every point the line drew, whatever its mass and drag.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballFlight.h"
#include "game/activities/FootballTrajectory.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class FootballFlightTest : public test::EngineFixture {
 protected:
  // A ball high in the air (nothing to hit) and the line that previews its kicks.
  FootBall* MakeBall(float mass, float drag, float heading) {
    GameObject* lineGo = GameObject::Create("Line");
    lineGo->AddComponent<LineRenderer>();
    lineGo->AddComponent<DrawTrajectory>();
    GameObject* go = GameObject::Create("Ball");
    go->transform()->SetPositionAndRotation({3, 50, -2}, Quaternion::Euler(0, heading, 0));
    go->AddComponent<SphereCollider>()->radius(0.11f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass(mass);
    rb->drag(drag);
    rb->isKinematic(true);
    auto* ball = go->AddComponent<FootBall>();
    ball->rb = rb;
    Frames(1);
    return ball;
  }
};

TEST_F(FootballFlightTest, TheBallFollowsThePreviewedLine) {
  struct Case {
    float mass, drag, heading;
    Vector2 aim;
  };
  const Case cases[] = {{0.45f, 0.f, 0.f, {0, 70}},
                        {0.45f, 0.25f, 0.f, {80, 80}},
                        {0.45f, 2.f, 37.f, {-150, 200}},
                        {1.2f, 0.6f, 180.f, {30, 15}},
                        {0.2f, 0.25f, 270.f, {220, 220}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mass " << c.mass << " drag " << c.drag << " heading "
                                    << c.heading << " aim " << c.aim.x << "," << c.aim.y);
    Engine::Reset();
    FootBall* ball = MakeBall(c.mass, c.drag, c.heading);
    ball->Preview(c.aim);
    DrawTrajectory* line = DrawTrajectory::instance();
    ASSERT_NE(line, nullptr);
    const std::vector<Vector3> points = line->points();
    ASSERT_GT(points.size(), 10u);
    EXPECT_EQ(line->_lineRenderer->positionCount(), static_cast<int>(points.size()));
    EXPECT_LT((points.front() - ball->transform()->position()).magnitude(), 1e-4f);
    ball->Shoot(c.aim);
    EXPECT_EQ(line->_lineRenderer->positionCount(), 0) << "the line goes when the ball flies";
    float worst = 0;
    for (size_t k = 1; k < points.size(); ++k) {
      Frames(1);
      worst = std::max(worst, (ball->rb->position() - points[k]).magnitude());
    }
    EXPECT_LT(worst, 0.01f);
  }
}

TEST_F(FootballFlightTest, AimsTurnIntoForcesInTheBallsFrame) {
  FootBall* ball = MakeBall(0.45f, 0.f, 90.f);
  // Facing +x: a drag to the right pushes toward -z, and every aim drives the ball forward.
  const Vector3 right = ball->ForceFor({100, 0});
  EXPECT_LT(right.z, 0.f);
  EXPECT_GT(right.x, 0.f);
  EXPECT_GT(ball->ForceFor({0, 0}).x, 0.f);
  // Harder and higher with the drag, up to its limit; pulling down counts as no lift.
  EXPECT_GT(ball->ForceFor({0, 150}).y, ball->ForceFor({0, 50}).y);
  EXPECT_EQ(ball->ForceFor({0, 5000}), ball->ForceFor({0, FootBall::kMaxDrag}));
  EXPECT_EQ(ball->ForceFor({0, -300}), ball->ForceFor({0, 0}));
  struct Tap {
    Vector2 drag;
    bool kicks;
  };
  for (const Tap& t : {Tap{{0, 0}, false}, Tap{{5, 8}, false}, Tap{{0, -40}, false},
                       Tap{{0, 12}, true}, Tap{{-30, 0}, true}})
    EXPECT_EQ(FootBall::Kicks(t.drag), t.kicks) << t.drag.x << "," << t.drag.y;
}

TEST_F(FootballFlightTest, TheFlightEndsAtTheGroundAndCrossesPlanesBetweenSteps) {
  football::FlightSettings s;
  s.step = 0.02f;
  const Vector3 start{0, 0.11f, 0};
  const std::vector<Vector3> flight = football::PredictFlight(start, {0, 60, 200}, s, 500, 0.f);
  ASSERT_GT(flight.size(), 2u);
  EXPECT_LT(flight.back().y, 0.f);
  for (size_t k = 0; k + 1 < flight.size(); ++k) EXPECT_GE(flight[k].y, 0.f) << k;
  // With no drag the forward speed stays what the kick gave.
  const float vz = 200 * s.step / s.mass;
  EXPECT_NEAR(flight[9].z, vz * s.step * 10, 1e-4f);

  Vector3 crossing;
  int step = -1;
  ASSERT_TRUE(football::CrossingPoint(flight, start, {0, 0, 1.f}, {0, 0, 1}, crossing, step));
  EXPECT_NEAR(crossing.z, 1.f, 1e-5f);
  EXPECT_GE(step, 0);
  EXPECT_FALSE(football::CrossingPoint(flight, start, {0, 0, 1000.f}, {0, 0, 1}, crossing, step));
  EXPECT_TRUE(football::PredictFlight(start, {}, s, 0, 0.f).empty());
}

}  // namespace
}  // namespace sc

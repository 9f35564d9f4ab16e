/*
 * Lets a driver steer a simulated car along waypoint routes and checks cornering, speed limits,
 * completion and getting unstuck. The fixture puts one car with a driver on a large ground and
 * counts onComplete calls in completions. A test hands over a route with SetRoute and steps
 * frames, often through DriveUntilDone, whose callback samples speed or distance on the way. Car
 * speeds are in km/h, while forwardSpeed is signed and in metres per second.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "tests/engine/packages/PackagesFixture.h"

namespace sc::test {
namespace {

class AIDriverTest : public PackagesFixture {
 protected:
  void SetUp() override {
    PackagesFixture::SetUp();
    Ground(600.f);
    car = PackagePrefabs::CreateCar("Car", {0.f, 0.1f, 0.f});
    driver = car->gameObject()->AddComponent<AIDriver>();
    driver->onComplete.AddListener([this] { ++completions; });
  }
  // Ticks until the route is done or `limit` seconds pass, calling `each` every step.
  template <class F>
  void DriveUntilDone(double limit, F each) {
    // A frame counts as 0.02 s, so a limit of 20 allows about 1000 frames. Running out of time is
    // not reported here; callers check completed() or the completion count themselves.
    for (double t = 0; t < limit && !driver->completed(); t += 0.02) {
      Frames(1);
      each();
    }
  }
  void DriveUntilDone(double limit) {
    DriveUntilDone(limit, [] {});
  }
  float DistanceTo(const Vector3& p) const {
    // Height is left out, so only the distance along the ground counts.
    Vector3 d = car->transform()->position() - p;
    d.y = 0.f;
    return d.magnitude();
  }
  VehicleController* car = nullptr;
  AIDriver* driver = nullptr;
  int completions = 0;
};

TEST_F(AIDriverTest, CornerSpeedFallsWithTheAngle) {
  // The expected speed falls in a straight line from the maximum at 0 degrees to the minimum at
  // 90: 45 degrees gives 100 - 70 * 0.5 = 65. Sharper angles stay at 30.
  struct Case {
    float angle, expected;
  } cases[] = {{0.f, 100.f}, {45.f, 65.f}, {90.f, 30.f}, {170.f, 30.f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AIDriver::CornerSpeed(c.angle, 100.f, 30.f), c.expected) << c.angle;
  // A driver slower than the corner allows is not sped up by it.
  EXPECT_FLOAT_EQ(AIDriver::CornerSpeed(45.f, 20.f, 30.f), 20.f);
}

TEST_F(AIDriverTest, FollowsTheRouteAndRunsOnCompleteOnceAtTheEnd) {
  const Vector3 end{40.f, 0.f, 60.f};
  driver->SetRoute(PackagePrefabs::CreateRoute("Route", {{0, 0, 30}, {0, 0, 60}, end}));
  // Starts far above any distance on the route, so the first sample replaces it.
  float closestToCorner = 1e9f;
  DriveUntilDone(40.0, [&] {
    closestToCorner = Mathf::Min(closestToCorner, DistanceTo({0, 0, 60}));
  });
  ASSERT_TRUE(driver->completed());
  EXPECT_EQ(completions, 1);
  EXPECT_LT(closestToCorner, driver->waypointRadius * 2.f);  // took the corner, no short cut
  EXPECT_LT(DistanceTo(end), driver->waypointRadius + 1.f);
  // Time goes on after the finish to show that onComplete does not run again and that the car
  // brakes by itself.
  Seconds(4.0);
  EXPECT_EQ(completions, 1);
  EXPECT_LT(car->speed(), 1.f);  // parked at the end
  EXPECT_LT(DistanceTo(end), 15.f);
}

TEST_F(AIDriverTest, KeepsToItsMaximumSpeed) {
  driver->maximumSpeed = 50.f;
  // At 50 km/h, about 13.9 m/s, 250 m take some 18 s, which leaves room for speeding up within the
  // 30 s limit.
  driver->SetRoute(PackagePrefabs::CreateRoute("Straight", {{0, 0, 250}}));
  float fastest = 0.f;
  DriveUntilDone(30.0, [&] { fastest = Mathf::Max(fastest, car->speed()); });
  EXPECT_TRUE(driver->completed());
  EXPECT_GT(fastest, 45.f);
  EXPECT_LT(fastest, 54.f);
}

TEST_F(AIDriverTest, BrakesBeforeASharpCorner) {
  driver->maximumSpeed = 110.f;
  driver->minimumCornerSpeed = 30.f;
  const Vector3 corner{0, 0, 200};
  // The route turns from +z to +x, a 90 degree corner, for which CornerSpeed gives the minimum of
  // 30.
  driver->SetRoute(PackagePrefabs::CreateRoute("Hairpin", {corner, {60, 0, 200}, {120, 0, 200}}));
  float fastest = 0.f, atCorner = 0.f;
  DriveUntilDone(40.0, [&] {
    fastest = Mathf::Max(fastest, car->speed());
    // Overwritten each frame until the driver moves on to the next waypoint, so it ends as the
    // last speed before the corner is passed. If it were never sampled it would stay 0 and fail
    // the check below.
    if (driver->currentWaypoint() == 0 && DistanceTo(corner) < 10.f) atCorner = car->speed();
  });
  EXPECT_TRUE(driver->completed());
  EXPECT_GT(fastest, 90.f);
  EXPECT_GT(atCorner, 0.f);
  EXPECT_LT(atCorner, 50.f);
  EXPECT_EQ(completions, 1);
}

TEST_F(AIDriverTest, ANewRouteStartsOverAndCompletesAgain) {
  driver->SetRoute(PackagePrefabs::CreateRoute("First", {{0, 0, 40}}));
  DriveUntilDone(20.0);
  ASSERT_EQ(completions, 1);
  const Vector3 back{30.f, 0.f, 40.f};
  driver->SetRoute(PackagePrefabs::CreateRoute("Second", {{15, 0, 55}, back}));
  // SetRoute has to reset the progress itself, as no frame has run since.
  EXPECT_FALSE(driver->completed());
  EXPECT_EQ(driver->currentWaypoint(), 0);
  DriveUntilDone(30.0);
  EXPECT_TRUE(driver->completed());
  EXPECT_EQ(completions, 2);
  EXPECT_LT(DistanceTo(back), driver->waypointRadius + 1.f);
}

TEST_F(AIDriverTest, DrivesOnlyWhileItsCarHasControl) {
  driver->SetRoute(PackagePrefabs::CreateRoute("Route", {{0, 0, 100}}));
  car->canControl = false;  // on the grid before the start
  Seconds(2.0);
  EXPECT_LT(car->speed(), 0.5f);
  EXPECT_NEAR(car->transform()->position().z, 0.f, 0.2f);
  car->canControl = true;
  Seconds(2.0);
  EXPECT_GT(car->speed(), 10.f);
}

TEST_F(AIDriverTest, ACopyOfACarTemplateDrivesTheRouteItIsGiven) {
  // Registering only once lets the test run again in the same process.
  if (!Resources::HasTemplate("Tests/RaceCar"))
    Resources::RegisterTemplate("Tests/RaceCar", [] {
      VehicleController* car = PackagePrefabs::CreateCar("RaceCar", {});
      car->maxEngineTorque = 1500.f;
      car->gameObject()->AddComponent<AIDriver>()->maximumSpeed = 60.f;
      return car->gameObject();
    });
  // Placed 10 m to the side, clear of the fixture's car at the origin.
  GameObject* copy = Instantiate(Resources::LoadTemplate("Tests/RaceCar"), Vector3{10.f, 0.1f, 0.f},
                                 Quaternion::identity());
  auto* copyCar = copy->GetComponent<VehicleController>();
  auto* copyDriver = copy->GetComponent<AIDriver>();
  ASSERT_TRUE(copyCar && copyDriver);
  EXPECT_TRUE(copyCar->isValid());
  // The copy must refer to its own wheel and not to the template's.
  EXPECT_EQ(copyCar->frontLeftWheel->gameObject()->transform()->parent(), copy->transform());
  EXPECT_FLOAT_EQ(copyCar->maxEngineTorque, 1500.f);
  EXPECT_FLOAT_EQ(copyDriver->maximumSpeed, 60.f);
  EXPECT_EQ(copyDriver->car(), copyCar);
  int done = 0;
  copyDriver->onComplete.AddListener([&] { ++done; });
  copyDriver->SetRoute(PackagePrefabs::CreateRoute("Route", {{10, 0, 60}}));
  for (int i = 0; i < 1000 && !copyDriver->completed(); ++i) Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(completions, 0);  // the fixture's own car was not given a route
}

TEST_F(AIDriverTest, BacksOffWhenStuckAgainstAWall) {
  // The near face is at z = 5.5 and the wall is 30 m wide, so the straight way to the waypoint at
  // z = 40 is blocked.
  PackagePrefabs::CreateBlock("Wall", {0.f, 1.f, 6.f}, {30.f, 2.f, 1.f});
  driver->SetRoute(PackagePrefabs::CreateRoute("Through", {{0, 0, 40}}));
  float mostBackward = 0.f;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    mostBackward = Mathf::Min(mostBackward, car->forwardSpeed());
  }
  // The lowest signed speed is kept, so a single spell of reversing is enough to show here.
  EXPECT_LT(mostBackward, -1.f);  // it reversed away from the wall at least once
  EXPECT_LT(car->transform()->position().z, 6.f);
  EXPECT_GT(car->transform()->up().y, 0.9f);
}

TEST_F(AIDriverTest, WithoutARouteTheCarStaysParked) {
  Seconds(2.0);
  EXPECT_LT(car->speed(), 0.5f);
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace sc::test

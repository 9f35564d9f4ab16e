// The traffic driver on a small road network: a loop through a four-way and a three-way
// junction, a loop back into the four-way junction and a one-way loop off the three-way one.
// Most cases drive a car by hand (a box moved by the test) and read the driver's decisions; the
// last ones put real cars on the vehicle physics and let them drive.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/population/AIController.h"
#include "game/population/AIVehicle.h"
#include "game/population/CreateAI.h"
#include "game/population/Node.h"
#include "game/population/VehicleControl.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class TrafficDriverTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Random::InitState(11);
    GameObject::Create("SpawnCentre")
        ->AddComponent<CreateAI>()
        ->transform()
        ->position(Vector3(60, 0, 0));
    manager = GameObject::Create("Population")->AddComponent<AIController>();
    BuildNetwork();
  }

  Node* MakeNode(const char* name, Vector3 at, float width = 6.f, const char* mode = "TwoWay") {
    GameObject* go = GameObject::Create(name, roads ? roads->transform() : nullptr);
    go->transform()->position(at);
    auto* node = go->AddComponent<Node>();
    node->widthDistance = width;
    node->mode = mode;
    return node;
  }
  Node* Junction(const char* name, Vector3 at) {
    Node* node = MakeNode(name, at);
    node->gameObject()->AddComponent<WaysControl>()->stopDistance = 8.f;
    return node;
  }
  // from → points → to; the first node is named "1", the last "2".
  std::vector<Node*> Road(Node* from, std::vector<Vector3> points, Node* to, float width = 6.f,
                          const char* mode = "TwoWay") {
    std::vector<Node*> road;
    for (size_t i = 0; i < points.size(); ++i) {
      const char* name = i == 0 ? "1" : i + 1 == points.size() ? "2" : "Node";
      Node* node = MakeNode(name, points[i], width, mode);
      node->previousNode = road.empty() ? from->transform() : road.back()->transform();
      if (!road.empty()) road.back()->nextNode = node->transform();
      road.push_back(node);
    }
    road.back()->nextNode = to->transform();
    return road;
  }
  static void Exits(Node* junction, std::vector<std::pair<Node*, WayMode>> exits) {
    auto* w = junction->GetComponent<WaysControl>();
    Ref<Transform>* slots[] = {&w->way1, &w->way2, &w->way3, &w->way4};
    WayMode* modes[] = {&w->way1Mode, &w->way2Mode, &w->way3Mode, &w->way4Mode};
    for (size_t i = 0; i < exits.size(); ++i) {
      *slots[i] = exits[i].first->transform();
      *modes[i] = exits[i].second;
    }
    w->ways = static_cast<int32_t>(exits.size());
  }

  // Built under an inactive root, as a scene is built before it wakes: the nodes work out their
  // states once they are linked.
  void BuildNetwork() {
    roads = GameObject::Create("Roads");
    roads->SetActive(false);
    j4 = Junction("Junction4", Vector3(0, 0, 0));
    j3 = Junction("Junction3", Vector3(120, 0, 0));
    a = Road(j4, {{30, 0, 0}, {60, 0, 0}, {90, 0, 0}}, j3);
    b = Road(j3, {{120, 0, 40}, {60, 0, 70}, {0, 0, 40}}, j4);
    c = Road(j4, {{-30, 0, 30}, {-70, 0, 0}, {-30, 0, -30}}, j4);
    d = Road(j3, {{150, 0, 30}, {180, 0, 0}, {150, 0, -30}}, j3, 4.f, "OneWay");
    Exits(j4, {{a.front(), WayMode::Center},
               {b.back(), WayMode::Center},
               {c.front(), WayMode::Center},
               {c.back(), WayMode::Center}});
    Exits(j3,
          {{a.back(), WayMode::Center}, {b.front(), WayMode::Center}, {d.front(), WayMode::Side}});
    roads->SetActive(true);
    roads = nullptr;
    Frames(1);
  }

  // A car moved by the test: a box with its nose, no physics of its own.
  AIVehicle* HandCar(Vector3 at, float yaw) {
    GameObject* go = GameObject::Create("HandCar");
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    auto* box = go->AddComponent<BoxCollider>();
    box->center(Vector3(0, 0.8f, 0));
    box->size(Vector3(1.8f, 0.7f, 4.2f));
    GameObject* nose = GameObject::Create("RaycastPoint", go->transform());
    nose->transform()->localPosition(Vector3(0, 0.8f, 2.3f));
    auto* car = go->AddComponent<AIVehicle>();
    car->forwardSpeed = 30.f;
    car->Wire();
    return car;
  }

  // A car on the vehicle physics, put on `node`.
  AIVehicle* RealCar(Node* node) {
    VehicleController* vc = PackagePrefabs::CreateCar("RealCar", Vector3::zero());
    vc->topSpeed = 50.f;
    vc->maxEngineTorque = 1500.f;
    GameObject* go = vc->gameObject();
    GameObject* nose = GameObject::Create("RaycastPoint", go->transform());
    nose->transform()->localPosition(Vector3(0, 0.8f, 2.3f));
    auto* car = go->AddComponent<AIVehicle>();
    car->forwardSpeed = 30.f;
    car->Wire();
    go->AddComponent<VehicleControl>()->Wire();
    car->Set(node);
    return car;
  }

  static Transform* T(Node* n) { return n->transform(); }

  AIController* manager = nullptr;
  GameObject* roads = nullptr;
  Node *j4 = nullptr, *j3 = nullptr;
  std::vector<Node*> a, b, c, d;
};

TEST_F(TrafficDriverTest, NodesPointingAtAJunctionSayNextPoint) {
  EXPECT_EQ(a.back()->nodeState, "NextPoint");  // its next node is the three-way junction
  EXPECT_EQ(a.front()->nodeState, "PreviousPoint");
}

TEST_F(TrafficDriverTest, OnAClearRoadTheCarAcceleratesTowardItsNextNode) {
  struct Case {
    Vector3 next;
    float sign;  // of the steering angle: + right, - left, 0 straight
  } cases[] = {{{60, 0, 0}, 0.f}, {{60, 0, -25}, 1.f}, {{60, 0, 25}, -1.f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.next.z);
    AIVehicle* car = HandCar(Vector3(30, 0, 0), 90.f);  // facing +x: its right is -z
    Node* target = MakeNode("Target", k.next);
    car->nextNode = T(target);
    car->wayMove = WayMove::Right;
    Frames(2);
    EXPECT_FLOAT_EQ(car->AIAccel, 30.f / 50.f);
    EXPECT_FALSE(car->AIBrake);
    EXPECT_FALSE(car->RearGear);
    if (k.sign == 0.f)
      EXPECT_NEAR(car->targetAngle, 0.f, 0.5f);
    else
      EXPECT_GT(car->targetAngle * k.sign, 20.f);
    Destroy(car->gameObject());
    Destroy(target->gameObject());
    Frames(1);
  }
}

TEST_F(TrafficDriverTest, AnObstacleAheadMakesTheCarHonkWaitBrakeThenBackOff) {
  AIVehicle* car = HandCar(Vector3(30, 0, 0), 90.f);
  car->nextNode = T(a[1]);
  car->wayMove = WayMove::Right;
  auto* horn = car->gameObject()->AddComponent<AudioSource>();
  horn->playOnAwake = false;
  horn->clip = AudioClip::Create("Horn", 0.3f, [](int, int) { return 0.f; });
  car->horn = horn;
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->position(Vector3(30 + 2.3f + 3.f + 0.5f, 0.8f, 0));
  wall->AddComponent<BoxCollider>()->size(Vector3(1, 2, 6));
  Frames(1);
  EXPECT_TRUE(car->RearGear);
  EXPECT_GE(car->waitingTime, 4.9f);
  EXPECT_LE(car->waitingTime, 10.f);
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_FLOAT_EQ(car->AIAccel, 0.f);
  const float wait = car->waitingTime;
  Frames(10);
  EXPECT_NEAR(car->waitingTime, wait - 0.2f, 1e-3f);  // counting down, never drawn again
  EXPECT_FLOAT_EQ(car->AIAccel, 0.f);
  // The wait is over and the way is still blocked: it brakes while backing off starts ...
  Seconds(wait);
  EXPECT_TRUE(car->AIBrake);
  EXPECT_GT(car->stopTimer, 0.f);
  EXPECT_LT(car->stopTimer, 3.f);
  // ... and after three seconds it reverses, steering the other way.
  Seconds(3.1);
  EXPECT_FLOAT_EQ(car->stopTimer, 3.f);
  EXPECT_FLOAT_EQ(car->AIAccel, 30.f / -100.f);
  // The obstacle goes: one second free of it and the car drives on.
  Destroy(wall);
  Seconds(0.5);
  EXPECT_TRUE(car->RearGear);
  Seconds(0.6);
  EXPECT_FALSE(car->RearGear);
  EXPECT_FLOAT_EQ(car->stopTimer, 0.f);
  EXPECT_FLOAT_EQ(car->AIAccel, 30.f / 50.f);
}

// Waiting is for the way to clear: once it has been clear for a second the car drives on,
// however long a wait it drew.
TEST_F(TrafficDriverTest, AWaitEndsOneSecondAfterTheWayClears) {
  AIVehicle* car = HandCar(Vector3(30, 0, 0), 90.f);
  car->nextNode = T(a[1]);
  car->wayMove = WayMove::Right;
  GameObject* walker = GameObject::Create("Walker");
  walker->transform()->position(Vector3(30 + 2.3f + 3.f, 0.9f, 0));
  walker->AddComponent<BoxCollider>()->size(Vector3(0.6f, 1.8f, 0.6f));
  Frames(1);
  ASSERT_TRUE(car->RearGear);
  ASSERT_GE(car->waitingTime, 4.9f);
  Seconds(0.5);  // still in the way: the wait goes on
  EXPECT_TRUE(car->RearGear);
  Destroy(walker);
  Seconds(0.9);
  EXPECT_TRUE(car->RearGear);
  Seconds(0.2);
  EXPECT_FALSE(car->RearGear);
  EXPECT_FLOAT_EQ(car->waitingTime, 0.f);
  EXPECT_FLOAT_EQ(car->AIAccel, 30.f / 50.f);
}

TEST_F(TrafficDriverTest, ACarAheadGoingTheSameWayPassesOnItsBrake) {
  struct Case {
    float leaderYaw;
    bool brakes;
  } cases[] = {{90.f, true}, {270.f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.leaderYaw);
    AIVehicle* car = HandCar(Vector3(30, 0, 0), 90.f);
    car->nextNode = T(a[1]);
    car->wayMove = WayMove::Right;
    AIVehicle* leader = HandCar(Vector3(30 + 2.3f + 8.f + 2.1f, 0, 0), k.leaderYaw);
    leader->enabled(false);  // holds its brake as set
    leader->AIBrake = true;
    Frames(1);
    EXPECT_EQ(car->AIBrake, k.brakes);
    EXPECT_FALSE(car->RearGear);  // 8 units away: queueing, not waiting
    Destroy(car->gameObject());
    Destroy(leader->gameObject());
    Frames(1);
  }
}

// Two cars nosing into the same spot see each other on their side probes and each takes the
// other's brake: a brake that only goes round between them must die out, not hold both still.
TEST_F(TrafficDriverTest, TwoCarsCopyingEachOthersBrakeDoNotHoldEachOtherForGood) {
  AIVehicle* left = HandCar(Vector3(40, 0, -100), 45.f);
  AIVehicle* right = HandCar(Vector3(45, 0, -100), -45.f);
  for (AIVehicle* car : {left, right}) {
    car->nextNode = T(a[1]);
    car->wayMove = WayMove::Right;
    car->AIBrake = true;  // each braked for a moment, for a reason of its own
  }
  Frames(1);
  ASSERT_TRUE(left->AIBrake && right->AIBrake);  // the brake went round
  Frames(30);
  EXPECT_FALSE(left->AIBrake);
  EXPECT_FALSE(right->AIBrake);
}

TEST_F(TrafficDriverTest, AtAJunctionTheCarTakesOneOfItsExitsButNeverTurnsBack) {
  std::set<Transform*> seen;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    Random::InitState(seed);
    AIVehicle* car = HandCar(Vector3(2, 0, 0), 270.f);
    car->lastNode = T(a.front());  // came in from road A
    car->nextNode = T(j4);
    Frames(1);
    Transform* next = car->nextNode.get();
    EXPECT_NE(next, T(a.front()));
    seen.insert(next);
    Destroy(car->gameObject());
    Frames(1);
  }
  // The other three exits, and the junction itself when the way back was drawn.
  EXPECT_EQ(seen, (std::set<Transform*>{T(j4), T(b.back()), T(c.front()), T(c.back())}));
}

TEST_F(TrafficDriverTest, DrawingTheWayBackKeepsTheJunctionAsTargetAndDrawsAgainThere) {
  // A seed whose first draw from 1..4 is 2: the exit the car came from.
  uint32_t seed = 1;
  for (;; ++seed) {
    RandomStream peek(0);
    peek.InitState(seed);
    if (peek.Range(1, 5) == 2) break;
  }
  Random::InitState(seed);
  AIVehicle* car = HandCar(Vector3(2, 0, 0), 0.f);
  car->lastNode = T(b.back());
  car->nextNode = T(j4);
  Frames(1);
  EXPECT_EQ(car->randomWays, 2);
  EXPECT_EQ(car->nextNode.get(), T(j4));
  for (int i = 0; i < 20 && car->nextNode.get() == T(j4); ++i) Frames(1);
  EXPECT_NE(car->nextNode.get(), T(j4));
  EXPECT_NE(car->nextNode.get(), T(b.back()));
}

TEST_F(TrafficDriverTest, TheExitsNameAndModeSetLaneAndOneWay) {
  struct Case {
    Node* junction;
    Node* from;
    int draw;  // the exit wanted
    WayMove lane;
    bool oneWay;
  };
  const Case cases[] = {{j3, a.back(), 2, WayMove::Right, false},
                        {j3, b.front(), 1, WayMove::Left, false},
                        {j3, a.back(), 3, WayMove::Right, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.draw);
    uint32_t seed = 1;
    for (;; ++seed) {
      RandomStream peek(0);
      peek.InitState(seed);
      if (peek.Range(1, 4) == k.draw) break;
    }
    Random::InitState(seed);
    AIVehicle* car = HandCar(T(k.junction)->position() + Vector3(0, 0, 1), 0.f);
    car->lastNode = T(k.from);
    car->nextNode = T(k.junction);
    Frames(1);
    EXPECT_EQ(car->wayMove, k.lane);
    EXPECT_EQ(car->oneWay, k.oneWay);
    Destroy(car->gameObject());
    Frames(1);
  }
}

TEST_F(TrafficDriverTest, TheLeftLaneFollowsPreviousLinksAndTheRightLaneNextLinks) {
  struct Case {
    WayMove lane;
    Node* expected;
  } cases[] = {{WayMove::Left, a[0]}, {WayMove::Right, a[2]}, {WayMove::Center, a[1]}};
  for (const Case& k : cases) {
    AIVehicle* car = HandCar(Vector3(59, 0, 0), 90.f);
    car->wayMove = k.lane;
    car->nextNode = T(a[1]);
    Frames(1);
    EXPECT_EQ(car->nextNode.get(), T(k.expected)) << static_cast<int>(k.lane);
    if (k.lane != WayMove::Center) EXPECT_EQ(car->lastNode.get(), T(a[1]));
    Destroy(car->gameObject());
    Frames(1);
  }
}

TEST_F(TrafficDriverTest, LaneOffsetsKeepToTheRoad) {
  struct Case {
    float width;
    bool oneWay;
    float lo, hi;
  } cases[] = {{4.f, true, -4.f, 4.f}, {30.f, false, 3.f, 20.f}, {2.f, false, 3.f, 3.f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    float seenLo = 1e9f, seenHi = -1e9f;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      Random::InitState(seed);
      Node* node = MakeNode("Wide", Vector3(60, 0, -120), k.width, k.oneWay ? "OneWay" : "TwoWay");
      node->nextNode = T(a[1]);
      AIVehicle* car = HandCar(Vector3(60, 0, -122.3f), 0.f);
      car->oneWay = k.oneWay;
      car->wayMove = WayMove::Right;
      car->nextNode = T(node);
      Frames(1);
      EXPECT_GE(car->widthDistance, k.lo);
      EXPECT_LE(car->widthDistance, k.hi);
      seenLo = std::min(seenLo, car->widthDistance);
      seenHi = std::max(seenHi, car->widthDistance);
      Destroy(car->gameObject());
      Destroy(node->gameObject());
      Frames(1);
    }
    EXPECT_LT(seenLo, k.lo + 0.4f * (k.hi - k.lo) + 1e-3f);
    EXPECT_GT(seenHi, k.hi - 0.4f * (k.hi - k.lo) - 1e-3f);
  }
}

TEST_F(TrafficDriverTest, ACarWhoseNextNodeIsDestroyedStopsByGoingBack) {
  AIVehicle* car = HandCar(Vector3(30, 0, 0), 90.f);
  car->wayMove = WayMove::Right;
  car->nextNode = T(a[1]);
  Frames(2);
  ASSERT_TRUE(car->gameObject()->activeSelf());
  Destroy(a[1]->gameObject());
  Frames(2);
  EXPECT_FALSE(car->gameObject()->activeSelf());
}

// With a road node just ahead, a car that loses its next node drives on to that one instead
// (never to the node it has just left behind it).
TEST_F(TrafficDriverTest, ACarWhoseNextNodeIsDestroyedTakesTheNodeAheadWhenThereIsOne) {
  Node* ahead = MakeNode("Ahead", Vector3(80, 0, 2));
  AIVehicle* car = HandCar(Vector3(62, 0, 0), 90.f);
  car->wayMove = WayMove::Right;
  car->nextNode = T(a[2]);
  Frames(2);
  Destroy(a[2]->gameObject());
  Frames(2);
  EXPECT_TRUE(car->gameObject()->activeSelf());
  EXPECT_EQ(car->nextNode.get(), T(ahead));
}

TEST_F(TrafficDriverTest, ACarDrivingAtSomethingThatIsNoRoadGoesBack) {
  AIVehicle* car = HandCar(Vector3(30, 0, 0), 90.f);
  GameObject* stray = GameObject::Create("NotARoad");
  stray->transform()->position(Vector3(80, 0, 0));
  car->nextNode = stray->transform();
  Frames(2);
  EXPECT_FALSE(car->gameObject()->activeSelf());
}

TEST_F(TrafficDriverTest, AJunctionWithALostExitSendsTheCarOutOfAnother) {
  Destroy(a.back()->gameObject());
  Frames(1);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Random::InitState(seed);
    AIVehicle* car = HandCar(Vector3(120, 0, 1), 0.f);
    car->lastNode = T(d.back());
    car->nextNode = T(j3);
    for (int i = 0; i < 30 && car->nextNode.get() == T(j3); ++i) Frames(1);
    Transform* next = car->nextNode.get();
    EXPECT_TRUE(next == T(b.front()) || next == T(d.front())) << seed;
    EXPECT_TRUE(car->gameObject()->activeSelf());
    Destroy(car->gameObject());
    Frames(1);
  }
}

TEST_F(TrafficDriverTest, AJunctionWhoseExitsAreAllGoneSendsTheCarBack) {
  for (Node* exit : {a.back(), b.front(), d.front()}) Destroy(exit->gameObject());
  Frames(1);
  AIVehicle* car = HandCar(Vector3(120, 0, 1), 0.f);
  car->nextNode = T(j3);
  Frames(2);
  EXPECT_FALSE(car->gameObject()->activeSelf());
}

// A car lying on its side can never drive again: after three seconds it goes back to its
// pool (with no camera watching), while one that only tipped for a moment drives on.
TEST_F(TrafficDriverTest, AnOverturnedCarGoesBackOnlyAfterLyingThereThreeSeconds) {
  struct Case {
    float roll, seconds;
    bool back;
  } cases[] = {{0.f, 4.f, false}, {90.f, 2.f, false}, {90.f, 3.5f, true}, {180.f, 3.5f, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.roll << " for " << k.seconds << " s");
    AIVehicle* car = HandCar(Vector3(30, 0, 0), 90.f);
    car->wayMove = WayMove::Right;
    car->nextNode = T(a[1]);
    car->transform()->rotation(Quaternion::Euler(0, 90.f, k.roll));
    Seconds(k.seconds);
    EXPECT_EQ(!car->gameObject()->activeSelf(), k.back);
    Destroy(car->gameObject());
    Frames(1);
  }
}

// Pushing against something below its probes (a kerb, a low prop), a car on the physics gets
// nowhere; it backs off as it would from an obstacle it can see.
TEST_F(TrafficDriverTest, AWedgedCarBacksOff) {
  PackagePrefabs::CreateBlock("Ground", Vector3(60, -0.5f, 0), Vector3(600, 1, 400));
  AIVehicle* car = RealCar(a[0]);
  Frames(60);  // settled on its wheels
  // A low wall across its way, below the probes' height.
  const Vector3 fwd = car->transform()->forward();
  Vector3 at = car->raycastPoint->position() + fwd * 2.f;
  at.y = 0.3f;
  const bool alongX = std::fabs(fwd.x) > std::fabs(fwd.z);
  PackagePrefabs::CreateBlock("Kerb", at,
                              alongX ? Vector3(0.4f, 0.6f, 10) : Vector3(10, 0.6f, 0.4f));
  ASSERT_LT(at.y + 0.3f, car->raycastPoint->position().y - 0.1f);
  bool reversed = false;
  for (int i = 0; i < 400 && !reversed; ++i) {
    Frames(1);
    reversed = car->RearGear && car->AIAccel < 0.f;
  }
  EXPECT_TRUE(reversed);
}

TEST_F(TrafficDriverTest, VehicleControlHandsTheOutputsToThePhysicsAndReportsSpeed) {
  PackagePrefabs::CreateBlock("Ground", Vector3(60, -0.5f, 0), Vector3(600, 1, 400));
  AIVehicle* car = RealCar(a[0]);
  auto* vc = car->GetComponent<VehicleController>();
  Rigidbody* body = vc->rigidbody();
  Frames(150);  // dropped onto the road, settled and driving
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_NEAR(car->vehicleSpeed, body->velocity().magnitude() * 2.7f, 0.5f);
  }
  EXPECT_NEAR(vc->gasInput, car->AIAccel, 1e-5f);
  EXPECT_NEAR(vc->steerInput, car->AISteer, 0.2f);
  EXPECT_GT(car->vehicleSpeed, 1.f);
}

// Cars put on every road drive for a minute: they pass junctions and all stay on the map.
TEST_F(TrafficDriverTest, TrafficFlowsRoundTheNetworkAndStaysOnIt) {
  PackagePrefabs::CreateBlock("Ground", Vector3(60, -0.5f, 0), Vector3(600, 1, 400));
  std::vector<AIVehicle*> cars;
  for (Node* n : {a[0], b[1], c[1], d[1], a[2], b[0]}) cars.push_back(RealCar(n));
  Seconds(60.0);
  EXPECT_GE(manager->stats.junctionsPassed, static_cast<int64_t>(cars.size()));
  for (AIVehicle* car : cars) {
    const Vector3 p = car->transform()->position();
    EXPECT_LT(std::fabs(p.x - 60.f), 200.f) << p.x;
    EXPECT_LT(std::fabs(p.z), 150.f) << p.z;
    EXPECT_GT(p.y, -1.f);
  }
}

}  // namespace
}  // namespace sc

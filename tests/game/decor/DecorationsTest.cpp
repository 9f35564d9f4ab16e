// The scene decorations, each on the smallest scene that shows its rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/decor/Decorations.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Time scale and the vehicle system outlive a test. They are put back here, or the next test could
// run paused or meet cars that no longer exist.
class DecorationsTest : public test::EngineFixture {
 protected:
  void TearDown() override {
    Time::timeScale(1.f);
    auto& vs = VehicleSystem::Inst();
    vs.allVehicles.clear();
    vs.activePlayerVehicle.reset();
    EngineFixture::TearDown();
  }

  // Hue runs from 0 to 1 around the colour wheel: red is 0, green a third, cyan a half.
  static float Hue(const Color& c) {
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    return h;
  }

  // An animator whose controller has the states "0".."n-1", starting in "Idle".
  static Animator* Crowd(GameObject* obj, int states) {
    auto ctl = std::make_shared<AnimatorController>();
    // "Idle" is not a number, so a test can tell a fan that has not started yet from one playing a
    // loop.
    ctl->AddState("Idle", 1.f, true);
    for (int i = 0; i < states; ++i) ctl->AddState(std::to_string(i), 1.f, true);
    auto* animator = obj->AddComponent<Animator>();
    animator->controller = ctl;
    return animator;
  }
};

// ---- LiveColors ----

TEST_F(DecorationsTest, LiveColorsStepsTheHueOfItsGraphicEachFrame) {
  struct Case {
    const char* what;
    Color start;
    float speed;
    int frames;
    float hue;    // expected after the frames
    float value;  // expected brightness (the largest channel)
  };
  // The hue grows by speed once per frame and wraps at 1: four steps of 0.3 make 1.2, which reads
  // as 0.2. Brightness is kept even above 1, so a red of 2 turned by half becomes a cyan of 2.
  // Alpha ends at 1 even from 0.3 and with no speed.
  const Case cases[] = {
      {"no speed keeps the hue but forces alpha", Color(1.f, 0.f, 0.f, 0.3f), 0.f, 5, 0.f, 1.f},
      {"a quarter turn per frame", Color(1.f, 0.f, 0.f, 1.f), 0.25f, 1, 0.25f, 1.f},
      {"wraps past a full turn", Color(1.f, 0.f, 0.f, 1.f), 0.3f, 4, 0.2f, 1.f},
      {"glowing values stay above 1", Color(2.f, 0.f, 0.f, 1.f), 0.5f, 1, 0.5f, 2.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* obj = GameObject::Create("Sign");
    auto* image = obj->AddComponent<Image>();
    // Coloured before LiveColors is added, since the cycle starts from the hue the graphic already
    // has.
    image->color(c.start);
    auto* live = obj->AddComponent<LiveColors>();
    live->speed = c.speed;
    Frames(c.frames);
    const Color now = image->color();
    EXPECT_NEAR(Hue(now), c.hue, 1e-3f);
    EXPECT_NEAR(now.maxColorComponent(), c.value, 1e-3f);
    EXPECT_FLOAT_EQ(now.a, 1.f);
    EXPECT_NEAR(live->hsv.x, c.hue, 1e-3f);
    DestroyImmediate(obj);
  }
}

TEST_F(DecorationsTest, LiveColorsTintsItsOwnRendererOnlyAndKeepsTheGlowStrength) {
  auto shared = std::make_shared<Material>("Neon", Color(1.f, 0.f, 0.f));
  shared->emissionColor = Color(0.8f, 0.f, 0.f, 1.f);
  GameObject* cycling = GameObject::Create("Cycling");
  // Both renderers start on the same material object, so tinting it in place would change the
  // still sign too.
  cycling->AddComponent<MeshRenderer>()->sharedMaterials = {shared};
  GameObject* still = GameObject::Create("Still");
  still->AddComponent<MeshRenderer>()->sharedMaterials = {shared};
  // A third of a turn in one frame takes red to green.
  cycling->AddComponent<LiveColors>()->speed = 1.f / 3.f;
  Frames(1);
  const MaterialPtr own = cycling->GetComponent<MeshRenderer>()->material();
  // The cycling renderer must have moved to a material of its own; the checks on the shared one
  // below show that it was left untouched.
  ASSERT_NE(own, shared);
  EXPECT_NEAR(Hue(own->color), 1.f / 3.f, 1e-3f);
  EXPECT_NEAR(Hue(own->emissionColor), 1.f / 3.f, 1e-3f);
  // The glow keeps its own strength of 0.8 and does not take on the base colour's brightness of 1.
  EXPECT_NEAR(own->emissionColor.maxColorComponent(), 0.8f, 1e-3f);
  EXPECT_EQ(still->GetComponent<MeshRenderer>()->material(), shared);
  EXPECT_EQ(shared->color, Color(1.f, 0.f, 0.f));

  // With neither a graphic nor a renderer there is nothing to do.
  GameObject::Create("Bare")->AddComponent<LiveColors>();
  Frames(3);
}

// ---- RandomCheering ----

TEST_F(DecorationsTest, RandomCheeringStartsEachAnimatorOnALoopWithinASecond) {
  // The seed makes the spread of start times repeatable, so the demand for more than ten different
  // start frames does not fail by chance.
  Random::InitState(11);
  std::vector<Animator*> crowd;
  std::vector<Animator*> single;
  for (int i = 0; i < 30; ++i) {
    GameObject* fan = GameObject::Create("Fan");
    crowd.push_back(Crowd(fan, 3));
    fan->AddComponent<RandomCheering>()->loopLength = 3;
    GameObject* lone = GameObject::Create("Lone");
    single.push_back(Crowd(lone, 1));
    lone->AddComponent<RandomCheering>()->loopLength = 1;
  }
  // Over the first second the fans start one by one, not all in the same frame.
  std::set<int> startFrames;
  for (int frame = 0; frame < 55; ++frame) {
    Frames(1);
    // Notes the frames in which a fan has only just begun. The loops last one second, so a
    // normalized time under 0.03 means less than 0.03 s into the loop.
    for (size_t i = 0; i < crowd.size(); ++i)
      if (crowd[i]->GetCurrentStateName() != "Idle" && crowd[i]->normalizedTime() < 0.03f)
        startFrames.insert(frame);
  }
  EXPECT_GT(startFrames.size(), 10u);
  std::set<std::string> loops;
  for (Animator* a : crowd) {
    EXPECT_NE(a->GetCurrentStateName(), "Idle");
    loops.insert(a->GetCurrentStateName());
  }
  // Comparing whole sets asks for two things: each of the three loops was picked by at least one
  // of the thirty fans, and nothing outside them was played.
  EXPECT_EQ(loops, (std::set<std::string>{"0", "1", "2"}));
  // With a loopLength of 1 the only possible pick is "0"; a draw that included the upper end would
  // look for a state "1" that does not exist.
  for (Animator* a : single) EXPECT_EQ(a->GetCurrentStateName(), "0");

  // Without an animator it simply does nothing.
  GameObject::Create("NoAnimator")->AddComponent<RandomCheering>()->loopLength = 2;
  Seconds(1.2);
}

// ---- HideAfterDelay ----

TEST_F(DecorationsTest, HideAfterDelayHidesItsObjectAfterItsTimeInRealTime) {
  GameObject* hint = GameObject::Create("Hint");
  // Kept inactive until its time is set, because the countdown begins when the object is shown.
  hint->SetActive(false);
  hint->AddComponent<HideAfterDelay>()->time = 1.f;
  hint->SetActive(true);
  Time::timeScale(0.f);  // a paused game does not hold the hint up
  // The two checks stand on either side of the 1 s limit, at 0.9 s and 1.1 s.
  Seconds(0.9);
  EXPECT_TRUE(hint->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(DecorationsTest, HideAfterDelayShownAgainWaitsTheFullTimeAgain) {
  GameObject* hint = GameObject::Create("Hint");
  hint->SetActive(false);
  hint->AddComponent<HideAfterDelay>()->time = 1.f;
  hint->SetActive(true);
  Seconds(0.6);
  hint->SetActive(false);
  hint->SetActive(true);
  // A countdown left over from the first showing would end 0.4 s into this wait and hide the hint
  // too early.
  Seconds(0.8);  // 1.4 s after the first showing, 0.8 s after the second
  EXPECT_TRUE(hint->activeSelf());
  Seconds(0.3);
  EXPECT_FALSE(hint->activeSelf());
}

// ---- ParticleCollisionScript ----

class ParticleBrakeTest : public DecorationsTest {
 protected:
  void SetUp() override {
    DecorationsTest::SetUp();
    // A block one unit high and centred at y = -0.5 has its top at y = 0, just below the height of
    // 0.1 at which the cars are placed.
    PackagePrefabs::CreateBlock("Ground", {0.f, -0.5f, 0.f}, {600.f, 1.f, 600.f});
  }
  // A car driven along a straight route down lane `x` by its AI driver.
  static VehicleController* DrivenCar(float x) {
    VehicleController* car = PackagePrefabs::CreateCar("Car", {x, 0.1f, 0.f});
    std::vector<Vector3> points;
    // Twenty points, 20 units apart, all in the car's own lane, so the driver has no reason to
    // steer into another one.
    for (float z = 20.f; z <= 400.f; z += 20.f) points.push_back({x, 0.3f, z});
    auto* driver = car->gameObject()->AddComponent<AIDriver>();
    driver->maximumSpeed = 90.f;
    driver->SetRoute(PackagePrefabs::CreateRoute("Route", points));
    return car;
  }
  // A cloud of particles hanging over lane `x` from z0 to z1, never moving or dying.
  static ParticleCollisionScript* Cloud(float x, float z0, float z1) {
    GameObject* obj = GameObject::Create("Dust");
    auto* ps = obj->AddComponent<ParticleSystem>();
    // Nothing is emitted by itself; the particles come only from the Emit calls below, so their
    // number and places are known.
    ps->playOnAwake = false;
    ps->startSpeed = 0.f;
    ps->startLifetime = 1000.f;
    ps->startSize = 2.f;
    ps->shape = ParticleSystemShape::Point;
    auto* script = obj->AddComponent<ParticleCollisionScript>();
    // Moves the emitter one unit at a time and drops one particle at each stop, so z from 30 to 70
    // gives 41 of them. At size 2 neighbours overlap and leave no gap for a car. The emitter ends
    // up at the last stop, while the particles stay where they were dropped.
    for (float z = z0; z <= z1; z += 1.f) {
      obj->transform()->position({x, 0.8f, z});
      ps->Emit(1);
    }
    return script;
  }
};

TEST_F(ParticleBrakeTest, ACarDrivingIntoTheParticlesBrakesHardAgainstItsDriver) {
  VehicleController* braked = DrivenCar(0.f);
  // The control: the same car, driver and route, 12 units to the side of the dust. The braked car
  // is judged against it.
  VehicleController* free = DrivenCar(12.f);
  ParticleCollisionScript* dust = Cloud(0.f, 30.f, 70.f);
  Seconds(6);
  // First makes sure that the free car is fast and already beyond the far end of the dust;
  // otherwise finding the other car short of 70 would prove nothing.
  ASSERT_GT(free->speed(), 40.f);
  ASSERT_GT(free->transform()->position().z, 70.f);
  EXPECT_GT(dust->brakingCars(), 0);
  EXPECT_LT(braked->transform()->position().z, 70.f) << "drove through the dust unslowed";
  EXPECT_LT(braked->speed(), free->speed() * 0.5f);
  // Braked to a crawl, never held: it creeps on through the dust.
  const float z = braked->transform()->position().z;
  Seconds(3);
  EXPECT_GT(braked->transform()->position().z, z + 4.f) << "held at a standstill in the dust";
  // The limit works out at 18.8, less than half of the 40 that the free car had to exceed.
  EXPECT_LT(braked->speed(), 3.f * 3.6f + 8.f);
  // Out of the cloud the car is let go and its driver takes it on.
  dust->gameObject()->SetActive(false);
  Seconds(0.1);
  EXPECT_EQ(dust->brakingCars(), 0);
  Seconds(4);
  EXPECT_GT(braked->speed(), 30.f);
}

TEST_F(ParticleBrakeTest, ParticlesTouchingNoCarBrakeNothing) {
  VehicleController* car = DrivenCar(0.f);
  // The dust lies beside the car's route, 30 units to the side, so the car drives along it without
  // touching it.
  ParticleCollisionScript* dust = Cloud(30.f, 0.f, 40.f);
  Seconds(3);
  EXPECT_EQ(dust->brakingCars(), 0);
  EXPECT_LT(car->brakeInput, 2.f);
}

// ---- Waypoint ----

TEST_F(DecorationsTest, WaypointHidesItsMarkerBeforeTheFirstFrame) {
  GameObject* marked = GameObject::Create("Waypoint0");
  auto* marker = marked->AddComponent<MeshRenderer>();
  marked->AddComponent<Waypoint>();
  GameObject::Create("Waypoint1")->AddComponent<Waypoint>();  // no renderer: nothing to do
  // Adding the component does not hide the marker yet; that happens when the first frame runs.
  EXPECT_TRUE(marker->enabled());
  Frames(1);
  EXPECT_FALSE(marker->enabled());
}

// ---- SelectionSceneAnimHandler ----

TEST_F(DecorationsTest, FireEventShowsTheFireExactlyForStateOne) {
  GameObject* obj = GameObject::Create("Stage");
  GameObject* fire = GameObject::Create("Fire", obj->transform());
  auto* handler = obj->AddComponent<SelectionSceneAnimHandler>();
  handler->fire = Ref<GameObject>(fire);
  struct Case {
    int state;
    bool shown;
  };
  // Only 1 shows the fire. Any other number hides it, negative ones and 2 included.
  for (const Case& c :
       {Case{1, true}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    // Puts the fire in the opposite state first, so each call has to change something and a
    // handler that did nothing would fail every case.
    fire->SetActive(!c.shown);
    handler->FireEvent(c.state);
    EXPECT_EQ(fire->activeSelf(), c.shown) << c.state;
  }
}

TEST_F(DecorationsTest, FireEventsOfAnAnimationSwitchTheFireOnAndOff) {
  GameObject* obj = GameObject::Create("Stage");
  GameObject* fire = GameObject::Create("Fire", obj->transform());
  fire->SetActive(false);
  obj->AddComponent<SelectionSceneAnimHandler>()->fire = Ref<GameObject>(fire);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Show", 2.f, true);
  // The event finds its handler by the name "FireEvent", so renaming the method means changing
  // this string as well.
  ctl->AddEvent("Show", AnimationEvent::Int(0.5f, "FireEvent", 1));
  ctl->AddEvent("Show", AnimationEvent::Int(1.5f, "FireEvent", 0));
  obj->AddComponent<Animator>()->controller = ctl;
  // The checks fall at 0.4, 0.6, 1.6 and 2.6 s. With the events at 0.5 and 1.5 s of a two-second
  // loop, that gives off, on, off, and on again, since 2.6 s is 0.6 s into the second round.
  Seconds(0.4);
  EXPECT_FALSE(fire->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(fire->activeSelf());
  Seconds(1.0);
  EXPECT_FALSE(fire->activeSelf());
  Seconds(1.0);  // the next loop
  EXPECT_TRUE(fire->activeSelf());
}

// ---- ParticleSystemController ----

TEST_F(DecorationsTest, ParticleSystemControllerPutsAwayItsObjectOnceEveryParticleHasDied) {
  struct Case {
    const char* what;
    bool onlyDeactivate;
    bool childOutlives;  // a child's system lives on after the object's own
  };
  const Case cases[] = {{"deactivated", true, false},
                        {"destroyed", false, false},
                        {"kept while a child's system lives", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* burst = GameObject::Create("Burst");
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->rateOverTime = 0.f;
    ps->burstCount = 10;
    ps->startLifetime = 0.5f;
    if (c.childOutlives) {
      auto* child =
          GameObject::Create("Embers", burst->transform())->AddComponent<ParticleSystem>();
      child->loop = false;
      // The child emits for 2 s and its particles live for 1 s, so the last die after about 3 s:
      // still there at the check at 1.6 s, gone by the one at 4.1 s.
      child->duration = 2.f;
      child->startLifetime = 1.f;
    }
    auto* controller = burst->AddComponent<ParticleSystemController>();
    controller->checkFrequency = 0.25f;
    // Both settings are made before any frame has run, so the controller's first check already
    // uses them.
    controller->OnlyDeactivate = c.onlyDeactivate;
    // The reference turns false once the object is destroyed, whereas the plain pointer would be
    // left dangling. The tests below therefore ask it before they touch the pointer.
    Ref<GameObject> alive(burst);
    Seconds(0.6);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(burst->activeSelf()) << "put away while particles were still alive";
    Seconds(1.0);
    if (c.childOutlives) {
      EXPECT_TRUE(alive && burst->activeSelf());
      Seconds(2.5);
      EXPECT_TRUE(alive && !burst->activeSelf());
    } else if (c.onlyDeactivate) {
      ASSERT_TRUE(alive);
      EXPECT_FALSE(burst->activeSelf());
    } else {
      EXPECT_FALSE(alive);
    }
    // In the destroyed case nothing is left to remove; in the others the object is only inactive
    // and would stay around for the next case.
    if (alive) DestroyImmediate(burst);
  }
}

TEST_F(DecorationsTest, ParticleSystemControllerShownAgainWatchesAgain) {
  GameObject* burst = GameObject::Create("Burst");
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.2f;
  ps->burstCount = 5;
  ps->startLifetime = 0.3f;
  burst->AddComponent<ParticleSystemController>()->OnlyDeactivate = true;
  Seconds(1.5);
  ASSERT_FALSE(burst->activeSelf());
  // The watch has to start again each time the object is enabled. If it ran only once, this second
  // burst would never be put away and the last check would fail.
  burst->SetActive(true);  // plays again on enabling
  Seconds(0.3);
  EXPECT_TRUE(burst->activeSelf());
  Seconds(1.2);
  EXPECT_FALSE(burst->activeSelf());
}

}  // namespace
}  // namespace sc

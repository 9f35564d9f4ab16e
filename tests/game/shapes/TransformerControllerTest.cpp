/*
 * Drives a TransformerController through changes of body on one character and checks which body is
 * active, where it stands, when its arrival finishes and how health follows. The fixture hangs
 * inactive bodies under a root and then resets the controller, which collects them. The tests of a
 * switch ask for it with TransformTo and then let frames pass, because leaving and arriving each
 * take time, so the state between two steps matters as much as the final one. A body's finished
 * counter tells a completed arrival from a body that has merely been activated.
 */
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/Health.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/DamageManager.h"
#include "game/shapes/TransformerController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Bodies of fixed shapes that count their take-overs.
#define SC_TEST_BODY(Name, Shape)                             \
  class Name : public Transformer {                           \
    SC_OBJECT(Name, Transformer)                              \
    ShapeID shape() const override { return ShapeID::Shape; } \
    void Finish() override {                                  \
      Transformer::Finish();                                  \
      ++finished;                                             \
    }                                                         \
    int finished = 0;                                         \
  };
// The second argument is pasted behind ShapeID::, so it must be the bare name of an enumerator.
SC_TEST_BODY(RobotBody, Robot)
SC_TEST_BODY(CarBody, Car)
SC_TEST_BODY(FlyBody, Fly)
#undef SC_TEST_BODY

template <class Body>
Body* AddBody(GameObject* root, const char* name, Vector3 offset, int maxHealth = 100) {
  GameObject* go = GameObject::Create(name, root->transform());
  // Switched off before any component is added, so a body stays hidden until the controller brings
  // it in.
  go->SetActive(false);
  auto* health = go->AddComponent<Health>();
  health->maxHealth = maxHealth;
  auto* body = go->AddComponent<Body>();
  body->SpawnOffset = offset;
  // Runs once Health is in place, because the body's hc reference is expected to be set
  // afterwards. Tests that add further components to a body call Reset again for the same reason.
  body->Reset();
  return body;
}

class TransformerControllerTest : public test::EngineFixture {
 protected:
  // The bodies must exist before the controller's Reset, which looks for them among the children.
  // The order of creation matters too: Shapes follows it, and one test picks the car as child 1.
  void SetUp() override {
    EngineFixture::SetUp();
    root = GameObject::Create("Character");
    // 120 differs from the default 100 of the other two bodies, so the start-up test can tell
    // whose maximum was passed on.
    robot = AddBody<RobotBody>(root, "Robot", Vector3(0, 1, 0), 120);
    car = AddBody<CarBody>(root, "Car", Vector3(0, 0.5f, 0));
    fly = AddBody<FlyBody>(root, "Fly", Vector3(0, 5, 0));
    controller = root->AddComponent<TransformerController>();
    controller->Reset();
  }

  // Gives the car an animated step of `length` seconds (with the body it then requires).
  void AnimateCar(float length) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Idle", 1.f, true);
    ctl->AddState("Transform", length);
    auto* anim = car->gameObject()->AddComponent<Animator>();
    anim->controller = ctl;
    car->gameObject()->AddComponent<Rigidbody>()->useGravity(false);
    car->gameObject()->AddComponent<BoxCollider>();
    car->Reset();
    // The name must match the state added above, and the length is the one given to that state, so
    // the physics pause and the animation end together.
    car->_transformation.animation = "Transform";
    car->_transformation.length = length;
  }

  // Plain pointers into the scene that the fixture never deletes. A test that destroys a body must
  // not use its pointer afterwards.
  GameObject* root = nullptr;
  RobotBody* robot = nullptr;
  CarBody* car = nullptr;
  FlyBody* fly = nullptr;
  TransformerController* controller = nullptr;
};

// Reset has to find the bodies although they are inactive, keep them in child order and link both
// directions: the controller lists the body, and the body knows its controller.
TEST_F(TransformerControllerTest, WiringAdoptsEveryChildBody) {
  ASSERT_EQ(controller->Shapes.size(), 3u);
  EXPECT_EQ(controller->Shapes[0].get(), robot);
  EXPECT_EQ(robot->controller.get(), controller);
  EXPECT_EQ(robot->_transformation._transformer.get(), robot);
  EXPECT_NE(robot->hc.get(), nullptr);
}

TEST_F(TransformerControllerTest, PlainSwitchTakesOneFrameToLeaveAndOneToArrive) {
  // With no active body there is nothing to leave, so this first switch needs a single frame to
  // finish.
  EXPECT_TRUE(controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero()));
  Frames(1);
  ASSERT_EQ(robot->finished, 1);

  EXPECT_TRUE(controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero()));
  // TransformTo has returned true, yet shape and _active still name the robot: they change when
  // the next body takes over, not when it is asked for.
  EXPECT_EQ(controller->shape, ShapeID::Robot);  // still leaving
  EXPECT_TRUE(robot->gameObject()->activeSelf());
  EXPECT_EQ(controller->_active.get(), robot);
  Frames(1);
  EXPECT_FALSE(robot->gameObject()->activeSelf());
  EXPECT_TRUE(car->gameObject()->activeSelf());
  EXPECT_EQ(controller->_active.get(), car);
  EXPECT_EQ(controller->shape, ShapeID::Car);
  // Being active is not being finished: the car appears in the first frame and its Finish runs in
  // the second.
  EXPECT_EQ(car->finished, 0);
  Frames(1);
  EXPECT_EQ(car->finished, 1);
}

TEST_F(TransformerControllerTest, AnimatedArrivalPausesPhysicsForTheAnimationLength) {
  AnimateCar(0.5f);
  controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero());
  auto* rb = car->GetComponent<Rigidbody>();
  auto* col = car->GetComponent<BoxCollider>();
  // No frame has passed yet. With no body to leave, the arrival starts inside TransformTo, which
  // makes the rigidbody kinematic and turns the collider off at once.
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(col->enabled());
  EXPECT_TRUE(car->anim->IsInState("Transform"));
  // A frame is 0.02 s here, so 25 of them make exactly the 0.5 s of the animation.
  Frames(25);  // 0.5 s of game time
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(col->enabled());
  EXPECT_EQ(car->finished, 0);  // one more frame after the animation
  Frames(1);
  EXPECT_EQ(car->finished, 1);
}

TEST_F(TransformerControllerTest, EffectIsShownAtTheBodyAndHiddenTwoSecondsLater) {
  GameObject* effect = GameObject::Create("Puff");
  robot->_transformation.effect = effect;
  controller->TransformTo(ShapeID::Robot, Vector3(3, 0, 0), Vector3::zero());
  GameObject* puff = GameObject::Find("Puff(Clone)");
  ASSERT_NE(puff, nullptr);
  // The placement (3, 0, 0) plus the robot's offset (0, 1, 0) gives (3, 1, 0), the spot where the
  // body itself stands.
  EXPECT_EQ(puff->transform()->position(), Vector3(3, 1, 0));
  // Without a parent the effect is not hidden along with a body that leaves.
  EXPECT_EQ(puff->transform()->parent(), nullptr);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show. That
  // separates a hidden effect from a deleted one.
  Ref<GameObject> shown(puff);
  // 1.9 s and then 2.1 s lie on either side of the 2 s limit.
  Seconds(1.9);
  EXPECT_TRUE(shown && shown->activeSelf());
  Seconds(0.2);
  ASSERT_TRUE(shown) << "kept for the next change of shape";
  EXPECT_FALSE(shown->activeSelf());
}

// Changing shape again and again shows the one kept copy: a change within the 2 s of the last
// one restarts it where the body now is, and the older change's timer must not hide it early.
TEST_F(TransformerControllerTest, EveryChangeShowsTheSameKeptEffectAndOnlyTheLatestTimerHidesIt) {
  GameObject* effect = GameObject::Create("Puff");
  robot->_transformation.effect = effect;
  fly->_transformation.effect = effect;
  controller->TransformTo(ShapeID::Robot, Vector3(3, 0, 0), Vector3::zero());
  Ref<GameObject> first(GameObject::Find("Puff(Clone)"));
  ASSERT_TRUE(first);
  Seconds(1.0);
  // Asks for the shape already in use, so the robot leaves and arrives again; the three frames
  // below cover both steps.
  controller->TransformTo(ShapeID::Robot, Vector3(8, 0, 0), Vector3::zero());
  Frames(3);
  ASSERT_TRUE(robot->gameObject()->activeSelf());
  GameObject* again = robot->_transformation.shown.object();
  EXPECT_EQ(again, first.get()) << "no second copy";
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform()->position(), Vector3(8, 1, 0));
  // The clock is now near 1.0 + 0.06 + 1.3 = 2.36 s, past the first timer's end at 2 s. The second
  // showing began by 1.06 s at the latest, so it ends by 3.06 s, and the 0.8 s below reach 3.16 s.
  Seconds(1.3);  // the first change's 2 s are over, the second's are not
  EXPECT_TRUE(first->activeSelf());
  Seconds(0.8);
  EXPECT_FALSE(first->activeSelf());

  // Another body keeps its own copy; a body that goes takes its copy with it.
  controller->TransformTo(ShapeID::Fly, Vector3::zero(), Vector3::zero());
  Frames(3);
  Ref<GameObject> flyPuff(fly->_transformation.shown.object());
  ASSERT_TRUE(flyPuff);
  EXPECT_NE(flyPuff.get(), first.get());
  Destroy(robot->gameObject());
  // Gives the destruction time to take effect before the reference is read.
  Frames(2);
  EXPECT_FALSE(first);
  EXPECT_TRUE(flyPuff);
}

TEST_F(TransformerControllerTest, ZeroPlacementWithoutBodyIsTheOriginAndOffsetsAddUp) {
  // A zero position and rotation mean "where the active body is". With none active that is the
  // origin, so only the robot's own offset remains.
  controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  EXPECT_EQ(robot->transform()->position(), Vector3(0, 1, 0));
  EXPECT_NEAR(robot->transform()->eulerAngles().y, 0.f, 1e-3f);
  Frames(1);
  robot->transform()->position(Vector3(10, 1, 0));
  robot->transform()->eulerAngles(Vector3(0, 30, 0));

  // Now the robot is active, so its place and yaw are the starting point: (10, 1, 0) plus the
  // fly's offset (0, 5, 0) gives (10, 6, 0).
  controller->TransformTo(ShapeID::Fly, Vector3::zero(), Vector3::zero());
  Frames(2);
  EXPECT_EQ(fly->transform()->position(), Vector3(10, 6, 0));
  EXPECT_NEAR(fly->transform()->eulerAngles().y, 30.f, 1e-3f);

  controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  Frames(2);
  // The offset of the leaving body is not taken off again, so repeated switches climb: 6 + 1 = 7,
  // not the robot's earlier height of 1.
  EXPECT_EQ(robot->transform()->position(), Vector3(10, 7, 0));
  EXPECT_NEAR(robot->transform()->eulerAngles().y, 30.f, 1e-3f);
}

TEST_F(TransformerControllerTest, TiltedBodyHandsOverOnlyItsYaw) {
  controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero());
  Frames(1);
  // Pitch 20 and roll 10 must be dropped, otherwise the robot would arrive leaning; only the yaw
  // of 45 carries over.
  car->transform()->eulerAngles(Vector3(20, 45, 10));
  controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  Frames(2);
  const Vector3 e = robot->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 0.f, 1e-3f);
  EXPECT_NEAR(e.y, 45.f, 1e-3f);
  EXPECT_NEAR(e.z, 0.f, 1e-3f);
}

TEST_F(TransformerControllerTest, NoneHidesThenAPlacedRobotReturnsAfterTheHiddenStepReplays) {
  controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero());
  Frames(1);
  // None yields false because no body takes over. The car is hidden a frame later but stays in
  // _active, so the next switch still treats it as the body that leaves.
  EXPECT_FALSE(controller->TransformTo(ShapeID::None, Vector3::zero(), Vector3::zero()));
  Frames(1);
  EXPECT_FALSE(car->gameObject()->activeSelf());
  EXPECT_EQ(controller->_active.get(), car);

  int steps = 0;
  // An explicit placement wins over the car's place: (5, 0, 5) plus the offset (0, 1, 0) gives (5,
  // 1, 5). Of the rotation only the yaw of 90 is used.
  controller->TransformTo(ShapeID::Robot, Vector3(5, 0, 5), Vector3(10, 90, 5));
  EXPECT_FALSE(robot->gameObject()->activeSelf());  // the hidden car's step plays first
  Frames(1);
  ++steps;
  EXPECT_TRUE(robot->gameObject()->activeSelf());
  EXPECT_EQ(robot->transform()->position(), Vector3(5, 1, 5));
  const Vector3 e = robot->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 0.f, 1e-3f);
  EXPECT_NEAR(e.y, 90.f, 1e-3f);
  EXPECT_NEAR(e.z, 0.f, 1e-3f);
  Frames(1);
  EXPECT_EQ(robot->finished, 1);
  EXPECT_EQ(steps, 1);
}

TEST_F(TransformerControllerTest, AskingForTheShapeInUseReplaysItsSteps) {
  controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  Frames(1);
  // The robot is both the leaving and the arriving body, so this takes the same two frames as a
  // change between two bodies, and finished reaches 2 only after the second.
  controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  Frames(1);
  EXPECT_TRUE(robot->gameObject()->activeSelf());  // hidden and shown again within the frame
  EXPECT_EQ(robot->finished, 1);
  Frames(1);
  EXPECT_EQ(robot->finished, 2);
  EXPECT_EQ(controller->shape, ShapeID::Robot);
  EXPECT_EQ(controller->_active.get(), robot);
}

TEST_F(TransformerControllerTest, MissingShapeLeavesTheBaseControllerEmpty) {
  // Child 1 is the car, the second body added in SetUp. Once detached it is out of the
  // controller's reach at the next Reset.
  root->transform()->children()[1]->gameObject()->transform()->SetParent(nullptr, true);
  controller->Reset();  // the character now has no car
  // The call still returns true and shape still becomes Car. Only the null _active shows that no
  // body was found.
  EXPECT_TRUE(controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero()));
  Frames(2);
  EXPECT_EQ(controller->_active.get(), nullptr);
  EXPECT_EQ(controller->shape, ShapeID::Car);
  EXPECT_FALSE(robot->gameObject()->activeSelf());
  EXPECT_FALSE(fly->gameObject()->activeSelf());
}

TEST_F(TransformerControllerTest, BodyOutsideTheListTakesOver) {
  controller->TransformTo(ShapeID::Robot, Vector3(2, 0, 0), Vector3::zero());
  Frames(1);
  GameObject* chairGo = GameObject::Create("Chair");
  chairGo->SetActive(false);
  chairGo->AddComponent<Health>();
  auto* chair = chairGo->AddComponent<CarBody>();
  // SpawnOffset is left alone here, so the chair arrives exactly where the robot stood, at (2, 1,
  // 0).
  chair->Reset();
  EXPECT_TRUE(controller->TransformTo(chair));
  Frames(1);
  EXPECT_EQ(controller->_active.get(), chair);
  // The shape is read from the arriving body, so it says Car although the active body is not the
  // character's own car.
  EXPECT_EQ(controller->shape, ShapeID::Car);
  EXPECT_EQ(chair->controller.get(), controller);
  EXPECT_EQ(chair->transform()->position(), Vector3(2, 1, 0));
  // A body from outside is linked to the controller but not added to its list.
  EXPECT_EQ(controller->Shapes.size(), 3u);
  Frames(1);
  EXPECT_EQ(chair->finished, 1);
}

// h is the maximum handed to the controller, and healthMax is the whole number the Health
// components should then hold.
struct MaxHealthCase {
  float h;
  int healthMax;
};

class TransformerControllerMaxHealthTest : public TransformerControllerTest,
                                           public ::testing::WithParamInterface<MaxHealthCase> {};

TEST_P(TransformerControllerMaxHealthTest, HealthComponentsRoundHalvesToEven) {
  auto* dm = car->gameObject()->AddComponent<DamageManager>();
  car->Reset();
  controller->UpdateHealth(40.f);
  controller->UpdateMaxHealth(GetParam().h);
  EXPECT_EQ(robot->hc->maxHealth, GetParam().healthMax);
  EXPECT_EQ(car->hc->maxHealth, GetParam().healthMax);
  EXPECT_FLOAT_EQ(dm->MaxHP, GetParam().h);
  EXPECT_FLOAT_EQ(controller->Health(), 40.f);
}

// The ties cover both directions: 2.5 goes down to 2 and 3.5 up to 4, where adding a half and
// cutting off would turn 2.5 into 3. 99.4 is no tie and simply goes to the nearest number.
INSTANTIATE_TEST_SUITE_P(Rounding, TransformerControllerMaxHealthTest,
                         ::testing::Values(MaxHealthCase{100.5f, 100}, MaxHealthCase{101.5f, 102},
                                           MaxHealthCase{2.5f, 2}, MaxHealthCase{3.5f, 4},
                                           MaxHealthCase{99.4f, 99}));

TEST_F(TransformerControllerTest, StartUpFollowsTheFirstSwitchAndDamageIsShared) {
  auto* dm = fly->gameObject()->AddComponent<DamageManager>();
  fly->Reset();
  controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  EXPECT_FLOAT_EQ(controller->Health(), 0.f);  // the set-up has not run yet
  Frames(2);
  // The first active body's maximum becomes the shared one: the robot's 120 replaces the car's own
  // 100 and reaches the fly's DamageManager as well, though both bodies are inactive.
  EXPECT_FLOAT_EQ(controller->Health(), 120.f);
  EXPECT_EQ(car->hc->maxHealth, 120);
  EXPECT_FLOAT_EQ(dm->MaxHP, 120.f);

  robot->hc->ApplyDamage(30.f);
  // 120 - 30 = 90, and the hit on one body shows on the others without a frame in between.
  EXPECT_FLOAT_EQ(controller->Health(), 90.f);
  EXPECT_FLOAT_EQ(car->hc->currentHealth, 90.f);
  EXPECT_FLOAT_EQ(dm->HP, 90.f);

  // The leaving body's health is the one carried over.
  robot->hc->currentHealth = 70.f;
  controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero());
  // The health is read inside the call, before the robot has left; the car holds it once both
  // steps have run.
  EXPECT_FLOAT_EQ(controller->Health(), 70.f);
  Frames(2);
  EXPECT_FLOAT_EQ(car->hc->currentHealth, 70.f);
}

}  // namespace
}  // namespace sc

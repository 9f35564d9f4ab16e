/*
 * Runs rigid bodies through fixed-step simulation and compares the outcome with hand-derived
 * numbers. Each test builds its objects with the fixture's helpers, sets state through the body,
 * advances with Frames or Seconds, and reads back from the body, its transform or the physics
 * world. Some checks deliberately read before a step, because the effect must be visible at once,
 * while others need the step to integrate it. The figures rest on a step of 0.02 s and one step
 * per frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sc::test {
namespace {

class RigidbodyTest : public PhysicsFixture {
 protected:
  // A free body (no gravity) at the origin.
  static Rigidbody* FreeBody(float mass = 1.f) {
    // The last argument asks for a dynamic object. The Rigidbody is used below without a null
    // check, so the helper has to have added one.
    GameObject* go = Sphere("Body", Vector3::zero(), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    // With gravity and angular drag off, velocities change only through what a test applies, so
    // results can be compared with the bare formula.
    rb->useGravity(false);
    rb->angularDrag(0);
    rb->mass(mass);
    return rb;
  }
};

TEST_F(RigidbodyTest, ImpulseOfDeltaTimesMassChangesVelocityByDelta) {
  struct Case {
    float mass;
    Vector3 delta;
  };
  for (Case c : {Case{1.f, {1, 2, 3}}, Case{2.5f, {-4, 0.5f, 7}}, Case{0.3f, {3.7f, -1.1f, 0}},
                 Case{1234.f, {0, 12, -0.25f}}}) {
    Engine::Reset();
    Rigidbody* rb = FreeBody(c.mass);
    // The impulse is the wanted change times the mass, and the body divides the mass out again:
    // for 2.5 kg and -4 along X, an impulse of -10 gives -4. The velocity is read before any frame
    // runs, so an impulse must act during the call.
    rb->AddForce(c.delta * c.mass, ForceMode::Impulse);
    Vector3 v = rb->velocity();
    // Multiplying by the mass and dividing it out may round, so the comparison allows a few units
    // in the last place.
    EXPECT_FLOAT_EQ(v.x, c.delta.x) << "mass " << c.mass;
    EXPECT_FLOAT_EQ(v.y, c.delta.y) << "mass " << c.mass;
    EXPECT_FLOAT_EQ(v.z, c.delta.z) << "mass " << c.mass;
    Frames(1);  // no drag, no gravity: the velocity carries through a step unchanged
    EXPECT_EQ(rb->velocity(), c.delta) << "mass " << c.mass;
  }
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndStep) {
  // Read once, before the resets in the loop, so the table relies on Engine::Reset leaving the
  // step length as it was.
  const float dt = Time::fixedDeltaTime();
  struct Case {
    ForceMode mode;
    float expectedDv;  // for a push of 10 on a 4 kg body, after one step
  };
  // With a step of 0.02 s the rows expect 0.05, 0.2, 2.5 and 10. Force and Impulse divide by the
  // mass of 4, Force and Acceleration multiply by the step, and VelocityChange does neither.
  for (Case c : {Case{ForceMode::Force, 10.f / 4.f * dt}, Case{ForceMode::Acceleration, 10.f * dt},
                 Case{ForceMode::Impulse, 10.f / 4.f}, Case{ForceMode::VelocityChange, 10.f}}) {
    Engine::Reset();
    Rigidbody* rb = FreeBody(4.f);
    Frames(1);
    rb->AddForce(Vector3(10, 0, 0), c.mode);
    // Exactly one frame follows the push, because the step-scaled modes are expected to contribute
    // a single step's worth of velocity.
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(RigidbodyTest, RelativeForceAndTorqueUseTheBodyRotation) {
  Rigidbody* rb = FreeBody(2.f);
  rb->transform()->rotation(Quaternion::Euler(0, 90, 0));  // local forward is world +X
  Frames(1);
  // The yaw of 90 degrees turns local (0, 0, 3) into world (3, 0, 0). VelocityChange leaves the
  // mass of 2 out, so the numbers depend on the rotation alone.
  rb->AddRelativeForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
  EXPECT_EQ(rb->velocity(), Vector3(3, 0, 0));
  rb->AddRelativeTorque(Vector3(0, 0, 1), ForceMode::VelocityChange);
  EXPECT_EQ(rb->angularVelocity(), Vector3(1, 0, 0));
}

TEST_F(RigidbodyTest, TorqueImpulseDividesByInertia) {
  Rigidbody* rb = FreeBody(2.f);  // solid sphere r = 0.5: I = 0.4 m r^2 = 0.2
  rb->AddTorque(Vector3(0, 1, 0), ForceMode::Impulse);
  // An angular impulse of 1 over an inertia of 0.2 gives 5 rad/s.
  EXPECT_NEAR(rb->angularVelocity().y, 5.f, 1e-3f);
  // VelocityChange bypasses the inertia, so 2 stays 2; treated as an impulse it would become 10.
  rb->AddTorque(Vector3(0, 0, 2), ForceMode::VelocityChange);
  EXPECT_NEAR(rb->angularVelocity().z, 2.f, 1e-6f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
  Ground();
  GameObject* go = Box("Box", Vector3(0, 3, 0), Vector3::one(), true);
  auto* rb = go->GetComponent<Rigidbody>();
  rb->constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  // The starting motion mixes a free axis with frozen ones, so one run shows both that Y and
  // rotation are held and that X still moves. At 1 unit per second, 50 frames carry the box about
  // 1 unit, well past the 0.5 checked below.
  rb->velocity(Vector3(1, 5, 0));
  rb->AddTorque(Vector3(3, 4, 5), ForceMode::VelocityChange);
  rb->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
  Frames(50);
  EXPECT_FLOAT_EQ(go->transform()->position().y, 3.f);  // no gravity, no push along Y
  EXPECT_GT(go->transform()->position().x, 0.5f);       // X is free
  EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());
  EXPECT_EQ(rb->angularVelocity(), Vector3::zero());

  rb->constraints(RigidbodyConstraints::None);
  // Falling from 3 to the resting height of 0.5 takes about 0.7 s, so 100 frames, or 2 s, leave
  // ample time.
  Frames(100);
  EXPECT_LT(go->transform()->position().y, 1.f);  // falls once released
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndGravity) {
  Ground();
  GameObject* go = Box("Kinematic", Vector3(0, 2, 0), Vector3::one(), true);
  auto* rb = go->GetComponent<Rigidbody>();
  // The switch comes before the pushes, so each of them meets a body that is already kinematic.
  rb->isKinematic(true);
  rb->AddForce(Vector3(0, 0, 100), ForceMode::Impulse);
  rb->AddForce(Vector3(5, 0, 0), ForceMode::VelocityChange);
  rb->AddTorque(Vector3(0, 9, 0), ForceMode::VelocityChange);
  // An assigned velocity must be ignored as well: at 3 units per second, 30 frames would otherwise
  // move the box 1.8 units along X.
  rb->velocity(Vector3(3, 0, 0));
  Frames(30);
  EXPECT_EQ(go->transform()->position(), Vector3(0, 2, 0));
  EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());
  EXPECT_EQ(rb->velocity(), Vector3::zero());
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Ground();
  GameObject* pusher = Box("Pusher", Vector3(-2, 0.5f, 0), Vector3::one(), true);
  pusher->GetComponent<Rigidbody>()->isKinematic(true);
  GameObject* crate = Box("Crate", Vector3(0, 0.5f, 0), Vector3::one(), true);
  Frames(5);
  for (int i = 0; i < 60; ++i) {
    // The target advances 0.05 per frame, or 2.5 units per second. The boxes are one unit wide, so
    // they touch when the pusher's centre reaches -1, at i = 20, and the remaining frames shove
    // the crate. The last target, at i = 59, is 0.95.
    pusher->GetComponent<Rigidbody>()->MovePosition(Vector3(-2 + 0.05f * i, 0.5f, 0));
    Frames(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, -2 + 0.05f * 59, 1e-4f);
  EXPECT_GT(crate->transform()->position().x, 0.4f);  // shoved along +X

  // Moving the transform directly moves the body in the world before the next step.
  pusher->transform()->position(Vector3(20, 0.5f, 0));
  Frames(1);
  RaycastHit hit;
  // The ray drops from above the new place. If the body had stayed behind, it would miss the
  // pusher and meet at most the ground. The assertion stops the test on a miss, before the hit is
  // read.
  ASSERT_TRUE(Physics::Raycast(Vector3(20, 10, 0), Vector3::down(), hit));
  EXPECT_EQ(hit.collider, pusher->GetComponent<BoxCollider>());
}

TEST_F(RigidbodyTest, FallingBodyWritesItsPoseToTheTransform) {
  GameObject* go = Sphere("Ball", Vector3(0, 10, 0), 0.5f, true);
  auto* rb = go->GetComponent<Rigidbody>();
  rb->angularDrag(0);
  Frames(50);  // one second in 50 steps (semi-implicit Euler: y = 10 - g dt^2 n(n+1)/2)
  // The sum comes to 10 - 5.003 = 4.997, while the continuous formula gives 5.095. The tolerance
  // of 0.001 therefore pins the integration order, with velocity updated before position.
  float expected = 10.f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
  EXPECT_NEAR(go->transform()->position().y, expected, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
  EXPECT_EQ(rb->position(), go->transform()->position());
}

TEST_F(RigidbodyTest, DragDividesVelocityEachStep) {
  Rigidbody* rb = FreeBody();
  rb->drag(2.f);
  rb->velocity(Vector3(10, 0, 0));
  Frames(1);
  // Dividing by 1.04 gives 9.615, whereas multiplying by 1 - 0.04 would give 9.6. The tolerance is
  // tight enough to tell the two apart.
  EXPECT_NEAR(rb->velocity().x, 10.f / (1 + 2.f * 0.02f), 1e-3f);
}

TEST_F(RigidbodyTest, TeleportingTheTransformMovesTheBodyAndKeepsItsVelocity) {
  Rigidbody* rb = FreeBody();
  rb->velocity(Vector3(0, 0, 1));
  Frames(1);
  // This also puts Z back to 0, dropping the 0.02 gained in the first frame. One more frame at 1
  // unit per second then gives 0.02 again, not 0.04, which shows that the velocity survived the
  // move.
  rb->transform()->position(Vector3(50, 0, 0));
  Frames(1);
  EXPECT_NEAR(rb->position().x, 50.f, 1e-5f);
  EXPECT_NEAR(rb->transform()->position().z, 0.02f, 1e-4f);
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 1));
  rb->position(Vector3(0, 7, 0));  // through the body: transform follows at once
  EXPECT_EQ(rb->transform()->position(), Vector3(0, 7, 0));
}

TEST_F(RigidbodyTest, SleepingBodiesStayPutUntilWoken) {
  GameObject* go = Sphere("Ball", Vector3(0, 5, 0), 0.5f, true);
  auto* rb = go->GetComponent<Rigidbody>();
  Frames(1);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  Vector3 p = go->transform()->position();
  // Gravity is still on, so an awake ball would drop visibly during these frames.
  Frames(20);
  EXPECT_EQ(go->transform()->position(), p);
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  Frames(20);
  // Even starting from rest, 20 frames of gravity give a drop of about 0.82, so 0.5 leaves a
  // margin.
  EXPECT_LT(go->transform()->position().y, p.y - 0.5f);
}

TEST_F(RigidbodyTest, BodyComesToRestAndFallsAsleepOnTheGround) {
  Ground();
  // The centre starts 0.1 above its resting height of 0.5. After the short drop the body has to
  // fall asleep by itself, as Sleep is not called here.
  GameObject* go = Box("Crate", Vector3(0, 0.6f, 0), Vector3::one(), true);
  Seconds(5);
  EXPECT_TRUE(go->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneCompoundBody) {
  Ground();
  GameObject* root = GameObject::Create("Root");
  root->transform()->position(Vector3(0, 5, 0));
  // The root has a body but no collider, and the arm has a collider but no body of its own, so the
  // arm must attach to the nearest body up the hierarchy.
  root->AddComponent<Rigidbody>();
  GameObject* arm = Box("Arm", Vector3::zero());
  arm->transform()->SetParent(root->transform(), false);
  arm->transform()->localPosition(Vector3(2, 0, 0));
  Frames(1);
  EXPECT_EQ(arm->GetComponent<BoxCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1u);
  Seconds(3);
  // The whole body rests on the arm's box, which moved with it.
  EXPECT_NEAR(arm->transform()->position().y, 0.5f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast(arm->transform()->position() + Vector3(0, 5, 0), Vector3::down(), hit));
  EXPECT_EQ(hit.collider, arm->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody(), root->GetComponent<Rigidbody>());
  // The hit names the child's collider, but its transform is that of the object owning the body,
  // here the root.
  EXPECT_EQ(hit.transform(), root->transform());
}

TEST_F(RigidbodyTest, AddingAndRemovingABodyTurnsCollidersDynamicAndStaticAgain) {
  // Without the last argument the box gets no Rigidbody, so it stays where it was placed.
  GameObject* go = Box("Crate", Vector3(0, 5, 0));
  Frames(5);
  EXPECT_EQ(go->transform()->position().y, 5.f);  // static
  auto* rb = go->AddComponent<Rigidbody>();
  Frames(5);
  EXPECT_LT(go->transform()->position().y, 5.f);
  EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  DestroyImmediate(rb);
  // Checked without a frame in between: the collider must let go of the body as part of its
  // immediate destruction, or it would hold a dangling pointer.
  EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  float y = go->transform()->position().y;
  Frames(5);
  EXPECT_EQ(go->transform()->position().y, y);
  // Changing to dynamic and back must leave the box in the world once, neither duplicated nor
  // lost.
  EXPECT_EQ(PhysicsWorld::Get().objectCount(), 1u);
}

TEST_F(RigidbodyTest, InvalidMassIsRefused) {
  Rigidbody* rb = FreeBody(3.f);
  // Capturing starts after the valid mass of 3 is set, so the count covers the refused calls
  // alone: zero and a negative value log one error each and leave 3 in place.
  LogCapture log;
  rb->mass(0);
  rb->mass(-2);
  EXPECT_EQ(rb->mass(), 3.f);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace sc::test

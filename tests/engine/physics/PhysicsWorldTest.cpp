/*
 * Checks that the physics world delivers enter and exit hooks once to each side, and that objects
 * leave and rejoin it correctly. Recorders on both partners count the hooks while the tests end
 * contacts by moving, disabling, deactivating or destroying one of them. Some of these exits must
 * arrive inside the call itself and others only after a step, so the position of each Frames call
 * matters. Later tests cover hooks that change the world or throw while events are being
 * delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sc::test {
namespace {

class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, BoxLandingOnTheGroundReportsContactsOnceToBothSides) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  GameObject* box = Box("Box", Vector3(0, 2, 0), Vector3::one(), true);
  auto* boxLog = box->AddComponent<ContactRecorder>();
  // The box's underside starts at 1.5 m, so it lands after about 0.55 s at roughly 5.4 m/s and has
  // time to settle. That speed is why 3 is a comfortable bound for the relative velocity below.
  Seconds(2);

  ASSERT_EQ(boxLog->collisionEnters, 1);
  ASSERT_EQ(groundLog->collisionEnters, 1);
  EXPECT_EQ(boxLog->collisionExits, 0);
  const Collision& hit = boxLog->lastEnter;
  EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.gameObject(), ground);
  // The ground has no Rigidbody, so the box sees a collider and an object but no body.
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_GT(hit.relativeVelocity.y, 3.f);  // the ground comes up at the falling box
  ASSERT_GE(hit.contactCount(), 1);
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);  // from the ground towards the box
    EXPECT_NEAR(p.point.y, 0.f, 0.05f);
    EXPECT_LE(std::abs(p.point.x), 0.51f);
    EXPECT_LE(std::abs(p.point.z), 0.51f);
    EXPECT_EQ(p.thisCollider, box->GetComponent<BoxCollider>());
  }
  // The ground's view of the same contact is mirrored: relative velocity and normal both change
  // sign.
  const Collision& seen = groundLog->lastEnter;
  EXPECT_EQ(seen.rigidbody(), box->GetComponent<Rigidbody>());
  EXPECT_LT(seen.relativeVelocity.y, -3.f);
  ASSERT_GE(seen.contactCount(), 1);
  EXPECT_NEAR(seen.GetContact(0).normal.y, -1.f, 1e-3f);
}

TEST_F(PhysicsWorldTest, HooksReachTheBodysObjectForChildColliders) {
  Ground();
  GameObject* root = GameObject::Create("Root");
  root->transform()->position(Vector3(0, 2, 0));
  root->AddComponent<Rigidbody>();
  auto* rootLog = root->AddComponent<ContactRecorder>();
  GameObject* child = Box("Child", Vector3::zero());
  child->transform()->SetParent(root->transform(), false);
  auto* childLog = child->AddComponent<ContactRecorder>();
  Seconds(2);
  // The collider is on the child and the body on the root, so a single landing must reach both
  // objects, once each.
  EXPECT_EQ(rootLog->collisionEnters, 1);
  EXPECT_EQ(childLog->collisionEnters, 1);
  EXPECT_EQ(rootLog->lastEnter.GetContact(0).thisCollider, child->GetComponent<BoxCollider>());
}

TEST_F(PhysicsWorldTest, SeparationReportsCollisionExit) {
  Ground();
  // Starts with its underside exactly at y = 0, so the contact begins without a fall.
  GameObject* box = Box("Box", Vector3(0, 0.5f, 0), Vector3::one(), true);
  auto* log = box->AddComponent<ContactRecorder>();
  Frames(10);
  ASSERT_EQ(log->collisionEnters, 1);
  // Moving the transform ends nothing by itself; the following steps notice the gap and report the
  // exit.
  box->transform()->position(Vector3(0, 10, 0));
  Frames(2);
  EXPECT_EQ(log->collisionExits, 1);
  EXPECT_EQ(PhysicsWorld::Get().contactPairCount(), 0u);
}

// A ball rolling through a trigger volume, for the enter/exit cases below.
class TriggerScene {
 public:
  // The zone reaches from -1 to 1 and the ball has radius 0.5, so they overlap while the ball's x
  // is between -1.5 and 1.5. Without gravity the ball stays on that line. The pointers do not own
  // the objects, which must not be used after being destroyed or after an engine reset.
  TriggerScene() {
    zone = Box("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
    zone->GetComponent<BoxCollider>()->isTrigger(true);
    zoneLog = zone->AddComponent<ContactRecorder>();
    ball = Sphere("Ball", Vector3(-5, 0, 0), 0.5f, true);
    ball->GetComponent<Rigidbody>()->useGravity(false);
    ballLog = ball->AddComponent<ContactRecorder>();
  }
  // The fixture's builders are protected and this class does not derive from it, so it needs its
  // own.
  static GameObject* Box(const std::string& n, const Vector3& p, const Vector3& s) {
    GameObject* go = GameObject::Create(n);
    go->transform()->position(p);
    go->AddComponent<BoxCollider>()->size(s);
    return go;
  }
  static GameObject* Sphere(const std::string& n, const Vector3& p, float r, bool body) {
    GameObject* go = GameObject::Create(n);
    go->transform()->position(p);
    go->AddComponent<SphereCollider>()->radius(r);
    if (body) go->AddComponent<Rigidbody>();
    return go;
  }
  GameObject* zone;
  GameObject* ball;
  ContactRecorder* zoneLog;
  ContactRecorder* ballLog;
};

TEST_F(PhysicsWorldTest, TriggerEnterAndExitOncePerPassage) {
  TriggerScene s;
  s.ball->GetComponent<Rigidbody>()->velocity(Vector3(5, 0, 0));
  // At 5 m/s the ball enters after about 0.7 s and is out again at about 1.3 s.
  Seconds(2.5);  // from x = -5 to x = 7.5: in and out again
  EXPECT_EQ(s.zoneLog->triggerEnters, 1);
  EXPECT_EQ(s.zoneLog->triggerExits, 1);
  EXPECT_EQ(s.ballLog->triggerEnters, 1);
  EXPECT_EQ(s.ballLog->triggerExits, 1);
  EXPECT_EQ(s.zoneLog->collisionEnters + s.ballLog->collisionEnters, 0);
  EXPECT_NEAR(s.ball->GetComponent<Rigidbody>()->velocity().x, 5.f, 1e-4f);  // passed through
  ASSERT_EQ(s.zoneLog->others.size(), 1u);
  EXPECT_EQ(s.zoneLog->others[0], "Ball");
}

TEST_F(PhysicsWorldTest, EndingAnOverlapFiresTheExitAtOnceAndReEnteringFiresEnterAgain) {
  struct Case {
    const char* name;
    // One function ends the overlap and the other restores it, so a single loop can check every
    // way of doing so.
    std::function<void(TriggerScene&)> end, resume;
  };
  std::vector<Case> cases = {
      {"deactivate the ball", [](TriggerScene& s) { s.ball->SetActive(false); },
       [](TriggerScene& s) { s.ball->SetActive(true); }},
      {"deactivate the zone", [](TriggerScene& s) { s.zone->SetActive(false); },
       [](TriggerScene& s) { s.zone->SetActive(true); }},
      {"disable the zone's collider",
       [](TriggerScene& s) { s.zone->GetComponent<BoxCollider>()->enabled(false); },
       [](TriggerScene& s) { s.zone->GetComponent<BoxCollider>()->enabled(true); }},
      {"disable the ball's body",
       [](TriggerScene& s) { s.ball->GetComponent<Rigidbody>()->enabled(false); },
       [](TriggerScene& s) { s.ball->GetComponent<Rigidbody>()->enabled(true); }},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole test, so each case has to clear the previous scene itself.
    Engine::Reset();
    TriggerScene s;
    // Placed in the zone at rest, the ball stays there, and only the case's own action can end the
    // overlap.
    s.ball->transform()->position(Vector3::zero());
    Frames(3);
    ASSERT_EQ(s.zoneLog->triggerEnters, 1) << c.name;
    c.end(s);
    // With its body off, the ball's collider stays in the world, so the exit comes from the next
    // step. In the other cases it must have arrived before the call returned.
    if (std::string(c.name) == "disable the ball's body") Frames(1);  // now a static collider
    EXPECT_EQ(s.zoneLog->triggerExits, 1) << c.name;
    EXPECT_EQ(s.ballLog->triggerExits, 1) << c.name;
    Frames(3);
    EXPECT_EQ(s.zoneLog->triggerExits, 1) << c.name;  // no second exit
    c.resume(s);
    Frames(3);
    EXPECT_EQ(s.zoneLog->triggerEnters, 2) << c.name;
    EXPECT_EQ(s.ballLog->triggerEnters, 2) << c.name;
    EXPECT_EQ(s.zoneLog->triggerExits, 1) << c.name;
  }
}

TEST_F(PhysicsWorldTest, DestroyingAnObjectRemovesItAndDeliversExitsWhileItStillExists) {
  TriggerScene s;
  s.ball->transform()->position(Vector3::zero());
  Frames(2);
  EXPECT_EQ(PhysicsWorld::Get().objectCount(), 2u);
  Destroy(s.ball);
  // Destroy waits for the end of the frame, whereas DestroyImmediate below empties the world with
  // no frame in between.
  Frames(1);  // destroyed at the end of this frame
  EXPECT_EQ(s.zoneLog->triggerExits, 1);
  EXPECT_EQ(PhysicsWorld::Get().objectCount(), 1u);
  DestroyImmediate(s.zone);
  EXPECT_EQ(PhysicsWorld::Get().objectCount(), 0u);
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0u);
  EXPECT_EQ(PhysicsWorld::Get().contactPairCount(), 0u);
  // Steps the emptied world, which must not reach for either destroyed object.
  Frames(2);
}

// Takes another object out of the world from inside its own exit hook.
class DeactivateOnExit : public ContactRecorder {
  SC_OBJECT(DeactivateOnExit, ContactRecorder)
  void OnTriggerExit(Collider& other) override {
    // Counts this exit before causing more. Deactivating the target can call this hook again from
    // inside itself, and the count is then already up to date.
    ContactRecorder::OnTriggerExit(other);
    // The reference yields null when there is no target, and the hook then does nothing further.
    if (GameObject* go = target.get()) go->SetActive(false);
  }

 public:
  Ref<GameObject> target;
};

TEST_F(PhysicsWorldTest, ExitHooksThatEndMoreContactsDeliverEveryExitOnce) {
  // Two zones over the same three balls; the first ball's exit from either zone takes the
  // second zone out, so its exits run inside the first zone's.
  GameObject* first = TriggerScene::Box("First", Vector3::zero(), Vector3(4, 4, 4));
  GameObject* second = TriggerScene::Box("Second", Vector3::zero(), Vector3(4, 4, 4));
  for (GameObject* zone : {first, second}) zone->GetComponent<BoxCollider>()->isTrigger(true);
  auto* firstLog = first->AddComponent<ContactRecorder>();
  auto* secondLog = second->AddComponent<ContactRecorder>();
  std::vector<ContactRecorder*> balls;
  for (int i = 0; i < 3; ++i) {
    // Centres at x = -1, 0 and 1 with radius 0.3 leave 0.4 m between neighbours, so the balls
    // never touch each other, and all lie well inside both zones.
    GameObject* ball = TriggerScene::Sphere("Ball", Vector3(float(i) - 1, 0, 0), 0.3f, true);
    ball->GetComponent<Rigidbody>()->useGravity(false);
    if (i == 0) {
      auto* hook = ball->AddComponent<DeactivateOnExit>();
      hook->target = second;
      balls.push_back(hook);
    } else {
      balls.push_back(ball->AddComponent<ContactRecorder>());
    }
  }
  Frames(3);
  ASSERT_EQ(firstLog->triggerEnters, 3);
  ASSERT_EQ(secondLog->triggerEnters, 3);

  // This one call sets off both rounds of exits: the first ball's hook deactivates the second zone
  // while the first zone's exits are still being delivered.
  first->SetActive(false);
  EXPECT_EQ(firstLog->triggerExits, 3);
  EXPECT_EQ(secondLog->triggerExits, 3);
  // Each ball was in two zones, so two exits is the full number; a lost one would show as 1 and a
  // repeated one as 3.
  for (ContactRecorder* ball : balls) EXPECT_EQ(ball->triggerExits, 2);
  EXPECT_EQ(PhysicsWorld::Get().contactPairCount(), 0u);
  // Further steps show that no exit was left queued for later.
  Frames(3);
  EXPECT_EQ(firstLog->triggerExits, 3);
  EXPECT_EQ(secondLog->triggerExits, 3);
  for (ContactRecorder* ball : balls) EXPECT_EQ(ball->triggerExits, 2);
}

TEST_F(PhysicsWorldTest, DeactivatingRemovesFromTheWorldAtOnce) {
  GameObject* wall = Box("Wall", Vector3(0, 0, 5));
  Frames(1);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
  wall->SetActive(false);
  // No frame is run between the change and the ray, so removal and return must both happen inside
  // SetActive.
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
  EXPECT_EQ(PhysicsWorld::Get().objectCount(), 0u);
  wall->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
}

TEST_F(PhysicsWorldTest, IgnoredLayerPairsPassThroughAndLayerChangesTakeEffect) {
  GameObject* ground = Ground();
  ground->layer(8);
  GameObject* box = Box("Box", Vector3(0, 0.5f, 0), Vector3::one(), true);
  box->layer(9);
  Physics::IgnoreLayerCollision(8, 9);
  // Read with the layers swapped: the rule applies to the pair, whatever the order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Frames(20);
  EXPECT_LT(box->transform()->position().y, 0.f);  // fell through

  box->transform()->position(Vector3(0, 0.5f, 0));
  // The speed gained in the fall would otherwise carry on from the restored position.
  box->GetComponent<Rigidbody>()->velocity(Vector3::zero());
  // Layer 0 is not ignored by layer 8, so the same box now has to collide, without being created
  // again.
  box->layer(0);
  Frames(40);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);  // stands on the ground now
}

TEST_F(PhysicsWorldTest, StaticAndKinematicCollidersDoNotReportContactsWithEachOther) {
  GameObject* a = Box("A", Vector3::zero());
  auto* logA = a->AddComponent<ContactRecorder>();
  // The two boxes overlap by half a metre, so the silence is not for want of touching.
  GameObject* b = Box("B", Vector3(0.5f, 0, 0), Vector3::one(), true);
  b->GetComponent<Rigidbody>()->isKinematic(true);
  auto* logB = b->AddComponent<ContactRecorder>();
  Frames(5);
  EXPECT_EQ(logA->collisionEnters + logB->collisionEnters, 0);
  // A kinematic body does report trigger overlaps with static colliders.
  a->GetComponent<BoxCollider>()->isTrigger(true);
  Frames(2);
  // The pair that stayed silent as solid colliders now reports, once to each side.
  EXPECT_EQ(logA->triggerEnters, 1);
  EXPECT_EQ(logB->triggerEnters, 1);
}

class ThrowingReceiver : public Behaviour {
  SC_OBJECT(ThrowingReceiver, Behaviour)
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsWorldTest, AHookThatThrowsIsLoggedAndOthersStillRun) {
  TriggerScene s;
  // Shares the zone with a recorder, so one object has both a hook that throws and one that must
  // still be counted.
  s.zone->AddComponent<ThrowingReceiver>();
  s.ball->transform()->position(Vector3::zero());
  LogCapture log;
  Frames(2);
  // The exception's text must reach the log, while the enters on the zone and on the ball are
  // still delivered.
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(s.zoneLog->triggerEnters, 1);
  EXPECT_EQ(s.ballLog->triggerEnters, 1);
}

}  // namespace
}  // namespace sc::test

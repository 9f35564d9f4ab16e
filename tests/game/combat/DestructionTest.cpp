// Strikes, chain reactions and deaths: what a struck object does, what it passes on, when it
// dies and what its death reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/StrikeReceiver.h"
#include "tests/game/combat/CombatScene.h"

namespace sc {
namespace {

using test::PooledItem;

// Takes its object's death over and records what the manager told it.
class DeathTaker : public Behaviour, public StrikeReceiver {
  SC_OBJECT(DeathTaker, Behaviour)
  void OnStruck() override { ++struck; }
  bool OnDeath() override {
    ++deaths;
    return takesDeath;
  }
  int struck = 0, deaths = 0;
  bool takesDeath = true;
};

class DestructionTest : public test::CombatFixture {
 protected:
  // A hit of `striker` on `target` as the physics reports it: one contact between them.
  static void Hit(Effects* striker, Component* target, const Vector3& point = Vector3::zero()) {
    Collision c;
    c.collider = target->GetComponent<Collider>();
    c.contacts.push_back(
        ContactPoint{point, Vector3::up(), striker->GetComponent<Collider>(), c.collider, 0.f});
    striker->OnCollisionEnter(c);
  }

  // Held from creation: a destroyed object reads as null, never as freed memory.
  static bool Alive(const Ref<GameObject>& obj) {
    return obj && obj->activeInHierarchy() && !obj->destroyPending();
  }
};

TEST_F(DestructionTest, StruckObjectFliesChainsAndDiesFourSecondsLaterReportingItsKind) {
  // A prop launched into a traffic item three metres ahead of it.
  Effects* prop = Strikeable("Prop", {0.f, 0.f, 0.f}, 1);
  const Ref<GameObject> propObject(prop->gameObject());
  Effects* car = Strikeable("Traffic", {3.f, 0.f, 0.f}, 5);
  auto* item = car->gameObject()->AddComponent<PooledItem>();
  Frames(1);

  const double launchedAt = Time::realtimeSinceStartupAsDouble();
  Launch(prop, {10.f, 0.f, 0.f}, 3);
  EXPECT_TRUE(prop->enabled());
  EXPECT_EQ(prop->depth, 3);
  EXPECT_EQ(Body(prop)->velocity(), Vector3(10.f, 0.f, 0.f));

  // It flies into the car, which takes the strike with depth 2 and flies on much faster.
  double struckAt = -1;
  for (int i = 0; i < 50 && struckAt < 0; ++i) {
    Frames(1);
    if (car->enabled()) struckAt = Time::realtimeSinceStartupAsDouble();
  }
  ASSERT_GE(struckAt, 0) << "the prop never reached the car";
  EXPECT_EQ(car->owner.get(), launcher);
  EXPECT_EQ(car->depth, 2);
  EXPECT_EQ(prop->depth, 2) << "each link spends one unit of the striker's budget";
  EXPECT_GT(Body(car)->velocity().x, 40.f) << "25 x depth 2 along the prop's flight";
  EXPECT_TRUE(prop->shook());

  // The prop dies 4 s after its strike (destroyed, no score); the car 4 s after its own, as
  // traffic, and goes back to its pool.
  Seconds(launchedAt + 4.0 - Time::realtimeSinceStartupAsDouble() - 0.05);
  EXPECT_TRUE(Alive(propObject));
  Frames(5);
  EXPECT_FALSE(Alive(propObject));
  EXPECT_EQ(mode->Score(), 0);
  Seconds(struckAt + 4.0 - Time::realtimeSinceStartupAsDouble() - 0.05);
  EXPECT_EQ(item->releases, 0);
  Frames(5);
  EXPECT_EQ(item->releases, 1);
  EXPECT_TRUE(item->lastReset);
  EXPECT_EQ(mode->traffic, 1);
  EXPECT_EQ(mode->Score(), ScoreOf(&Core::Score_Traffic_Vehicle_Destroyed));
}

TEST_F(DestructionTest, DeathWaitsRealTimeWhilePaused) {
  Effects* prop = Strikeable("Prop", {}, 1);
  const Ref<GameObject> propObject(prop->gameObject());
  Frames(1);
  Launch(prop, Vector3::zero(), 1);
  Time::timeScale(0.f);
  Seconds(3.98);
  EXPECT_TRUE(Alive(propObject));
  Seconds(0.04);
  EXPECT_FALSE(Alive(propObject));
  Time::timeScale(1.f);
}

// The chain rule, link by link: what one collision of a struck object does to what it hits.
TEST_F(DestructionTest, ChainLinksPassOnLessAndOnlyForThePlayersLaunches) {
  GameObject* bossShape = GameObject::Create("Boss");
  auto* bossCollider = bossShape->AddComponent<BoxCollider>();
  GameObject* sparkTemplate = GameObject::Create("Sparks");
  sparkTemplate->AddComponent<ParticleSystem>()->burstCount = 20;

  struct Case {
    const char* name;
    int strikerDepth;
    int targetDepth;
    Collider* owner;  // null: not launched by anyone
    bool targetIsOwner;
    bool claimed;  // the target's owner becomes the striker's
    bool struck;   // the target takes a strike
    bool reacts;   // sparks and the shake
  };
  const std::vector<Case> cases = {
      {"deeper target is struck", 3, 5, launcher, false, true, true, true},
      {"target as deep only claimed", 3, 3, launcher, false, true, false, true},
      {"shallower target only claimed", 3, 2, launcher, false, true, false, true},
      {"spent striker claims nothing", 0, 5, launcher, false, false, false, true},
      {"a boss's launch does nothing", 3, 5, bossCollider, false, false, false, false},
      {"no launcher does nothing", 3, 5, nullptr, false, false, false, false},
      {"hitting the launcher does nothing", 3, 5, launcher, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Effects* striker = Strikeable("Striker", {0.f, 0.f, 10.f}, 0);
    Effects* target = Strikeable("Target", {2.f, 0.f, 10.f}, c.targetDepth);
    striker->Effect = sparkTemplate;
    striker->enabled(true);
    striker->depth = c.strikerDepth;
    striker->owner = c.owner;
    Body(striker)->velocity({0.f, 3.f, 4.f});
    const int sparksBefore = EffectPool::Inst().countActive();

    if (c.targetIsOwner) {
      Collision hit;
      hit.collider = launcher;
      hit.contacts.push_back(ContactPoint{{}, Vector3::up(), nullptr, launcher, 0.f});
      striker->OnCollisionEnter(hit);
    } else {
      Hit(striker, target, {1.f, 0.f, 10.f});
    }

    EXPECT_EQ(target->owner.get() == launcher, c.claimed);
    EXPECT_EQ(target->enabled(), c.struck);
    if (c.struck) {
      EXPECT_EQ(striker->depth, c.strikerDepth - 1);
      EXPECT_EQ(target->depth, c.strikerDepth - 1);
      // 25 x the passed depth along the striker's flight direction (0, 0.6, 0.8).
      EXPECT_EQ(Body(target)->velocity(), Vector3(0.f, 30.f, 40.f));
    } else {
      EXPECT_EQ(striker->depth, c.strikerDepth);
      EXPECT_EQ(target->depth, c.targetDepth);
      EXPECT_EQ(Body(target)->velocity(), Vector3::zero());
    }
    EXPECT_EQ(EffectPool::Inst().countActive() - sparksBefore, c.reacts ? 1 : 0);
    EXPECT_EQ(striker->shook(), c.reacts);
    DestroyImmediate(striker->gameObject());
    DestroyImmediate(target->gameObject());
  }
}

TEST_F(DestructionTest, DisabledRecordDoesNotReact) {
  Effects* striker = Strikeable("Striker", {}, 3);
  Effects* target = Strikeable("Target", {2.f, 0.f, 0.f}, 5);
  striker->owner = launcher;  // claimed, but never struck
  Hit(striker, target);
  EXPECT_FALSE(target->enabled());
  EXPECT_EQ(target->owner.get(), nullptr);
  EXPECT_FALSE(striker->shook());
}

TEST_F(DestructionTest, StrikeSwitchesOffWhatMovesTheObjectAndFreesItsBody) {
  VehicleController* car = PackagePrefabs::CreateCar("Car", {0.f, 0.f, 20.f});
  GameObject* go = car->gameObject();
  auto* driver = go->AddComponent<AIDriver>();
  auto* item = go->AddComponent<PooledItem>();
  auto* taker = go->AddComponent<DeathTaker>();
  go->AddComponent<Effects>();
  auto* dm = go->AddComponent<DamageManager>();
  Rigidbody* body = car->rigidbody();
  body->isKinematic(true);
  body->interpolation(RigidbodyInterpolation::Interpolate);
  body->constraints(RigidbodyConstraints::FreezeRotation);

  ThirdPersonController* walker = PackagePrefabs::CreateWalker("Walker", {10.f, 0.f, 20.f});
  auto* agent = walker->gameObject()->AddComponent<NavMeshAgent>();
  auto* shooter = walker->gameObject()->AddComponent<ShooterAI>();
  walker->gameObject()->AddComponent<Effects>();
  auto* walkerDm = walker->gameObject()->AddComponent<DamageManager>();
  Frames(2);

  dm->ApplyForce({0.f, 2.f, 0.f}, 2);
  EXPECT_FALSE(car->enabled());
  EXPECT_FALSE(driver->enabled());
  EXPECT_FALSE(item->enabled());
  EXPECT_EQ(taker->struck, 1);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(body->interpolation(), RigidbodyInterpolation::None);
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
  EXPECT_EQ(body->velocity(), Vector3(0.f, 2.f, 0.f)) << "an impulse of dir x mass";

  walkerDm->ApplyForce({5.f, 0.f, 0.f}, 2);
  EXPECT_FALSE(shooter->enabled());
  EXPECT_FALSE(agent->enabled());
  EXPECT_FALSE(walker->enabled()) << "the walking controller would stop the flight";
  Frames(1);
  EXPECT_GT(walker->GetComponent<Rigidbody>()->velocity().x, 4.f) << "the walker flies";
}

TEST_F(DestructionTest, DeathReportsByTheFirstKindThatMatches) {
  GameObject* deathEffect = GameObject::Create("Death effect");
  deathEffect->AddComponent<ParticleSystem>();

  enum Kind { Block, Taker, Enemy, Traffic, Prop, Declining };
  struct Case {
    const char* name;
    Kind kind;
    int32_t Core::*score;  // null: no score
    bool removed;          // the object leaves the scene at once
  };
  const std::vector<Case> cases = {
      {"a breakable object scores as a building", Block, &Core::Score_Building_Destroyed, false},
      {"a receiver that takes the death", Taker, nullptr, false},
      {"an enemy body scores a kill", Enemy, &Core::Score_Enemy_Killed, false},
      {"an ambient item scores as traffic", Traffic, &Core::Score_Traffic_Vehicle_Destroyed, false},
      {"anything else is destroyed", Prop, nullptr, true},
      {"a receiver that declines falls through", Declining, nullptr, true},
  };
  float z = 30.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t before = mode->Score();
    z += 10.f;  // apart from the rubble of earlier cases
    Effects* fx = c.kind == Block ? Building("Block", {0.f, 0.f, z}, {2.f, 2.f, 2.f})
                                  : Strikeable("Thing", {0.f, 0.f, z}, 1);
    GameObject* go = fx->gameObject();
    const Ref<GameObject> kept(go);
    Dm(fx)->Effect = deathEffect;
    // Held by reference: an object its death removes reads as null afterwards.
    Ref<PooledItem> item;
    Ref<DeathTaker> taker;
    if (c.kind == Enemy) go->AddComponent<Transformer>();
    if (c.kind == Enemy || c.kind == Traffic || c.kind == Taker)
      item = Ref<PooledItem>(go->AddComponent<PooledItem>());
    if (c.kind == Taker || c.kind == Declining) {
      taker = Ref<DeathTaker>(go->AddComponent<DeathTaker>());
      taker->takesDeath = c.kind == Taker;
    }
    const int effectsBefore = EffectPool::Inst().countActive();
    Frames(1);
    Dm(fx)->ApplyDamage(1000.f);
    EXPECT_EQ(Dm(fx)->HP, -1.f);
    Frames(1);

    EXPECT_EQ(mode->Score() - before, c.score ? ScoreOf(c.score) : 0);
    EXPECT_EQ(EffectPool::Inst().countActive() - effectsBefore, 1) << "the death effect";
    if (taker) {
      EXPECT_EQ(taker->deaths, 1);
    }
    if (item) {
      EXPECT_EQ(item->releases, c.kind == Taker ? 0 : 1);
    }
    EXPECT_EQ(!kept || kept->destroyPending(), c.removed);
    EXPECT_EQ(
        kept && kept->GetComponent<Destructible>() && kept->GetComponent<Destructible>()->broken(),
        c.kind == Block);
    Frames(1);
    if (kept) DestroyImmediate(kept.get());
  }
  EXPECT_EQ(mode->buildings, 1);
  EXPECT_EQ(mode->enemies, 1);
  EXPECT_EQ(mode->traffic, 1);
}

TEST_F(DestructionTest, DamageCountsDownAndKillsOnce) {
  Effects* fx = Strikeable("Crate", {}, 1);
  const Ref<GameObject> fxObject(fx->gameObject());
  DamageManager* dm = Dm(fx);
  dm->HP = 30.f;
  int received = 0;
  dm->onDamageReceived.AddListener([&] { ++received; });
  Frames(1);
  dm->ApplyDamage(10.f);
  EXPECT_EQ(dm->HP, 20.f);
  EXPECT_TRUE(Alive(fxObject));
  dm->ApplyDamage(25.f);
  EXPECT_EQ(dm->HP, -1.f);
  dm->ApplyDamage(5.f);
  EXPECT_EQ(received, 2) << "a dead object takes no damage";
  EXPECT_TRUE(Alive(fxObject)) << "the death runs at the next dispatch";
  Frames(1);
  EXPECT_FALSE(Alive(fxObject));
}

// A second strike within the delay schedules a second death of the same object.
TEST_F(DestructionTest, SecondDeathOfTheSameObjectIsDropped) {
  Effects* fx = Strikeable("Traffic", {}, 1);
  auto* item = fx->gameObject()->AddComponent<PooledItem>();
  Frames(1);
  Launch(fx, Vector3::zero(), 1);
  Seconds(1.0);
  Launch(fx, Vector3::zero(), 1);
  Dm(fx)->Dead(3.5f);
  Seconds(3.1);
  EXPECT_EQ(item->releases, 1);
  EXPECT_EQ(mode->traffic, 1);
  Seconds(2.0);
  EXPECT_EQ(item->releases, 1) << "a pool must never get the same item twice";
  EXPECT_EQ(mode->traffic, 1);
  EXPECT_EQ(mode->Score(), ScoreOf(&Core::Score_Traffic_Vehicle_Destroyed));

  // Taken from the pool again, the item lives a new life that a strike ends as before.
  fx->gameObject()->SetActive(true);
  Launch(fx, Vector3::zero(), 1);
  Seconds(4.1);
  EXPECT_EQ(item->releases, 2);
  EXPECT_EQ(mode->traffic, 2);
}

TEST_F(DestructionTest, DeathPendingWhenTheItemWentBackToItsPoolIsDropped) {
  Effects* fx = Strikeable("Traffic", {}, 1);
  const Ref<GameObject> fxObject(fx->gameObject());
  auto* item = fx->gameObject()->AddComponent<PooledItem>();
  Frames(1);
  Launch(fx, Vector3::zero(), 1);
  Seconds(1.0);
  item->Release(false);               // recycled by the population while its death is pending
  fx->gameObject()->SetActive(true);  // and taken out again for a new spawn
  Seconds(4.0);
  EXPECT_EQ(item->releases, 1);
  EXPECT_EQ(mode->traffic, 0);
  EXPECT_TRUE(Alive(fxObject));
}

TEST_F(DestructionTest, StrikeOnAnObjectRemovedDuringTheChainIsSkipped) {
  Effects* striker = Strikeable("Striker", {}, 0);
  Effects* target = Strikeable("Target", {2.f, 0.f, 0.f}, 5);
  const Ref<PooledItem> item(target->gameObject()->AddComponent<PooledItem>());
  Frames(1);
  Launch(striker, {1.f, 0.f, 0.f}, 3);
  Destroy(target->gameObject());  // removed earlier in the same frame
  Hit(striker, target);
  EXPECT_FALSE(target->enabled());
  EXPECT_EQ(striker->depth, 3) << "nothing was spent on it";
  Dm(target)->ApplyForce({1.f, 0.f, 0.f}, 2);
  EXPECT_EQ(Body(target)->velocity(), Vector3::zero());
  Seconds(4.5);
  EXPECT_FALSE(item) << "removed with its object, never handed to a pool";
  EXPECT_EQ(mode->Score(), 0);

  // A dead object waiting for removal (a building's rubble) is skipped the same way.
  Effects* block = Building("Block", {0.f, 0.f, 10.f}, {2.f, 2.f, 2.f});
  Frames(1);
  Dm(block)->ApplyDamage(1000.f);
  Frames(1);
  ASSERT_EQ(mode->buildings, 1);
  Effects* other = Strikeable("Other", {0.f, 0.f, 20.f}, 0);
  Launch(other, {1.f, 0.f, 0.f}, 3);
  Hit(other, block);
  Seconds(4.5);
  EXPECT_EQ(mode->buildings, 1) << "the rubble scores no second building";
}

}  // namespace
}  // namespace sc

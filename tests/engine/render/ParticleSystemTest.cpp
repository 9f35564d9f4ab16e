/*
 * Runs particle systems frame by frame with fixed time steps and checks how many particles are
 * alive, where they are and which state the system reports. Counts follow from rate, lifetime and
 * elapsed time, so changing a step or a setting changes the expected numbers. Most tests start
 * from a stopped, empty system and call Play or Emit themselves; others build the object inactive,
 * because activating it starts play.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class ParticleSystemTest : public test::EngineFixture {
 protected:
  // Adding the component to an active object can start it playing, so it is stopped and emptied
  // before the baseline is set: one 1 s cycle, 10 particles a second, each living 0.5 s. Tests
  // change what they need and then start it.
  ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    auto* p = go->AddComponent<ParticleSystem>();
    p->Stop();
    p->Clear();
    p->duration = 1;
    p->loop = false;
    p->startLifetime = 0.5f;
    p->rateOverTime = 10;
    return p;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndIsAliveUntilTheLastParticleDies) {
  ParticleSystem* p = Make("sparks");
  p->burstCount = 3;
  p->rateOverTime = 8;  // one particle per 1/8 s frame
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  Frames(1, 0.125);
  // The burst of 3 comes at the start, and 8 a second for 0.125 s adds one.
  EXPECT_EQ(p->particleCount(), 3 + 1);
  Frames(7, 0.125);  // the 1 s cycle is over; particles live 0.5 s
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->IsAlive());
  // The burst has died by now. What is left was emitted in the last 0.5 s: 8 * 0.5 = 4.
  EXPECT_EQ(p->particleCount(), 4);
  Frames(4, 0.125);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isStopped());
}

// With no cone angle or radius the particle leaves straight along the system's forward axis, which
// the 90 degree turn about Y points along +X. After 0.25 s at speed 2 it is 0.5 along X, and
// halfway through its 0.5 s life, so alpha and size are halfway to their end values of 0. Emit
// needs no Play.
TEST_F(ParticleSystemTest, ParticlesMoveAlongTheConeAndFadeOverTheirLife) {
  ParticleSystem* p = Make("jet");
  p->shapeAngle = 0;
  p->shapeRadius = 0;
  p->startSpeed = 2;
  p->colorOverLifetime = true;
  p->startColor = Color::white();
  p->endColor = Color(1, 1, 1, 0);
  p->endSizeMultiplier = 0;
  p->transform()->SetPositionAndRotation(Vector3(0, 1, 0), Quaternion::Euler(0, 90, 0));
  p->Emit(1);
  Frames(1, 0.25);
  ASSERT_EQ(p->particleCount(), 1);
  const Particle& q = p->particles()[0];
  EXPECT_NEAR(q.position.x, 0.5f, 1e-4f);
  EXPECT_NEAR(q.position.y, 1.0f, 1e-4f);
  EXPECT_NEAR(q.color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(q.size, 0.5f, 1e-4f);
}

// Play and Stop reach child systems too. After the stop 0.6 s pass, longer than the parent's 0.5 s
// lifetime but well short of the child's 2 s, so only the answer that counts children is still
// true.
TEST_F(ParticleSystemTest, StopEndsEmissionAndAliveIncludesChildren) {
  ParticleSystem* parent = Make("explosion");
  ParticleSystem* child = Make("smoke", parent->transform());
  child->startLifetime = 2;
  parent->loop = child->loop = true;
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  Frames(5, 0.1);
  parent->Stop();
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  Frames(6, 0.1);  // the parent's particles are gone, the child's smoke lingers
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive());
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent->IsAlive());
}

// In 0.3 s a rate of 100 would emit 30 particles, so the cap of 6 is what limits them, and a 5 s
// lifetime means none die meanwhile. Positions are compared exactly: equal seeds must give equal
// random sequences.
TEST_F(ParticleSystemTest, SameInitialStateGivesTheSameParticlesAndTheCapHolds) {
  ParticleSystem* a = Make("a");
  ParticleSystem* b = Make("b");
  for (ParticleSystem* p : {a, b}) {
    p->shape = ParticleSystemShape::Sphere;
    p->randomInitState = 42;
    p->maxParticles = 6;
    p->rateOverTime = 100;
    p->startLifetime = 5;
    p->Play();
  }
  Frames(3, 0.1);
  ASSERT_EQ(a->particleCount(), 6);
  ASSERT_EQ(b->particleCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
}

// Room for the most particles a cycle has alive at once is made at Play, so a system in play
// never grows its list (a heap allocation in the frame); a replay reuses the room.
TEST_F(ParticleSystemTest, PlayMakesRoomForThePeakSoPlayingNeverGrowsTheList) {
  struct Case {
    const char* what;
    bool loop;
    float duration, lifetime, rate;
    int burst, cap;
  };
  // Each case reaches its peak differently. The stream settles near 40 * 2.5 = 100 particles;
  // bursts 0.3 s apart that live 1 s overlap four deep, 4 * 12 = 48; the last would reach 500
  // without its cap of 30.
  const Case cases[] = {
      {"a one-off burst", false, 0.1f, 1.3f, 0, 36, 1000},
      {"a steady stream", true, 1.f, 2.5f, 40, 0, 1000},
      {"bursts every cycle that outlive it", true, 0.3f, 1.f, 0, 12, 1000},
      {"stream and bursts", true, 0.5f, 0.75f, 25, 5, 1000},
      {"held by the cap", true, 1.f, 5.f, 100, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = GameObject::Create(c.what);
    go->SetActive(false);  // plays on awake, once set up
    auto* p = go->AddComponent<ParticleSystem>();
    p->loop = c.loop;
    p->duration = c.duration;
    p->startLifetime = c.lifetime;
    p->rateOverTime = c.rate;
    p->burstCount = c.burst;
    p->maxParticles = c.cap;
    go->SetActive(true);
    // Activation has already called for play, so the room is read before any frame has run.
    const size_t room = p->particles().capacity();
    EXPECT_LE(room, static_cast<size_t>(c.cap));
    int peak = 0;
    // The second pass checks that clearing and playing again leave the capacity as it was. 300
    // frames are 5 s, several cycles for the looping cases.
    for (int replay = 0; replay < 2; ++replay) {
      for (int f = 0; f < 300; ++f) {
        Frames(1, 1.0 / 60);
        peak = std::max(peak, p->particleCount());
        ASSERT_EQ(p->particles().capacity(), room) << "grew at frame " << f;
      }
      p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
      p->Play();
    }
    // Without this a system that never emitted would pass.
    EXPECT_GT(peak, 0);
  }
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndDisableClears) {
  GameObject* go = GameObject::Create("fx");
  go->SetActive(false);
  auto* p = go->AddComponent<ParticleSystem>();
  go->SetActive(true);
  EXPECT_TRUE(p->isPlaying());
  Frames(3, 0.1);
  EXPECT_GT(p->particleCount(), 0);
  go->SetActive(false);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, PauseFreezesAndTimeScaleZeroFreezes) {
  ParticleSystem* p = Make("p");
  p->loop = true;
  p->Play();
  Frames(2, 0.1);
  const int n = p->particleCount();
  p->Pause();
  Frames(3, 0.1);
  EXPECT_EQ(p->particleCount(), n);
  p->Play();
  Time::timeScale(0);
  Frames(3, 0.1);
  EXPECT_EQ(p->particleCount(), n);
  p->useUnscaledTime = true;
  Frames(1, 0.1);
  EXPECT_GT(p->particleCount(), n);
}

// Auto picks additive blending for Spark and Fire and not for the other sprites listed; an
// explicit Alpha or Additive overrides the sprite. The answer follows the fields at once, with no
// frame in between.
TEST_F(ParticleSystemTest, SparksAndFireAddLightUnlessTheBlendSaysOtherwise) {
  ParticleSystem* p = Make("fx");
  EXPECT_EQ(p->sprite, ParticleSprite::Round) << "today's soft discs by default";
  struct Case {
    ParticleSprite sprite;
    ParticleBlend blend;
    bool additive;
  };
  const Case cases[] = {
      {ParticleSprite::Round, ParticleBlend::Auto, false},
      {ParticleSprite::Smoke, ParticleBlend::Auto, false},
      {ParticleSprite::Dust, ParticleBlend::Auto, false},
      {ParticleSprite::Spark, ParticleBlend::Auto, true},
      {ParticleSprite::Fire, ParticleBlend::Auto, true},
      {ParticleSprite::Fire, ParticleBlend::Alpha, false},
      {ParticleSprite::Smoke, ParticleBlend::Additive, true},
  };
  for (const Case& c : cases) {
    p->sprite = c.sprite;
    p->blend = c.blend;
    EXPECT_EQ(p->additive(), c.additive)
        << static_cast<int>(c.sprite) << " / " << static_cast<int>(c.blend);
  }

  // The look travels with a copy.
  p->sprite = ParticleSprite::Spark;
  p->blend = ParticleBlend::Alpha;
  // Round is the default sprite, so Spark on the new object can only have come from the original.
  auto* copy = Instantiate(p->gameObject())->GetComponent<ParticleSystem>();
  EXPECT_EQ(copy->sprite, ParticleSprite::Spark);
  EXPECT_EQ(copy->blend, ParticleBlend::Alpha);
}

}  // namespace
}  // namespace sc

/*
 * Exercises the effect pool through one template, spark, loaded in SetUp. Each test spawns copies,
 * lets time pass or releases them by hand, then checks the active flag and the pool's counts. The
 * pool is a single shared instance, so a count may carry over from earlier use unless a test
 * measures a difference.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/packages/weapons/EffectPool.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {
namespace {

class EffectPoolTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The guard lets SetUp run before every test yet register the name just once.
    if (!Resources::HasTemplate("Tests/Spark"))
      Resources::RegisterTemplate("Tests/Spark", [] { return GameObject::Create("Spark"); });
    spark = Resources::LoadTemplate("Tests/Spark");
  }
  EffectPool& pool = EffectPool::Inst();
  GameObject* spark = nullptr;
};

TEST_F(EffectPoolTest, ReleasesAfterItsLifeAndReusesTheSameObject) {
  // Taken before the first spawn, so the final difference of 1 proves the second spawn created
  // nothing.
  const int createdBefore = pool.createdCount();
  GameObject* first = pool.Spawn(spark, {1, 2, 3}, Quaternion::identity(), 0.5f);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
  // 0.4 s is short of the 0.5 s life; the next 0.2 s makes 0.6 s, past it.
  Seconds(0.4);
  EXPECT_TRUE(first->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(first->activeSelf());  // given back, waiting

  GameObject* second = pool.Spawn(spark, {4, 5, 6}, Quaternion::Euler(0, 90, 0), 0.5f);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(second->transform()->position(), Vector3(4, 5, 6));
  EXPECT_EQ(pool.createdCount() - createdBefore, 1);
}

TEST_F(EffectPoolTest, EffectsOutAtTheSameTimeAreSeparateCopies) {
  GameObject* a = pool.Spawn(spark, {}, Quaternion::identity(), 1.f);
  GameObject* b = pool.Spawn(spark, {}, Quaternion::identity(), 1.f);
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.countActive(), 2);
  EXPECT_TRUE(pool.Release(a));
  EXPECT_EQ(pool.countActive(), 1);
  EXPECT_EQ(pool.countInactive(), 1);
  // b is still out, so the released a is the one copy free to be handed back.
  EXPECT_EQ(pool.Spawn(spark, {}, Quaternion::identity(), 1.f), a);
}

TEST_F(EffectPoolTest, WithoutALifeAnEffectStaysUntilReleased) {
  GameObject* e = pool.Spawn(spark, {}, Quaternion::identity(), 0.f);
  Seconds(5.0);
  EXPECT_TRUE(e->activeSelf());
  pool.Release(e);
  EXPECT_FALSE(e->activeSelf());
}

TEST_F(EffectPoolTest, BadRequestsAreRefusedWithoutHarm) {
  LogCapture log;
  EXPECT_EQ(pool.Spawn(nullptr, {}, Quaternion::identity()), nullptr);
  GameObject* stranger = GameObject::Create("NotPooled");
  EXPECT_FALSE(pool.Release(stranger));
  EXPECT_TRUE(stranger->activeSelf());
  GameObject* e = pool.Spawn(spark, {}, Quaternion::identity(), 0.f);
  EXPECT_TRUE(pool.Release(e));
  EXPECT_FALSE(pool.Release(e));  // twice
  // Three requests above are refused but two errors are expected, so one refusal is silent.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(EffectPoolTest, ForgetsInstancesTheirSceneDestroyed) {
  GameObject* e = pool.Spawn(spark, {}, Quaternion::identity(), 0.f);
  Destroy(e);
  // Destroy is deferred, so a frame must pass before the object is gone.
  Frames(1);
  EXPECT_EQ(pool.countActive(), 0);
  GameObject* fresh = pool.Spawn(spark, {}, Quaternion::identity(), 0.f);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeSelf());
}

}  // namespace
}  // namespace sc::test

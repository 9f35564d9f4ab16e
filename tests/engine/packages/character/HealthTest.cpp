/*
 * Checks how a Health component takes damage, dies and reports both through events. The fixture
 * listens to the two events and records amounts and deaths, so the tests can compare what was
 * announced with the health that is left. Damage raises events; writing the health field does not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/packages/character/Health.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {
namespace {

class HealthTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    health = GameObject::Create("Robot")->AddComponent<Health>();
    // The listeners write into the fixture, so `received` keeps the amounts in the order they
    // arrived.
    health->onDamageReceived.AddListener([this](float d) { received.push_back(d); });
    health->onDead.AddListener([this] { ++deaths; });
  }
  Health* health = nullptr;
  std::vector<float> received;
  int deaths = 0;
};

TEST_F(HealthTest, DamageByMessageLowersHealthAndRaisesTheEvent) {
  health->gameObject()->SendMessage("ApplyDamage", 30.f);
  health->gameObject()->SendMessage("ApplyDamage", 5);  // an int argument converts
  EXPECT_FLOAT_EQ(health->currentHealth, 65.f);
  EXPECT_EQ(received, (std::vector<float>{30.f, 5.f}));
  EXPECT_EQ(deaths, 0);
}

TEST_F(HealthTest, DiesOnceAndTakesNoDamageAfterwards) {
  health->ApplyDamage(60.f);
  // Only 40 is left of 100, yet this hit still counts as received, which makes two events in all
  // and one death.
  health->ApplyDamage(60.f);  // more than is left: stops at zero
  health->ApplyDamage(10.f);  // already dead: ignored
  EXPECT_FLOAT_EQ(health->currentHealth, 0.f);
  EXPECT_TRUE(health->isDead());
  EXPECT_EQ(received.size(), 2u);
  EXPECT_EQ(deaths, 1);
  health->ResetHealth();
  EXPECT_FLOAT_EQ(health->currentHealth, 100.f);
}

TEST_F(HealthTest, RefusesNegativeAndNonFiniteDamage) {
  LogCapture log;
  health->ApplyDamage(-5.f);
  // NaN fails every ordered comparison, so a plain test for negative values would let it through.
  health->ApplyDamage(std::numeric_limits<float>::quiet_NaN());
  health->ApplyDamage(0.f);  // nothing happens, and that is not an error
  EXPECT_FLOAT_EQ(health->currentHealth, 100.f);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(HealthTest, SettingHealthDirectlyRaisesNoEvent) {
  health->currentHealth = -1.f;  // the game's death marker
  // Death is read from the health value itself, so it holds even when no damage event took place.
  EXPECT_TRUE(health->isDead());
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(deaths, 0);
}

}  // namespace
}  // namespace sc::test

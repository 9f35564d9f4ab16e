/*
 * Fires real launchers at box targets and reads the outcome from Health, shot counts and the
 * effect pool. SetUp hangs a gun under a shooter at the origin, firing along +Z; tests place
 * targets, call Shoot, then advance frames so the projectile can travel. Time matters twice: a
 * shot needs frames to land, and the fire rate refuses another one until it has cooled down. The
 * controller tests reuse the same gun and add a second one.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/packages/PackagesFixture.h"

namespace sc::test {
namespace {

class WeaponLauncherTest : public PackagesFixture {
 protected:
  void SetUp() override {
    PackagesFixture::SetUp();
    shooter = GameObject::Create("Shooter");
    gun = GameObject::Create("Gun", shooter->transform())->AddComponent<WeaponLauncher>();
    // At 0.02 s a frame this is 2 m per frame, which the frame counts below rely on. A hit of 12
    // takes a fresh Health from 100 to 88.
    gun->projectileSpeed = 100.f;
    gun->damage = 12.f;
  }
  // A 1 m box with a Health, centred on `at`.
  static Health* Target(const Vector3& at, const char* name = "Target") {
    Transform* t = PackagePrefabs::CreateBlock(name, at, Vector3::one());
    return t->gameObject()->AddComponent<Health>();
  }
  // Pulls the trigger every frame for `frames` frames; returns the shots fired.
  int HoldTrigger(WeaponLauncher* l, int frames) {
    int shots = 0;
    for (int i = 0; i < frames; ++i) {
      // Shoot comes before the frame, so the first attempt is made at time zero and the last one
      // 49 frames later.
      shots += l->Shoot() ? 1 : 0;
      Frames(1);
    }
    return shots;
  }
  GameObject* shooter = nullptr;
  WeaponLauncher* gun = nullptr;
};

TEST_F(WeaponLauncherTest, FireRateLimitsShotsWhileTheTriggerIsHeld) {
  // A shot can leave only on a whole frame, and the 50 attempts fall on frames 0 to 49. At 0.25 s
  // a fifth shot would be due at 1 s, frame 50, so 4 fit. At 0.11 s the tenth is due at 0.99 s,
  // frame 49.5, which also slips to 50, so 9 fit. A rate of 0 sets no limit.
  struct Case {
    float fireRate;
    int expected;  // in 50 frames of 0.02 s
  } cases[] = {{0.25f, 4}, {0.11f, 9}, {2.f, 1}, {0.f, 50}};
  for (const Case& c : cases) {
    gun->fireRate = c.fireRate;
    const int shotsBefore = gun->shotCount();
    EXPECT_EQ(HoldTrigger(gun, 50), c.expected) << "fireRate " << c.fireRate;
    EXPECT_EQ(gun->shotCount() - shotsBefore, c.expected);
    Seconds(3.0);  // let the last shots land and the launcher cool down
  }
}

TEST_F(WeaponLauncherTest, ShotDamagesTheTargetByMessageAndSpawnsTheHitEffect) {
  if (!Resources::HasTemplate("Tests/Hit"))
    Resources::RegisterTemplate("Tests/Hit", [] { return GameObject::Create("Hit"); });
  gun->hitEffect = Resources::LoadTemplate("Tests/Hit");
  Health* target = Target({0.f, 0.f, 10.f});
  int hits = 0;
  target->onDamageReceived.AddListener([&](float) { ++hits; });
  const int effectsBefore = EffectPool::Inst().countActive();

  ASSERT_TRUE(gun->Shoot());
  Frames(3);  // 6 m of 10
  EXPECT_EQ(hits, 0);
  // Eight frames in total carry the shot up to 16 m, well past the box's near face at 9.5 m.
  Frames(5);
  EXPECT_EQ(hits, 1);
  EXPECT_FLOAT_EQ(target->currentHealth, 88.f);
  // The hit effect is out; the projectile went back to the pool.
  GameObject* effect = GameObject::Find("Hit(Clone)");
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->transform()->position().z, 9.5f, 1e-3f);
  // One more than before holds only if the projectile no longer counts as active.
  EXPECT_EQ(EffectPool::Inst().countActive(), effectsBefore + 1);
  Frames(10);
  EXPECT_EQ(hits, 1);  // one shot, one hit
}

TEST_F(WeaponLauncherTest, SphereShotsHitWhatARayWouldMiss) {
  struct Case {
    float radius;
    bool hits;
  } cases[] = {{0.f, false}, {0.3f, true}};
  for (const Case& c : cases) {
    Health* target = Target({0.75f, 0.f, 10.f});  // its edge is 0.25 m beside the line of fire
    // The gap is 0.25 m, so a radius of 0 passes by and 0.3 touches.
    gun->projectileRadius = c.radius;
    gun->Shoot();
    Seconds(0.5);
    EXPECT_EQ(target->currentHealth < 100.f, c.hits) << "radius " << c.radius;
    // Removed at once, so the next case meets a new target with full health and not this damaged
    // one.
    DestroyImmediate(target->gameObject());
    Seconds(1.0);
  }
}

TEST_F(WeaponLauncherTest, ShotsPassTheShootersOwnCollidersAndStopAtRange) {
  // A shield of the shooter's own stands in front of the muzzle; the shooter is the object of
  // the weapon controller above the gun.
  shooter->AddComponent<WeaponController>();
  Health* own = Target({0.f, 0.f, 3.f}, "Shield");
  // Being under the shooter is what makes the shield one of its own colliders.
  own->transform()->SetParent(shooter->transform());
  Health* near = Target({0.f, 0.f, 20.f}, "Near");
  // Near's front face is at z = 19.5: out of reach at 15, within reach at 30.
  gun->range = 15.f;
  gun->Shoot();
  Seconds(1.0);
  EXPECT_FLOAT_EQ(own->currentHealth, 100.f);
  EXPECT_FLOAT_EQ(near->currentHealth, 100.f);  // beyond range
  gun->range = 30.f;
  Seconds(1.0);
  gun->Shoot();
  Seconds(1.0);
  EXPECT_FLOAT_EQ(own->currentHealth, 100.f);
  EXPECT_FLOAT_EQ(near->currentHealth, 88.f);
  // A gun outside the shooter's tree does hit the shield.
  gun->transform()->SetParent(nullptr);
  // Without a parent the gun finds no controller above it and counts itself as the shooter, so the
  // shield is a stranger's collider. Its face at z = 2.5 is 4.5 m from the new muzzle position.
  gun->transform()->position({0.f, 0.f, -2.f});
  Seconds(1.0);
  gun->Shoot();
  Seconds(1.0);
  EXPECT_FLOAT_EQ(own->currentHealth, 88.f);
}

TEST_F(WeaponLauncherTest, TheShooterIsTheBodyElseTheControllerElseTheLauncher) {
  EXPECT_EQ(gun->shooter(), gun->transform());
  shooter->AddComponent<WeaponController>();
  EXPECT_EQ(gun->shooter(), shooter->transform());
  GameObject* mount = GameObject::Create("Mount", shooter->transform());
  mount->AddComponent<Rigidbody>()->isKinematic(true);
  // Both candidates are now above the gun: the body on the mount and the controller on the
  // shooter. The body wins.
  gun->transform()->SetParent(mount->transform());
  EXPECT_EQ(gun->shooter(), mount->transform());
  gun->owner = shooter->transform();  // set explicitly, it wins
  EXPECT_EQ(gun->shooter(), shooter->transform());
}

TEST_F(WeaponLauncherTest, DamageReachesTheReceiverOnTheBodyAboveTheCollider) {
  GameObject* tank = GameObject::Create("Tank");
  tank->transform()->position({0.f, 0.f, 10.f});
  Health* hp = tank->AddComponent<Health>();
  GameObject* turret = GameObject::Create("Turret", tank->transform());
  // The collider is on the child and the Health on its parent, so the damage has to climb from
  // what was hit.
  turret->AddComponent<BoxCollider>();
  gun->Shoot();
  Seconds(0.5);
  EXPECT_FLOAT_EQ(hp->currentHealth, 88.f);
}

TEST_F(WeaponLauncherTest, AimsByItsTransform) {
  Health* left = Target({-10.f, 0.f, 0.f}, "Left");
  gun->AimAt(left->transform()->position());
  // The aim point lies on the face of the box turned to the gun, half a metre short of its centre
  // at -10.
  EXPECT_NEAR(gun->AimPoint().x, -9.5f, 1e-3f);
  gun->Shoot();
  Seconds(0.5);
  EXPECT_LT(left->currentHealth, 100.f);
}

TEST_F(WeaponLauncherTest, DisabledLauncherDoesNotFire) {
  gun->enabled(false);
  EXPECT_FALSE(gun->CanShoot());
  EXPECT_FALSE(gun->Shoot());
  EXPECT_EQ(gun->shotCount(), 0);
}

class WeaponControllerTest : public WeaponLauncherTest {};

TEST_F(WeaponControllerTest, LaunchesByIndexAndTheCurrentWeapon) {
  // Must exist before the controller is added, or it would miss the collection. The gun from SetUp
  // is index 0 and this one is 1.
  auto* second = GameObject::Create("Gun2", shooter->transform())->AddComponent<WeaponLauncher>();
  auto* wc = shooter->AddComponent<WeaponController>();  // collects both launchers at Awake
  ASSERT_EQ(wc->launcherCount(), 2);
  EXPECT_TRUE(wc->LaunchWeapon(1));
  EXPECT_EQ(second->shotCount(), 1);
  EXPECT_EQ(gun->shotCount(), 0);
  EXPECT_FALSE(wc->LaunchWeapon(1));  // fire rate
  wc->SwitchWeapon(0);
  EXPECT_TRUE(wc->LaunchCurrent());
  EXPECT_EQ(gun->shotCount(), 1);

  LogCapture log;
  EXPECT_FALSE(wc->LaunchWeapon(2));
  wc->SwitchWeapon(-1);
  // Both bad indices, one past the end and one negative, log an error, and the refused switch
  // leaves the selection at 0.
  EXPECT_EQ(wc->currentWeapon, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace sc::test

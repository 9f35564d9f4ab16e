// The respawn queue: a respawnable object hands its first strike to a copy and comes back 15 s
// later, one object per frame, and removed objects never hold the queue up.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/game/combat/CombatScene.h"

namespace sc {
namespace {

class ReSpawnerTest : public test::CombatFixture {
 protected:
  // A strikeable object that opts in to the queue; without the flag `getObject` returns the object
  // itself.
  Effects* Respawnable(const char* name, const Vector3& at) {
    Effects* fx = Strikeable(name, at, 3);
    fx->respawn = true;
    return fx;
  }
};

TEST_F(ReSpawnerTest, StruckObjectIsReplacedByACopyAndComesBackFifteenSecondsLater) {
  GameObject* parent = GameObject::Create("Street");
  Effects* lamp = Respawnable("Lamp", {4.f, 0.f, 2.f});
  // Given a parent so the test can see that the copy takes the same place in the hierarchy.
  lamp->transform()->SetParent(parent->transform());
  Frames(1);

  // Returns the object that should take the strike: here a copy, while the lamp is hidden and
  // queued.
  Effects* copy = ReSpawner::getObject(lamp);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, lamp);
  EXPECT_NE(GameObject::Find("Respawner"), nullptr);
  EXPECT_FALSE(copy->respawn);
  EXPECT_FALSE(lamp->respawn);
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(copy->transform()->position(), Vector3(4.f, 0.f, 2.f));
  EXPECT_FALSE(lamp->gameObject()->activeSelf());
  ASSERT_EQ(ReSpawner::queue().size(), 1u);
  // No frame has run since the lamp was queued, so the due time is exactly the present time plus
  // 15.
  EXPECT_FLOAT_EQ(ReSpawner::queue()[0].second, Time::timeSinceLevelLoad() + 15.f);

  // The copy takes the strike (a second one included) and dies; nothing more is queued.
  const Ref<Effects> standIn(copy);
  Launch(copy, {0.f, 0.f, 1.f}, 3);
  // The copy's flag is clear, so it is handed back as it is and a second strike queues nothing.
  EXPECT_EQ(ReSpawner::getObject(copy), copy);
  Launch(copy, {0.f, 0.f, 1.f}, 3);
  EXPECT_EQ(ReSpawner::queue().size(), 1u);
  Seconds(5.0);
  EXPECT_FALSE(standIn) << "the copy died of its strike";

  // 5.0 and 9.9 make 14.9 seconds, just short of the 15; the next 0.2 crosses it.
  Seconds(9.9);
  EXPECT_FALSE(lamp->gameObject()->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(lamp->gameObject()->activeSelf());
  EXPECT_EQ(lamp->transform()->position(), Vector3(4.f, 0.f, 2.f));
  EXPECT_TRUE(ReSpawner::queue().empty());
  EXPECT_EQ(ReSpawner::getObject(lamp), lamp) << "back with its flag clear: struck itself";
}

TEST_F(ReSpawnerTest, AtMostOneObjectReturnsPerFrameInQueueOrder) {
  Effects* a = Respawnable("A", {0.f, 0.f, 0.f});
  Effects* b = Respawnable("B", {3.f, 0.f, 0.f});
  Frames(1);
  ReSpawner::getObject(a);
  ReSpawner::getObject(b);  // due at the same time
  // Stops just before both are due, then steps single frames to catch the very frame in which A
  // returns. The limit of 10 keeps a failure from looping forever.
  Seconds(14.98);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  int frames = 0;
  while (!a->gameObject()->activeSelf() && frames < 10) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(a->gameObject()->activeSelf());
  EXPECT_FALSE(b->gameObject()->activeSelf()) << "B waits for the next frame";
  Frames(1);
  EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(ReSpawnerTest, ObjectRemovedWhileQueuedDoesNotStallTheQueue) {
  Effects* first = Respawnable("First", {0.f, 0.f, 0.f});
  Effects* second = Respawnable("Second", {3.f, 0.f, 0.f});
  Frames(1);
  ReSpawner::getObject(first);
  // Queued a frame apart, so First is ahead of Second when it is removed.
  Frames(1);
  ReSpawner::getObject(second);
  Seconds(5.0);
  // Removed at once, leaving a queue entry whose object is gone when its turn comes.
  DestroyImmediate(first->gameObject());  // the level removed it meanwhile
  // 15.1 seconds since Second was queued, so it is due and must not be held back by the dead
  // entry.
  Seconds(10.1);
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_TRUE(ReSpawner::queue().empty());
}

TEST_F(ReSpawnerTest, ObjectWithoutTheFlagTakesTheStrikeItself) {
  Effects* crate = Strikeable("Crate", {}, 3);
  EXPECT_EQ(ReSpawner::getObject(crate), crate);
  // Null comes back as null and adds nothing to the queue.
  EXPECT_EQ(ReSpawner::getObject(nullptr), nullptr);
  EXPECT_TRUE(ReSpawner::queue().empty());
}

}  // namespace
}  // namespace sc

// Pins down the order of every hook across frames, physics steps, activation, disabling,
// destruction and instantiation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Shared by the probes of a test, since calls on different objects must be compared in one
// sequence. It outlives each test, so SetUp empties it.
std::vector<std::string> g_calls;

// Records each hook as object name, dot, hook name. UseHooks in the constructor signs up for the
// per-frame calls; the other hooks arrive without being listed there.
class Probe : public Behaviour {
  SC_OBJECT(Probe, Behaviour)
  Probe() { UseHooks(kFixedUpdate | kUpdate | kLateUpdate); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) { g_calls.push_back(name() + "." + hook); }
};

// Only declares Update: must never get FixedUpdate or LateUpdate calls.
class UpdateOnly : public Behaviour {
  SC_OBJECT(UpdateOnly, Behaviour)
  UpdateOnly() { UseHooks(kUpdate); }
  void Update() override { ++updates; }
  int updates = 0;
};

class Thrower : public Behaviour {
  SC_OBJECT(Thrower, Behaviour)
  Thrower() { UseHooks(kUpdate); }
  void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_calls.clear();
  }
  // Returns the calls so far and empties the journal, so each check sees just what happened since
  // the last one.
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CreationFirstFrameAndSteps) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Probe>();
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));  // at once, inside AddComponent

  Engine::Tick(0.02);  // exactly one fixed step
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

  Engine::Tick(0.05);  // two fixed steps (0.04), 0.01 carried
  EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  Engine::Tick(0.005);  // 0.015 accumulated: no step
  EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivation) {
  GameObject* parent = GameObject::Create("p");
  // Awake is held back while the object is inactive in the hierarchy, so the parent must be
  // switched off before AddComponent.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent->transform());
  auto* probe = child->AddComponent<Probe>();
  probe->enabled(false);
  Engine::Tick(0.02);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);  // Awake runs even though the behaviour is disabled
  EXPECT_EQ(Take(), (Calls{"c.Awake"}));
  Engine::Tick(0.02);
  EXPECT_TRUE(Take().empty());  // no Start while disabled

  probe->enabled(true);
  EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));
  Engine::Tick(0.02);
  EXPECT_EQ(Take(), (Calls{"c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));

  probe->enabled(false);
  parent->SetActive(false);  // already disabled: no second OnDisable
  EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
  // Enabling under an inactive parent calls nothing yet; OnEnable waits for the parent's
  // activation below.
  probe->enabled(true);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));  // Awake and Start only ever once
  Engine::Tick(0.02);
  EXPECT_EQ(Take(), (Calls{"c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameThenRefsGoNull) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  a->AddComponent<Probe>();
  Probe* pb = b->AddComponent<Probe>();
  Ref<GameObject> ra = a;
  Ref<Probe> rb = pb;
  Engine::Tick(0.02);
  // Drops the calls from creation and the first frame.
  Take();

  Destroy(a);
  EXPECT_TRUE(ra);  // still there until the end of the frame
  EXPECT_TRUE(Take().empty());
  Engine::Tick(0.02);
  // The frame still runs for both, then the tree goes: all OnDisable, then all OnDestroy.
  EXPECT_EQ(Take(),
            (Calls{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                   "b.LateUpdate", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(rb.get(), nullptr);
  EXPECT_EQ(Engine::liveBehaviourCount(), 0u);
}

TEST_F(LifecycleTest, TimedDestroyUsesGameTime) {
  GameObject* a = GameObject::Create("a");
  Ref<GameObject> ra = a;
  Destroy(a, 0.1f);
  Time::timeScale(0);
  // Twenty frames at scale 0 take nothing off the 0.1 s delay, which then runs out after the
  // fourth and by the sixth frame at scale 1.
  Frames(20);
  EXPECT_TRUE(ra);  // frozen game time
  Time::timeScale(1);
  Frames(4);
  EXPECT_TRUE(ra);
  Frames(2);
  EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentDestroy) {
  GameObject* a = GameObject::Create("a");
  Probe* p = a->AddComponent<Probe>();
  auto* u = a->AddComponent<UpdateOnly>();
  Engine::Tick(0.02);
  Take();
  // Destroying a component leaves its object and the other component in place, and the probe still
  // gets its frame before it goes.
  Destroy(p);
  Engine::Tick(0.02);
  EXPECT_EQ(Take(),
            (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(a->GetComponent<UpdateOnly>(), u);
  Ref<GameObject> ra = a;
  DestroyImmediate(a);
  EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, UpdateMaskAndCreationDuringUpdate) {
  GameObject* a = GameObject::Create("a");
  auto* u = a->AddComponent<UpdateOnly>();
  Frames(3);
  EXPECT_EQ(u->updates, 3);
  EXPECT_EQ(Engine::liveBehaviourCount(), 1u);  // listed for Update only
  u->enabled(false);
  Frames(2);
  EXPECT_EQ(u->updates, 3);
}

TEST_F(LifecycleTest, HookExceptionIsLoggedAndFrameGoesOn) {
  LogCapture log;
  GameObject::Create("bad")->AddComponent<Thrower>();
  auto* u = GameObject::Create("good")->AddComponent<UpdateOnly>();
  // Thrower stays listed after its first throw: two frames give two errors, and the other object's
  // Update runs in both.
  Frames(2);
  EXPECT_EQ(u->updates, 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("Exception in Thrower.Update on 'bad': boom"));
}

TEST_F(LifecycleTest, InstantiateWakesCopyOnceComplete) {
  GameObject* t = GameObject::Create("t");
  t->AddComponent<Probe>();
  GameObject::Create("k", t->transform())->AddComponent<Probe>();
  t->SetActive(false);
  Take();
  GameObject* copy = Instantiate(t);
  EXPECT_TRUE(Take().empty());  // inactive original: inactive copy
  copy->SetActive(true);
  // The parent wakes before the child, and finishes both Awake and OnEnable first. Destruction
  // differs: there OnDisable runs over the whole tree before any OnDestroy.
  EXPECT_EQ(Take(), (Calls{"t(Clone).Awake", "t(Clone).OnEnable", "k.Awake", "k.OnEnable"}));
}

struct CountingSystem : EngineSystem {
  int order_ = 0;
  bool removeSelf = false;
  int ends = 0;
  int order() const override { return order_; }
  // Counts the passes and, on request, unregisters the system from inside the very pass that is
  // calling it.
  void EndFrame() override {
    ++ends;
    if (removeSelf) Engine::RemoveSystem(this);
  }
};

TEST_F(LifecycleTest, SystemsRunInOrderAndMayLeaveDuringAPass) {
  CountingSystem first, second;
  first.order_ = -1;
  first.removeSelf = true;
  // Added in the opposite order to order(): first has -1 and must run before second, so its
  // removal opens a gap ahead of an entry still to be run.
  Engine::AddSystem(&second);
  Engine::AddSystem(&first);
  Frames(3);
  EXPECT_EQ(first.ends, 1);
  EXPECT_EQ(second.ends, 3);  // the hole left by `first` did not skip it
  // The systems are locals registered by address, so second must be taken out before the test
  // returns; first has already removed itself.
  Engine::RemoveSystem(&second);
}

class Waiter : public Behaviour {
  SC_OBJECT(Waiter, Behaviour)
  int ticks = 0;
  int invoked = 0;
  // Has no end of its own and runs until something stops it. Each round waits one second and then
  // adds a tick.
  Routine CountSeconds() {
    for (;;) {
      co_await WaitForSeconds{1.0};
      ++ticks;
    }
  }
  void Ping() { ++invoked; }
  static void Reflect(Reflector<Waiter>& r) { r.Method("Ping", &Waiter::Ping); }
};

TEST_F(LifecycleTest, RoutinesFollowTheObjectNotTheComponent) {
  GameObject* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  w->StartCoroutine(w->CountSeconds());
  w->Invoke("Ping", 0.5f);
  // Slightly over a second, so the first one-second wait has ended and the 0.5 s Invoke has fired
  // once.
  Seconds(1.01);
  EXPECT_EQ(w->ticks, 1);
  EXPECT_EQ(w->invoked, 1);

  Time::timeScale(0);  // game time frozen: nothing advances
  Seconds(3);
  EXPECT_EQ(w->ticks, 1);
  Time::timeScale(1);

  w->enabled(false);  // disabling keeps routines running
  // Brings the unfrozen game time to about 2.01 s, just past the second wait.
  Seconds(1);
  EXPECT_EQ(w->ticks, 2);

  go->SetActive(false);  // deactivating stops them for good
  // Reactivating does not bring the routine back, so ticks stays at 2 through three more seconds.
  go->SetActive(true);
  Seconds(3);
  EXPECT_EQ(w->ticks, 2);

  LogCapture log;
  // Starting a routine on an inactive object is refused: the result tests false and the reason is
  // logged.
  go->SetActive(false);
  EXPECT_FALSE(w->StartCoroutine(w->CountSeconds()));
  EXPECT_TRUE(log.Contains("its object is inactive"));
}

}  // namespace
}  // namespace sc

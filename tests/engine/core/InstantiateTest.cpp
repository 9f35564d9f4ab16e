// Copies of object trees: reflected fields, reference remapping, messages.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Counts hits through a method that events and SendMessage reach by its reflected name.
class Part : public Behaviour {
  SC_OBJECT(Part, Behaviour)
  int hits = 0;
  void Hit(int n) { hits += n; }
  static void Reflect(Reflector<Part>& r) { r.Method("Hit", &Part::Hit); }
};

// Holds fields that a copy treats differently: a plain value, references inside and outside the
// tree, a list of references, and an event.
class Rig : public Behaviour {
  SC_OBJECT(Rig, Behaviour)
  float speed = 1;
  int notCopied = 7;  // not reflected: a copy starts at the default
  Ref<Part> inside;
  Ref<Part> outside;
  Ref<GameObject> self;
  std::vector<Ref<Transform>> bones;
  Event<> onFire;
  static void Reflect(Reflector<Rig>& r) {
    r.Field("speed", &Rig::speed)
        .Field("inside", &Rig::inside)
        .Field("outside", &Rig::outside)
        .Field("self", &Rig::self)
        .Field("bones", &Rig::bones)
        .Field("onFire", &Rig::onFire);
  }
};

class InstantiateTest : public test::EngineFixture {};

TEST_F(InstantiateTest, CopiesFieldsAndRemapsReferencesInsideTheTree) {
  GameObject* world = GameObject::Create("world");
  Part* external = world->AddComponent<Part>();

  GameObject* root = GameObject::Create("robot");
  GameObject* arm = GameObject::Create("arm", root->transform());
  Part* armPart = arm->AddComponent<Part>();
  Rig* rig = root->AddComponent<Rig>();
  rig->speed = 4;
  rig->notCopied = 9;
  rig->inside = armPart;
  rig->outside = external;
  rig->self = root;
  // One bone lies inside the copied tree and one outside, so a single list must end up half
  // remapped and half unchanged.
  rig->bones = {arm->transform(), world->transform()};
  rig->onFire.AddPersistentListener(armPart, "Hit", 2);
  rig->onFire.AddListener([] {});  // runtime listeners stay with the original

  GameObject* copy = Instantiate(root, Vector3{5, 0, 0}, Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "robot(Clone)");
  Rig* crig = copy->GetComponent<Rig>();
  // The arm is found under its plain name: the (Clone) suffix goes to the copied root, not to its
  // children.
  GameObject* carm = copy->transform()->Find("arm")->gameObject();
  Part* carmPart = carm->GetComponent<Part>();
  ASSERT_TRUE(crig && carmPart);
  EXPECT_FLOAT_EQ(crig->speed, 4);
  EXPECT_EQ(crig->notCopied, 7);
  EXPECT_EQ(crig->inside.get(), carmPart);
  EXPECT_EQ(crig->outside.get(), external);
  EXPECT_EQ(crig->self.get(), copy);
  ASSERT_EQ(crig->bones.size(), 2u);
  EXPECT_EQ(crig->bones[0].get(), carm->transform());
  EXPECT_EQ(crig->bones[1].get(), world->transform());
  EXPECT_EQ(crig->onFire.listenerCount(), 0);
  crig->onFire.Invoke();  // the persistent listener now targets the copy's arm
  EXPECT_EQ(carmPart->hits, 2);
  EXPECT_EQ(armPart->hits, 0);
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 5);
}

TEST_F(InstantiateTest, RefsReadNullOnceTheTargetIsGoneAndSlotsAreNotConfused) {
  GameObject* a = GameObject::Create("a");
  Ref<GameObject> ra = a;
  ObjectId old = a->id();
  DestroyImmediate(a);
  EXPECT_FALSE(ra);
  GameObject* b = GameObject::Create("b");  // may reuse the slot
  EXPECT_FALSE(ra);
  // The old id must not resolve to b, even if b took over the slot that a had.
  EXPECT_EQ(Object::Resolve(old), nullptr);
  EXPECT_EQ(Object::Resolve(b->id()), b);
}

TEST_F(InstantiateTest, SendMessageReachesEveryReceiverAndReportsNone) {
  LogCapture log;
  GameObject* go = GameObject::Create("go");
  Part* p1 = go->AddComponent<Part>();
  Part* p2 = go->AddComponent<Part>();
  go->SendMessage("Hit", 3);
  EXPECT_EQ(p1->hits, 3);
  EXPECT_EQ(p2->hits, 3);
  // The float 2.0 becomes 2, so hits goes from 3 to 5.
  go->SendMessage("Hit", 2.0f);  // converted to int
  EXPECT_EQ(p1->hits, 5);
  // The false turns off the complaint about a missing receiver; the next call relies on the
  // default and does get the log entry.
  go->SendMessage("Missing", {}, false);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  go->SendMessage("Missing");
  EXPECT_TRUE(log.Contains("SendMessage Missing has no receiver"));
}

class SelfDestroyer : public Behaviour {
  SC_OBJECT(SelfDestroyer, Behaviour)
  void Hit(int) { DestroyImmediate(gameObject()); }
  static void Reflect(Reflector<SelfDestroyer>& r) { r.Method("Hit", &SelfDestroyer::Hit); }
};

// The destroyer is added first, so Part is still waiting for the message when the object goes.
// Delivery has to stop there and not go on to a destroyed component.
TEST_F(InstantiateTest, AReceiverThatDestroysItsObjectEndsTheMessage) {
  GameObject* go = GameObject::Create("go");
  go->AddComponent<SelfDestroyer>();
  go->AddComponent<Part>();
  Ref<GameObject> ref = go;
  go->SendMessage("Hit", 1);
  EXPECT_FALSE(ref);
}

TEST_F(InstantiateTest, TemplatesInTheStoreStayInactiveUntilCopied) {
  GameObject* tpl = nullptr;
  // Objects created inside the callback belong to the template scene instead of the active one.
  SceneManager::BuildInto(SceneManager::templateScene(), [&] {
    tpl = GameObject::Create("tpl");
    tpl->AddComponent<Part>();
  });
  // The object's own flag stays true and its scene is what keeps it inactive, so a copy made into
  // the active scene is active without a call to SetActive.
  EXPECT_TRUE(tpl->activeSelf());
  EXPECT_FALSE(tpl->activeInHierarchy());
  GameObject* copy = Instantiate(tpl);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->scene(), &SceneManager::GetActiveScene());
}

}  // namespace
}  // namespace sc

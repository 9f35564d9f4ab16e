// The super-powers: the animation-driven kick, grab-and-throw, tornado and travelling
// clusters, and the reward orb that unlocks a power for good.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "game/combat/Power.h"
#include "game/combat/Powers.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/HUD.h"
#include "tests/game/combat/CombatScene.h"

namespace sc {
namespace {

// A character of the bosses' side (any component marked BossSide).
class Minion : public Behaviour, public BossSide {
  SC_OBJECT(Minion, Behaviour)
};

class PowersTest : public test::CombatFixture {
 protected:
  // The fixture builds its scene first, then a fresh in-memory store becomes the current one, so
  // an unlock written by one test is not seen by the next.
  void SetUp() override {
    CombatFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
  }
  void TearDown() override {
    // The scene is torn down while the store is still in place, and only then is the current store
    // cleared.
    CombatFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
  }

  // Plain pointers into one character's hierarchy. They own nothing and are not to be used once
  // `body` is destroyed, so the looping tests build a new Rig on each pass.
  struct Rig {
    GameObject* body;
    PowersHandler* handler;
    Kick* kick;
    Pick* pick;
    Tornado* tornado;
  };

  // A character at `at` facing +z with the three power components on children; a player
  // shape when `player`, else (no Player) a boss.
  static Rig Character(const char* name, Vector3 at, bool player) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    // This one collider is the owner of all three powers. The tests recognise who struck an object
    // by comparing the object's owner with it.
    auto* own = go->AddComponent<BoxCollider>();
    if (player) go->AddComponent<Player>();
    auto* handler = go->AddComponent<PowersHandler>();
    auto trigger = [&](const char* child, Vector3 local, float radius) {
      GameObject* c = GameObject::Create(child, go->transform());
      c->transform()->localPosition(local);
      c->AddComponent<SphereCollider>()->radius(radius);
      return c;
    };
    // For a character at the origin this sphere spans z 0.5 to 2.5, so a target at z 1.5 sits at
    // its centre and is struck by a real physics contact.
    GameObject* foot = trigger("Foot", {0, 0, 1.5f}, 1.f);
    handler->kick = foot->AddComponent<Kick>();
    handler->kick->owner = own;
    GameObject* hand = trigger("Hand", {0, 0, 1.5f}, 1.f);
    handler->pick = hand->AddComponent<Pick>();
    handler->pick->owner = own;
    // `Pick::Type` values index this list, so it must be longer than the highest type a test looks
    // up. All sockets are created without an offset of their own.
    for (int i = 0; i < 6; ++i)
      handler->pick->sockets.emplace_back(
          GameObject::Create("Socket", go->transform())->transform());
    GameObject* spin = trigger("Spin", {0, 0, 0}, 5.f);
    handler->tornado = spin->AddComponent<Tornado>();
    handler->tornado->owner = own;
    handler->tornado->effect = GameObject::Create("Funnel", spin->transform());
    // Hidden at the start, so a later active funnel can only come from the tornado's event.
    handler->tornado->effect->SetActive(false);
    return {go, handler, handler->kick.get(), handler->pick.get(), handler->tornado.get()};
  }

  // A rock template: a strikeable sphere that the boss's grab and tornado hand out.
  static GameObject* RockTemplate() {
    GameObject* rock = GameObject::Create("Rock");
    rock->AddComponent<Rigidbody>();
    rock->AddComponent<SphereCollider>();
    rock->AddComponent<Effects>();
    rock->AddComponent<DamageManager>();
    // Switched off last, once the components are on, so the template itself takes no part in the
    // scene and only its copies do.
    rock->SetActive(false);
    return rock;
  }
};

TEST_F(PowersTest, TheAnimationEventsSwitchEachPowerOnlyBetweenStartAndEnd) {
  Rig r = Character("Robot", {0, 0, 0}, true);
  Frames(1);
  EXPECT_FALSE(r.kick->enabled());
  EXPECT_FALSE(r.pick->enabled());
  EXPECT_FALSE(r.tornado->enabled());
  EXPECT_FALSE(r.kick->col->enabled()) << "the trigger is live only while the power is";

  // Pairs a handler event with the component it must switch. The three events share one
  // convention, 1 to start and 0 to end, so a single loop covers them.
  struct Step {
    void (PowersHandler::*event)(int);
    Behaviour* power;
  };
  for (const Step& s :
       {Step{&PowersHandler::KickEvent, r.kick}, Step{&PowersHandler::ThrowEvent, r.pick},
        Step{&PowersHandler::TornadoEvent, r.tornado}}) {
    (r.handler->*s.event)(1);
    EXPECT_TRUE(s.power->enabled());
    (r.handler->*s.event)(0);
    EXPECT_FALSE(s.power->enabled());
  }
  // The enabled flag alone would not show that the trigger and the funnel followed it, so both are
  // checked once the events are over.
  EXPECT_FALSE(r.kick->col->enabled());
  EXPECT_FALSE(r.tornado->effect->activeSelf());
}

TEST_F(PowersTest, APlayersEndEventTakesTheFadePanelAwayButABossNeverTouchesTheHUD) {
  GameObject* hudGo = GameObject::Create("HUD");
  auto* hud = hudGo->AddComponent<HUD>();
  hud->fadePanel = GameObject::Create("Fade", hudGo->transform());
  Rig player = Character("Robot", {0, 0, 0}, true);
  // Fifty units apart, far beyond the 2.5 a foot reaches, so neither character's kick can touch
  // the other.
  Rig boss = Character("Boss", {50, 0, 0}, false);
  Frames(1);
  // `cleared` says whether the end event should hide the panel: the boss must leave it active, the
  // player must not. The panel is shown again on each pass, so the order of the two does not
  // matter.
  for (auto [rig, cleared] : {std::pair{&boss, false}, std::pair{&player, true}}) {
    hud->fadePanel->SetActive(true);
    rig->handler->KickEvent(1);
    EXPECT_TRUE(hud->fadePanel->activeSelf()) << "only an end event clears it";
    rig->handler->KickEvent(0);
    EXPECT_EQ(hud->fadePanel->activeSelf(), !cleared);
  }
}

TEST_F(PowersTest, APlayersKickKnocksAStrikeableAwayAndItDiesFourSecondsLater) {
  Rig r = Character("Robot", {0, 0, 0}, true);
  Effects* crate = Strikeable("Crate", {0, 0, 1.5f}, 0);
  Frames(1);
  r.handler->KickEvent(1);
  // The strike here comes from the physics step, not from a direct `OnTriggerEnter` call as in the
  // next tests, so a few frames are needed for the contact to be reported.
  Frames(3);
  EXPECT_EQ(crate->owner.get(), r.kick->owner.get());
  EXPECT_TRUE(crate->enabled());
  EXPECT_EQ(crate->depth, 3);
  EXPECT_GT(Body(crate)->velocity().z, 50.f) << "along the kicker's forward, 75 per unit of mass";
  // The crate lives four seconds after the strike; the extra 0.2 covers the removal itself.
  Seconds(4.2);
  EXPECT_EQ(mode->traffic + mode->enemies + mode->buildings, 0) << "a plain prop scores nothing";
  EXPECT_EQ(GameObject::Find("Crate"), nullptr) << "dead and removed";
}

TEST_F(PowersTest, ABossKickHurtsThePlayerOncePerKickAndPassesOverItsOwnSide) {
  Rig boss = Character("Boss", {0, 0, 0}, false);
  GameObject* playerGo = GameObject::Create("Target");
  auto* playerCol = playerGo->AddComponent<BoxCollider>();
  playerGo->AddComponent<Player>();
  auto* hp = playerGo->AddComponent<DamageManager>();
  hp->HP = 500.f;
  Effects* ally = Strikeable("Ally", {30, 0, 0}, 0);
  ally->gameObject()->AddComponent<Minion>();
  Frames(1);

  // No frame runs from here to the end of the test, so the only contacts are the ones passed in by
  // hand and the damage is exact: 500 less one hit of 50 is 450.
  boss.kick->_Event(1);
  boss.kick->OnTriggerEnter(*playerCol);
  EXPECT_FLOAT_EQ(hp->HP, 450.f);
  EXPECT_FALSE(boss.kick->enabled()) << "one hit per kick";
  // A direct call gets past the disabled trigger, so this shows that the kick itself ignores
  // contacts once it is off.
  boss.kick->OnTriggerEnter(*playerCol);
  EXPECT_FLOAT_EQ(hp->HP, 450.f);

  // The first hit switched the kick off. Without starting it again the ally would be spared for
  // that reason and the check on sides would prove nothing.
  boss.kick->_Event(1);
  boss.kick->OnTriggerEnter(*ally->GetComponent<Collider>());
  EXPECT_FALSE(ally->enabled()) << "the boss's own side is not struck";
  EXPECT_EQ(ally->owner.get(), nullptr);
}

TEST_F(PowersTest, AKickOnABreakableWithABodySlicesItWithoutShakeOrScore) {
  Rig r = Character("Robot", {0, 0, 0}, true);
  Effects* block = Building("Block", {0, 0, 1.5f}, {1, 1, 1});
  // With a body the block could also be launched, so this pins which rule wins: being breakable
  // comes first.
  auto* body = block->gameObject()->AddComponent<Rigidbody>();
  body->isKinematic(true);
  Frames(1);
  r.kick->_Event(1);
  r.kick->OnTriggerEnter(*block->GetComponent<Collider>());
  EXPECT_TRUE(block->GetComponent<Destructible>()->broken());
  EXPECT_EQ(block->owner.get(), nullptr) << "sliced, not launched";
  EXPECT_EQ(mode->buildings, 0);
}

TEST_F(PowersTest, TheGrabChoosesBySortRefusesBreakablesAndThrowsAtTheEnd) {
  struct Case {
    const char* name;
    const char* tag;
    bool breakable;
    Pick::Type expected;
  };
  // The breakable case carries the Container tag on purpose: the tag alone would be accepted, so
  // only the `Destructible` can be the reason for the refusal.
  const Case cases[] = {
      {"container", "Container", false, Pick::Type::Container},
      {"barrel", "Barrel", false, Pick::Type::Barrel},
      {"breakable", "Container", true, Pick::Type::None},
      {"untagged prop", "Untagged", false, Pick::Type::None},
  };
  // The tags are defined before any object is given one.
  Tags::Define("Container");
  Tags::Define("Barrel");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r = Character("Robot", {0, 0, 0}, true);
    // Placed 40 away, out of the hand's reach, so the direct call below is the only contact.
    Effects* thing = Strikeable("Thing", {40, 0, 0}, 0);
    thing->gameObject()->tag(c.tag);
    if (c.breakable) thing->gameObject()->AddComponent<Destructible>();
    Frames(1);
    r.pick->_Event(1);
    r.pick->OnTriggerEnter(*thing->GetComponent<Collider>());
    EXPECT_EQ(r.pick->Item(), c.expected);
    if (c.expected == Pick::Type::None) {
      EXPECT_EQ(thing->transform()->parent(), nullptr);
    } else {
      // The expected type doubles as the socket index, so each sort of load must land in its own
      // socket and not just in any of them.
      const auto socket = r.pick->sockets[static_cast<size_t>(c.expected)].get();
      EXPECT_EQ(thing->transform()->parent(), socket);
      EXPECT_TRUE(Body(thing)->isKinematic());
      // The load is kinematic while held; two frames show that neither gravity nor the physics
      // step pulls it out of the socket.
      Frames(2);
      EXPECT_LT(thing->transform()->localPosition().magnitude(), 1e-4f) << "stays in the socket";
      r.pick->_Event(0);
      EXPECT_EQ(r.pick->Item(), Pick::Type::None);
      EXPECT_EQ(thing->transform()->parent(), nullptr);
      EXPECT_FALSE(Body(thing)->isKinematic());
      EXPECT_EQ(thing->depth, 2) << "a thrown load spreads with chain depth 2";
    }
    // The thing has no parent at this point in any case, so it does not go with the body and is
    // destroyed separately. The frame lets both removals finish before the next pass builds at the
    // same spot.
    Destroy(r.body);
    Destroy(thing->gameObject());
    Frames(1);
  }
}

TEST_F(PowersTest, AThrowWithNothingHeldOnlyResetsAndAHandWithFewSocketsStillHolds) {
  Rig r = Character("Boss", {0, 0, 0}, false);
  r.pick->sockets.resize(2);  // no Rock socket: the hand itself holds
  r.pick->rockPrefab = RockTemplate();
  Frames(1);
  r.pick->_Event(1);
  r.pick->_Event(0);  // nothing held
  EXPECT_EQ(r.pick->Item(), Pick::Type::None);

  // The hand is opened again after the empty throw, then -1 asks for a rock. A boss therefore uses
  // three values: 1 to open, -1 to be handed a rock, 0 to throw.
  r.pick->_Event(1);
  r.pick->_Event(-1);
  ASSERT_EQ(r.pick->Item(), Pick::Type::Rock);
  GameObject* rock = r.pick->held();
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->transform()->parent(), r.pick->transform());
  // The same pointer afterwards means the second request neither replaced the rock nor dropped it.
  r.pick->_Event(-1);
  EXPECT_EQ(r.pick->held(), rock) << "one rock at a time";
  r.pick->_Event(0);
  EXPECT_EQ(r.pick->Item(), Pick::Type::None);
  EXPECT_EQ(rock->transform()->parent(), nullptr);
}

TEST_F(PowersTest, ABossTornadoIsToppedUpToTwoRocksAndThrowsItsWholeLoad) {
  struct Case {
    int alreadyHeld;
    int expected;
  };
  // The top-up adds only what is missing: two rocks to an empty funnel, one to a single load, none
  // to a pair.
  for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{2, 2}}) {
    SCOPED_TRACE(c.alreadyHeld);
    Rig r = Character("Boss", {0, 0, 0}, false);
    r.tornado->rockPrefab = RockTemplate();
    std::vector<Effects*> loads;
    for (int i = 0; i < c.alreadyHeld; ++i)
      loads.push_back(Strikeable("Load", {2.f * static_cast<float>(i), 0, 2}, 0));
    Frames(1);
    r.tornado->_Event(1);
    // The loads are taken in before the -1 event, because the top-up counts what is already held.
    for (Effects* fx : loads) r.tornado->OnTriggerEnter(*fx->GetComponent<Collider>());
    EXPECT_TRUE(r.tornado->effect->activeSelf());
    r.tornado->_Event(-1);
    EXPECT_EQ(static_cast<int>(r.tornado->held().size()), c.expected);
    Frames(30);
    for (const Ref<Transform>& t : r.tornado->held()) {
      // The centre is 6 above the tornado and the radius 3; after 30 frames of gathering, any
      // distance from 2.4 to 3.6 passes.
      const float d =
          Vector3::Distance(t->position(), r.tornado->transform()->position() + Vector3(0, 6, 0));
      EXPECT_NEAR(d, 3.f, 0.6f) << "gathered on the sphere around the funnel's top";
    }
    // Copied before the end event, which empties the tornado's own list; the thrown objects could
    // not be found through it afterwards.
    std::vector<Ref<Transform>> held = r.tornado->held();
    r.tornado->_Event(0);
    EXPECT_TRUE(r.tornado->held().empty());
    EXPECT_FALSE(r.tornado->effect->activeSelf());
    for (const Ref<Transform>& t : held) {
      ASSERT_TRUE(t);
      EXPECT_EQ(t->parent(), nullptr);
      EXPECT_FALSE(Body(t.get())->isKinematic());
    }
    Destroy(r.body);
    // Thrown loads no longer hang under the character, so destroying the body leaves them behind
    // and each must be removed here.
    for (const Ref<Transform>& t : held)
      if (t) Destroy(t->gameObject());
    Frames(1);
  }
}

TEST_F(PowersTest, AClusterTravelsForItsTimeThenGoesAndAZeroTimerNeverMoves) {
  auto cluster = [](float timer) {
    GameObject* root = GameObject::Create("Cluster");
    // The root stays inactive while it is wired, so the timer and the tornado list are already set
    // when the components first become active.
    root->SetActive(false);
    auto* multi = root->AddComponent<MultiTornado>();
    multi->_timer = timer;
    GameObject* t = GameObject::Create("T", root->transform());
    t->AddComponent<SphereCollider>()->radius(2.f);
    auto* tornado = t->AddComponent<Tornado>();
    tornado->partofCluster = true;
    multi->tornadoes.emplace_back(tornado);
    root->SetActive(true);
    return multi;
  };
  // Held through `Ref`, which turns false when its object is destroyed; a plain pointer could not
  // be tested after the removal.
  Ref<MultiTornado> moving = cluster(1.f);
  Ref<MultiTornado> still = cluster(0.f);
  Frames(1);
  EXPECT_TRUE(moving->tornadoes[0]->enabled());
  Seconds(0.5);
  EXPECT_GT(moving->transform()->position().z, 5.f);
  // This makes 1.7 seconds in all, past the 1 second of travel and the half second before removal.
  Seconds(1.2);
  EXPECT_FALSE(moving) << "removed half a second after its time ran out";
  ASSERT_TRUE(still);
  // The same 1.7 seconds have passed for the zero timer, yet that cluster has neither moved nor
  // been removed, and its tornado still runs.
  EXPECT_EQ(still->transform()->position(), Vector3::zero());
  EXPECT_TRUE(still->tornadoes[0]->enabled());
}

TEST_F(PowersTest, TheMultiTornadoEventSpawnsAClusterOwnedByTheCharacterNotTheTemplate) {
  Rig r = Character("Robot", {0, 0, 0}, true);
  GameObject* tmpl = GameObject::Create("ClusterTemplate");
  auto* multi = tmpl->AddComponent<MultiTornado>();
  GameObject* t = GameObject::Create("T", tmpl->transform());
  t->AddComponent<SphereCollider>();
  auto* tornado = t->AddComponent<Tornado>();
  tornado->partofCluster = true;
  multi->tornadoes.emplace_back(tornado);
  tmpl->SetActive(false);
  r.handler->multiTornado = tmpl;
  Frames(1);
  r.handler->MultiTornadoEvent(0);
  GameObject* copy = r.handler->lastCluster();
  ASSERT_NE(copy, nullptr);
  // The copy appears two units ahead of a character that stands at the origin facing +z.
  EXPECT_NEAR(Vector3::Distance(copy->transform()->position(), Vector3(0, 0, 2)), 0.f, 1e-4f);
  auto* copied = copy->GetComponent<MultiTornado>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->tornadoes.size(), 1u);
  // The copied list must point at the copied child. If it still pointed at the template's tornado,
  // setting the owner would change the template and every later cluster.
  EXPECT_NE(copied->tornadoes[0].get(), tornado);
  EXPECT_EQ(copied->tornadoes[0]->owner.get(), r.body->GetComponent<Collider>());
  EXPECT_EQ(tornado->owner.get(), nullptr) << "the shared template is left as it is";
}

TEST_F(PowersTest, APowerIsUnlockedOnlyByTheValueOne) {
  KeyValueStore& store = KeyValueStore::Current();
  // The values are written under the raw key, which pins the stored format as well. 2 and -1 show
  // that a non-zero value is not enough.
  for (auto [stored, unlocked] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
    store.SetInt("Power_Unlocked_Tornado", stored);
    EXPECT_EQ(Power::isUnlocked(Power::Type::Tornado), unlocked) << stored;
  }
  Power::Unlock(Power::Type::Kick);
  // Read with a default of 0, so a key that was never written fails the check.
  EXPECT_EQ(store.GetInt("Power_Unlocked_Kick", 0), 1);
}

// The orb unlocks when shown and reaches the character wherever it is at the end of the
// flight, also when the player changes body (or has none shown) on the way.
TEST_F(PowersTest, TheOrbUnlocksAtOnceAndReachesThePlayerWhoMovesOrChangesBody) {
  GameObject* controllerGo = GameObject::Create("PlayerController");
  auto* controller = controllerGo->AddComponent<PlayerController>();
  // The controller is registered before the orb is shown, so the orb has a character to fly to.
  PlayerController::Inst(controller);
  controllerGo->transform()->position({10, 0, 10});
  GameObject* orbGo = GameObject::Create("Orb");
  orbGo->transform()->position({-10, 3, 0});
  auto* orb = orbGo->AddComponent<Power>();
  orb->powerType = Power::Type::Throw;
  GameObject* effect = GameObject::Create("PickUp", orbGo->transform());
  effect->SetActive(false);
  orb->Effect = effect;
  bool collected = false;
  orb->onCollected.AddListener([&] { collected = true; });
  // The orb was active while its fields were being filled in. Switching it off and on makes it
  // show again with `powerType` already set to Throw.
  orbGo->SetActive(false);
  orbGo->SetActive(true);
  EXPECT_TRUE(Power::isUnlocked(Power::Type::Throw)) << "unlocked the moment it shows";

  Seconds(1.5);
  // Moved mid-flight from x 10 to x 20. An orb that had fixed its goal at the start would end ten
  // units short.
  controllerGo->transform()->position({20, 0, 10});  // no body shown: the character itself
  Seconds(1.6);
  ASSERT_TRUE(collected);
  // The goal is one unit above the character's position, hence y 1.
  EXPECT_LT(Vector3::Distance(orb->transform()->position(), Vector3(20, 1, 10)), 0.5f);
  EXPECT_TRUE(effect->activeSelf());
  // Detached on arrival, so the effect outlives the orb that carried it.
  EXPECT_EQ(effect->transform()->parent(), nullptr);
  Ref<GameObject> orbRef(orbGo), effectRef(effect);
  Seconds(1.2);
  EXPECT_FALSE(orbRef) << "gone a second after arriving";
  EXPECT_TRUE(effectRef);
  Seconds(3.2);
  EXPECT_FALSE(effectRef);
}

}  // namespace
}  // namespace sc

// The change of shape as seen: the arriving body's look unfolds, a copy of the leaving one
// folds away, a flash covers the swap and the sound hook hears it.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/Health.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/shapes/ShapeShiftLook.h"
#include "game/shapes/TransformerController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

TEST(ShapeShiftLookTest, UnfoldRisesThenSpreadsAndEndsWholeWhileFoldEndsSmall) {
  using namespace shapeshift;
  const Shape start = Unfolding(0.f), end = Unfolding(1.f);
  EXPECT_NEAR(start.scale.y, kFoldedScale, 1e-6f);
  EXPECT_NEAR(start.scale.x, kFoldedScale, 1e-6f);
  EXPECT_NE(start.twist, 0.f);
  EXPECT_EQ(end.scale, Vector3::one()) << "exactly whole, not nearly";
  EXPECT_EQ(end.twist, 0.f);
  EXPECT_GT(Unfolding(0.3f).scale.y, Unfolding(0.3f).scale.x) << "rises before it spreads";
  EXPECT_EQ(Folding(0.f).scale, Vector3::one());
  EXPECT_NEAR(Folding(1.f).scale.y, kFoldedScale, 1e-6f);
  EXPECT_GT(Folding(0.5f).scale.y, Folding(0.5f).scale.x) << "narrows before it sinks";
  // Never flat (nothing left to light) and never much past whole.
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.f;
    for (const Shape& s : {Unfolding(t), Folding(t)}) {
      for (float k : {s.scale.x, s.scale.y, s.scale.z}) {
        EXPECT_GE(k, kFoldedScale - 1e-6f) << t;
        EXPECT_LE(k, 1.15f) << t;
      }
    }
  }
}

// Counts its wake-ups: a copy of the leaving body's look must not carry behaviour.
class Blinker : public Behaviour {
  SC_OBJECT(Blinker, Behaviour)

 public:
  static inline int awake = 0;
  void Awake() override { ++awake; }
};

#define SC_LOOK_BODY(Name, Shape)                             \
  class Name : public Transformer {                           \
    SC_OBJECT(Name, Transformer)                              \
    ShapeID shape() const override { return ShapeID::Shape; } \
  };
SC_LOOK_BODY(LookRobot, Robot)
SC_LOOK_BODY(LookCar, Car)
#undef SC_LOOK_BODY

class ShapeShiftLookBodiesTest : public test::EngineFixture {
 protected:
  template <class Body>
  Body* AddBody(const char* name, Vector3 lookScale) {
    GameObject* go = GameObject::Create(name, root->transform());
    go->SetActive(false);
    go->AddComponent<Health>()->maxHealth = 100;
    GameObject* look = GameObject::Create(std::string(name) + "Look", go->transform());
    look->transform()->localScale(lookScale);
    look->transform()->localRotation(Quaternion::Euler(0, 30, 0));
    GameObject* part = GameObject::Create("Part", look->transform());
    part->AddComponent<MeshFilter>()->mesh = cube;
    part->AddComponent<MeshRenderer>();
    part->AddComponent<Blinker>();
    GameObject::Create("Socket", go->transform());  // no renderer: not part of the look
    auto* body = go->AddComponent<Body>();
    body->Reset();
    return body;
  }

  void SetUp() override {
    EngineFixture::SetUp();
    Blinker::awake = 0;
    cube = std::make_shared<Mesh>("Cube");
    cube->vertices({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0.5f}});
    cube->triangles({0, 1, 2});
    root = GameObject::Create("Character");
    robot = AddBody<LookRobot>("Robot", Vector3(1, 1, 1));
    car = AddBody<LookCar>("Car", Vector3(2, 1, 3));
    controller = root->AddComponent<TransformerController>();
    controller->Reset();
    shapeshift::sound([this](const Vector3& where) { heard.push_back(where); });
  }
  void TearDown() override {
    shapeshift::sound({});
    EngineFixture::TearDown();
  }

  Transform* LookOf(Transformer* body) { return body->transform()->children()[0]; }
  void Switch(ShapeID shape) { controller->TransformTo(shape, Vector3::zero(), Vector3::zero()); }

  MeshPtr cube;
  GameObject* root = nullptr;
  LookRobot* robot = nullptr;
  LookCar* car = nullptr;
  TransformerController* controller = nullptr;
  std::vector<Vector3> heard;
};

TEST_F(ShapeShiftLookBodiesTest, TheNewLookUnfoldsTheOldFoldsAwayAndAFlashCoversTheSwap) {
  Switch(ShapeID::Robot);
  Seconds(2.0);  // its flash has burnt out
  ASSERT_EQ(heard.size(), 1u) << "the first arrival flashes too";
  ASSERT_EQ(GameObject::Find("ShapeShiftFlash"), nullptr);

  Switch(ShapeID::Car);
  Frames(1);
  ASSERT_TRUE(car->gameObject()->activeSelf());
  ASSERT_FALSE(robot->gameObject()->activeSelf());
  Transform* look = LookOf(car);
  EXPECT_LT(look->localScale().y, 0.5f) << "starts folded";
  EXPECT_EQ(LookOf(car)->parent(), car->transform());

  GameObject* ghost = GameObject::Find("ShapeShiftGhost");
  ASSERT_NE(ghost, nullptr) << "the robot's look stays behind, folding";
  EXPECT_NE(ghost->GetComponentInChildren<MeshRenderer>(), nullptr);
  EXPECT_EQ(ghost->GetComponentInChildren<Blinker>(), nullptr) << "looks only, no behaviour";
  EXPECT_EQ(Blinker::awake, 2) << "the robot's and the car's own; nothing of the copy woke up";
  EXPECT_EQ(LookOf(robot)->localScale(), Vector3::one()) << "the hidden robot is whole again";

  GameObject* flash = GameObject::Find("ShapeShiftFlash");
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->GetComponentsInChildren<ParticleSystem>().size(), 3u);
  int emitted = 0;
  for (ParticleSystem* ps : flash->GetComponentsInChildren<ParticleSystem>())
    emitted += ps->particleCount();
  EXPECT_GT(emitted, 20) << "glow, sparks and smoke burst at once";
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_LT(Vector3::Distance(heard[1], car->transform()->position()), 3.f);

  Ref<GameObject> ghostRef(ghost), flashRef(flash);
  Seconds(0.5);
  EXPECT_EQ(look->localScale(), Vector3(2, 1, 3)) << "back to exactly its own scale";
  EXPECT_TRUE(Quaternion::Angle(look->localRotation(), Quaternion::Euler(0, 30, 0)) < 1e-3f);
  ASSERT_TRUE(ghostRef) << "kept for the robot's next departure";
  EXPECT_FALSE(ghostRef->activeSelf()) << "folded away and hidden";
  EXPECT_TRUE(flashRef->activeSelf());
  Seconds(1.5);
  ASSERT_TRUE(flashRef) << "kept for the car's next arrival";
  EXPECT_FALSE(flashRef->activeSelf()) << "burnt out and hidden";
}

// Every later change reuses the body's own copy and flash: no object is made in play. The
// reused copy still shows the body as it looks at that moment, and one whose look has gained a
// part is copied afresh.
TEST_F(ShapeShiftLookBodiesTest, LaterChangesReuseTheCopyAndTheFlashShowingTheLookOfThatMoment) {
  Switch(ShapeID::Robot);
  Seconds(1.0);
  Switch(ShapeID::Car);
  Seconds(2.0);
  Ref<GameObject> ghost(GameObject::Find("ShapeShiftGhost"));
  ASSERT_FALSE(ghost) << "hidden once folded";
  Switch(ShapeID::Robot);
  Frames(1);
  ghost = GameObject::Find("ShapeShiftGhost");  // the car's
  ASSERT_TRUE(ghost);
  Seconds(2.0);

  // The car's look is struck by a clip meanwhile: its part now stands taller.
  Transform* part = LookOf(car)->children()[0];
  const size_t objectsBefore = SceneManager::GetActiveScene().objectCount();
  Switch(ShapeID::Car);
  Seconds(1.0);
  part->localScale(Vector3(1, 2.5f, 1));
  Switch(ShapeID::Robot);
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), objectsBefore)
      << "nothing made for these changes";
  GameObject* again = GameObject::Find("ShapeShiftGhost");
  ASSERT_EQ(again, ghost.get()) << "the car's copy, reused";
  Transform* copied = again->transform()->children()[0]->children()[0];
  EXPECT_NEAR(copied->localScale().y, 2.5f, 1e-5f) << "shows the part as it was when it left";
  EXPECT_EQ(again->GetComponentInChildren<Blinker>(), nullptr);
  EXPECT_EQ(Vector3::Distance(again->transform()->position(), car->transform()->position()), 0.f);

  // A part added to the car's look: the next copy has it too.
  Seconds(1.0);
  Switch(ShapeID::Car);
  Seconds(1.0);
  GameObject* extra = GameObject::Create("Extra", LookOf(car));
  extra->AddComponent<MeshFilter>()->mesh = cube;
  extra->AddComponent<MeshRenderer>();
  Switch(ShapeID::Robot);
  Frames(1);
  GameObject* fresh = GameObject::Find("ShapeShiftGhost");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->transform()->children()[0]->children().size(), 2u);
}

// Warmed ahead (as pooled characters are while loading), even the first change makes nothing,
// and what was made waits hidden.
TEST_F(ShapeShiftLookBodiesTest, AWarmedLookMakesNothingAtItsFirstChange) {
  car->gameObject()->SetActive(true);
  std::vector<shapeshift::Part> parts = shapeshift::FindParts(*car->transform());
  ASSERT_FALSE(parts.empty());
  shapeshift::Looks looks;
  looks.Warm(parts);
  ASSERT_NE(looks.ghost(), nullptr);
  ASSERT_NE(looks.flash(), nullptr);
  EXPECT_FALSE(looks.ghost()->activeSelf());
  EXPECT_FALSE(looks.flash()->activeSelf());
  EXPECT_EQ(looks.ghost()->GetComponentInChildren<Blinker>(true), nullptr);
  EXPECT_EQ(Blinker::awake, 1) << "the car's own; nothing copied woke up";
  const size_t objects = SceneManager::GetActiveScene().objectCount();
  LookOf(car)->children()[0]->localScale(Vector3(1, 3, 1));  // the look moved on since
  EXPECT_EQ(looks.Leave(parts), looks.ghost());
  EXPECT_EQ(looks.Flash(Vector3::zero(), 2.f), looks.flash());
  EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), objects);
  EXPECT_NEAR(looks.ghost()->transform()->children()[0]->children()[0]->localScale().y, 3.f, 1e-5f)
      << "posed as the body is now, not as it was warmed";
}

// A body whose step shows an effect instead of a clip warms that too: changes of shape in play,
// the first one included, then make no object at all, and the effect waits hidden afterwards.
TEST_F(ShapeShiftLookBodiesTest, WarmedBodiesWithAStepEffectMakeNothingWhenTheyChange) {
  GameObject* puff = GameObject::Create("Puff");
  for (Transformer* body : {static_cast<Transformer*>(robot), static_cast<Transformer*>(car)}) {
    body->_transformation.effect = puff;
    body->gameObject()->SetActive(true);
    body->WarmLooks();
    body->gameObject()->SetActive(false);
    ASSERT_NE(body->_transformation.shown.object(), nullptr);
    EXPECT_FALSE(body->_transformation.shown.object()->activeSelf());
  }
  const size_t objects = SceneManager::GetActiveScene().objectCount();
  Switch(ShapeID::Robot);
  Seconds(1.0);
  Switch(ShapeID::Car);
  Seconds(0.5);
  Switch(ShapeID::Robot);
  Frames(2);
  EXPECT_TRUE(robot->_transformation.shown.object()->activeSelf());
  Seconds(3.0);
  EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), objects);
  EXPECT_FALSE(robot->_transformation.shown.object()->activeSelf());
  EXPECT_FALSE(car->_transformation.shown.object()->activeSelf());
}

// A flash asked for while the last one still burns starts over at the new place.
TEST_F(ShapeShiftLookBodiesTest, AFlashStillBurningStartsOverWhereTheNewChangeIs) {
  car->gameObject()->SetActive(true);
  shapeshift::Looks looks;
  GameObject* first = looks.Flash(Vector3(0, 0, 0), 2.f);
  Frames(15);  // the glow has burnt out, sparks and smoke are still up
  auto count = [](GameObject* flash) {
    int n = 0;
    for (ParticleSystem* ps : flash->GetComponentsInChildren<ParticleSystem>())
      n += ps->particleCount();
    return n;
  };
  const int burning = count(first);
  GameObject* second = looks.Flash(Vector3(10, 0, 0), 2.f);
  EXPECT_EQ(second, first);
  Frames(1);
  EXPECT_GT(count(second), burning) << "a full burst again, not what was left of the last";
  for (ParticleSystem* ps : second->GetComponentsInChildren<ParticleSystem>())
    for (const Particle& p : ps->particles()) EXPECT_GT(p.position.x, 5.f);
  EXPECT_EQ(heard.size(), 2u);
}

// Switching back and forth faster than a look unfolds must not leave a part at a scale caught
// mid-way (the pose it returns to is the one it had whole).
TEST_F(ShapeShiftLookBodiesTest, QuickSwitchesLeaveEveryLookAtItsOwnScale) {
  Switch(ShapeID::Robot);
  Frames(3);
  for (int i = 0; i < 6; ++i) {
    Switch(i % 2 ? ShapeID::Robot : ShapeID::Car);
    Frames(3);  // a few hundredths of a second into the unfold
  }
  Seconds(1.0);
  EXPECT_EQ(LookOf(car)->localScale(), Vector3(2, 1, 3));
  EXPECT_EQ(LookOf(robot)->localScale(), Vector3::one());
  EXPECT_EQ(GameObject::Find("ShapeShiftGhost"), nullptr);
}

// A ghost whose body's character is hidden or gone at once must not stay in the street as a
// frozen copy of the body: it folds and hides on its own.
TEST_F(ShapeShiftLookBodiesTest, AGhostGoesOnTimeWhateverBecomesOfItsBody) {
  car->gameObject()->SetActive(true);
  std::vector<shapeshift::Part> parts = shapeshift::FindParts(*car->transform());
  ASSERT_FALSE(parts.empty());
  Ref<GameObject> ghost, flash;
  {
    shapeshift::Looks looks;
    ghost = looks.Leave(parts);
    flash = looks.Flash(Vector3::zero(), 1.f);
    ASSERT_TRUE(ghost);
    root->SetActive(false);
    Seconds(shapeshift::kFoldSeconds + 0.1);
    ASSERT_TRUE(ghost);
    EXPECT_FALSE(ghost->activeSelf());
  }
  Frames(1);
  EXPECT_FALSE(ghost) << "destroyed with its holder";
  EXPECT_FALSE(flash);
}

}  // namespace
}  // namespace sc

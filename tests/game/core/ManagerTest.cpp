/*
 * Checks how the manager picks a mode at start, passes transform actions on to the player and
 * disappears with its scene. The first test assembles a manager and its modes by hand, while the
 * others enter the real Gameplay scene. A recording player stores each requested switch, so the
 * tests can compare shape, position and rotation without a real transformation. Mode::current is
 * shared static state that steers the start, so it is set before a manager starts and put back
 * after each test.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/Loading.h"
#include "game/core/Manager.h"
#include "game/shapes/PlayerController.h"
#include "tests/game/core/SceneFlowFixture.h"

namespace sc {
namespace {

// Records the switches asked of the player instead of performing them.
class RecordingController : public PlayerController {
  SC_OBJECT(RecordingController, PlayerController)

  struct Request {
    ShapeID shape;
    Vector3 pos;
    Vector3 rot;
  };
  std::vector<Request> requests;

  using PlayerController::TransformTo;
  // Returns true so that the caller sees the switch as accepted. The using declaration keeps the
  // inherited overloads visible, which this override would otherwise hide.
  bool TransformTo(ShapeID s, Vector3 pos, Vector3 rot) override {
    requests.push_back({s, pos, rot});
    return true;
  }
};

// The kind is fixed at compile time, so two modes of the same kind are simply two components of
// one type.
template <Mode::ID kId>
class TestMode : public Mode {
  SC_OBJECT(TestMode, Mode)
  ID id() const override { return kId; }
};

class ManagerTest : public test::SceneFlowFixture {
 protected:
  void TearDown() override {
    // Static, so it would carry over into the next test.
    Mode::current = Mode::ID::Career;
    SceneFlowFixture::TearDown();
  }
};

TEST_F(ManagerTest, StartActivatesTheFirstModeOfTheCurrentKind) {
  struct Case {
    Mode::ID current;
    // The list order is Race 0, Career 1, Career 2. Career matches both 1 and 2 and must take 1;
    // no entry is Freeplay, and -1 equals no index, so all must stay inactive.
    int activated;  // index into the list below; -1 for none
  };
  for (const Case& c :
       {Case{Mode::ID::Career, 1}, Case{Mode::ID::Race, 0}, Case{Mode::ID::Freeplay, -1}}) {
    SCOPED_TRACE(static_cast<int>(c.current));
    Engine::Reset();
    Mode::current = c.current;
    std::vector<GameObject*> objects;
    // Notes each object on its way into the list. A braced list is evaluated left to right, so
    // `objects` and `manager->modes` share their indexes.
    auto add = [&](auto* mode) {
      objects.push_back(mode->gameObject());
      return mode;
    };
    GameObject* root = GameObject::Create("Manager");
    // Inactive until the modes are in place, so the manager cannot start with an empty list.
    root->SetActive(false);
    auto* manager = root->AddComponent<Manager>();
    for (Mode* mode : std::initializer_list<Mode*>{
             add(GameObject::Create("Race")->AddComponent<TestMode<Mode::ID::Race>>()),
             add(GameObject::Create("Career")->AddComponent<TestMode<Mode::ID::Career>>()),
             add(GameObject::Create("Career 2")->AddComponent<TestMode<Mode::ID::Career>>())}) {
      // Every mode begins switched off, so one found active later was activated by the start.
      mode->gameObject()->SetActive(false);
      manager->modes.push_back(mode);
    }
    root->SetActive(true);
    Frames(1);
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
      EXPECT_EQ(objects[i]->activeSelf(), i == c.activated) << objects[i]->name();
  }
}

TEST_F(ManagerTest, TransformActionsSwitchThePlayerInPlace) {
  Mode::current = Mode::ID::None;  // no mode of the scene starts a level: no player yet
  Enter("Gameplay");
  Manager* manager = Manager::Inst();
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(manager->TransformationCam.get(), nullptr);
  EXPECT_FALSE(manager->TransformationCam->gameObject()->activeSelf());

  manager->TransformToCar();  // no player yet: nothing to ask
  auto* player = GameObject::Create("Player")->AddComponent<RecordingController>();
  ASSERT_EQ(PlayerController::Inst(), player);

  struct Case {
    void (Manager::*action)();
    ShapeID shape;
  };
  // Vantrel is the action whose shape has another name, Fly.
  const Case cases[] = {{&Manager::TransformToRobot, ShapeID::Robot},
                        {&Manager::TransformToCar, ShapeID::Car},
                        {&Manager::TransformToDino, ShapeID::Dino},
                        {&Manager::TransformToTruck, ShapeID::Truck},
                        {&Manager::TransformToVantrel, ShapeID::Fly}};
  for (const Case& c : cases) (manager->*c.action)();
  ASSERT_EQ(player->requests.size(), std::size(cases));
  // The i-th request is compared with the i-th action, so a lost, doubled or swapped call shows
  // up.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(player->requests[i].shape, cases[i].shape) << i;
    EXPECT_EQ(player->requests[i].pos, Vector3::zero()) << i;
    EXPECT_EQ(player->requests[i].rot, Vector3::zero()) << i;
  }
}

TEST_F(ManagerTest, HomeLeavesForTheMainMenuAndTheManagerEndsWithItsScene) {
  Enter("Gameplay");
  ASSERT_NE(Manager::Inst(), nullptr);
  Manager::Inst()->Home();
  // SecondsUntil gives -1 on a timeout and 0 if the condition already holds, so a positive result
  // means the scene changed after Home.
  ASSERT_GT(SecondsUntil([] { return ActiveScene() == "MainMenu"; }), 0);
  EXPECT_EQ(Manager::Inst(), nullptr);
}

}  // namespace
}  // namespace sc

// The chairs and the rescue mission in the real gameplay scene, played the way a player does:
// the robot walks into an activity spot, taps the use button, and plays with the pad's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/activities/Chairs.h"
#include "content/activities/RescueMission.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/activities/ChairBlade.h"
#include "game/activities/CuttingChair.h"
#include "game/activities/FlyingChair.h"
#include "game/activities/Rescue.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/combat/MeshSlicer.h"
#include "game/core/Manager.h"
#include "game/population/AIController.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// The fixed time step of all the tests here: Frames(90, kFrame) is 1.5 seconds of play.
constexpr double kFrame = 1.0 / 60;

// Collects the components anew from the active scene's roots at each call. The raw pointers hold
// only until a later frame destroys their objects, so call it again after running frames.
template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    for (T* c : root->GetComponentsInChildren<T>()) out.push_back(c);
  return out;
}

// Measures the mesh in its own space and multiplies by the three world scales: a scale of (2, 1,
// 3) makes the volume six times as large. Position and rotation do not matter. An object without a
// mesh counts as 0.
double WorldVolume(const GameObject& go) {
  const auto* filter = go.GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return 0;
  const Vector3 s = go.transform()->lossyScale();
  return MeshSlicer::Volume(MeshSlicer::FromMesh(*filter->mesh)) * s.x * s.y * s.z;
}

class ChairsGameplayTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Each test starts with an empty store held in memory, set before the scene loads so that
    // nothing saved by another test reaches it.
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    content::RegisterAll();
    content::InstallStartupHooks();
    SceneManager::LoadScene("Gameplay");
    // Two seconds for the scene to get going before a test touches it.
    Frames(120, kFrame);
  }
  void TearDown() override {
    // The engine goes first, so that whatever still uses the store while it shuts down finds one.
    EngineFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
  }

  static content::ActivitySpot* Spot(content::ActivitySpot::Activity activity) {
    for (content::ActivitySpot* spot : All<content::ActivitySpot>())
      if (spot->activity == activity) return spot;
    return nullptr;
  }

  // The screen position of the middle of a control, for pressing it. The named object must exist
  // and have a RectTransform, as neither is checked.
  static Vector2 Centre(const char* name) {
    const Rect r = GameObject::Find(name)->GetComponent<RectTransform>()->screenRect();
    return Vector2{r.x + r.width / 2, r.y + r.height / 2};
  }

  // The robot walks onto the spot (placed beside it, then into it), the use button comes up
  // with the activity's caption, and a tap on it starts the activity.
  void UseSpot(content::ActivitySpot::Activity activity) {
    content::ActivitySpot* spot = Spot(activity);
    // A failed ASSERT leaves only this helper, not the test that called it, so the tests check for
    // themselves which controller is active afterwards.
    ASSERT_NE(spot, nullptr);
    auto* robot = dynamic_cast<PlayerRobot*>(PlayerController::active());
    ASSERT_NE(robot, nullptr);
    const Vector3 at = spot->transform()->position();
    // Starting six units to the side makes the next move a real entry into the spot, even if the
    // robot already stood on it.
    robot->transform()->position(at + Vector3(6.f, 0.3f, 0.f));
    Frames(10, kFrame);
    robot->transform()->position(at + Vector3(0.f, 0.3f, 0.f));
    Frames(10, kFrame);
    GameObject* use = GameObject::Find("btn_Use");
    ASSERT_NE(use, nullptr) << "robot at " << robot->transform()->position().x << " "
                            << robot->transform()->position().y << " "
                            << robot->transform()->position().z << ", spot at " << at.x << " "
                            << at.y << " " << at.z;
    ASSERT_TRUE(use->activeInHierarchy());
    ASSERT_TRUE(finger.TapObject(use));
    Frames(5, kFrame);
    // The tap must also put the button away, which shows that the activity took it.
    EXPECT_FALSE(use->activeInHierarchy());
  }

  ScriptedInput finger;
  // Set apart from the first tap ids, so that a held button and the few taps of a test do not
  // share a finger.
  static constexpr int kThumb = ScriptedInput::kFirstTapId + 50;
};

TEST_F(ChairsGameplayTest, TheBladeChairCutsAPropItDrivesIntoIntoClosedPiecesThatAddUp) {
  LogCapture log;
  UseSpot(content::ActivitySpot::Activity::BladeChair);
  Frames(90, kFrame);
  // The cast gives null unless the chair has taken over from the robot as the active controller.
  auto* chair = dynamic_cast<CuttingChair*>(PlayerController::active());
  ASSERT_NE(chair, nullptr);
  ChairBlade* blade = chair->GetComponentInChildren<ChairBlade>();
  ASSERT_NE(blade, nullptr);

  // A bin of the city's props, stood in the chair's way.
  GameObject* bin = nullptr;
  // Takes the first active bin; inactive ones are passed over, since the chair could not hit them.
  for (Effects* fx : All<Effects>())
    if (fx->gameObject()->name() == "Bin" && fx->gameObject()->activeInHierarchy()) {
      bin = fx->gameObject();
      break;
    }
  ASSERT_NE(bin, nullptr);
  // Everything else strikeable around the chair is taken out of the way, so the bin is the one
  // cut.
  const Transform* ct = chair->transform();
  for (Effects* fx : All<Effects>())
    if (fx->gameObject() != bin &&
        Vector3::Distance(fx->transform()->position(), ct->position()) < 14.f)
      fx->gameObject()->SetActive(false);
  bin->transform()->SetPositionAndRotation(ct->position() + ct->forward() * 3.5f,
                                           Quaternion::identity());
  // Stops any motion left from before the move, so that the bin stays where it was put.
  if (auto* body = bin->GetComponent<Rigidbody>()) body->velocity(Vector3::zero());
  // Measured before the cut, as the reference for the sum of the pieces.
  const double volume = WorldVolume(*bin);
  ASSERT_GT(volume, 0.0);
  Frames(2, kFrame);

  finger.Press(kThumb, Centre("btn_Gas"));
  // Holds the gas for at most 180 frames, or 3 seconds, and looks after each one, so the chair
  // stops being driven at the first cut.
  for (int frame = 0; frame < 180 && blade->cuts() == 0; ++frame) Frames(1, kFrame);
  finger.Release(kThumb);
  ASSERT_EQ(blade->cuts(), 1);

  std::vector<BladePiece*> pieces = All<BladePiece>();
  ASSERT_GE(pieces.size(), 2u);
  double sum = 0;
  for (BladePiece* piece : pieces) {
    const auto* filter = piece->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    // An open mesh would mean that the cut faces were not filled in, and its volume would have no
    // meaning in the sum below.
    EXPECT_TRUE(MeshSlicer::IsClosed(MeshSlicer::FromMesh(*filter->mesh)));
    EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
    sum += WorldVolume(*piece->gameObject());
  }
  // Allows a difference of a thousandth of the volume: a bin of 0.5 may be off by 0.0005.
  EXPECT_NEAR(sum, volume, volume * 1e-3);
  // The bin itself is away until it respawns; its stand-in was cut.
  EXPECT_FALSE(bin->activeSelf());

  // Off the chair: it goes a second later.
  Ref<GameObject> chairGo(chair->gameObject());
  ASSERT_TRUE(finger.TapObject(GameObject::Find("btn_Robot")));
  Seconds(1.5, kFrame);
  EXPECT_FALSE(chairGo);
  ASSERT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  Seconds(3.0, kFrame);
  // By now 4.5 seconds have passed since the tap, and the pieces must have cleared themselves
  // away.
  EXPECT_TRUE(All<BladePiece>().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

TEST_F(ChairsGameplayTest, TheFlyingChairRidesUpAndLands) {
  LogCapture log;
  UseSpot(content::ActivitySpot::Activity::FlyingChair);
  Frames(90, kFrame);
  auto* chair = dynamic_cast<FlyingChair*>(PlayerController::active());
  ASSERT_NE(chair, nullptr);
  // The height at rest, to which both the climb and the landing are compared.
  const float ground = chair->transform()->position().y;

  finger.Press(kThumb, Centre("btn_Climb"));
  Seconds(3.0, kFrame);
  finger.Release(kThumb);
  const float high = chair->transform()->position().y;
  EXPECT_GT(high, ground + 4.f);

  finger.Press(kThumb, Centre("btn_Descend"));
  auto* body = chair->GetComponent<Rigidbody>();
  bool landed = false;
  // Gives the descent up to 1200 frames, or 20 seconds, but ends as soon as the chair is down.
  for (int frame = 0; frame < 60 * 20 && !landed; ++frame) {
    Frames(1, kFrame);
    // Low height alone would also accept a chair still falling, so its vertical speed must be
    // close to zero as well.
    landed =
        chair->transform()->position().y < ground + 0.5f && std::abs(body->velocity().y) < 0.3f;
  }
  finger.Release(kThumb);
  EXPECT_TRUE(landed);
  Seconds(1.0, kFrame);
  // Checked again after a second without any button held, to show that the chair stays down.
  EXPECT_LT(std::abs(chair->transform()->position().y - ground), 0.6f);

  Ref<GameObject> chairGo(chair->gameObject());
  ASSERT_TRUE(finger.TapObject(GameObject::Find("btn_Robot")));
  Seconds(1.5, kFrame);
  EXPECT_FALSE(chairGo);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

// The rescue, played twice: once with the road cleared of its barriers (as the robot's guns
// would), which the ambulance finishes in time, then once left alone with less time, which it
// loses.
TEST_F(ChairsGameplayTest, TheRescueIsWonWithTheRoadClearedAndLostWhenTimeRunsOut) {
  LogCapture log;
  UseSpot(content::ActivitySpot::Activity::RescueMission);
  std::vector<Rescue*> missions = All<Rescue>();
  ASSERT_EQ(missions.size(), 1u);
  Ref<Rescue> rescue(missions[0]);
  // The AI is switched off for the length of the mission and must be on again once it has ended.
  EXPECT_FALSE(AIController::Inst()->active);
  // Only one mission at a time.
  EXPECT_EQ(content::StartRescue(), nullptr);

  // The countdown starts only after an opening stretch, for which up to 600 frames, or 10 seconds,
  // are allowed.
  for (int frame = 0; frame < 600 && !rescue->timerPanel->activeSelf(); ++frame) Frames(1, kFrame);
  ASSERT_TRUE(rescue->timerPanel->activeSelf());
  EXPECT_EQ(rescue->txt_timer->text(), "45");
  ASSERT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  for (DamageManager* dm : rescue->GetComponentsInChildren<DamageManager>())
    if (dm->gameObject()->name() == "RoadBarrier") dm->ApplyDamage(1000.f);
  // `result` is 0 while the mission runs, 1 when won and -1 when lost. Fifty seconds outlast the
  // 45 on the timer, so a loss would show up here as -1 and not as an unfinished mission.
  for (int frame = 0; frame < 60 * 50 && rescue->result == 0; ++frame) Frames(1, kFrame);
  EXPECT_EQ(rescue->result, 1) << "timer at " << rescue->txt_timer->text() << ", ambulance at "
                               << rescue->ambulance->transform()->position().x << ", "
                               << rescue->ambulance->transform()->position().z;
  Seconds(6.0, kFrame);
  // Six seconds after the result the mission must have removed itself, which the Ref shows by
  // turning false.
  EXPECT_FALSE(rescue);
  EXPECT_TRUE(AIController::Inst()->active);
  ASSERT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  Seconds(1.0, kFrame);  // the robot's arrival ends

  UseSpot(content::ActivitySpot::Activity::RescueMission);
  missions = All<Rescue>();
  ASSERT_EQ(missions.size(), 1u);
  // The same Ref now follows the second mission, a new object.
  rescue = missions[0];
  // Cuts the countdown to 5 seconds. The barriers are left standing this time, and the 20 seconds
  // of the loop cover the opening as well as the countdown.
  rescue->_time = 5.f;
  for (int frame = 0; frame < 60 * 20 && rescue->result == 0; ++frame) Frames(1, kFrame);
  EXPECT_EQ(rescue->result, -1);
  // The failure screen may come up a little after the result is set, so it gets two frames.
  Frames(2, kFrame);
  EXPECT_TRUE(rescue->FailScene->activeSelf());
  Seconds(6.0, kFrame);
  EXPECT_FALSE(rescue);
  ASSERT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

}  // namespace
}  // namespace sc

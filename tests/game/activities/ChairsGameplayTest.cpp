// The chairs and the rescue mission in the real gameplay scene, played the way a player does:
// the robot walks into an activity spot, taps the use button, says yes to the video offer,
// and once the video's reward arrives plays with the pad's buttons. An unavailable video
// starts nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/activities/Chairs.h"
#include "content/activities/RescueMission.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/activities/ActivityRegistry.h"
#include "game/activities/ChairBlade.h"
#include "game/activities/CuttingChair.h"
#include "game/activities/FlyingChair.h"
#include "game/activities/RandomInteractable.h"
#include "game/activities/Rescue.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/combat/MeshSlicer.h"
#include "game/core/Manager.h"
#include "game/population/AIController.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"
#include "game/shapes/RobotControls.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

using Type = RandomInteractable::InteractableType;

constexpr double kFrame = 1.0 / 60;

template <class T>
std::vector<T*> All(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

double WorldVolume(const GameObject& go) {
  const auto* filter = go.GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return 0;
  const Vector3 s = go.transform()->lossyScale();
  return MeshSlicer::Volume(MeshSlicer::FromMesh(*filter->mesh)) * s.x * s.y * s.z;
}

class ChairsGameplayTest : public test::UiFixture {
 protected:
  // The gameplay scene with the robot in play and the advertising up, filled or not.
  void Play(float videoFill) {
    AdsSimulatorSettings s = Fast();
    s.fill = videoFill;
    StartAds(s, s);
    EnterWithPopUps("Gameplay");
    ASSERT_TRUE(FramesUntil(
        [] {
          return Robot() && RobotControls::Inst() &&
                 RobotControls::Inst()->gameObject()->activeInHierarchy();
        },
        600));
    Frames(30);
  }

  static PlayerRobot* Robot() {
    auto* robot = dynamic_cast<PlayerRobot*>(PlayerController::active());
    return robot && robot->gameObject()->activeInHierarchy() ? robot : nullptr;
  }

  // The `nth` spot of the manager's Interactables that offers `type` (named `name`, if given).
  static RandomInteractable* Spot(Type type, int nth = 0, const char* name = nullptr) {
    Manager* m = Manager::Inst();
    if (!m || !m->Interactables) return nullptr;
    for (Transform* t : m->Interactables->transform()->children()) {
      auto* spot = t->gameObject()->GetComponent<RandomInteractable>();
      if (!spot || spot->activityType != type) continue;
      if (name && t->gameObject()->name() != name) continue;
      if (nth-- == 0) return spot;
    }
    return nullptr;
  }

  static Vector2 Centre(const char* name) {
    const Rect r = GameObject::Find(name)->GetComponent<RectTransform>()->screenRect();
    return Vector2{r.x + r.width / 2, r.y + r.height / 2};
  }

  // Puts the robot at `at` (as if it had walked there) and lets the triggers see it.
  static void MoveRobot(const Vector3& at) {
    PlayerRobot* robot = Robot();
    ASSERT_NE(robot, nullptr);
    if (auto* rb = robot->GetComponent<Rigidbody>()) {
      rb->position(at);
      rb->velocity(Vector3::zero());
    } else {
      robot->transform()->position(at);
    }
    Frames(30);
  }

  // The robot walks onto the spot (placed beside it, then into it), the use button comes up
  // with the spot's offer, a tap on it opens the video offer, and its yes plays the video,
  // whose reward starts the activity: `started` holds, the button has gone, and the advert's
  // overlay has left the pad free.
  void UseSpot(RandomInteractable* spot, const std::function<bool()>& started) {
    ASSERT_NE(spot, nullptr);
    const Vector3 at = spot->transform()->position();
    MoveRobot(at + Vector3(6.f, 0.3f, 0.f));
    MoveRobot(at + Vector3(0.f, 0.3f, 0.f));
    Button* use = RobotControls::Inst()->btnUse.get();
    ASSERT_TRUE(use->gameObject()->activeInHierarchy()) << spot->gameObject()->name();
    EXPECT_EQ(RandomInteractable::offering(), spot);
    Tap("btn_Use");
    ASSERT_EQ(ShownPopUp(), PopUp::ID::WatchVideo);
    EXPECT_FALSE(started()) << "nothing starts before the video";
    Tap("btn_Yes");
    ASSERT_TRUE(FramesUntil(started, 600));
    EXPECT_FALSE(use->gameObject()->activeInHierarchy());
    WaitForAdverts();
  }

  template <class Chair>
  static std::function<bool()> Riding() {
    return [] { return dynamic_cast<Chair*>(PlayerController::active()) != nullptr; };
  }
  static bool RescueRunning() { return !All<Rescue>().empty(); }

  static constexpr int kThumb = ScriptedInput::kFirstTapId + 50;
};

TEST_F(ChairsGameplayTest, TheBladeChairCutsAPropItDrivesIntoIntoClosedPiecesThatAddUp) {
  LogCapture log;
  Play(1.f);
  UseSpot(Spot(Type::BladeChair), Riding<CuttingChair>());
  Frames(90, kFrame);
  auto* chair = dynamic_cast<CuttingChair*>(PlayerController::active());
  ASSERT_NE(chair, nullptr);
  ChairBlade* blade = chair->GetComponentInChildren<ChairBlade>();
  ASSERT_NE(blade, nullptr);

  // A bin of the city's props, stood in the chair's way.
  GameObject* bin = nullptr;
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
  if (auto* body = bin->GetComponent<Rigidbody>()) body->velocity(Vector3::zero());
  const double volume = WorldVolume(*bin);
  ASSERT_GT(volume, 0.0);
  Frames(2, kFrame);

  finger->Press(kThumb, Centre("btn_Gas"));
  for (int frame = 0; frame < 180 && blade->cuts() == 0; ++frame) Frames(1, kFrame);
  finger->Release(kThumb);
  ASSERT_EQ(blade->cuts(), 1);

  std::vector<BladePiece*> pieces = All<BladePiece>();
  ASSERT_GE(pieces.size(), 2u);
  double sum = 0;
  for (BladePiece* piece : pieces) {
    const auto* filter = piece->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(MeshSlicer::IsClosed(MeshSlicer::FromMesh(*filter->mesh)));
    EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
    sum += WorldVolume(*piece->gameObject());
  }
  EXPECT_NEAR(sum, volume, volume * 1e-3);
  // The bin itself is away until it respawns; its stand-in was cut.
  EXPECT_FALSE(bin->activeSelf());

  // Off the chair: it goes a second later.
  Ref<GameObject> chairGo(chair->gameObject());
  ASSERT_TRUE(finger->TapObject(GameObject::Find("btn_Robot")));
  Seconds(1.5, kFrame);
  EXPECT_FALSE(chairGo);
  ASSERT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  Seconds(3.0, kFrame);
  EXPECT_TRUE(All<BladePiece>().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

TEST_F(ChairsGameplayTest, TheFlyingChairRidesUpAndLands) {
  LogCapture log;
  Play(1.f);
  UseSpot(Spot(Type::FlyingChair), Riding<FlyingChair>());
  Frames(90, kFrame);
  auto* chair = dynamic_cast<FlyingChair*>(PlayerController::active());
  ASSERT_NE(chair, nullptr);
  const float ground = chair->transform()->position().y;

  finger->Press(kThumb, Centre("btn_Climb"));
  Seconds(3.0, kFrame);
  finger->Release(kThumb);
  const float high = chair->transform()->position().y;
  EXPECT_GT(high, ground + 4.f);

  finger->Press(kThumb, Centre("btn_Descend"));
  auto* body = chair->GetComponent<Rigidbody>();
  bool landed = false;
  for (int frame = 0; frame < 60 * 20 && !landed; ++frame) {
    Frames(1, kFrame);
    landed =
        chair->transform()->position().y < ground + 0.5f && std::abs(body->velocity().y) < 0.3f;
  }
  finger->Release(kThumb);
  EXPECT_TRUE(landed);
  Seconds(1.0, kFrame);
  EXPECT_LT(std::abs(chair->transform()->position().y - ground), 0.6f);

  Ref<GameObject> chairGo(chair->gameObject());
  ASSERT_TRUE(finger->TapObject(GameObject::Find("btn_Robot")));
  Seconds(1.5, kFrame);
  EXPECT_FALSE(chairGo);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

// Each use of a chair spot spawns a new chair, one unit above the spot, which the player takes.
TEST_F(ChairsGameplayTest, EveryUseOfAChairSpotSpawnsANewChairOneUnitAboveIt) {
  LogCapture log;
  Play(1.f);
  struct Case {
    Type type;
    std::function<std::vector<Player*>()> chairs;
  } cases[] = {{Type::BladeChair,
                [] {
                  std::vector<Player*> out;
                  for (CuttingChair* c : All<CuttingChair>(true)) out.push_back(c);
                  return out;
                }},
               {Type::FlyingChair, [] {
                  std::vector<Player*> out;
                  for (FlyingChair* c : All<FlyingChair>(true)) out.push_back(c);
                  return out;
                }}};
  for (const Case& c : cases) {
    RandomInteractable* spot = Spot(c.type);
    ASSERT_NE(spot, nullptr);
    SCOPED_TRACE(spot->activity());
    std::vector<Ref<GameObject>> seen;
    for (int use = 0; use < 2; ++use) {
      ASSERT_TRUE(FramesUntil([] { return Robot() != nullptr; }, 300));
      ASSERT_TRUE(c.chairs().empty()) << "the last chair has gone";
      ActivityRequest request;
      request.spot = spot->transform();
      ASSERT_TRUE(ActivityRegistry::Start(spot->activity(), request));
      std::vector<Player*> chairs = c.chairs();
      ASSERT_EQ(chairs.size(), 1u);
      const Vector3 at = chairs[0]->transform()->position();
      EXPECT_LT(Vector3::Distance(at, spot->transform()->position() + Vector3::up()), 1e-4f);
      for (const Ref<GameObject>& earlier : seen) EXPECT_NE(earlier.get(), chairs[0]->gameObject());
      seen.emplace_back(chairs[0]->gameObject());
      ASSERT_TRUE(FramesUntil([&] { return PlayerController::active() == chairs[0]; }, 300));
      PlayerController::Inst()->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
      Seconds(1.5);
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

TEST_F(ChairsGameplayTest, AnUnavailableVideoLeavesAChairSpotAsItWas) {
  Play(0.f);
  RandomInteractable* spot = Spot(Type::BladeChair);
  ASSERT_NE(spot, nullptr);
  MoveRobot(spot->transform()->position() + Vector3{0, 0.3f, 0});
  Button* use = RobotControls::Inst()->btnUse.get();
  ASSERT_TRUE(use->gameObject()->activeInHierarchy());
  Tap("btn_Use");
  ASSERT_EQ(ShownPopUp(), PopUp::ID::WatchVideo);
  Tap("btn_Yes");
  Seconds(5);
  // The player is told why nothing started; the message goes away with its OK.
  ASSERT_EQ(ShownPopUp(), PopUp::ID::Message);
  Tap("btn_Yes");
  Frames(5);
  EXPECT_NE(Robot(), nullptr);
  EXPECT_TRUE(All<CuttingChair>(true).empty()) << "no chair was spawned";
  EXPECT_TRUE(use->gameObject()->activeInHierarchy()) << "the offer is still there";
  EXPECT_EQ(RandomInteractable::offering(), spot);
  EXPECT_TRUE(spot->ren->gameObject()->activeSelf());
}

// The rescue, played twice: once from its own spot beside the start with the road cleared of
// its barriers (as the robot's guns would), which the ambulance finishes in time, then once from
// one of the city's spots that offer it, left alone with less time, which it loses.
TEST_F(ChairsGameplayTest, TheRescueIsWonWithTheRoadClearedAndLostWhenTimeRunsOut) {
  LogCapture log;
  Play(1.f);
  RandomInteractable* own = Spot(Type::RescueMission, 0, content::kRescueSpot);
  RandomInteractable* city = Spot(Type::RescueMission, 0, "InteractableSpot");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(city, nullptr);
  UseSpot(own, RescueRunning);
  std::vector<Rescue*> missions = All<Rescue>();
  ASSERT_EQ(missions.size(), 1u);
  Ref<Rescue> rescue(missions[0]);
  EXPECT_FALSE(AIController::Inst()->active);
  // Only one mission at a time, however it is asked for.
  EXPECT_EQ(content::StartRescue(), nullptr);
  EXPECT_FALSE(ActivityRegistry::Start("RescueMission", {}));
  EXPECT_EQ(All<Rescue>().size(), 1u);

  for (int frame = 0; frame < 600 && !rescue->timerPanel->activeSelf(); ++frame) Frames(1, kFrame);
  ASSERT_TRUE(rescue->timerPanel->activeSelf());
  EXPECT_EQ(rescue->txt_timer->text(), "45");
  ASSERT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  for (DamageManager* dm : rescue->GetComponentsInChildren<DamageManager>())
    if (dm->gameObject()->name() == "RoadBarrier") dm->ApplyDamage(1000.f);
  for (int frame = 0; frame < 60 * 50 && rescue->result == 0; ++frame) Frames(1, kFrame);
  EXPECT_EQ(rescue->result, 1) << "timer at " << rescue->txt_timer->text() << ", ambulance at "
                               << rescue->ambulance->transform()->position().x << ", "
                               << rescue->ambulance->transform()->position().z;
  Seconds(6.0, kFrame);
  EXPECT_FALSE(rescue);
  EXPECT_TRUE(AIController::Inst()->active);
  ASSERT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  Seconds(1.0, kFrame);  // the robot's arrival ends

  UseSpot(city, RescueRunning);
  missions = All<Rescue>();
  ASSERT_EQ(missions.size(), 1u);
  rescue = missions[0];
  rescue->_time = 5.f;
  for (int frame = 0; frame < 60 * 20 && rescue->result == 0; ++frame) Frames(1, kFrame);
  EXPECT_EQ(rescue->result, -1);
  Frames(2, kFrame);
  EXPECT_TRUE(rescue->FailScene->activeSelf());
  Seconds(6.0, kFrame);
  EXPECT_FALSE(rescue);
  ASSERT_NE(dynamic_cast<PlayerRobot*>(PlayerController::active()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

}  // namespace
}  // namespace sc

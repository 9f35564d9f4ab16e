// The main menu's 3D showroom behind the assembly and pack screens: the display robot in the
// fitted parts turning under a drag, and the viewed pack's bodies.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Core.h"
#include "game/customisation/PlayerAssembly.h"
#include "game/customisation/Preview.h"
#include "game/ui/InfoBar.h"
#include "game/ui/PackSelection.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

using Type = Robot::Part::Type;

class ShowroomTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    EnterWithPopUps("MainMenu");
  }
  static GameObject* Robot() {
    GameObject* room = GameObject::Find("Showroom");
    Transform* robot = room ? room->transform()->Find("AssemblyRobot") : nullptr;
    return robot ? robot->gameObject() : nullptr;
  }
  static bool Shown(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o && o->activeInHierarchy();
  }
  // The display robot's renderer of part `type`.
  static Renderer* PartOf(Type type) {
    GameObject* robot = Robot();
    if (!robot) return nullptr;
    const std::string node = std::string("Mesh.") + detail::EnumToName(type);
    for (Renderer* r : robot->GetComponentsInChildren<Renderer>(true))
      if (r->gameObject()->name() == node) return r;
    return nullptr;
  }
  // What the part is made of: its robot model's materials.
  static const Material* MeshOf(Type type) {
    Renderer* r = PartOf(type);
    return r ? r->material().get() : nullptr;
  }
  static bool BackgroundShown() {
    InfoBar* bar = InfoBar::Inst();
    return bar && bar->BG && bar->BG->enabled();
  }
  // A drag across the middle of the screen by `dx` pixels.
  void DragAcross(float dx) {
    const Vector2 from{640, 380};
    finger->Press(7, from);
    Frames(1);
    finger->Drag(7, Vector2{from.x + dx, from.y}, 4);
    Frames(1);
    finger->Release(7);
    Frames(1);
  }
};

TEST_F(ShowroomTest, AssemblyShowsTheRobotInTheFittedPartsAndFollowsThePreview) {
  ASSERT_NE(Robot(), nullptr);
  EXPECT_FALSE(Robot()->activeInHierarchy()) << "hidden until its screen shows";
  EXPECT_TRUE(BackgroundShown());
  Panel::Open(Panel::ID::PlayerAssembly, "");
  Frames(1);
  EXPECT_TRUE(Robot()->activeInHierarchy());
  EXPECT_FALSE(BackgroundShown()) << "the menu background would cover the robot";
  const Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vector3 toRobot = Robot()->transform()->position() - cam->transform()->position();
  EXPECT_GT(Vector3::Dot(toRobot.normalized(), cam->transform()->forward()), 0.95f)
      << "the camera looks at the robot";
  for (Type t : {Type::Head, Type::Torso, Type::Arms, Type::Legs}) {
    SCOPED_TRACE(detail::EnumToName(t));
    ASSERT_NE(PartOf(t), nullptr);
    EXPECT_TRUE(PartOf(t)->enabled());
  }
  // Previewing robot 1's arms puts them on; leaving them unbought takes them off again.
  const Material* own = MeshOf(Type::Arms);
  Tap("btn_PartArms");
  Tap("btn_Skin1");
  EXPECT_NE(MeshOf(Type::Arms), own);
  Tap("btn_PartHead");
  EXPECT_EQ(MeshOf(Type::Arms), own);

  Tap("btn_AssemblyNext");
  EXPECT_FALSE(Robot()->activeInHierarchy());
}

TEST_F(ShowroomTest, RobotTurnsUnderADragAndTheTurnAxisButNotTwiceForOneMouseDrag) {
  Panel::Open(Panel::ID::PlayerAssembly, "");
  Frames(1);
  auto* turn = GameObject::Find("DragToTurn")->GetComponent<PreviewTurn>();
  ASSERT_NE(turn, nullptr);
  ASSERT_EQ(EventSystem::PressTargetAt(Vector2{640, 380}), turn->gameObject())
      << "the middle of the screen takes the drag";
  const float before = turn->heading();
  DragAcross(-180);  // a quarter of the screen's height to the left: an eighth of a turn
  EXPECT_NEAR(Mathf::DeltaAngle(before, turn->heading()), 90.f, 1.f);

  // The turn axis (Q/E, the pad's right stick) turns it too, at its own speed.
  const float mid = turn->heading();
  finger->HoldAxis("Mouse X", 1.f);
  Seconds(0.5);
  finger->ReleaseAxis("Mouse X");
  Frames(1);
  EXPECT_NEAR(Mathf::DeltaAngle(mid, turn->heading()), -turn->axisSpeed * 0.5f, 6.f);

  // A mouse drag moves the axis as well; while the pointer holds the robot only the drag turns.
  finger->Press(7, Vector2{640, 380});
  finger->HoldAxis("Mouse X", 1.f);
  const float held = turn->heading();
  Seconds(0.3);
  EXPECT_NEAR(Mathf::DeltaAngle(held, turn->heading()), 0.f, 1e-3f);
  finger->ReleaseAxis("Mouse X");
  finger->Release(7);
  Frames(1);
}

TEST_F(ShowroomTest, PackScreenShowsOnlyTheViewedPacksBodies) {
  auto* packs = dynamic_cast<PackSelection*>(Panel::Open(Panel::ID::PackSelection, ""));
  ASSERT_NE(packs, nullptr);
  Frames(1);
  ASSERT_TRUE(packs->env);
  EXPECT_TRUE(packs->env->activeInHierarchy());
  EXPECT_FALSE(BackgroundShown());
  auto displayShown = [](int i) { return Shown(("PackDisplay" + std::to_string(i)).c_str()); };
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(packs->selected());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(displayShown(i), i == packs->selected()) << i;
    Tap("btn_PackRight");
  }
  // The flyer-less pack shows no flyer.
  while (packs->selected() != 1) Tap("btn_PackRight");
  GameObject* display = GameObject::Find("PackDisplay1");
  ASSERT_NE(display, nullptr);
  Transform* bodies = display->transform();
  EXPECT_EQ(bodies->Find("flyer"), nullptr);
  EXPECT_NE(bodies->Find("robot"), nullptr);
  EXPECT_NE(bodies->Find("taxi"), nullptr) << "the pack's own car";
  Back();
  EXPECT_FALSE(packs->env->activeInHierarchy());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(displayShown(i)) << i;
}

TEST_F(ShowroomTest, WalkthroughBuildsTheRobotUpOnePartAtATime) {
  Panel::Open(Panel::ID::PlayerAssembly, "Tutorial");
  Frames(1);
  const Type order[] = {Type::Head, Type::Torso, Type::Arms, Type::Legs};
  for (Type t : order) EXPECT_FALSE(PartOf(t)->enabled()) << detail::EnumToName(t);
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(detail::EnumToName(order[k]));
    Tap(std::string("btn_Part") + detail::EnumToName(order[k]));
    EXPECT_FALSE(PartOf(order[k])->enabled()) << "the part comes with the robot's button";
    Tap("btn_Skin0");
    Frames(1);
    for (size_t j = 0; j < 4; ++j) EXPECT_EQ(PartOf(order[j])->enabled(), j <= k) << j;
  }
}

}  // namespace
}  // namespace sc

/*
 * Checks how pointer input is routed: which object under a point is hit, which one takes the
 * press, and when a release counts as a click. The tests lay out objects, send presses, drags and
 * releases through input, then read click counters, the hook log or EventSystem's own queries. A
 * press fixes the target for its pointer id, and later drags and the release go to that target
 * wherever the pointer is. HookLog's list is shared by its instances, so the fixture empties it
 * before each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

// Records the hooks it receives as "<object> down/drag/up".
class HookLog : public Behaviour {
  SC_OBJECT(HookLog, Behaviour)
  static std::vector<std::string>& lines() {
    // One list for all instances keeps the hooks in call order across objects, but it also
    // outlives a test.
    static std::vector<std::string> l;
    return l;
  }
  void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
  void OnPointerDrag(const PointerEvent& e) override { Add("drag", e); }
  void OnPointerUp(const PointerEvent& e) override {
    // canceled is tested first, so a canceled press is logged as "cancel" whatever
    // eligibleForClick says.
    Add(e.canceled ? "cancel" : e.eligibleForClick ? "up+click" : "up", e);
  }
  void Add(const char* what, const PointerEvent& e) {
    lines().push_back(name() + " " + what + " #" + std::to_string(e.pointerId));
  }
};

// Throws from the down hook, to show that one failing behaviour does not stop the rest of the
// press on the same object.
class Thrower : public Behaviour {
  SC_OBJECT(Thrower, Behaviour)
  void OnPointerDown(const PointerEvent&) override { throw std::runtime_error("boom"); }
};

class EventSystemTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    HookLog::lines().clear();
  }
  // The listener keeps the raw clicks pointer, so the counter must outlive the last tap on the
  // button. Two buttons may share one counter when a test only needs the sum.
  Button* MakeButton(const std::string& name, GameObject* parent, Vector2 center, Vector2 size,
                     int* clicks) {
    auto* b = BoxWith<Button>(name, parent, center, size);
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(EventSystemTest, ClickGoesToTheTopmostOfTwoOverlappingButtonsOnly) {
  int below = 0, above = 0;
  MakeButton("below", canvasObject, {100, 100}, {100, 100}, &below);
  MakeButton("above", canvasObject, {120, 100}, {100, 100}, &above);  // later sibling: on top
  // The buttons span x 50 to 150 and 70 to 170, so 110 lies on both and 60, tapped later, only on
  // the lower one.
  input->Tap({110, 100});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  input->Tap({60, 100});  // only the lower one there
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
  int first = 0, second = 0;
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<RectTransform>();
  Canvas* top = overlay->AddComponent<Canvas>();
  // The overlay's button is made before the base one and still wins the first tap, so the order of
  // the canvases decides before the order in which the buttons were made.
  MakeButton("overlayButton", overlay, {100, 100}, {50, 50}, &second);
  MakeButton("baseButton", canvasObject, {100, 100}, {50, 50}, &first);
  // Equal order: the canvas enabled later is on top.
  canvas->sortingOrder(0);
  top->sortingOrder(0);
  input->Tap({100, 100});
  EXPECT_EQ(second, 1);
  canvas->sortingOrder(5);
  input->Tap({100, 100});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonTakesNoClickAndBlocksWhatIsBeneath) {
  int below = 0, above = 0;
  MakeButton("below", canvasObject, {100, 100}, {100, 100}, &below);
  Button* top = MakeButton("above", canvasObject, {100, 100}, {100, 100}, &above);
  top->interactable(false);
  // The disabled button still takes the hit, which is why the one beneath gets no click either.
  input->Tap({100, 100});
  EXPECT_EQ(above, 0);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(top->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(top->targetGraphic()->tint(), top->colors().disabledColor);
  top->interactable(true);
  input->Tap({100, 100});
  EXPECT_EQ(above, 1);
}

TEST_F(EventSystemTest, TransparentNonInteractableGroupStopsTheClick) {
  int clicks = 0;
  MakeButton("button", canvasObject, {100, 100}, {100, 100}, &clicks);
  // The veil covers the whole 1280 x 720 area, so it lies over the button at both tapped points.
  // Its own small button spans only 90 to 110, so the tap at 60, 60 meets the veil alone.
  GameObject* veil = Box("veil", canvasObject, {640, 360}, {1280, 720});
  auto* group = veil->AddComponent<CanvasGroup>();
  group->alpha(0.f);
  group->interactable(false);
  MakeButton("veilButton", veil, {100, 100}, {20, 20}, &clicks);
  input->Tap({100, 100});
  input->Tap({60, 60});
  EXPECT_EQ(clicks, 0);
  // Letting raycasts through makes the button beneath reachable again.
  group->blocksRaycasts(false);
  // The same point now passes both the veil and veilButton. The flag on the group therefore covers
  // the group's children too, and the single click comes from the button beneath.
  input->Tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameTarget) {
  int a = 0, b = 0;
  MakeButton("a", canvasObject, {100, 100}, {100, 100}, &a);
  MakeButton("b", canvasObject, {400, 100}, {100, 100}, &b);
  input->Press(1, {100, 100});
  // The release happens over b, but the press belongs to a, so neither has both halves of a click.
  input->Drag(1, {400, 100});
  input->Release(1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // Leaving and coming back before the release still clicks.
  input->Press(1, {100, 100});
  input->Drag(1, {400, 100});
  input->Drag(1, {110, 100});
  input->Release(1);
  EXPECT_EQ(a, 1);
}

TEST_F(EventSystemTest, EachPointerIdHasItsOwnPress) {
  int a = 0, b = 0;
  Button* ba = MakeButton("a", canvasObject, {100, 100}, {100, 100}, &a);
  MakeButton("b", canvasObject, {400, 100}, {100, 100}, &b);
  input->Press(1, {100, 100});
  input->Press(2, {400, 100});
  EXPECT_TRUE(ba->isPressed());
  EXPECT_EQ(ba->targetGraphic()->tint(), ba->colors().pressedColor);
  // Pointer 2 ends first and clicks b, while pointer 1 still holds a: releasing one id must leave
  // the other's press alone.
  input->Release(2);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0);
  input->Release(1);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(ba->isPressed());
  EXPECT_EQ(ba->targetGraphic()->tint(), ba->colors().normalColor);
}

TEST_F(EventSystemTest, PressOnALabelGoesToTheButtonAbove) {
  int clicks = 0;
  Button* button = MakeButton("button", canvasObject, {200, 200}, {200, 80}, &clicks);
  GameObject* label = GameObject::Create("label", button->transform());
  label->AddComponent<RectTransform>()->SetStretched();
  label->AddComponent<Text>()->text("Play");
  // The raycast returns the topmost graphic, here the label, while the press target is looked up
  // from there through its parents and ends at the button.
  EXPECT_EQ(EventSystem::RaycastUI({200, 200}), label);
  EXPECT_EQ(EventSystem::PressTargetAt({200, 200}), button->gameObject());
  input->Tap({200, 200});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, HooksGoToThePressedObjectUntilRelease) {
  GameObject* pad = Box("pad", canvasObject, {100, 100}, {100, 100});
  pad->AddComponent<HookLog>();
  input->Press(7, {100, 100});
  input->Drag(7, {300, 300});  // outside, still delivered to the pressed object
  input->Release(7);
  input->Press(8, {100, 100});
  input->Cancel(8);
  // The release at 300, 300 is logged as a plain "up" because the pointer had left the pad. The
  // canceled press still gets its OnPointerUp, so a handler can always drop its pressed state
  // there.
  EXPECT_EQ(HookLog::lines(), (std::vector<std::string>{"pad down #7", "pad drag #7", "pad up #7",
                                                        "pad down #8", "pad cancel #8"}));
}

TEST_F(EventSystemTest, SkipsInactiveDisabledAndNonTargetGraphics) {
  GameObject* back = Box("back", canvasObject, {100, 100}, {100, 100});
  GameObject* front = Box("front", canvasObject, {100, 100}, {100, 100});
  EXPECT_EQ(EventSystem::RaycastUI({100, 100}), front);
  front->GetComponent<Image>()->raycastTarget(false);
  EXPECT_EQ(EventSystem::RaycastUI({100, 100}), back);
  // Turned back on first, so that the next check depends on enabled alone.
  front->GetComponent<Image>()->raycastTarget(true);
  front->GetComponent<Image>()->enabled(false);
  EXPECT_EQ(EventSystem::RaycastUI({100, 100}), back);
  back->SetActive(false);
  EXPECT_EQ(EventSystem::RaycastUI({100, 100}), nullptr);
  canvas->enabled(false);
  // front could be hit again now, which leaves the disabled canvas as the only reason for the null
  // result.
  front->GetComponent<Image>()->enabled(true);
  EXPECT_EQ(EventSystem::RaycastUI({100, 100}), nullptr);
}

TEST_F(EventSystemTest, RectMaskClipsChildrenOutsideIt) {
  GameObject* viewport = Box("viewport", canvasObject, {100, 100}, {100, 100}, false);
  viewport->AddComponent<RectMask>();
  // The viewport spans x 50 to 150. The item's centre is relative to the viewport, so it lands at
  // 150, 100 and spans x 50 to 250: 120 is inside both, 170 is on the item but cut off by the
  // mask.
  GameObject* item = Box("item", viewport, {100, 50}, {200, 20});  // sticks out to the right
  EXPECT_EQ(EventSystem::RaycastUI({120, 100}), item);
  EXPECT_EQ(EventSystem::RaycastUI({170, 100}), nullptr);
}

TEST_F(EventSystemTest, WorldObjectsGetThePointerWhenNoUIIsHit) {
  GameObject* crate = GameObject::Create("crate");
  crate->AddComponent<HookLog>();
  Box("hud", canvasObject, {100, 100}, {100, 100});
  // The raycaster finds the crate only right of x 600, so the drag to 800 stays on it and the
  // release counts as a click.
  EventSystem::SetWorldRaycaster([crate](Vector2 p) { return p.x > 600 ? crate : nullptr; });
  input->Press(1, {100, 100});  // on the HUD: the world does not see it
  EXPECT_TRUE(EventSystem::IsPointerOverUI(1));
  input->Release(1);
  input->Press(2, {700, 100});
  EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
  EXPECT_EQ(EventSystem::pressTarget(2), crate);
  input->Drag(2, {800, 100});
  input->Release(2);
  EXPECT_EQ(HookLog::lines(),
            (std::vector<std::string>{"crate down #2", "crate drag #2", "crate up+click #2"}));
}

TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
  int clicks = 0;
  Button* b = MakeButton("b", canvasObject, {100, 100}, {100, 100}, &clicks);
  b->gameObject()->AddComponent<Thrower>();
  LogCapture log;
  // The tap must click although a down hook threw, and the log must name both the hook and the
  // exception's text.
  input->Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("OnPointerDown"));
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(EventSystemTest, DestroyedTargetDuringPressIsSafe) {
  int clicks = 0;
  Button* b = MakeButton("b", canvasObject, {100, 100}, {100, 100}, &clicks);
  input->Press(1, {100, 100});
  // The target goes away while pointer 1 still holds it, so the drag and release below have no
  // object to reach.
  DestroyImmediate(b->gameObject());
  input->Drag(1, {120, 100});
  input->Release(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::pressTarget(1), nullptr);
}

}  // namespace
}  // namespace sc

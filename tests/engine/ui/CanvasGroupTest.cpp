/*
 * Checks how nested canvas groups combine and how a group reaches the buttons under it. Alpha
 * multiplies and interactable must hold in every enabled group going up, until a group that
 * ignores its parents ends the walk.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

class CanvasGroupTest : public test::UiFixture {};

TEST_F(CanvasGroupTest, EffectiveValuesCombineDownToAnIgnoringGroup) {
  GameObject* outer = Box("outer", canvasObject, {100, 100}, {100, 100});
  GameObject* middle = Box("middle", outer, {50, 50}, {50, 50});
  GameObject* inner = Box("inner", middle, {25, 25}, {20, 20});
  auto* g1 = outer->AddComponent<CanvasGroup>();
  auto* g2 = middle->AddComponent<CanvasGroup>();
  g1->alpha(0.5f);
  g2->alpha(0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.25f);
  EXPECT_FLOAT_EQ(inner->GetComponent<Image>()->effectiveColor().a, 0.25f);
  g1->interactable(false);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(inner));
  // g2 now cuts g1 off, so only g2's own alpha of 0.5 and its interactable flag count for inner.
  g2->ignoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.5f);
  EXPECT_TRUE(CanvasGroup::EffectiveInteractable(inner));
  g2->enabled(false);  // a disabled group counts for nothing
  // Still 0.5, but now it is g1's: with g2 disabled its cut is gone too, so g1's
  // interactable(false) reaches inner again.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.5f);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(inner));
  // An alpha above the range reads back as 1.
  g1->alpha(7.f);
  EXPECT_FLOAT_EQ(g1->alpha(), 1.f);
}

TEST_F(CanvasGroupTest, NonInteractableGroupGreysOutItsButtons) {
  GameObject* panel = Box("panel", canvasObject, {300, 300}, {400, 400});
  auto* group = panel->AddComponent<CanvasGroup>();
  Button* b = BoxWith<Button>("b", panel, {200, 200}, {100, 100});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  group->interactable(false);
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
  input->TapObject(b->gameObject());
  EXPECT_EQ(clicks, 0);
  group->interactable(true);
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
  input->TapObject(b->gameObject());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace sc

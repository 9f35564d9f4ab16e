#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

// A 200 x 300 vertical list at (100..300, 100..400) holding ten 100-high buttons with 10
// spacing: 1090 units of content, 790 of them hidden.
class ScrollRectTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameObject* view = Box("scroll", canvasObject, {200, 250}, {200, 300});
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal(false);
    GameObject* content = GameObject::Create("content", view->transform());
    contentRect = content->AddComponent<RectTransform>();
    contentRect->anchorMin({0, 1});
    contentRect->anchorMax({1, 1});
    contentRect->pivot({0.5f, 1});
    contentRect->sizeDelta({0, 0});
    layout = content->AddComponent<LayoutGroup>();
    layout->spacing = 10;
    for (int i = 0; i < 10; ++i) {
      Button* b = BoxWith<Button>("item" + std::to_string(i), content, {}, {0, 100});
      b->onClick.AddListener([this, i] { clicked.push_back(i); });
    }
    scroll->content(contentRect);
  }
  ScrollRect* scroll = nullptr;
  RectTransform* contentRect = nullptr;
  LayoutGroup* layout = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollRectTest, LayoutRebuildStacksItemsAndSizesTheContent) {
  EXPECT_FLOAT_EQ(contentRect->canvasRect().height, 1090.f);
  Rect first = contentRect->transform()
                   ->GetChild(0)
                   ->gameObject()
                   ->GetComponent<RectTransform>()
                   ->canvasRect();
  EXPECT_FLOAT_EQ(first.yMax(), 400.f);
  EXPECT_FLOAT_EQ(first.width, 200.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);  // starts at the top
  // Removing items and rebuilding shrinks the content; a list that fits is pinned to the top.
  for (int i = 2; i < 10; ++i)
    contentRect->transform()->GetChild(i)->gameObject()->SetActive(false);
  scroll->LayoutRebuild();
  EXPECT_FLOAT_EQ(contentRect->canvasRect().height, 210.f);
  EXPECT_FLOAT_EQ(contentRect->canvasRect().yMax(), 400.f);
}

TEST_F(ScrollRectTest, DragScrollsWithinBoundsAndATapStillClicks) {
  input->Tap({200, 350});  // the first item
  EXPECT_EQ(clicked, (std::vector<int>{0}));
  std::vector<Vector2> positions;
  scroll->onValueChanged.AddListener([&](Vector2 p) { positions.push_back(p); });
  // A drag that starts on an item moves the list and does not click the item.
  input->Press(1, {200, 150});
  input->Drag(1, {200, 545}, 5);  // 395 up: half of the hidden part
  input->Release(1);
  EXPECT_EQ(clicked, (std::vector<int>{0}));
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 0.02f);
  EXPECT_FALSE(positions.empty());
  // Far beyond the end: clamped at the bottom.
  input->Press(2, {200, 150});
  input->Drag(2, {200, 2000}, 4);
  input->Release(2);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
  EXPECT_FLOAT_EQ(contentRect->canvasRect().yMin(), 100.f);
  // The last item is now under the tap; items clipped by the viewport are not.
  input->Tap({200, 150});
  EXPECT_EQ(clicked, (std::vector<int>{0, 9}));
}

TEST_F(ScrollRectTest, NormalizedPositionAndScrollbarDriveEachOther) {
  GameObject* barObject = Box("bar", canvasObject, {310, 250}, {20, 300});
  Scrollbar* bar = barObject->AddComponent<Scrollbar>();
  bar->direction(SlideDirection::BottomToTop);
  GameObject* handle = Box("handle", barObject, {}, {});
  bar->handleRect(handle->GetComponent<RectTransform>());
  scroll->verticalScrollbar(bar);
  EXPECT_NEAR(bar->size(), 300.f / 1090.f, 1e-4f);
  EXPECT_FLOAT_EQ(bar->value(), 1.f);

  scroll->verticalNormalizedPosition(0.25f);
  EXPECT_NEAR(contentRect->canvasRect().yMin(), 100.f - 0.25f * 790.f, 1e-3f);
  EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
  EXPECT_NEAR(handle->GetComponent<RectTransform>()->anchorMin().y, 0.25f * (1 - bar->size()),
              1e-5f);

  bar->value(0.75f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4f);
  // Dragging the bar's handle moves the list too.
  input->Press(1, {310, 250});
  input->Drag(1, {310, 150});
  input->Release(1);
  EXPECT_LT(scroll->verticalNormalizedPosition(), 0.75f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), bar->value(), 1e-4f);
}

}  // namespace
}  // namespace sc

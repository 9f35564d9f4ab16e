/*
 * Checks how a RectTransform turns anchors, pivot, position and size into rectangles, first in
 * canvas units and then in screen pixels. The fixture supplies a canvas whose scale is 1 on a 1280
 * x 720 screen, and Box places objects by their centre, measured from the parent's bottom-left
 * corner. Tests change properties through setters and read the derived rectangles back straight
 * away, with no frame run in between. Screen size is set through a static Canvas call, so it is in
 * place before any pixel value is read.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

class RectTransformTest : public test::UiFixture {};

// Compares within 1e-3 because the edges come from float arithmetic. The label goes into each
// failure message, which is how a failing row of a table is told apart.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(RectTransformTest, LaysOutInsideTheParentRect) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in a parent at (100, 50) sized 400 x 200
  };
  // For "stretch with margins" the anchors span the whole parent, so sizeDelta is added to 400 x
  // 200 and gives 370 x 180. The pivot sits at the parent's centre plus (5, 0), which is (305,
  // 150), so the left edge is 305 - 185 = 120 and the bottom is 150 - 90 = 60.
  const Case cases[] = {
      {"centred box", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 20}, {280, 140, 40, 20}},
      {"bottom-left pinned", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {110, 55, 40, 20}},
      {"top-right pinned, pivot top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {40, 20},
       {450, 220, 40, 20}},
      {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
      {"stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {5, 0}, {-30, -20}, {120, 60, 370, 180}},
      {"horizontal band at the top",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {0, 0},
       {0, 30},
       {100, 220, 400, 30}},
  };
  GameObject* parent = Box("parent", canvasObject, {300, 150}, {400, 200});
  // Starts empty because every case overwrites all five properties, so no row depends on the one
  // before it.
  GameObject* child = Box("child", parent, {}, {});
  auto* rt = child->GetComponent<RectTransform>();
  for (const Case& c : cases) {
    rt->anchorMin(c.anchorMin);
    rt->anchorMax(c.anchorMax);
    rt->pivot(c.pivot);
    rt->anchoredPosition(c.anchoredPosition);
    rt->sizeDelta(c.sizeDelta);
    ExpectRect(rt->canvasRect(), c.expected, c.what);
    // The local rect has its origin at the pivot: a 40 x 20 box with a centred pivot starts at
    // (-20, -10).
    ExpectRect(rt->rect(),
               Rect(-c.expected.width * c.pivot.x, -c.expected.height * c.pivot.y, c.expected.width,
                    c.expected.height),
               std::string(c.what) + " (local)");
  }
}

TEST_F(RectTransformTest, OffsetsAndStretchKeepTheOtherEdges) {
  GameObject* go = Box("panel", canvasObject, {}, {});
  auto* rt = go->GetComponent<RectTransform>();
  // Margins run left, bottom, right, top: 1280 - 10 - 30 = 1240 wide and 720 - 20 - 40 = 660 high.
  rt->SetStretched(10, 20, 30, 40);
  ExpectRect(rt->canvasRect(), {10, 20, 1240, 660}, "stretched");
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  rt->offsetMax({0, 0});
  ExpectRect(rt->canvasRect(), {10, 20, 1270, 700}, "right/top edge moved");
  // Axis 0 is horizontal. The anchors still stretch, so the size has to be reached through
  // sizeDelta.
  rt->SetSizeWithCurrentAnchors(0, 100);
  EXPECT_NEAR(rt->canvasRect().width, 100, 1e-3f);
}

TEST_F(RectTransformTest, CanvasScaleFollowsTheScreen) {
  struct Case {
    Vector2 screen;
    float match;
    float expected;
  };
  // Match 0 follows the width ratio and 1 the height ratio. Halfway between ratios 2 and 1 the
  // blend is geometric, so the result is the square root of 2 and not 1.5.
  const Case cases[] = {{{1280, 720}, 0.5f, 1.f},
                        {{2560, 1440}, 0.5f, 2.f},
                        {{2560, 720}, 0.f, 2.f},
                        {{2560, 720}, 1.f, 1.f},
                        {{2560, 720}, 0.5f, 1.41421356f}};
  for (const Case& c : cases) {
    Canvas::screenSize(c.screen);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
  canvas->scaleWithScreen = false;
  canvas->constantScaleFactor = 3.f;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.f);
}

TEST_F(RectTransformTest, ScreenRectAndCornersAreInPixels) {
  Canvas::screenSize({2560, 1440});
  GameObject* go = Box("b", canvasObject, {100, 100}, {50, 20});
  auto* rt = go->GetComponent<RectTransform>();
  ExpectRect(rt->canvasRect(), {75, 90, 50, 20}, "canvas units");
  // Scale is 2 here, so the canvas rect (75, 90, 50, 20) doubles in position as well as size.
  ExpectRect(rt->screenRect(), {150, 180, 100, 40}, "pixels");
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // Corner 0 is bottom-left and corner 2 is the opposite one, top-right.
  EXPECT_EQ(corners[0], Vector3(150, 180, 0));
  EXPECT_EQ(corners[2], Vector3(250, 220, 0));
  // The root canvas covers the screen whatever its own rect says.
  canvasObject->GetComponent<RectTransform>()->SetAnchored({0, 0}, {5, 5}, {1, 1});
  ExpectRect(rt->screenRect(), {150, 180, 100, 40}, "canvas rect ignored");
}

TEST_F(RectTransformTest, ReflectedFieldsCarryOverToACopy) {
  GameObject* go = Box("b", canvasObject, {10, 20}, {30, 40});
  auto* rt = go->GetComponent<RectTransform>();
  rt->pivot({0, 1});
  GameObject* copy = GameObject::Create("copy", canvasObject->transform());
  auto* crt = copy->AddComponent<RectTransform>();
  // The destination comes first, then the source. Changing the pivot above left anchoredPosition
  // at (10, 20), so that is the value expected in the copy.
  rt->type().CopyFields(*crt, *rt, {});
  EXPECT_EQ(crt->anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(crt->sizeDelta(), Vector2(30, 40));
  EXPECT_EQ(crt->pivot(), Vector2(0, 1));
  EXPECT_EQ(crt->anchorMin(), Vector2(0, 0));
}

}  // namespace
}  // namespace sc

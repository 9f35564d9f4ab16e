/*
 * Checks the slider's value rules and its link to the pointer and visuals. A value, whether set
 * from code or by a press, is fitted to the range, then moves the fill and handle by their anchors
 * and notifies listeners if it changed. Position along the track maps linearly to the range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

class SliderTest : public test::UiFixture {};

TEST_F(SliderTest, ValueIsClampedAndRoundedWithWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Whole numbers round halves to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
  const Case cases[] = {{0, 1, false, 0.25f, 0.25f}, {0, 1, false, 3.f, 1.f},
                        {0, 1, false, -2.f, 0.f},    {0, 10, true, 3.4f, 3.f},
                        {0, 10, true, 2.5f, 2.f},    {0, 10, true, 3.5f, 4.f},
                        {-5, 5, true, -7.f, -5.f}};
  Slider* s = BoxWith<Slider>("s", canvasObject, {300, 100}, {200, 20});
  for (const Case& c : cases) {
    // One slider serves all rows, so rounding and range are set before the value that is fitted to
    // them.
    s->wholeNumbers(c.whole);
    s->minValue(c.min);
    s->maxValue(c.max);
    s->value(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
  }
}

TEST_F(SliderTest, DraggingSetsTheValueAndMovesFillAndHandle) {
  Slider* s = BoxWith<Slider>("s", canvasObject, {300, 100}, {200, 20});  // x 200..400
  GameObject* fill = Box("fill", s->gameObject(), {}, {});
  GameObject* handle = Box("handle", s->gameObject(), {}, {10, 10});
  s->fillRect(fill->GetComponent<RectTransform>());
  s->handleRect(handle->GetComponent<RectTransform>());
  s->maxValue(100);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // The press alone sets the value: (250 - 200) / 200 of the range 0..100 is 25.
  input->Press(1, {250, 100});
  EXPECT_FLOAT_EQ(s->value(), 25.f);
  input->Drag(1, {350, 100});
  EXPECT_FLOAT_EQ(s->value(), 75.f);
  input->Drag(1, {900, 500});  // beyond the end: clamped, and still this slider's drag
  input->Release(1);
  EXPECT_FLOAT_EQ(s->value(), 100.f);
  // One notification per change; the release adds none.
  EXPECT_EQ(seen, (std::vector<float>{25.f, 75.f, 100.f}));
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 1.f);
  EXPECT_FLOAT_EQ(handle->GetComponent<RectTransform>()->anchorMin().x, 1.f);

  s->value(40);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 0.4f);
  EXPECT_FLOAT_EQ(handle->GetComponent<RectTransform>()->anchorMax().x, 0.4f);
  s->direction(SlideDirection::RightToLeft);
  // Reversed, the fill grows from the right edge, so at 40% its left anchor is 1 - 0.4 = 0.6.
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMin().x, 0.6f);
}

TEST_F(SliderTest, SameValueDoesNotNotifyAndNonInteractableIgnoresThePointer) {
  Slider* s = BoxWith<Slider>("s", canvasObject, {300, 100}, {200, 20});
  int calls = 0;
  s->onValueChanged.AddListener([&](float) { ++calls; });
  s->value(0.5f);
  s->value(0.5f);
  s->SetValueWithoutNotify(0.7f);
  // Only the first set counts: the second repeats the value and the third is silent.
  EXPECT_EQ(calls, 1);
  s->interactable(false);
  // This point is 5% along the track, so a slider that reacted would leave 0.7.
  input->Tap({210, 100});
  EXPECT_FLOAT_EQ(s->value(), 0.7f);
}

}  // namespace
}  // namespace sc

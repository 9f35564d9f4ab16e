#include <gtest/gtest.h>

#include <algorithm>

#include "app/platform/UiPainter.h"

namespace sc::app {
namespace {

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// The bounding box of the vertices that the indices of `command` use.
Box BoundsOf(const UiFrame& ui, const UiCommand& command) {
  Box b;
  for (uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
    const UiVertex& v = ui.vertices[ui.indices[i]];
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

TEST(UiPainterTest, ClipsNestAndSkipWhatTheyHide) {
  UiFrame ui;
  UiPainter p(ui, nullptr);
  p.FillRect(Rect(0, 0, 10, 10), Color::red());
  p.PushClip(Rect(100, 100, 200, 100));
  p.FillRect(Rect(0, 0, 50, 50), Color::red());  // wholly outside: nothing
  p.FillRect(Rect(150, 150, 50, 20), Color::red());
  p.PushClip(Rect(250, 50, 200, 100));  // intersects to 250..300 x 100..150
  p.FillRect(Rect(260, 110, 10, 10), Color::red());
  p.PopClip();
  p.PopClip();
  p.FillRect(Rect(0, 0, 5, 5), Color(1, 1, 1, 0));  // transparent: nothing

  // Unclipped, clipped, nested clip; what follows the last PopClip is empty.
  ASSERT_GE(ui.commands.size(), 3u);
  for (size_t i = 3; i < ui.commands.size(); ++i) EXPECT_EQ(ui.commands[i].indexCount, 0u);
  EXPECT_FALSE(ui.commands[0].clip);
  EXPECT_EQ(ui.commands[0].indexCount, 6u);
  EXPECT_TRUE(ui.commands[1].clip);
  EXPECT_EQ(ui.commands[1].indexCount, 6u);
  EXPECT_EQ(ui.commands[1].clipX, 100);
  EXPECT_EQ(ui.commands[1].clipWidth, 200);
  const UiCommand& inner = ui.commands[2];
  EXPECT_TRUE(inner.clip);
  EXPECT_EQ(inner.clipX, 250);
  EXPECT_EQ(inner.clipY, 100);
  EXPECT_EQ(inner.clipWidth, 50);
  EXPECT_EQ(inner.clipHeight, 50);
  EXPECT_EQ(inner.indexCount, 6u);
}

TEST(UiPainterTest, FillAmountShowsThatFractionOfTheRectangle) {
  struct Case {
    UiPainter::Fill method;
    float amount;
    Box expected;
  } cases[] = {
      {UiPainter::Fill::Horizontal, 0.25f, {100, 200, 125, 300}},
      {UiPainter::Fill::Vertical, 0.5f, {100, 250, 200, 300}},    // from the bottom up
      {UiPainter::Fill::Radial360, 0.25f, {150, 200, 200, 250}},  // 12 to 3 o'clock
  };
  for (const Case& c : cases) {
    UiFrame ui;
    UiPainter p(ui, nullptr);
    p.FillPartial(Rect(100, 200, 100, 100), c.method, c.amount, Color::white(), false);
    ASSERT_EQ(ui.commands.size(), 1u);
    Box b = BoundsOf(ui, ui.commands[0]);
    EXPECT_NEAR(b.x0, c.expected.x0, 0.5f) << static_cast<int>(c.method);
    EXPECT_NEAR(b.y0, c.expected.y0, 0.5f) << static_cast<int>(c.method);
    EXPECT_NEAR(b.x1, c.expected.x1, 0.5f) << static_cast<int>(c.method);
    EXPECT_NEAR(b.y1, c.expected.y1, 0.5f) << static_cast<int>(c.method);
  }
  UiFrame none;
  UiPainter p(none, nullptr);
  p.FillPartial(Rect(0, 0, 10, 10), UiPainter::Fill::Horizontal, 0, Color::white(), false);
  EXPECT_TRUE(none.indices.empty());
}

class UiPainterTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    atlas_ = FontAtlas::LoadDefault(error);
    if (!atlas_) GTEST_SKIP() << error;
  }
  Box Text(std::string_view text, const Rect& box, TextAlign align, bool wrap,
           int* lines = nullptr) {
    UiFrame ui;
    UiPainter p(ui, atlas_.get());
    p.DrawText(text, box, 20, Color::white(), align, wrap);
    Box b;
    std::vector<float> tops;
    for (const UiCommand& c : ui.commands) {
      Box cb = BoundsOf(ui, c);
      b = Box{std::min(b.x0, cb.x0), std::min(b.y0, cb.y0), std::max(b.x1, cb.x1),
              std::max(b.y1, cb.y1)};
    }
    if (lines) {
      // Count distinct glyph bottoms of capital letters: one per line.
      std::vector<float> bottoms;
      for (size_t q = 0; q + 3 < ui.vertices.size(); q += 4) {
        float bottom = ui.vertices[q + 2].y;
        if (std::none_of(bottoms.begin(), bottoms.end(),
                         [&](float y) { return std::abs(y - bottom) < 8; }))
          bottoms.push_back(bottom);
      }
      *lines = static_cast<int>(bottoms.size());
    }
    return b;
  }
  std::unique_ptr<FontAtlas> atlas_;
};

TEST_F(UiPainterTextTest, AlignsInsideTheBox) {
  const Rect box(100, 100, 400, 100);
  Box left = Text("HELLO", box, TextAlign::UpperLeft, false);
  Box centre = Text("HELLO", box, TextAlign::MiddleCenter, false);
  Box right = Text("HELLO", box, TextAlign::LowerRight, false);
  EXPECT_NEAR(left.x0, 100, 3);
  EXPECT_LT(left.y0, 125);
  EXPECT_NEAR((centre.x0 + centre.x1) / 2, 300, 3);
  EXPECT_NEAR((centre.y0 + centre.y1) / 2, 150, 6);
  EXPECT_NEAR(right.x1, 500, 3);
  EXPECT_GT(right.y1, 180);
  EXPECT_LE(right.y1, 200);
}

TEST_F(UiPainterTextTest, WrapsAtSpacesAndBreaksAtNewlines) {
  int lines = 0;
  Box wrapped = Text("ONE TWO THREE FOUR", Rect(0, 0, 90, 300), TextAlign::UpperLeft, true, &lines);
  EXPECT_GE(lines, 3);
  EXPECT_LE(wrapped.x1, 92) << "no line may run past the box";
  Text("ONE TWO THREE FOUR", Rect(0, 0, 90, 300), TextAlign::UpperLeft, false, &lines);
  EXPECT_EQ(lines, 1);
  Text("ONE\nTWO", Rect(0, 0, 900, 300), TextAlign::UpperLeft, false, &lines);
  EXPECT_EQ(lines, 2);
}

TEST(UiPainterNoFontTest, TextWithoutAFontDrawsNothing) {
  UiFrame ui;
  UiPainter p(ui, nullptr);
  p.DrawText("hello", Rect(0, 0, 100, 100), 20, Color::white(), TextAlign::UpperLeft);
  EXPECT_TRUE(ui.indices.empty());
}

}  // namespace
}  // namespace sc::app

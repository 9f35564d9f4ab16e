/*
 * Draws through UiPainter into a UiFrame and reads back the vertices, indices and commands it
 * appended, so geometry and colour are checked without rendering anything. Shape and icon tests
 * pass a null font atlas; text tests share a fixture that loads the default atlas and skips them
 * when it cannot be loaded. Most checks reduce a frame to a bounding box and compare it with the
 * rectangle asked for, with a small tolerance for glyph shapes and faded edges. A painter appends
 * to the frame it was given, so a test that compares two drawings gives each its own frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/platform/UiPainter.h"
#include "engine/core/Log.h"

namespace sc::app {
namespace {

// Starts inside out, so the first vertex sets all four edges: for x = 5, min(1e9, 5) and max(-1e9,
// 5) are both 5. With no vertices it stays inside out, with x0 greater than x1.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// The bounding box of the vertices that the indices of `command` use.
Box BoundsOf(const UiFrame& ui, const UiCommand& command) {
  Box b;
  for (uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
    // Indices are positions in the whole frame's vertex list, not offsets from the start of the
    // command.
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
  // A command left over after the third may exist as long as it draws nothing, so the exact number
  // of commands is not pinned.
  for (size_t i = 3; i < ui.commands.size(); ++i) EXPECT_EQ(ui.commands[i].indexCount, 0u);
  EXPECT_FALSE(ui.commands[0].clip);
  // Six indices are the two triangles of one rectangle. Had the hidden 50 x 50 fill been kept, the
  // commands would hold one rectangle more than the counts here allow.
  EXPECT_EQ(ui.commands[0].indexCount, 6u);
  EXPECT_TRUE(ui.commands[1].clip);
  EXPECT_EQ(ui.commands[1].indexCount, 6u);
  EXPECT_EQ(ui.commands[1].clipX, 100);
  EXPECT_EQ(ui.commands[1].clipWidth, 200);
  const UiCommand& inner = ui.commands[2];
  EXPECT_TRUE(inner.clip);
  // The outer clip covers x 100..300 and y 100..200, the inner one x 250..450 and y 50..150. The
  // larger starts are 250 and 100, the smaller ends 300 and 150, which leaves 50 x 50.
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
    // Holds edges (x0, y0, x1, y1), unlike Rect, which takes a position and a size. With y growing
    // downwards, half of the vertical fill starts at 300 - 0.5 * 100 = 250, and the radial quarter
    // spans from the centre (150, 250) to the top and right edges.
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
    // Only the first command is measured below, so a second one would go unnoticed without this
    // check.
    ASSERT_EQ(ui.commands.size(), 1u);
    Box b = BoundsOf(ui, ui.commands[0]);
    // The fill method is printed as a number to tell which case of the table failed.
    EXPECT_NEAR(b.x0, c.expected.x0, 0.5f) << static_cast<int>(c.method);
    EXPECT_NEAR(b.y0, c.expected.y0, 0.5f) << static_cast<int>(c.method);
    EXPECT_NEAR(b.x1, c.expected.x1, 0.5f) << static_cast<int>(c.method);
    EXPECT_NEAR(b.y1, c.expected.y1, 0.5f) << static_cast<int>(c.method);
  }
  UiFrame none;
  UiPainter p(none, nullptr);
  p.FillPartial(Rect(0, 0, 10, 10), UiPainter::Fill::Horizontal, 0, Color::white(), false);
  // An amount of zero must add no triangles at all, not even ones without area.
  EXPECT_TRUE(none.indices.empty());
}

class UiPainterTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    atlas_ = FontAtlas::LoadDefault(error);
    // Skipping in SetUp also keeps the test body from running, so the tests may use atlas_ without
    // checking it.
    if (!atlas_) GTEST_SKIP() << error;
  }
  // Draws at size 20 into a frame of its own and returns the box around everything the commands
  // use. When `lines` is given, it also receives the number of text lines, worked out from the
  // glyph positions.
  Box Text(std::string_view text, const Rect& box, TextAlign align, bool wrap,
           int* lines = nullptr) {
    UiFrame ui;
    UiPainter p(ui, atlas_.get());
    p.DrawText(text, box, 20, Color::white(), align, wrap);
    Box b;
    std::vector<float> tops;
    for (const UiCommand& c : ui.commands) {
      Box cb = BoundsOf(ui, c);
      // A command without indices has an inside-out box, which leaves the union as it was.
      b = Box{std::min(b.x0, cb.x0), std::min(b.y0, cb.y0), std::max(b.x1, cb.x1),
              std::max(b.y1, cb.y1)};
    }
    if (lines) {
      // Count distinct glyph bottoms of capital letters: one per line.
      std::vector<float> bottoms;
      // Relies on each glyph being four vertices in a row, with the third on its bottom edge.
      // Extra layers such as shadows would be counted as glyphs too.
      for (size_t q = 0; q + 3 < ui.vertices.size(); q += 4) {
        float bottom = ui.vertices[q + 2].y;
        // Glyphs of one line need not end at exactly the same height, so bottoms less than 8 apart
        // count as one line: 20 and 23 are one, 44 starts another.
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
  // The box spans 100..500 by 100..200, so its centre is (300, 150) and its lower right corner
  // (500, 200).
  EXPECT_NEAR((centre.x0 + centre.x1) / 2, 300, 3);
  EXPECT_NEAR((centre.y0 + centre.y1) / 2, 150, 6);
  EXPECT_NEAR(right.x1, 500, 3);
  EXPECT_GT(right.y1, 180);
  EXPECT_LE(right.y1, 200);
}

TEST_F(UiPainterTextTest, WrapsAtSpacesAndBreaksAtNewlines) {
  int lines = 0;
  Box wrapped = Text("ONE TWO THREE FOUR", Rect(0, 0, 90, 300), TextAlign::UpperLeft, true, &lines);
  // A lower bound, because the exact number of lines depends on the widths of the font's glyphs.
  EXPECT_GE(lines, 3);
  EXPECT_LE(wrapped.x1, 92) << "no line may run past the box";
  // The same text and box with wrapping off must stay on one line, which shows that the flag
  // causes the breaks.
  Text("ONE TWO THREE FOUR", Rect(0, 0, 90, 300), TextAlign::UpperLeft, false, &lines);
  EXPECT_EQ(lines, 1);
  // The box is 900 wide, so only the newline can be what splits this text.
  Text("ONE\nTWO", Rect(0, 0, 900, 300), TextAlign::UpperLeft, false, &lines);
  EXPECT_EQ(lines, 2);
}

// All the vertices drawn.
Box BoundsOfAll(const UiFrame& ui) {
  // Unlike BoundsOf, this ignores indices and commands, so a vertex counts even if a clip would
  // hide it.
  Box b;
  for (const UiVertex& v : ui.vertices) {
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

TEST_F(UiPainterTextTest, TextTooBigForItsBoxShrinksToFitAndNeverSpillsOut) {
  struct Case {
    const char* text;
    Rect box;
    float size;
    bool wrap;
  } cases[] = {
      {"CONTINUE WITH A VIDEO", Rect(10, 10, 120, 40), 20, true},
      {"CONTINUE WITH A VIDEO", Rect(10, 10, 120, 40), 32, true},
      {"CONTINUE WITH A VIDEO", Rect(10, 10, 120, 40), 48, true},
      {"A VERY LONG LABEL THAT NEEDS SEVERAL LINES TO SAY WHAT IT HAS TO SAY",
       Rect(300, 50, 200, 60), 28, true},
      {"UNBREAKABLEWORD", Rect(0, 0, 90, 30), 24, true},
      {"ONE LINE ONLY, NO WRAPPING HERE", Rect(0, 0, 150, 80), 30, false},
      {"FIRST\nSECOND\nTHIRD\nFOURTH", Rect(20, 20, 300, 50), 24, true},
      {"12 500", Rect(0, 0, 60, 20), 40, true},
  };
  for (const Case& c : cases) {
    // Text that is too big spills to a different side with each alignment: right and down from the
    // upper left, left and up from the lower right, and both ways from the centre.
    for (TextAlign align : {TextAlign::UpperLeft, TextAlign::MiddleCenter, TextAlign::LowerRight}) {
      UiFrame ui;
      UiPainter p(ui, atlas_.get());
      TextOptions options;
      options.wrap = c.wrap;
      const float scale =
          p.DrawText({TextSpan{c.text, Color::white(), c.size, true}}, c.box, align, options);
      const std::string what = std::string(c.text) + " at " + std::to_string(c.size);
      ASSERT_FALSE(ui.vertices.empty()) << what;
      // Without this, a text that fitted from the start would pass the bounds checks below and
      // prove nothing about shrinking.
      EXPECT_LT(scale, 1.f) << what << ": it did not fit as it was";
      const Box b = BoundsOfAll(ui);
      EXPECT_GE(b.x0, c.box.x - 1) << what;
      EXPECT_LE(b.x1, c.box.x + c.box.width + 1) << what;
      EXPECT_GE(b.y0, c.box.y - 1) << what;
      EXPECT_LE(b.y1, c.box.y + c.box.height + 1) << what;
    }
  }
}

TEST_F(UiPainterTextTest, TextThatCannotFitEvenAtTheSmallestSizeIsHeldInsideItsBox) {
  UiFrame ui;
  UiPainter p(ui, atlas_.get());
  const Rect box(50, 50, 40, 10);
  const float scale = p.DrawText({TextSpan{"FAR TOO MUCH TEXT FOR THIS", Color::white(), 30}}, box,
                                 TextAlign::MiddleCenter, TextOptions{});
  // The returned scale times the size asked for is the size drawn. It must stop at kMinTextSize
  // instead of shrinking until the text fits.
  EXPECT_NEAR(scale * 30, kMinTextSize, 0.5f);
  const UiCommand* drawn = nullptr;
  // Finds the last command that draws something, since empty ones may stand around it.
  for (const UiCommand& c : ui.commands)
    if (c.indexCount) drawn = &c;
  ASSERT_NE(drawn, nullptr);
  // At the smallest size the text is still too big, so a clip equal to the box has to keep it
  // inside.
  EXPECT_TRUE(drawn->clip);
  EXPECT_EQ(drawn->clipX, 50);
  EXPECT_EQ(drawn->clipWidth, 40);
  EXPECT_EQ(drawn->clipHeight, 10);
}

TEST_F(UiPainterTextTest, TextThatFitsKeepsItsSizeAndShrinkingCanBeTurnedOff) {
  UiFrame ui;
  UiPainter p(ui, atlas_.get());
  const std::vector<TextSpan> runs{TextSpan{"PLAY", Color::white(), 30, true}};
  EXPECT_FLOAT_EQ(p.DrawText(runs, Rect(0, 0, 300, 60), TextAlign::MiddleCenter, TextOptions{}),
                  1.f);
  TextOptions overflow;
  overflow.shrinkToFit = false;
  // The box is far too small for the text, yet with shrinking off the scale stays 1.
  EXPECT_FLOAT_EQ(p.DrawText(runs, Rect(0, 0, 20, 10), TextAlign::UpperLeft, overflow), 1.f);
  // Shrinking stops as soon as the text fits: the same text in a box a little too narrow
  // loses only a little size.
  const float width = atlas_->MeasureLine("PLAY", 30, FontAtlas::kBold);
  UiFrame tight;
  UiPainter q(tight, atlas_.get());
  const float scale =
      q.DrawText(runs, Rect(0, 0, width * 0.9f, 60), TextAlign::UpperLeft, TextOptions{});
  // The box is 0.9 of the measured width, so a scale near 0.9 is enough. The limits leave some
  // room on both sides but catch a jump to a much smaller size.
  EXPECT_GT(scale, 0.8f);
  EXPECT_LT(scale, 0.95f);
}

TEST_F(UiPainterTextTest, AShadowedLabelDrawsDarkLayersUnderItsGlyphs) {
  UiFrame plain, shadowed;
  UiPainter a(plain, atlas_.get()), b(shadowed, atlas_.get());
  const std::vector<TextSpan> runs{TextSpan{"OK", Color::white(), 30, true}};
  TextOptions options;
  a.DrawText(runs, Rect(0, 0, 200, 60), TextAlign::MiddleCenter, options);
  options.shadow = true;
  b.DrawText(runs, Rect(0, 0, 200, 60), TextAlign::MiddleCenter, options);
  const size_t glyphs = plain.vertices.size();
  // Two glyphs of four vertices each.
  ASSERT_EQ(glyphs, 8u);
  // Four outline layers, one shadow and the glyphs themselves make 6 * 8 = 48 vertices.
  ASSERT_EQ(shadowed.vertices.size(), 6 * glyphs) << "four outline layers and a drop shadow";
  // The first 40 vertices are the dark layers. Coming earlier in the frame, they are drawn beneath
  // the glyphs.
  for (size_t i = 0; i < 5 * glyphs; ++i) {
    EXPECT_EQ(shadowed.vertices[i].color.r, 0);
    EXPECT_LT(shadowed.vertices[i].color.a, 128);
  }
  // The glyphs themselves come last, where the plain label has them.
  for (size_t i = 0; i < glyphs; ++i) {
    EXPECT_EQ(shadowed.vertices[5 * glyphs + i].color, plain.vertices[i].color);
    EXPECT_FLOAT_EQ(shadowed.vertices[5 * glyphs + i].x, plain.vertices[i].x);
  }
}

TEST(UiPainterTest, CurvedEdgesFadeOutOverAPixelAndRectanglesStayHard) {
  UiFrame ui;
  UiPainter p(ui, nullptr);
  p.FillEllipse(Rect(100, 100, 80, 80), Color::white());
  int solid = 0, clear = 0;
  for (const UiVertex& v : ui.vertices) {
    const float r = std::hypot(v.x - 140, v.y - 140);
    if (r < 1) continue;  // the fan's centre
    if (v.color.a == 255) {
      ++solid;
      // The ellipse is a circle of radius 40 around (140, 140), so its one-pixel fade runs from
      // 39.5 to 40.5.
      EXPECT_NEAR(r, 39.5f, 0.3f) << "the solid part ends half a pixel inside";
    } else {
      ++clear;
      EXPECT_EQ(v.color.a, 0);
      EXPECT_NEAR(r, 40.5f, 0.3f) << "and fades out half a pixel outside";
    }
  }
  EXPECT_GT(solid, 12);
  // Each solid vertex on the rim needs a clear partner outside it to form the fading band.
  EXPECT_EQ(solid, clear);

  UiFrame rect;
  UiPainter q(rect, nullptr);
  q.FillRect(Rect(0, 0, 10, 10), Color::white());
  q.FillRoundedRect(Rect(20, 0, 10, 10), 0.f, Color::white());
  // Two rectangles of four vertices each; a faded edge around either would add more. A corner
  // radius of 0 must therefore give a plain rectangle.
  EXPECT_EQ(rect.vertices.size(), 8u) << "square corners need no fringe";
}

TEST(UiPainterTest, AGradientRunsFromTheTopColourToTheBottomOne) {
  UiFrame ui;
  UiPainter p(ui, nullptr);
  p.FillRoundedRect(Rect(0, 100, 200, 100), Corners::All(20),
                    Paint::Vertical(Color::red(), Color::blue(), 100, 200));
  for (const UiVertex& v : ui.vertices) {
    // The clear outer vertices of the faded edge are left out; only visible ones are held to the
    // gradient.
    if (v.color.a == 0) continue;
    // Position within the gradient's range of 100..200: at y = 125, t is 0.25, so red should be
    // about 191 and blue about 64. The tolerance covers rounding to whole bytes.
    const float t = std::clamp((v.y - 100) / 100, 0.f, 1.f);
    EXPECT_NEAR(v.color.r, 255 * (1 - t), 1.5f) << v.y;
    EXPECT_NEAR(v.color.b, 255 * t, 1.5f) << v.y;
  }
}

TEST(UiPainterTest, StrokesKeepToTheirWidthAndGetRoundEnds) {
  UiFrame ui;
  UiPainter p(ui, nullptr);
  p.StrokePath({Vector2{10, 50}, Vector2{110, 50}}, false, 8, Paint::Solid(Color::white()));
  Box b = BoundsOfAll(ui);
  // Half the width of 8 is 4, and the fade adds half a pixel, so the line reaches 4.5 to each
  // side: y runs from 45.5 to 54.5.
  EXPECT_NEAR(b.y0, 50 - 4.5f, 0.1f);
  EXPECT_NEAR(b.y1, 50 + 4.5f, 0.1f);
  EXPECT_NEAR(b.x0, 10 - 4.5f, 0.1f) << "a round end reaches half the width past the point";
  EXPECT_NEAR(b.x1, 110 + 4.5f, 0.1f);

  // A closed ring: nothing inside the inner edge, nothing beyond the outer one.
  UiFrame ring;
  UiPainter q(ring, nullptr);
  q.FillRing(Rect(0, 0, 100, 100), 10, Color::white());
  for (const UiVertex& v : ring.vertices) {
    const float r = std::hypot(v.x - 50, v.y - 50);
    // The outer radius is 50 and the inner one 50 - 10 = 40. Half a pixel of fade on each gives
    // 39.5..50.5, with 0.1 to spare.
    EXPECT_GE(r, 39.4f);
    EXPECT_LE(r, 50.6f);
  }
}

TEST(UiPainterTest, AnUnknownIconDrawsAPlaceholderAndIsReportedOnce) {
  LogCapture log;
  UiFrame ui;
  UiPainter p(ui, nullptr);
  p.DrawIcon("icon:coin", Rect(0, 0, 40, 40), Color::white());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  const size_t known = ui.vertices.size();
  EXPECT_GT(known, 0u);
  // Names no earlier run of this test has reported (the report is once per process).
  static int run = 0;
  const std::string missing = "icon:no-such-icon-" + std::to_string(++run);
  const std::string another = "icon:another-missing-icon-" + std::to_string(run);
  p.DrawIcon(missing, Rect(50, 0, 40, 40), Color::white());
  p.DrawIcon(missing, Rect(100, 0, 40, 40), Color::white());
  EXPECT_GT(ui.vertices.size(), known) << "the placeholder is drawn every time";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // Cuts off the five characters of "icon:", since the warning need only contain the bare name.
  EXPECT_TRUE(log.Contains(missing.substr(5)));
  p.DrawIcon(another, Rect(150, 0, 40, 40), Color::white());
  EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "each name is reported once";
}

TEST(UiPainterTest, IconDetailsTakeTheColourGivenForThem) {
  UiFrame ui;
  UiPainter p(ui, nullptr);
  // As bytes this is (26, 51, 230): 0.1 * 255 = 25.5 and 0.9 * 255 = 229.5 both round up, and 0.2
  // * 255 is 51.
  const Color shade(0.1f, 0.2f, 0.9f, 1.f);
  p.DrawIcon("icon:robot", Rect(0, 0, 60, 60), Color::white(), &shade);
  bool found = false;
  for (const UiVertex& v : ui.vertices)
    if (v.color == Color32(26, 51, 230, 255)) found = true;
  EXPECT_TRUE(found) << "the robot's eyes and mouth";
}

TEST(UiPainterNoFontTest, TextWithoutAFontDrawsNothing) {
  UiFrame ui;
  UiPainter p(ui, nullptr);
  p.DrawText("hello", Rect(0, 0, 100, 100), 20, Color::white(), TextAlign::UpperLeft);
  // Without an atlas there are no glyphs to place, and the call must return with the frame still
  // empty.
  EXPECT_TRUE(ui.indices.empty());
}

}  // namespace
}  // namespace sc::app

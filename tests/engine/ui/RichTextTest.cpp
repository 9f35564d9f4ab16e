/*
 * Checks that tagged text is split into runs of uniform style. The first test calls the parser
 * directly with an outer style that untagged text inherits; the second goes through a RichText
 * label, which supplies its own font size and colour as that style. No canvas is needed, since
 * nothing is laid out or clicked.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class RichTextTest : public test::EngineFixture {};

TEST_F(RichTextTest, ParsesTagsIntoRuns) {
  struct Expected {
    std::string text;
    Color color;
    int size;
    bool bold;
  };
  struct Case {
    std::string source;
    std::vector<Expected> runs;
  };
  const Color w = Color::white();
  const Color red(1, 0, 0), orange = Color(Color32(255, 165, 0));
  // Styles nest: BOSS takes size 40 from the inner tag and stays bold from the outer one, and both
  // end before " ahead". An eight-digit colour carries alpha last, so 80 hex becomes 128. When an
  // opening tag is rejected, its closing tag stays literal too, and the text remains a single run.
  const Case cases[] = {
      {"plain", {{"plain", w, 20, false}}},
      {"Score <color=#FF0000>120</color>!",
       {{"Score ", w, 20, false}, {"120", red, 20, false}, {"!", w, 20, false}}},
      {"<b>Big <size=40>BOSS</size></b> ahead",
       {{"Big ", w, 20, true}, {"BOSS", w, 40, true}, {" ahead", w, 20, false}}},
      {"<color=orange><b>x</b></color>", {{"x", orange, 20, true}}},
      {"<color=#00000080>half</color>", {{"half", Color(Color32(0, 0, 0, 128)), 20, false}}},
      // Not understood: kept as literal text.
      {"a <wave>b</color> c<", {{"a <wave>b</color> c<", w, 20, false}}},
      {"<color=nope>x</color>", {{"<color=nope>x</color>", w, 20, false}}},
      {"<size=abc>x", {{"<size=abc>x", w, 20, false}}},
      // Left open: applies to the end.
      {"<color=red>all red", {{"all red", red, 20, false}}},
  };
  TextRun outer;
  outer.color = w;
  outer.size = 20;
  for (const Case& c : cases) {
    std::vector<TextRun> runs = RichText::Parse(c.source, outer);
    // Must be an ASSERT: the loop indexes both lists, and a shorter expected list would be read
    // past its end.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.source;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.source;
      EXPECT_EQ(runs[i].color, c.runs[i].color) << c.source << " run " << i;
      EXPECT_EQ(runs[i].size, c.runs[i].size) << c.source << " run " << i;
      EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.source << " run " << i;
    }
  }
}

TEST_F(RichTextTest, LabelReparsesWhenTextOrStyleChanges) {
  GameObject* go = GameObject::Create("label");
  auto* label = go->AddComponent<RichText>();
  label->text("Coins: <color=yellow>50</color>");
  EXPECT_EQ(label->plainText(), "Coins: 50");
  ASSERT_EQ(label->runs().size(), 2u);
  // Untagged text takes the label's own font size.
  EXPECT_EQ(label->runs()[0].size, label->fontSize());
  label->text("<b>Done</b>");
  EXPECT_EQ(label->plainText(), "Done");
  EXPECT_TRUE(label->runs()[0].bold);
  label->color(Color::red());
  label->text("plain");
  EXPECT_EQ(label->runs()[0].color, Color::red());
}

}  // namespace
}  // namespace sc

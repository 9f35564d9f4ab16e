/*
 * Tests the glyph atlas with the installed DejaVu Sans: caching by size and face, starting over
 * when full, line measuring, load errors and UTF-8 decoding. The fixture loads a fresh atlas for
 * each test and skips where the font is missing. The load and decoding tests stand outside the
 * fixture, so they run without the font too.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/platform/FontAtlas.h"

namespace sc::app {
namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    atlas_ = FontAtlas::LoadDefault(error);
    if (!atlas_) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core): " << error;
  }
  // Coverage summed over the glyph's atlas rectangle.
  long Coverage(const Glyph& g) const {
    // Texture coordinates are fractions of the atlas side, so multiplying by kSize gives pixels.
    // The end row and column are excluded, and an empty rectangle sums to 0.
    long sum = 0;
    const int x0 = static_cast<int>(g.u0 * FontAtlas::kSize),
              x1 = static_cast<int>(g.u1 * FontAtlas::kSize);
    const int y0 = static_cast<int>(g.v0 * FontAtlas::kSize),
              y1 = static_cast<int>(g.v1 * FontAtlas::kSize);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += atlas_->pixels()[y * FontAtlas::kSize + x];
    return sum;
  }
  std::unique_ptr<FontAtlas> atlas_;
};

TEST_F(FontAtlasTest, GlyphsAreRasterisedOncePerSizeAndFace) {
  const Glyph a = atlas_->GetGlyph('A', 24);
  const uint32_t version = atlas_->version();
  EXPECT_GT(a.advance, 0);
  EXPECT_GT(a.x1, a.x0);
  EXPECT_LT(a.y0, 0) << "a capital rises above the baseline";
  EXPECT_GT(Coverage(a), 0);

  atlas_->GetGlyph('A', 24);
  atlas_->GetGlyph('A', 24.3f);  // rounds to the same size
  EXPECT_EQ(atlas_->version(), version) << "a cached glyph must not touch the atlas";
  const size_t count = atlas_->glyphCount();

  const Glyph big = atlas_->GetGlyph('A', 48);
  const Glyph bold = atlas_->GetGlyph('A', 24, FontAtlas::kBold);
  // Two new entries: one for the larger size, one for the bold face at the old size.
  EXPECT_EQ(atlas_->glyphCount(), count + 2);
  // Twice the size should give about twice the advance; the tolerance leaves room for rounding.
  EXPECT_NEAR(big.advance, a.advance * 2, 1.5f);
  EXPECT_GT(bold.advance, a.advance) << "DejaVu Sans Bold is wider";
  EXPECT_EQ(atlas_->GetGlyph(' ', 24).x1, atlas_->GetGlyph(' ', 24).x0) << "a space has no bitmap";
}

TEST_F(FontAtlasTest, StartsOverWhenFullAndKeepsServingGlyphs) {
  // Large glyphs of many characters overflow the atlas more than once.
  uint32_t lastVersion = atlas_->version();
  int resets = 0;
  size_t maxCount = 0;
  for (uint32_t c = 0x21; c < 0x21 + 300; ++c) {
    // From 0x7f on, the code points repeat every 80 steps: 0x7f and 0xcf both give 0x391. The size
    // differs each time (151, then 150), so a repeat is still a new glyph and keeps filling the
    // atlas.
    uint32_t cp = c < 0x7f ? c : 0x391 + (c - 0x7f) % 0x50;  // Latin, then Greek/Cyrillic
    const Glyph g = atlas_->GetGlyph(cp, 150 + static_cast<float>(c % 3));
    // The count can fall below its peak only if the atlas has been emptied. Later glyphs add to
    // this too while the count stays under the peak, so it proves at least one reset and is not
    // their exact number.
    if (atlas_->glyphCount() < maxCount) ++resets;
    maxCount = std::max(maxCount, atlas_->glyphCount());
    EXPECT_GE(g.u0, 0.f);
    EXPECT_LE(g.u1, 1.f);
    EXPECT_LE(g.v1, 1.f);
    if (g.x1 > g.x0) {
      EXPECT_GT(Coverage(g), 0) << "glyph " << cp << " after a reset";
    }
    EXPECT_GT(atlas_->version(), 0u);
    lastVersion = atlas_->version();
  }
  EXPECT_GE(resets, 1);
  // The solid block that untextured shapes sample survives every reset.
  EXPECT_EQ(atlas_->pixels()[2 * FontAtlas::kSize + 2], 255);
  (void)lastVersion;
}

TEST_F(FontAtlasTest, MeasuresALineAsTheSumOfAdvancesAndKerning) {
  const float av = atlas_->MeasureLine("AV", 32);
  const float a = atlas_->GetGlyph('A', 32).advance, v = atlas_->GetGlyph('V', 32).advance;
  // Kerning is negative for this pair, so the line comes out narrower than its two advances.
  EXPECT_FLOAT_EQ(av, a + v + atlas_->Kerning('A', 'V', 32));
  EXPECT_LT(atlas_->Kerning('A', 'V', 32), 0) << "DejaVu kerns AV together";
  EXPECT_FLOAT_EQ(atlas_->MeasureLine("", 32), 0);
  EXPECT_GT(atlas_->lineHeight(32), atlas_->ascent(32));
}

TEST(FontAtlasLoadTest, MissingFontIsAClearError) {
  std::string error;
  EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf", "/nonexistent/bold.ttf", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

TEST(FontAtlasUtf8Test, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    // Malformed input yields U+FFFD and decoding goes on: the '(' after a lone lead byte is kept,
    // not swallowed with it.
    std::vector<uint32_t> codepoints;
  } cases[] = {
      {"Az", {'A', 'z'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC!", {0x20AC, '!'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xE2\x82", {0xFFFD}},    // cut short at the end
      {"\xC3(", {0xFFFD, '('}},  // a lead byte without its continuation
      {"\x80x", {0xFFFD, 'x'}},  // a stray continuation byte
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // The loop has no step of its own; NextCodepoint moves i, and must do so even on a malformed
    // byte or the loop would never end.
    for (size_t i = 0; i < c.text.size();) got.push_back(FontAtlas::NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.codepoints) << c.text;
  }
}

}  // namespace
}  // namespace sc::app

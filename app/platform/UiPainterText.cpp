// UiPainter's text: laying runs out in a box (wrapping, line breaks, alignment), shrinking
// what does not fit, and the shadow layers under light labels.
#include <algorithm>
#include <cstdint>

#include "app/platform/UiPainter.h"

namespace sc::app {
namespace {

Color32 ToBytes(const Color& c) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

void UiPainter::DrawText(std::string_view text, const Rect& box, float size, const Color& c,
                         TextAlign align, bool wrap) {
  std::vector<TextSpan> runs{TextSpan{text, c, size, false}};
  DrawText(runs, box, align, wrap);
}

// Only wrapping is chosen here; the other options keep their defaults, so this text shrinks to fit
// and has no shadow.
void UiPainter::DrawText(const std::vector<TextSpan>& runs, const Rect& box, TextAlign align,
                         bool wrap) {
  TextOptions options;
  options.wrap = wrap;
  DrawText(runs, box, align, options);
}

// Greedy line breaking in one pass. Glyph x positions are relative to their own line's start, and
// each Line is an index range into glyphs_. Every call discards the previous layout, and there is
// at least one line even for empty text. atlas_ is used unchecked, so the caller must rule out
// null.
Vector2 UiPainter::Layout(const std::vector<TextSpan>& runs, float boxWidth, bool wrap,
                          float scale) {
  lines_.assign(1, Line{});
  glyphs_.clear();
  float x = 0;
  size_t lastSpace = SIZE_MAX;  // index of the last space in the current line
  uint32_t previous = 0;
  // Measures from the stored glyph positions, since on a wrap the running x already includes the
  // word that is about to move. Leaving out a final space keeps centred and right-aligned lines
  // from looking shifted.
  auto closeLine = [&](size_t end) {
    Line& l = lines_.back();
    l.end = end;
    l.width = 0;
    for (size_t i = l.first; i < l.end; ++i) {
      const LaidGlyph& g = glyphs_[i];
      if (g.codepoint == ' ' && i + 1 == l.end) break;  // a trailing space takes no room
      l.width = std::max(
          l.width,
          g.x +
              atlas_->GetGlyph(g.codepoint, g.size, g.bold ? FontAtlas::kBold : FontAtlas::kRegular)
                  .advance);
    }
  };
  for (const TextSpan& run : runs) {
    const FontAtlas::Face face = run.bold ? FontAtlas::kBold : FontAtlas::kRegular;
    const Color32 color = ToBytes(run.color);
    // Whole pixel sizes, the ones the atlas rasterises, so that measuring and drawing agree.
    const float size = std::max(4.f, std::round(run.size * scale));
    // NextCodepoint moves i past the bytes it decodes, hence no increment here.
    for (size_t i = 0; i < run.text.size();) {
      uint32_t cp = FontAtlas::NextCodepoint(run.text, i);
      Line& line = lines_.back();
      line.ascent = std::max(line.ascent, atlas_->ascent(size));
      line.height = std::max(line.height, atlas_->lineHeight(size));
      if (cp == '\n') {
        closeLine(glyphs_.size());
        // The new line starts with the current style's height, so a blank line still takes up
        // room: "a\n" measures two lines high.
        lines_.push_back(Line{glyphs_.size(), glyphs_.size(), 0, atlas_->ascent(size),
                              atlas_->lineHeight(size)});
        x = 0;
        lastSpace = SIZE_MAX;
        previous = 0;
        continue;
      }
      if (cp == '\r') continue;
      if (cp == '\t') cp = ' ';
      // previous is 0 at the start of the text and after a line break, so the first glyph there is
      // not kerned.
      if (previous) x += atlas_->Kerning(previous, cp, size, face);
      const float advance = atlas_->GetGlyph(cp, size, face).advance;
      // A space never causes a wrap, and a word with no space before it on its line is not split;
      // it overflows, which makes DrawText shrink the text. With boxWidth 100, x 90 and advance
      // 14, 104 > 100 breaks the line.
      if (wrap && cp != ' ' && x + advance > boxWidth && lastSpace != SIZE_MAX &&
          lastSpace >= line.first) {
        // Move the word after the last space onto a new line.
        size_t wordStart = lastSpace + 1;
        closeLine(wordStart);
        // If the word began at x = 60 and x is now 90, its glyphs move left by 60 and x becomes
        // 30. When the glyph that overflows is the word's first, nothing has been stored yet, so
        // the shift is x itself and x becomes 0.
        float shift = wordStart < glyphs_.size() ? glyphs_[wordStart].x : x;
        // push_back may reallocate lines_, so the reference `line` must not be used after this.
        lines_.push_back(
            Line{wordStart, wordStart, 0, atlas_->ascent(size), atlas_->lineHeight(size)});
        for (size_t k = wordStart; k < glyphs_.size(); ++k) glyphs_[k].x -= shift;
        x -= shift;
        lastSpace = SIZE_MAX;
      }
      if (cp == ' ') lastSpace = glyphs_.size();
      glyphs_.push_back(LaidGlyph{x, 0, cp, size, run.bold, color});
      x += advance;
      previous = cp;
    }
  }
  closeLine(glyphs_.size());
  float widest = 0, total = 0;
  for (const Line& l : lines_) {
    widest = std::max(widest, l.width);
    total += l.height;
  }
  return Vector2{widest, total};
}

// Draws the layout currently in glyphs_ and lines_ without changing it, so one Layout serves
// several passes. A null `color` keeps each glyph's own colour.
void UiPainter::EmitGlyphs(const Rect& box, TextAlign align, Vector2 offset, const Color32* color) {
  float total = 0;
  for (const Line& l : lines_) total += l.height;
  // Relies on the order of TextAlign, three columns per row: MiddleRight is 5, giving column 2 and
  // row 1.
  const int column = static_cast<int>(align) % 3;  // left, centre, right
  const int row = static_cast<int>(align) / 3;     // upper, middle, lower
  float top = box.y;
  // Text taller than the box overflows equally at both ends: 60 pixels in a box of 40 starts 10
  // above it.
  if (row == 1) top = box.y + (box.height - total) / 2;
  if (row == 2) top = box.y + box.height - total;
  for (const Line& l : lines_) {
    float left = box.x;
    if (column == 1) left = box.x + (box.width - l.width) / 2;
    if (column == 2) left = box.x + box.width - l.width;
    const float baseline = std::round(top + l.ascent) + offset.y;
    left = std::round(left) + offset.x;
    for (size_t i = l.first; i < l.end; ++i) {
      const LaidGlyph& lg = glyphs_[i];
      if (lg.codepoint == ' ') continue;
      const Glyph& g =
          atlas_->GetGlyph(lg.codepoint, lg.size, lg.bold ? FontAtlas::kBold : FontAtlas::kRegular);
      if (g.x1 <= g.x0) continue;
      const float gx = std::round(left + lg.x);
      Rect quad(gx + g.x0, baseline + g.y0, g.x1 - g.x0, g.y1 - g.y0);
      if (!Visible(quad)) continue;
      Color32 c = lg.color;
      if (color) {
        // The glyph's alpha scales the layer's, so faded text has an equally faded shadow: 110 *
        // 128 / 255 = 55.
        c = Color32(color->r, color->g, color->b,
                    static_cast<uint8_t>(color->a * lg.color.a / 255));
      }
      Quad(quad.x, quad.y, quad.x + quad.width, quad.y + quad.height, g.u0, g.v0, g.u1, g.v1, c);
    }
    top += l.height;
  }
}

float UiPainter::DrawText(const std::vector<TextSpan>& runs, const Rect& box, TextAlign align,
                          const TextOptions& options) {
  if (!atlas_ || runs.empty()) return 1.f;
  auto fits = [&](Vector2 extent) {
    // Half a pixel of tolerance keeps float error from shrinking text that fits exactly.
    return extent.x <= box.width + 0.5f && extent.y <= box.height + 0.5f;
  };
  float scale = 1.f;
  Vector2 extent = Layout(runs, box.width, options.wrap, scale);
  if (options.shrinkToFit && !fits(extent)) {
    float largest = 0;
    for (const TextSpan& run : runs) largest = std::max(largest, run.size);
    // The largest scale that fits, between the smallest allowed and 1.
    float lo = largest > 0 ? std::min(1.f, kMinTextSize / largest) : 1.f, hi = 1.f;
    // lo is the minimum scale or one that has fitted. For 24-pixel text the range 0.25 to 1 halves
    // eight times, to about 0.003.
    for (int i = 0; i < 8 && hi - lo > 0.005f; ++i) {
      const float mid = (lo + hi) / 2;
      if (fits(Layout(runs, box.width, options.wrap, mid)))
        lo = mid;
      else
        hi = mid;
    }
    scale = lo;
    // The last scale tried may have been one that did not fit, so glyphs_ and lines_ must be
    // rebuilt at the chosen one.
    extent = Layout(runs, box.width, options.wrap, scale);
  }
  const bool clip = options.shrinkToFit && !fits(extent);
  if (clip) PushClip(box);
  if (options.shadow) {
    float size = 0;
    // These sizes are already scaled, so the offsets shrink with the text. At 24 pixels, o is 1
    // and drop is 2.
    for (const LaidGlyph& g : glyphs_) size = std::max(size, g.size);
    const float o = std::max(1.f, std::round(size * 0.045f));
    const float drop = std::max(1.f, std::round(size * 0.08f));
    const Color32 outline(0, 0, 0, 80), shadow(0, 0, 0, 110);
    // Four diagonal copies form the outline. They and the drop shadow are emitted before the text
    // so that it lies on top.
    for (Vector2 d : {Vector2{-o, -o}, Vector2{o, -o}, Vector2{-o, o}, Vector2{o, o}})
      EmitGlyphs(box, align, d, &outline);
    EmitGlyphs(box, align, Vector2{0, drop}, &shadow);
  }
  EmitGlyphs(box, align, Vector2{}, nullptr);
  if (clip) PopClip();
  return scale;
}

}  // namespace sc::app

#include "app/platform/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace sc::app {
namespace {

constexpr float kPi = 3.14159265358979f;

Color32 ToBytes(const Color& c) {
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  };
  return Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

int Segments(float radius) { return std::clamp(static_cast<int>(radius * 0.6f), 6, 48); }

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

}  // namespace

UiPainter::UiPainter(UiFrame& frame, FontAtlas* atlas) : frame_(frame), atlas_(atlas) {
  // The centre of the atlas's solid white block.
  whiteU_ = whiteV_ = 2.f / FontAtlas::kSize;
  if (frame_.commands.empty()) NewCommand();
}

void UiPainter::NewCommand() {
  UiCommand c;
  c.firstIndex = static_cast<uint32_t>(frame_.indices.size());
  if (!clips_.empty()) {
    const Rect& r = clips_.back();
    c.clip = true;
    c.clipX = static_cast<int>(std::floor(r.x));
    c.clipY = static_cast<int>(std::floor(r.y));
    c.clipWidth = static_cast<int>(std::ceil(r.x + r.width)) - c.clipX;
    c.clipHeight = static_cast<int>(std::ceil(r.y + r.height)) - c.clipY;
  }
  // Reuse an empty trailing command instead of leaving it behind.
  if (!frame_.commands.empty() && frame_.commands.back().indexCount == 0) {
    frame_.commands.back() = c;
  } else {
    frame_.commands.push_back(c);
  }
}

bool UiPainter::Visible(const Rect& r) const {
  if (r.width <= 0 || r.height <= 0) return false;
  if (clips_.empty()) return true;
  Rect i = Intersect(r, clips_.back());
  return i.width > 0 && i.height > 0;
}

void UiPainter::PushClip(const Rect& r) {
  clips_.push_back(clips_.empty() ? r : Intersect(r, clips_.back()));
  NewCommand();
}

void UiPainter::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  NewCommand();
}

uint32_t UiPainter::Vertex(float x, float y, float u, float v, Color32 c) {
  frame_.vertices.push_back(UiVertex{x, y, u, v, c});
  return static_cast<uint32_t>(frame_.vertices.size() - 1);
}

void UiPainter::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     Color32 c) {
  uint32_t a = Vertex(x0, y0, u0, v0, c);
  uint32_t b = Vertex(x1, y0, u1, v0, c);
  uint32_t d = Vertex(x1, y1, u1, v1, c);
  uint32_t e = Vertex(x0, y1, u0, v1, c);
  frame_.indices.insert(frame_.indices.end(), {a, b, d, a, d, e});
  frame_.commands.back().indexCount += 6;
}

void UiPainter::Polygon(const std::vector<Vector2>& points, Color32 c) {
  if (points.size() < 3) return;
  uint32_t first = static_cast<uint32_t>(frame_.vertices.size());
  for (const Vector2& p : points) Vertex(p.x, p.y, whiteU_, whiteV_, c);
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    frame_.indices.insert(frame_.indices.end(), {first, first + i, first + i + 1});
    frame_.commands.back().indexCount += 3;
  }
}

void UiPainter::FillRect(const Rect& r, const Color& c) {
  if (!Visible(r) || c.a <= 0) return;
  Quad(r.x, r.y, r.x + r.width, r.y + r.height, whiteU_, whiteV_, whiteU_, whiteV_, ToBytes(c));
}

void UiPainter::StrokeRect(const Rect& r, float w, const Color& c) {
  FillRect(Rect(r.x, r.y, r.width, w), c);
  FillRect(Rect(r.x, r.y + r.height - w, r.width, w), c);
  FillRect(Rect(r.x, r.y + w, w, r.height - 2 * w), c);
  FillRect(Rect(r.x + r.width - w, r.y + w, w, r.height - 2 * w), c);
}

void UiPainter::FillRing(const Rect& r, float thickness, const Color& c) {
  if (!Visible(r) || c.a <= 0) return;
  const Color32 color = ToBytes(c);
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const float ox = r.width / 2, oy = r.height / 2;
  const float ix = std::max(0.f, ox - thickness), iy = std::max(0.f, oy - thickness);
  const int n = Segments(std::max(ox, oy));
  const uint32_t first = static_cast<uint32_t>(frame_.vertices.size());
  for (int i = 0; i <= n; ++i) {
    const float a = 2 * kPi * i / n;
    const float s = std::sin(a), k = -std::cos(a);
    Vertex(cx + s * ox, cy + k * oy, whiteU_, whiteV_, color);
    Vertex(cx + s * ix, cy + k * iy, whiteU_, whiteV_, color);
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t o0 = first + 2 * i, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
    frame_.indices.insert(frame_.indices.end(), {o0, o1, i1, o0, i1, i0});
    frame_.commands.back().indexCount += 6;
  }
}

void UiPainter::FillRoundedRect(const Rect& r, float radius, const Color& c) {
  if (!Visible(r) || c.a <= 0) return;
  radius = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
  if (radius < 0.5f) return FillRect(r, c);
  scratch_.clear();
  const int n = Segments(radius) / 4 + 2;
  const float cx[4] = {r.x + r.width - radius, r.x + r.width - radius, r.x + radius, r.x + radius};
  const float cy[4] = {r.y + radius, r.y + r.height - radius, r.y + r.height - radius,
                       r.y + radius};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= n; ++i) {
      float a = (-90.f + 90.f * corner + 90.f * i / n) * kPi / 180.f;
      scratch_.push_back(
          Vector2{cx[corner] + radius * std::cos(a), cy[corner] + radius * std::sin(a)});
    }
  }
  Polygon(scratch_, ToBytes(c));
}

void UiPainter::FillEllipse(const Rect& r, const Color& c) {
  FillPartial(r, Fill::Radial360, 1, c, true);
}

void UiPainter::FillPartial(const Rect& r, Fill method, float amount, const Color& c,
                            bool ellipse) {
  amount = std::clamp(amount, 0.f, 1.f);
  if (!Visible(r) || c.a <= 0 || amount <= 0) return;
  const Color32 color = ToBytes(c);
  if (method == Fill::Radial360 || ellipse) {
    // A fan from the centre, clockwise from 12 o'clock; the rectangle's own corners are
    // reached by projecting each ray onto the rectangle when it is not an ellipse.
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    const float rx = r.width / 2, ry = r.height / 2;
    const float sweep = (method == Fill::Radial360 ? amount : 1.f) * 2 * kPi;
    const int n = std::max(3, static_cast<int>(Segments(std::max(rx, ry)) * sweep / (2 * kPi)) + 1);
    scratch_.clear();
    scratch_.push_back(Vector2{cx, cy});
    for (int i = 0; i <= n; ++i) {
      float a = sweep * i / n;
      float dx = std::sin(a), dy = -std::cos(a);
      if (!ellipse) {
        float k = 1.f / std::max(std::abs(dx), std::abs(dy));
        dx *= k;
        dy *= k;
      }
      scratch_.push_back(Vector2{cx + dx * rx, cy + dy * ry});
    }
    if (method != Fill::Radial360 && ellipse) {
      // A horizontal or vertical fill of an ellipse: clip with a rectangle.
      Rect part = method == Fill::Horizontal
                      ? Rect(r.x, r.y, r.width * amount, r.height)
                      : Rect(r.x, r.y + r.height * (1 - amount), r.width, r.height * amount);
      PushClip(part);
      Polygon(scratch_, color);
      PopClip();
      return;
    }
    Polygon(scratch_, color);
    return;
  }
  Rect part = method == Fill::Horizontal
                  ? Rect(r.x, r.y, r.width * amount, r.height)
                  : Rect(r.x, r.y + r.height * (1 - amount), r.width, r.height * amount);
  Quad(part.x, part.y, part.x + part.width, part.y + part.height, whiteU_, whiteV_, whiteU_,
       whiteV_, color);
}

void UiPainter::DrawText(std::string_view text, const Rect& box, float size, const Color& c,
                         TextAlign align, bool wrap) {
  std::vector<TextSpan> runs{TextSpan{text, c, size, false}};
  DrawText(runs, box, align, wrap);
}

void UiPainter::DrawText(const std::vector<TextSpan>& runs, const Rect& box, TextAlign align,
                         bool wrap) {
  if (!atlas_ || runs.empty()) return;
  struct Line {
    size_t first = 0, end = 0;  // into glyphs_
    float width = 0, ascent = 0, height = 0;
  };
  std::vector<Line> lines(1);
  glyphs_.clear();
  float x = 0;
  size_t lastSpace = SIZE_MAX;  // index of the last space in the current line
  uint32_t previous = 0;
  auto closeLine = [&](size_t end) {
    Line& l = lines.back();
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
    for (size_t i = 0; i < run.text.size();) {
      uint32_t cp = FontAtlas::NextCodepoint(run.text, i);
      Line& line = lines.back();
      line.ascent = std::max(line.ascent, atlas_->ascent(run.size));
      line.height = std::max(line.height, atlas_->lineHeight(run.size));
      if (cp == '\n') {
        closeLine(glyphs_.size());
        lines.push_back(Line{glyphs_.size(), glyphs_.size(), 0, atlas_->ascent(run.size),
                             atlas_->lineHeight(run.size)});
        x = 0;
        lastSpace = SIZE_MAX;
        previous = 0;
        continue;
      }
      if (cp == '\r') continue;
      if (cp == '\t') cp = ' ';
      if (previous) x += atlas_->Kerning(previous, cp, run.size, face);
      const float advance = atlas_->GetGlyph(cp, run.size, face).advance;
      if (wrap && cp != ' ' && x + advance > box.width && lastSpace != SIZE_MAX &&
          lastSpace >= line.first) {
        // Move the word after the last space onto a new line.
        size_t wordStart = lastSpace + 1;
        closeLine(wordStart);
        float shift = wordStart < glyphs_.size() ? glyphs_[wordStart].x : x;
        lines.push_back(
            Line{wordStart, wordStart, 0, atlas_->ascent(run.size), atlas_->lineHeight(run.size)});
        for (size_t k = wordStart; k < glyphs_.size(); ++k) glyphs_[k].x -= shift;
        x -= shift;
        lastSpace = SIZE_MAX;
      }
      if (cp == ' ') lastSpace = glyphs_.size();
      glyphs_.push_back(LaidGlyph{x, 0, cp, run.size, run.bold, color});
      x += advance;
      previous = cp;
    }
  }
  closeLine(glyphs_.size());

  float total = 0;
  for (const Line& l : lines) total += l.height;
  const int column = static_cast<int>(align) % 3;  // left, centre, right
  const int row = static_cast<int>(align) / 3;     // upper, middle, lower
  float top = box.y;
  if (row == 1) top = box.y + (box.height - total) / 2;
  if (row == 2) top = box.y + box.height - total;
  for (const Line& l : lines) {
    float left = box.x;
    if (column == 1) left = box.x + (box.width - l.width) / 2;
    if (column == 2) left = box.x + box.width - l.width;
    const float baseline = std::round(top + l.ascent);
    left = std::round(left);
    for (size_t i = l.first; i < l.end; ++i) {
      const LaidGlyph& lg = glyphs_[i];
      if (lg.codepoint == ' ') continue;
      const Glyph& g =
          atlas_->GetGlyph(lg.codepoint, lg.size, lg.bold ? FontAtlas::kBold : FontAtlas::kRegular);
      if (g.x1 <= g.x0) continue;
      const float gx = std::round(left + lg.x);
      Rect quad(gx + g.x0, baseline + g.y0, g.x1 - g.x0, g.y1 - g.y0);
      if (!Visible(quad)) continue;
      Quad(quad.x, quad.y, quad.x + quad.width, quad.y + quad.height, g.u0, g.v0, g.u1, g.v1,
           lg.color);
    }
    top += l.height;
  }
}

}  // namespace sc::app

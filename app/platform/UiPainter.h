#pragma once
// Pixel-space drawing primitives that append triangles to a UiFrame: rectangles, rounded
// rectangles, ellipses, partial fills, text from the font atlas, and nested clip rectangles.
// Coordinates have their origin at the top left, y pointing down.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/platform/FontAtlas.h"
#include "app/platform/RenderFrame.h"

namespace sc::app {

// One stretch of text in one style (rich text is a list of these).
struct TextSpan {
  std::string_view text;
  Color color = Color::white();
  float size = 24;  // pixels
  bool bold = false;
};

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class UiPainter {
 public:
  // `atlas` may be null: text is then skipped.
  UiPainter(UiFrame& frame, FontAtlas* atlas);

  void FillRect(const Rect& r, const Color& c);
  // A rectangle with rounded corners of `radius` pixels (clamped to half the shorter side).
  void FillRoundedRect(const Rect& r, float radius, const Color& c);
  void FillEllipse(const Rect& r, const Color& c);
  // The part of `r` a fill amount shows: horizontal from the left, vertical from the bottom,
  // radial clockwise from the top.
  enum class Fill { Horizontal, Vertical, Radial360 };
  void FillPartial(const Rect& r, Fill method, float amount, const Color& c, bool ellipse);
  void StrokeRect(const Rect& r, float width, const Color& c);
  // The band between the ellipse in `r` and the one `thickness` pixels inside it.
  void FillRing(const Rect& r, float thickness, const Color& c);

  // Lays out runs inside `box` (word wrap when `wrap`; "\n" breaks lines) and draws them.
  void DrawText(const std::vector<TextSpan>& runs, const Rect& box, TextAlign align, bool wrap);
  void DrawText(std::string_view text, const Rect& box, float size, const Color& c, TextAlign align,
                bool wrap = true);

  // Clip to `r` (intersected with the current clip) until the matching PopClip.
  void PushClip(const Rect& r);
  void PopClip();
  bool clipped() const { return !clips_.empty(); }

 private:
  struct LaidGlyph {
    float x, y;  // pen position on the baseline
    uint32_t codepoint;
    float size;
    bool bold;
    Color32 color;
  };
  uint32_t Vertex(float x, float y, float u, float v, Color32 c);
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            Color32 c);
  void Polygon(const std::vector<Vector2>& points, Color32 c);  // convex, as a fan
  void NewCommand();
  bool Visible(const Rect& r) const;

  UiFrame& frame_;
  FontAtlas* atlas_;
  std::vector<Rect> clips_;
  std::vector<Vector2> scratch_;
  std::vector<LaidGlyph> glyphs_;
  float whiteU_, whiteV_;
};

}  // namespace sc::app

#pragma once
// Pixel-space drawing primitives that append triangles to a UiFrame: rectangles, rounded
// rectangles, ellipses, partial fills, strokes, vector icons, text from the font atlas, and
// nested clip rectangles. Coordinates have their origin at the top left, y pointing down.
//
// Curved and slanted edges are antialiased in the geometry itself: a one-pixel band around the
// shape fades to transparent (the renderer needs no multisampling). A wider band (`feather`)
// makes soft shadows and glows. Axis-aligned rectangles keep hard edges.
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

struct TextOptions {
  bool wrap = true;
  // Text that does not fit its box (a line wider than it, or more lines than it holds) is
  // drawn smaller, as large as still fits. Only text that would not fit even at
  // kMinTextSize pixels (where it is unreadable anyway) is cut off at the box's edges rather
  // than spill over its neighbours.
  bool shrinkToFit = true;
  // A soft dark outline and a drop shadow under the glyphs: light text stays readable on
  // bright colours and busy backgrounds.
  bool shadow = false;
};

// A colour, or a vertical gradient from `top` at y0 to `bottom` at y1 (pixels).
struct Paint {
  Color top = Color::white(), bottom = Color::white();
  float y0 = 0, y1 = 0;
  static Paint Solid(const Color& c) { return Paint{c, c, 0, 0}; }
  static Paint Vertical(const Color& top, const Color& bottom, float y0, float y1) {
    return Paint{top, bottom, y0, y1};
  }
  Color At(float y) const;
};

// Corner radii in pixels, clockwise from the top left.
struct Corners {
  float topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
  static Corners All(float r) { return Corners{r, r, r, r}; }
  static Corners Top(float r) { return Corners{r, r, 0, 0}; }
};

inline constexpr float kMinTextSize = 6.f;

class UiPainter {
 public:
  // `atlas` may be null: text is then skipped.
  UiPainter(UiFrame& frame, FontAtlas* atlas);

  void FillRect(const Rect& r, const Color& c);
  void FillRect(const Rect& r, const Paint& p);
  // A rectangle with rounded corners of `radius` pixels (clamped to half the shorter side).
  void FillRoundedRect(const Rect& r, float radius, const Color& c);
  void FillRoundedRect(const Rect& r, const Corners& radii, const Paint& p, float feather = 1);
  void FillEllipse(const Rect& r, const Color& c);
  void FillEllipse(const Rect& r, const Paint& p, float feather = 1);
  // The part of `r` a fill amount shows: horizontal from the left, vertical from the bottom,
  // radial clockwise from the top.
  enum class Fill { Horizontal, Vertical, Radial360 };
  void FillPartial(const Rect& r, Fill method, float amount, const Color& c, bool ellipse);
  void StrokeRect(const Rect& r, float width, const Color& c);
  // The band between the ellipse in `r` and the one `thickness` pixels inside it.
  void FillRing(const Rect& r, float thickness, const Color& c);
  // A band `width` pixels wide centred on the outline of a rounded rectangle or an ellipse.
  void StrokeRoundedRect(const Rect& r, float radius, float width, const Paint& p,
                         float feather = 1);
  void StrokeEllipse(const Rect& r, float width, const Paint& p, float feather = 1);

  // Filled outline that is star-shaped about `centre` (every point visible from it).
  void FillFan(Vector2 centre, const std::vector<Vector2>& outline, const Paint& p,
               float feather = 1);
  // A path of `width` pixels; open paths get round ends and sharp corners round joints.
  void StrokePath(const std::vector<Vector2>& points, bool closed, float width, const Paint& p,
                  float feather = 1);

  // The vector icon `name` ("icon:coin", IconGeometry.h) in `r`, tinted by `tint`, with a
  // soft drop shadow. Its detail parts (eyes, windows) take `shade` when given - the colour
  // under the icon makes them look cut out - else a darker tint. An unknown name draws a
  // placeholder and logs one warning per name.
  void DrawIcon(std::string_view name, const Rect& r, const Color& tint,
                const Color* shade = nullptr);

  // Lays out runs inside `box` (word wrap when `options.wrap`; "\n" breaks lines) and draws
  // them. Returns the factor the sizes were scaled by to fit (1 when they fit as they are).
  float DrawText(const std::vector<TextSpan>& runs, const Rect& box, TextAlign align,
                 const TextOptions& options);
  void DrawText(const std::vector<TextSpan>& runs, const Rect& box, TextAlign align, bool wrap);
  void DrawText(std::string_view text, const Rect& box, float size, const Color& c, TextAlign align,
                bool wrap = true);

  // Clip to `r` (intersected with the current clip) until the matching PopClip.
  void PushClip(const Rect& r);
  void PopClip();
  bool clipped() const { return !clips_.empty(); }

  // Outline points of a rounded rectangle (clockwise from the top left) and of an ellipse.
  static void RoundedRectPath(const Rect& r, const Corners& radii, std::vector<Vector2>& out);
  static void EllipsePath(const Rect& r, std::vector<Vector2>& out);

 private:
  struct LaidGlyph {
    float x, y;  // pen position on the baseline
    uint32_t codepoint;
    float size;
    bool bold;
    Color32 color;
  };
  struct Line {
    size_t first = 0, end = 0;  // into glyphs_
    float width = 0, ascent = 0, height = 0;
  };
  uint32_t Vertex(float x, float y, float u, float v, Color32 c);
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            Color32 c);
  void Polygon(const std::vector<Vector2>& points, Color32 c);  // convex, as a fan
  void NewCommand();
  bool Visible(const Rect& r) const;
  // Lays the runs out at `scale` times their sizes into glyphs_ and lines_; returns the
  // widest line and the total height.
  Vector2 Layout(const std::vector<TextSpan>& runs, float boxWidth, bool wrap, float scale);
  void EmitGlyphs(const Rect& box, TextAlign align, Vector2 offset, const Color32* color);

  UiFrame& frame_;
  FontAtlas* atlas_;
  std::vector<Rect> clips_;
  // Reused from call to call so that drawing allocates nothing once warmed up.
  std::vector<Vector2> scratch_;  // FillPartial's fan
  std::vector<Vector2> outline_;  // a shape's outline handed to FillFan or StrokePath
  std::vector<Vector2> path_;     // StrokePath's own copy of its points
  std::vector<Vector2> dots_;     // StrokePath's round ends and joints
  std::vector<Vector2> disc_;     // the outline of one of them
  std::vector<Vector2> moved_;    // an icon part at its place
  std::vector<Vector2> normals_;
  std::vector<LaidGlyph> glyphs_;
  std::vector<Line> lines_;
  float whiteU_, whiteV_;
};

}  // namespace sc::app

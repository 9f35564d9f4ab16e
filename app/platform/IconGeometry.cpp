/*
 * Builds icons as lists of filled and stroked outlines in pixels, from shapes written in a 100 x
 * 100 design square. A lookup by name finds a drawing function in a table and runs it with a pen
 * bound to the result's part list; an unknown name gets a question mark in a box instead. The pen
 * carries the current tone from call to call, scales the coordinates and appends one part per fill
 * or stroke. Order matters throughout: later parts are meant to lie over earlier ones, so bodies
 * come first and details after them.
 */
#include "app/platform/IconGeometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace sc::app {
namespace {

constexpr float kPi = 3.14159265358979f;
using Tone = IconPart::Tone;

// Draws in a 100 x 100 design square (y down) mapped onto the icon's square in pixels.
class Pen {
 public:
  // Centres the largest square that fits: a 200 x 100 rect gives side 100, starting 50 pixels in
  // from the left. A negative width or height gives side 0, which collapses the shapes to a point.
  // The pen keeps a reference to `out`, so the list must outlive it.
  Pen(const Rect& r, std::vector<IconPart>& out) : out_(out) {
    side_ = std::max(0.f, std::min(r.width, r.height));
    origin_ = Vector2{r.x + (r.width - side_) / 2, r.y + (r.height - side_) / 2};
  }

  // The tone is sticky: it applies to the parts added from here on, until the next tone call, and
  // leaves earlier parts alone.
  void Tint() { tone_ = Tone::Tint; }
  void Shade() { tone_ = Tone::Shade; }
  void Fixed(Color c) {
    tone_ = Tone::Fixed;
    color_ = c;
  }

  // A convex polygon.
  void Poly(std::initializer_list<Vector2> points) { Poly(std::vector<Vector2>(points)); }
  // Fans out from the average of the corners, which lies inside any convex shape. A notched
  // outline may not contain its average, or may hide a corner from it, and needs Fan with a chosen
  // centre. `points` must not be empty, since its size is the divisor.
  void Poly(const std::vector<Vector2>& points) {
    Vector2 c;
    for (const Vector2& p : points) c = c + p;
    Fan(c / static_cast<float>(points.size()), points);
  }
  // An outline every point of which can be seen from `centre`.
  void Fan(Vector2 centre, const std::vector<Vector2>& points) {
    IconPart& part = Add(IconPart::Kind::Fill);
    part.centre = P(centre);
    for (const Vector2& p : points) part.points.push_back(P(p));
  }
  void Ellipse(float cx, float cy, float rx, float ry) {
    // The larger radius sets the segment count, so the flatter axis gets at least as much detail
    // as it needs.
    const int n = Segments(std::max(rx, ry), 360);
    std::vector<Vector2> points;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * i / n;
      points.push_back(Vector2{cx + rx * std::sin(a), cy - ry * std::cos(a)});
    }
    Fan(Vector2{cx, cy}, points);
  }
  void Disc(float cx, float cy, float r) { Ellipse(cx, cy, r, r); }
  void RoundRect(float x0, float y0, float x1, float y1, float r) {
    // Limits the radius to half the shorter side, so that neighbouring corner arcs meet at most
    // and never cross.
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    std::vector<Vector2> points;
    const Vector2 corners[4] = {
        {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    // A zero radius gives n = 0 and one point per corner, a plain rectangle. Otherwise each corner
    // gets n + 1 points, both ends of its quarter turn included, and the straight edges arise
    // between one corner's last point and the next one's first.
    const int n = r > 0 ? std::max(2, Segments(r, 90)) : 0;
    for (int c = 0; c < 4; ++c) {
      for (int i = 0; i <= n; ++i) {
        const float a = (90.f * c + (n ? 90.f * i / n : 0.f)) * kPi / 180;  // from 12 o'clock
        points.push_back(corners[c] + Vector2{r * std::sin(a), -r * std::cos(a)});
        if (!n) break;
      }
    }
    Fan(Vector2{(x0 + x1) / 2, (y0 + y1) / 2}, points);
  }
  // A star with `points` tips, the first one at `rotation` degrees clockwise from 12 o'clock.
  void Star(float cx, float cy, float outer, float inner, int tips, float rotation, float round) {
    std::vector<Vector2> points;
    // Tips and notches alternate at half the tip spacing: with 5 tips and no rotation the points
    // sit at 0, 36, 72 degrees and so on, even ones on `outer`, odd ones on `inner`.
    for (int i = 0; i < tips * 2; ++i) {
      const float a = (rotation + 180.f * i / tips) * kPi / 180;
      const float r = i % 2 ? inner : outer;
      points.push_back(Vector2{cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    Fan(Vector2{cx, cy}, points);
    // Stroking the same outline over the fill thickens the star's edge; with `round` at 0 there is
    // just the fill.
    if (round > 0) Loop(points, round);
  }

  void Line(std::initializer_list<Vector2> points, float width) {
    Line(std::vector<Vector2>(points), width);
  }
  void Line(const std::vector<Vector2>& points, float width) { Stroke(points, width, false); }
  void Loop(const std::vector<Vector2>& points, float width) { Stroke(points, width, true); }
  void Ring(float cx, float cy, float r, float width) {
    // A full turn from ArcPoints ends where it began. The closed stroke joins last to first by
    // itself, so keeping both would leave a zero-length segment.
    std::vector<Vector2> points = ArcPoints(cx, cy, r, 0, 360);
    points.pop_back();  // the closing point repeats the first
    Loop(points, width);
  }
  // Degrees clockwise from 12 o'clock, from `a0` to `a1` (a1 > a0).
  void Arc(float cx, float cy, float r, float a0, float a1, float width) {
    Line(ArcPoints(cx, cy, r, a0, a1), width);
  }
  std::vector<Vector2> ArcPoints(float cx, float cy, float r, float a0, float a1) const {
    // n segments take n + 1 points, so both end angles are hit exactly and callers can attach
    // further points to them, as the lock's shackle does.
    const int n = std::max(4, Segments(r, a1 - a0));
    std::vector<Vector2> points;
    for (int i = 0; i <= n; ++i) {
      const float a = (a0 + (a1 - a0) * i / n) * kPi / 180;
      points.push_back(Vector2{cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return points;
  }

 private:
  // Positions are scaled and shifted, while lengths such as stroke widths go through L and are
  // only scaled.
  Vector2 P(Vector2 p) const { return origin_ + p * (side_ / 100.f); }
  float L(float v) const { return v * side_ / 100.f; }
  // Segments for `degrees` of a circle of design radius `r`: about one per 3 pixels of arc.
  int Segments(float r, float degrees) const {
    // The arc is measured in pixels, so small icons get fewer points. A full circle of design
    // radius 46 is about 92 pixels round in a 32 pixel icon and gets 30 segments; at 100 pixels it
    // would be 96, capped at 64. The floor of 3 keeps even a tiny circle a polygon.
    const float length = L(r) * kPi * 2 * std::abs(degrees) / 360;
    return std::clamp(static_cast<int>(length / 3), 3, 64);
  }
  IconPart& Add(IconPart::Kind kind) {
    // The returned reference is good only until the next Add, which may make the vector grow and
    // move its elements. Callers fill in the part before adding another.
    IconPart& part = out_.emplace_back();
    part.kind = kind;
    part.tone = tone_;
    part.color = color_;
    return part;
  }
  void Stroke(const std::vector<Vector2>& points, float width, bool closed) {
    IconPart& part = Add(IconPart::Kind::Stroke);
    for (const Vector2& p : points) part.points.push_back(P(p));
    part.width = L(width);
    part.closed = closed;
  }

  std::vector<IconPart>& out_;
  float side_ = 0;
  Vector2 origin_;
  Tone tone_ = Tone::Tint;
  Color color_ = Color::white();
};

Color Rgb(float r, float g, float b, float a = 1) { return Color(r, g, b, a); }

// The lightning bolt, about its kernel point (50, 49), scaled by `k` and moved to (cx, cy).
void Bolt(Pen& pen, float cx, float cy, float k) {
  const Vector2 pts[] = {{62, 4}, {20, 56}, {46, 56}, {38, 96}, {82, 42}, {56, 42}};
  std::vector<Vector2> outline;
  // Offsets are taken from (50, 49) before scaling, so that point lands on (cx, cy) at any size.
  // The outline is not convex, which is why the fan starts from this point and not from the
  // corners' average.
  for (const Vector2& p : pts) outline.push_back(Vector2{cx + (p.x - 50) * k, cy + (p.y - 49) * k});
  pen.Fan(Vector2{cx, cy}, outline);
}

// Stacked swirls narrowing downwards, scaled by `k` about (cx, cy).
void Tornado(Pen& pen, float cx, float cy, float k) {
  // Ends, height and stroke width of each band, top to bottom. The heights run from 14 to 92,
  // hence the 53 below as their middle. At k = 0.5 about (74, 36) the top band runs from x = 53 to
  // 95 at y = 16.5, with width 4.5.
  struct Band {
    float x0, x1, y, w;
  } bands[] = {{8, 92, 14, 9},  {16, 82, 30, 9},    {26, 74, 46, 9},
               {38, 70, 62, 9}, {46, 62, 78, 8.5f}, {52, 56, 92, 7}};
  for (const Band& b : bands)
    pen.Line({Vector2{cx + (b.x0 - 50) * k, cy + (b.y - 53) * k},
              Vector2{cx + (b.x1 - 50) * k, cy + (b.y - 53) * k}},
             b.w * k);
}

// A closed smooth outline through `control` (a Catmull-Rom spline), filled from `centre`.
void Smooth(Pen& pen, Vector2 centre, std::initializer_list<Vector2> control) {
  const std::vector<Vector2> c(control);
  const size_t n = c.size();
  std::vector<Vector2> outline;
  for (size_t i = 0; i < n; ++i) {
    // Neighbours wrap round, which closes the curve. Adding n before subtracting 1 keeps the
    // unsigned index from going below zero when i is 0.
    const Vector2 p0 = c[(i + n - 1) % n], p1 = c[i], p2 = c[(i + 1) % n], p3 = c[(i + 2) % n];
    // Stops at t = 5/6: t = 0 gives p1 itself and t = 1 would give p2, which the next round emits
    // as its own start. The flame's 12 control points thus become 72 outline points without
    // duplicates.
    for (int k = 0; k < 6; ++k) {
      const float t = k / 6.f, t2 = t * t, t3 = t2 * t;
      outline.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                         (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                        0.5f);
    }
  }
  pen.Fan(centre, outline);
}

void Flame(Pen& pen) {
  // A tall tip leaning right, a tongue on the left, a round base.
  Smooth(pen, Vector2{50, 62},
         {{54, 4},
          {66, 18},
          {76, 36},
          {79, 55},
          {74, 78},
          {50, 91},
          {26, 78},
          {21, 57},
          {25, 38},
          {30, 26},
          {41, 41},
          {46, 23}});
  // The inner flame comes second so that it lies over the body.
  pen.Shade();
  Smooth(pen, Vector2{50, 72}, {{53, 44}, {60, 58}, {63, 73}, {50, 85}, {37, 73}, {41, 59}});
}

using Drawer = void (*)(Pen&);

// A plain function pointer is enough because the table's lambdas capture nothing.
struct Entry {
  std::string_view name;
  Drawer draw;
};

// Searched from the top, so the first of two equal names would win. The order here is also the
// order IconNames reports. A new icon needs just an entry that draws within 0..100 on both axes.
const Entry kIcons[] = {
    {"coin",
     [](Pen& p) {
       p.Fixed(Rgb(0.78f, 0.50f, 0.05f));
       p.Disc(50, 50, 46);
       p.Fixed(Rgb(1.00f, 0.80f, 0.20f));
       // Smaller than the rim and raised by 3: the rim shows 2 units at the top (4 to 6) and 8 at
       // the bottom (88 to 96), which makes the coin look thick.
       p.Disc(50, 47, 41);
       p.Fixed(Rgb(0.87f, 0.59f, 0.08f));
       p.Ring(50, 47, 30, 5);
       p.Fixed(Rgb(0.93f, 0.66f, 0.10f));
       p.Star(50, 48, 15, 6.5f, 5, 0, 0);
       p.Fixed(Rgb(1.f, 0.96f, 0.74f, 0.9f));
       p.Arc(50, 47, 36, -72, -18, 5);
     }},
    {"diamond",
     [](Pen& p) {
       p.Fixed(Rgb(0.18f, 0.58f, 0.90f));
       // The whole outline goes down first, so that a hairline seam between the facets laid over
       // it shows blue and not the background.
       p.Poly({{22, 26}, {78, 26}, {96, 44}, {50, 92}, {4, 44}});
       p.Fixed(Rgb(0.64f, 0.93f, 1.f));
       p.Poly({{36, 26}, {64, 26}, {70, 44}, {30, 44}});
       p.Fixed(Rgb(0.44f, 0.84f, 1.f));
       p.Poly({{22, 26}, {36, 26}, {30, 44}, {4, 44}});
       p.Fixed(Rgb(0.30f, 0.73f, 0.97f));
       p.Poly({{64, 26}, {78, 26}, {96, 44}, {70, 44}});
       p.Fixed(Rgb(0.15f, 0.52f, 0.86f));
       p.Poly({{4, 44}, {30, 44}, {50, 92}});
       p.Fixed(Rgb(0.33f, 0.79f, 1.f));
       p.Poly({{30, 44}, {70, 44}, {50, 92}});
       p.Fixed(Rgb(0.11f, 0.43f, 0.76f));
       p.Poly({{70, 44}, {96, 44}, {50, 92}});
       p.Fixed(Rgb(1, 1, 1, 0.95f));
       p.Star(27, 35, 7, 1.8f, 4, 0, 0);
     }},
    {"back",
     [](Pen& p) {
       p.Line({{78, 50}, {24, 50}}, 14);
       p.Line({{48, 24}, {22, 50}, {48, 76}}, 14);
     }},
    {"exit",
     [](Pen& p) {
       p.Line({{54, 22}, {54, 12}, {16, 12}, {16, 88}, {54, 88}, {54, 78}}, 10);
       p.Line({{36, 50}, {84, 50}}, 11);
       p.Line({{68, 32}, {86, 50}, {68, 68}}, 11);
     }},
    {"home",
     [](Pen& p) {
       p.RoundRect(66, 14, 78, 40, 2);
       p.Poly({{50, 8}, {95, 50}, {5, 50}});
       p.RoundRect(20, 44, 80, 90, 4);
       p.Shade();
       p.RoundRect(42, 62, 58, 90, 3);
     }},
    {"pause",
     [](Pen& p) {
       p.RoundRect(22, 16, 42, 84, 6);
       p.RoundRect(58, 16, 78, 84, 6);
     }},
    {"play",
     [](Pen& p) {
       const std::vector<Vector2> tri{{30, 14}, {86, 50}, {30, 86}};
       p.Poly(tri);
       // Stroking the filled triangle's own outline makes the shape bolder than its corner points
       // suggest.
       p.Loop(tri, 8);
     }},
    {"next",
     [](Pen& p) {
       const std::vector<Vector2> tri{{16, 18}, {62, 50}, {16, 82}};
       p.Poly(tri);
       p.Loop(tri, 6);
       p.RoundRect(68, 16, 84, 84, 4);
     }},
    {"restart",
     [](Pen& p) {
       // The arc sweeps 280 degrees from 40 to 320, which leaves an 80 degree gap centred on 12
       // o'clock for the arrowhead.
       const float cx = 50, cy = 53, r = 30, end = 320;
       p.Arc(cx, cy, r, 40, end, 12);
       const float a = end * kPi / 180;
       const Vector2 e{cx + r * std::sin(a), cy - r * std::cos(a)};
       const Vector2 out{std::sin(a), -std::cos(a)};   // away from the centre
       const Vector2 ahead{std::cos(a), std::sin(a)};  // clockwise along the arc
       // The head is built from the arc's end so that it follows any change to the radius or end
       // angle. At 320 degrees e is about (30.7, 30) and `ahead` about (0.77, -0.64), which puts
       // the tip near (42.2, 20.4); the base sits 3 units back, overlapping the stroke.
       p.Poly({e + ahead * 15, e + out * 14 - ahead * 3, e - out * 14 - ahead * 3});
     }},
    {"close",
     [](Pen& p) {
       p.Line({{24, 24}, {76, 76}}, 16);
       p.Line({{76, 24}, {24, 76}}, 16);
     }},
    {"check",
     [](Pen& p) {
       p.Line({{16, 52}, {40, 76}, {86, 26}}, 16);
     }},
    {"video",
     [](Pen& p) {
       p.RoundRect(6, 26, 68, 74, 10);
       p.Poly({{62, 42}, {94, 26}, {94, 74}, {62, 58}});
       p.Shade();
       p.Poly({{28, 38}, {48, 50}, {28, 62}});
     }},
    {"shop",
     [](Pen& p) {
       p.Line({{6, 20}, {18, 20}, {28, 64}, {82, 64}}, 7);
       p.Poly({{22, 28}, {92, 28}, {82, 58}, {30, 58}});
       p.Disc(34, 80, 8);
       p.Disc(74, 80, 8);
       p.Shade();
       p.Line({{45, 35}, {47, 51}}, 4);
       p.Line({{64, 35}, {62, 51}}, 4);
     }},
    {"star", [](Pen& p) { p.Star(50, 53, 45, 20, 5, 0, 6); }},
    {"lock",
     [](Pen& p) {
       // The half circle ends at (31, 42) and (69, 42). The extra points carry the legs straight
       // down to y = 54, past the body's top edge at 46, so no gap shows between the two.
       std::vector<Vector2> shackle{{31, 54}};
       for (const Vector2& v : p.ArcPoints(50, 42, 19, -90, 90)) shackle.push_back(v);
       shackle.push_back(Vector2{69, 54});
       p.Line(shackle, 10);
       p.RoundRect(16, 46, 84, 92, 10);
       p.Shade();
       p.Disc(50, 64, 7);
       p.Poly({{46, 66}, {54, 66}, {56, 81}, {44, 81}});
     }},
    {"heart",
     [](Pen& p) {
       p.Disc(31, 37, 21);
       p.Disc(69, 37, 21);
       p.Poly({{12, 45}, {50, 30}, {88, 45}, {50, 88}});
     }},
    {"bolt", [](Pen& p) { Bolt(p, 50, 49, 1); }},
    {"settings",
     [](Pen& p) {
       std::vector<Vector2> outline;
       for (int k = 0; k < 8; ++k) {
         const float t = 45.f * k;
         // Five points per 45 degree step: up the tooth from radius 34 to 46, across its top, down
         // again, and one in the middle of the valley. For k = 1 they fall at 30, 36, 54, 60 and
         // 67.5 degrees; the last one keeps the valley floor on the circle.
         for (auto [da, r] :
              {std::pair{-15.f, 34.f}, {-9.f, 46.f}, {9.f, 46.f}, {15.f, 34.f}, {22.5f, 34.f}}) {
           const float a = (t + da) * kPi / 180;
           outline.push_back(Vector2{50 + r * std::sin(a), 50 - r * std::cos(a)});
         }
       }
       p.Fan(Vector2{50, 50}, outline);
       p.Shade();
       p.Disc(50, 50, 14);
     }},
    {"wrench",
     [](Pen& p) {
       p.Line({{54, 46}, {20, 80}}, 15);
       // The end is written as 365, not 5, because an arc has to run upwards. The opening left
       // between 5 and 85 degrees faces upper right, opposite the handle.
       p.Arc(63, 37, 15, 85, 365, 15);
     }},
    {"flag",
     [](Pen& p) {
       p.Line({{20, 8}, {20, 92}}, 8);
       // The notch at (70, 30) makes the outline concave, so it is fanned from a point to its left
       // that sees each corner.
       p.Fan(Vector2{44, 30}, {{22, 10}, {86, 10}, {70, 30}, {86, 50}, {22, 50}});
     }},
    {"robot",
     [](Pen& p) {
       p.Line({{50, 26}, {50, 12}}, 5);
       p.Disc(50, 10, 6);
       p.RoundRect(8, 46, 20, 68, 3);
       p.RoundRect(80, 46, 92, 68, 3);
       p.RoundRect(16, 24, 84, 86, 14);
       p.Shade();
       p.Disc(36, 50, 9);
       p.Disc(64, 50, 9);
       p.RoundRect(32, 66, 68, 75, 3);
       // Back to the tint for pupils inside the shaded eyes, set off by (2, -1) to give the robot
       // a glance.
       p.Tint();
       p.Disc(38, 49, 3.5f);
       p.Disc(66, 49, 3.5f);
     }},
    {"car",
     [](Pen& p) {
       p.Poly({{24, 48}, {34, 26}, {68, 26}, {82, 48}});
       p.RoundRect(4, 44, 96, 74, 11);
       p.Shade();
       p.Poly({{32, 46}, {39, 31}, {49, 31}, {49, 46}});
       p.Poly({{54, 46}, {54, 31}, {65, 31}, {74, 46}});
       // Wheels stand apart from the body by a cut-out gap, with cut-out hubs.
       p.Disc(27, 74, 15);
       p.Disc(73, 74, 15);
       p.Tint();
       p.Disc(27, 74, 11);
       p.Disc(73, 74, 11);
       p.Shade();
       p.Disc(27, 74, 4);
       p.Disc(73, 74, 4);
     }},
    {"truck",
     [](Pen& p) {
       p.Poly({{40, 36}, {46, 16}, {78, 16}, {84, 36}});
       p.RoundRect(10, 34, 90, 62, 8);
       p.Shade();
       p.Poly({{48, 34}, {52, 21}, {74, 21}, {77, 34}});
       p.Disc(26, 76, 21);
       p.Disc(74, 76, 21);
       p.Tint();
       // Has to follow the shaded wheel gaps: they reach x = 47 and x = 53, and would cover both
       // ends of this bar, which spans 40 to 60.
       p.RoundRect(40, 60, 60, 68, 3);
       p.Disc(26, 76, 17);
       p.Disc(74, 76, 17);
       p.Shade();
       p.Disc(26, 76, 7);
       p.Disc(74, 76, 7);
     }},
    {"dino",
     [](Pen& p) {
       p.Poly({{30, 46}, {36, 35}, {42, 44}});
       p.Poly({{42, 43}, {48, 33}, {54, 43}});
       p.Poly({{2, 76}, {34, 50}, {40, 68}});
       p.Ellipse(46, 60, 24, 18);
       p.Poly({{54, 46}, {68, 34}, {78, 48}, {62, 64}});
       p.RoundRect(60, 16, 94, 40, 9);
       p.RoundRect(66, 32, 90, 46, 5);
       p.RoundRect(36, 70, 47, 94, 4);
       p.RoundRect(54, 70, 65, 94, 4);
       p.Line({{66, 56}, {75, 61}, {77, 56}}, 5);
       p.Shade();
       p.Disc(72, 24, 3.5f);
       p.Line({{76, 39}, {90, 39}}, 2.5f);
     }},
    {"fly",
     [](Pen& p) {
       p.Line({{10, 18}, {88, 18}}, 6);
       p.Line({{48, 18}, {48, 36}}, 7);
       p.Poly({{60, 46}, {92, 38}, {92, 46}, {62, 58}});
       p.Line({{90, 30}, {90, 52}}, 6);
       p.Ellipse(44, 52, 28, 19);
       p.Line({{22, 84}, {70, 84}}, 5);
       p.Line({{32, 68}, {30, 84}}, 5);
       p.Line({{58, 68}, {60, 84}}, 5);
       p.Shade();
       p.Ellipse(30, 47, 12, 9);
     }},
    {"nitro",
     [](Pen& p) {
       p.RoundRect(38, 4, 62, 14, 3);
       p.RoundRect(42, 12, 58, 28, 2);
       p.RoundRect(28, 24, 72, 94, 14);
       p.Shade();
       p.RoundRect(28, 46, 72, 76, 0);
       p.Tint();
       // At 0.26 the bolt spans about y = 49.3 to 73.2, inside the shaded band from 46 to 76.
       Bolt(p, 50, 61, 0.26f);
     }},
    {"skate",
     [](Pen& p) {
       p.Line({{6, 42}, {16, 54}, {84, 54}, {94, 42}}, 8);
       p.Shade();
       p.RoundRect(20, 56, 34, 63, 2);
       p.RoundRect(66, 56, 80, 63, 2);
       p.Tint();
       p.Disc(27, 70, 8);
       p.Disc(73, 70, 8);
     }},
    {"up",
     [](Pen& p) {
       p.Line({{18, 66}, {50, 34}, {82, 66}}, 16);
     }},
    {"down",
     [](Pen& p) {
       p.Line({{18, 34}, {50, 66}, {82, 34}}, 16);
     }},
    {"fire", [](Pen& p) { Flame(p); }},
    {"laser",
     [](Pen& p) {
       p.Line({{10, 50}, {66, 50}}, 12);
       p.Line({{18, 34}, {52, 34}}, 4);
       p.Line({{18, 66}, {52, 66}}, 4);
       p.Star(76, 50, 22, 9, 8, 0, 0);
       p.Shade();
       p.Disc(76, 50, 6);
     }},
    {"hand",
     [](Pen& p) {
       p.Line({{34, 52}, {34, 20}}, 12);
       p.Line({{47, 48}, {47, 12}}, 12);
       p.Line({{60, 48}, {60, 14}}, 12);
       p.Line({{72, 54}, {72, 26}}, 12);
       p.Line({{28, 72}, {12, 52}}, 12);
       p.RoundRect(24, 46, 78, 92, 16);
     }},
    {"kick",
     [](Pen& p) {
       p.Line({{6, 56}, {18, 56}}, 5);
       p.Line({{4, 70}, {18, 70}}, 5);
       p.RoundRect(28, 6, 58, 62, 6);
       p.RoundRect(28, 50, 92, 84, 14);
       p.RoundRect(26, 82, 94, 92, 4);
       p.Shade();
       p.Line({{28, 18}, {58, 18}}, 3);
       p.Line({{32, 82}, {90, 82}}, 3);
     }},
    {"throw",
     [](Pen& p) {
       p.Line({{10, 84}, {42, 56}}, 8);
       p.Line({{8, 62}, {32, 42}}, 5);
       p.Line({{32, 94}, {54, 72}}, 5);
       p.Disc(68, 34, 18);
       p.Shade();
       p.Arc(68, 34, 11, 200, 290, 3);
     }},
    {"tornado", [](Pen& p) { Tornado(p, 50, 53, 1); }},
    {"multitornado",
     [](Pen& p) {
       Tornado(p, 74, 36, 0.5f);
       Tornado(p, 33, 58, 0.62f);
     }},
};

// Uses a fixed pink rather than the tint, so that a misspelt name stands out whatever colour the
// icon is given.
void Placeholder(Pen& p) {
  p.Fixed(Rgb(1.f, 0.2f, 0.75f));
  p.Loop({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, 7);
  // The arc ends at its lowest point, (50, 50), from where the added point draws the question
  // mark's stem down to 60; the dot follows at 74.
  std::vector<Vector2> hook = p.ArcPoints(50, 36, 14, -80, 180);
  hook.push_back(Vector2{50, 60});
  p.Line(hook, 8);
  p.Disc(50, 74, 5.5f);
}

}  // namespace

IconGeometry BuildIcon(std::string_view name, const Rect& rect) {
  // "icon:coin" and "coin" are the same icon. Just one prefix is taken off, and the match that
  // follows is exact, including case. A name shorter than five characters is fine, as substr then
  // returns what there is.
  if (name.substr(0, 5) == "icon:") name.remove_prefix(5);
  IconGeometry g;
  Pen pen(rect, g.parts);
  for (const Entry& e : kIcons) {
    if (e.name == name) {
      e.draw(pen);
      g.known = true;
      return g;
    }
  }
  Placeholder(pen);
  return g;
}

const std::vector<std::string_view>& IconNames() {
  // Built on the first call and shared afterwards, so the returned reference stays valid. The
  // views point at the table's string literals, which last as long as the program.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const Entry& e : kIcons) v.push_back(e.name);
    return v;
  }();
  return names;
}

}  // namespace sc::app

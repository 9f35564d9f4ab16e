/*
 * Turns rectangles, ellipses, strokes and icons into indexed triangles appended to a UiFrame.
 * Curved shapes become a list of outline points, which FillFan or StrokePath triangulates with a
 * rim fading to alpha 0 for smooth edges. Plain colour comes from vertices that all sample the
 * atlas's white block. Indices belong to the last command, so whoever appends them must raise its
 * indexCount by the same number, and each clip change opens a new command. The point buffers are
 * members reused from call to call, so a helper must not be handed the buffer it refills.
 */
#include "app/platform/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "app/platform/IconGeometry.h"
#include "engine/core/Log.h"

namespace sc::app {
namespace {

constexpr float kPi = 3.14159265358979f;

Color32 ToBytes(const Color& c) {
  // Adding 0.5 rounds to nearest, so 0.5 becomes 128. The clamp comes first because converting an
  // out-of-range float to an integer is undefined.
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Keeps the red, green and blue, so a fading edge thins out in its own colour instead of drifting
// towards black.
Color32 Transparent(Color32 c) {
  c.a = 0;
  return c;
}

int Segments(float radius) { return std::clamp(static_cast<int>(radius * 0.6f), 6, 48); }

// Points around an ellipse of this radius: about a sixth of a pixel off the true curve.
int EllipseSegments(float radius) {
  // Radius 50 gives 33 points. The upper bound of 96 also sets the size of the table in
  // EllipsePath.
  return std::clamp(static_cast<int>(radius * 0.5f) + 8, 12, 96);
}

// Rectangles that do not meet give zero size, never a negative one; Visible and the clip stack
// rely on that.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// `grow` makes room for what is drawn beyond the points, such as half a stroke and its fade. An
// empty list gives a negative size, which Visible rejects.
Rect BoundsOf(const std::vector<Vector2>& points, float grow) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vector2& p : points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return Rect(x0 - grow, y0 - grow, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow);
}

// The miter direction at a corner between two unit edge normals, no longer than `limit`.
Vector2 Miter(Vector2 n0, Vector2 n1, float limit) {
  Vector2 m = (n0 + n1) * 0.5f;
  const float d2 = m.x * m.x + m.y * m.y;
  // The edges double back and the average has no direction, so one edge's own normal serves.
  if (d2 < 1e-6f) return n1;
  // The average of two unit normals has length cos(half the turn), and dividing by its square
  // gives 1 / cos, which keeps both edges at full offset. At a right angle (0.5, 0.5) has square
  // 0.5 and becomes (1, 1). The lower bound on the divisor stops needle-sharp corners from
  // shooting out.
  m = m * (1.f / std::max(d2, 1.f / (limit * limit)));
  return m;
}

bool Transparent(const Paint& p) { return p.top.a <= 0 && p.bottom.a <= 0; }

}  // namespace

Color Paint::At(float y) const {
  // A paint without a height span has one colour, and this also keeps the division below from
  // meeting zero.
  if (y1 <= y0) return top;
  const float t = std::clamp((y - y0) / (y1 - y0), 0.f, 1.f);
  return Color::Lerp(top, bottom, t);
}

UiPainter::UiPainter(UiFrame& frame, FontAtlas* atlas) : frame_(frame), atlas_(atlas) {
  // The centre of the atlas's solid white block.
  whiteU_ = whiteV_ = 2.f / FontAtlas::kSize;
  // The drawing code uses commands.back() unchecked, so one command must exist from the start.
  if (frame_.commands.empty()) NewCommand();
}

void UiPainter::NewCommand() {
  UiCommand c;
  c.firstIndex = static_cast<uint32_t>(frame_.indices.size());
  if (!clips_.empty()) {
    const Rect& r = clips_.back();
    c.clip = true;
    // Rounded outwards to whole pixels so that partly covered ones survive: 10.4 to 20.2 becomes
    // 10 with a width of 11.
    c.clipX = static_cast<int>(std::floor(r.x));
    c.clipY = static_cast<int>(std::floor(r.y));
    c.clipWidth = static_cast<int>(std::ceil(r.x + r.width)) - c.clipX;
    c.clipHeight = static_cast<int>(std::ceil(r.y + r.height)) - c.clipY;
  }
  // Reuse an empty trailing command instead of leaving it behind.
  if (!frame_.commands.empty() && frame_.commands.back().indexCount == 0) {
    // Clips pushed and popped with nothing drawn between them leave no empty commands. No indices
    // were added since, so firstIndex is unchanged as well.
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
  // Stores the overlap with the clip below, so the top entry alone is the effective clip and
  // nested masks can only narrow it.
  clips_.push_back(clips_.empty() ? r : Intersect(r, clips_.back()));
  NewCommand();
}

void UiPainter::PopClip() {
  // A pop without a push is ignored, so the stack cannot underflow.
  if (clips_.empty()) return;
  clips_.pop_back();
  NewCommand();
}

uint32_t UiPainter::Vertex(float x, float y, float u, float v, Color32 c) {
  frame_.vertices.push_back(UiVertex{x, y, u, v, c});
  // The index counts from the start of the frame, not of the command.
  return static_cast<uint32_t>(frame_.vertices.size() - 1);
}

void UiPainter::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     Color32 c) {
  uint32_t a = Vertex(x0, y0, u0, v0, c);
  uint32_t b = Vertex(x1, y0, u1, v0, c);
  uint32_t d = Vertex(x1, y1, u1, v1, c);
  uint32_t e = Vertex(x0, y1, u0, v1, c);
  // Corners run clockwise from the top left; the two triangles share the diagonal from a to d.
  frame_.indices.insert(frame_.indices.end(), {a, b, d, a, d, e});
  frame_.commands.back().indexCount += 6;
}

// A hard-edged fan from the first point, so that point must see the whole outline: any corner of a
// convex shape, or the centre as FillPartial passes it. n points make n - 2 triangles.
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

void UiPainter::FillRect(const Rect& r, const Paint& p) {
  if (!Visible(r) || Transparent(p)) return;
  // The gradient is sampled at the two edges and interpolated between them, which matches paints
  // whose span runs from edge to edge.
  const Color32 top = ToBytes(p.At(r.y)), bottom = ToBytes(p.At(r.y + r.height));
  const uint32_t a = Vertex(r.x, r.y, whiteU_, whiteV_, top);
  const uint32_t b = Vertex(r.x + r.width, r.y, whiteU_, whiteV_, top);
  const uint32_t d = Vertex(r.x + r.width, r.y + r.height, whiteU_, whiteV_, bottom);
  const uint32_t e = Vertex(r.x, r.y + r.height, whiteU_, whiteV_, bottom);
  frame_.indices.insert(frame_.indices.end(), {a, b, d, a, d, e});
  frame_.commands.back().indexCount += 6;
}

void UiPainter::StrokeRect(const Rect& r, float w, const Color& c) {
  FillRect(Rect(r.x, r.y, r.width, w), c);
  FillRect(Rect(r.x, r.y + r.height - w, r.width, w), c);
  // The side strips leave out the corners already covered by the top and bottom ones; overlapping
  // there would show darker spots in a translucent colour.
  FillRect(Rect(r.x, r.y + w, w, r.height - 2 * w), c);
  FillRect(Rect(r.x + r.width - w, r.y + w, w, r.height - 2 * w), c);
}

void UiPainter::RoundedRectPath(const Rect& r, const Corners& radii, std::vector<Vector2>& out) {
  out.clear();
  // Half the shorter side at most, so neighbouring arcs cannot cross: a radius of 30 on a height
  // of 40 becomes 20.
  const float limit = std::max(0.f, std::min(r.width, r.height) * 0.5f);
  const float rad[4] = {
      std::clamp(radii.topLeft, 0.f, limit), std::clamp(radii.topRight, 0.f, limit),
      std::clamp(radii.bottomRight, 0.f, limit), std::clamp(radii.bottomLeft, 0.f, limit)};
  const Vector2 corner[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  const Vector2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int c = 0; c < 4; ++c) {
    // A radius below half a pixel would not be seen, so the corner is a single point.
    if (rad[c] < 0.5f) {
      out.push_back(corner[c]);
      continue;
    }
    const Vector2 centre{corner[c].x + inward[c].x * rad[c], corner[c].y + inward[c].y * rad[c]};
    // Radius 20 gives 8 steps and 9 points. When arcs fill a whole side, the last point of one
    // repeats as the first of the next, which both FillFan and StrokePath cope with.
    const int n = std::clamp(static_cast<int>(rad[c] / 2.5f), 2, 16);
    const float start = 180.f + 90.f * c;  // y down: 180 is left, 270 up
    for (int i = 0; i <= n; ++i) {
      const float a = (start + 90.f * i / n) * kPi / 180;
      out.push_back(Vector2{centre.x + rad[c] * std::cos(a), centre.y + rad[c] * std::sin(a)});
    }
  }
}

void UiPainter::EllipsePath(const Rect& r, std::vector<Vector2>& out) {
  // Unit circles by point count, clockwise from 12 o'clock, computed once.
  static const std::vector<std::vector<Vector2>> circles = [] {
    // A huge radius yields the largest count EllipseSegments can return, so with one added each
    // possible count is a valid index.
    std::vector<std::vector<Vector2>> all(EllipseSegments(1e9f) + 1);
    for (size_t n = 3; n < all.size(); ++n)
      for (size_t i = 0; i < n; ++i) {
        // With y down, (sin, -cos) starts at the top and goes clockwise.
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        all[n].push_back(Vector2{std::sin(a), -std::cos(a)});
      }
    return all;
  }();
  out.clear();
  const float rx = r.width / 2, ry = r.height / 2;
  const float cx = r.x + rx, cy = r.y + ry;
  // The larger radius picks the point count, so the long side of a flat ellipse stays smooth.
  for (const Vector2& u : circles[EllipseSegments(std::max(rx, ry))])
    out.push_back(Vector2{cx + rx * u.x, cy + ry * u.y});
}

// Fills an outline as triangles from `centre`, which must see every edge directly. Colours are
// taken per point, so a vertical gradient is interpolated between the outline and the centre.
void UiPainter::FillFan(Vector2 centre, const std::vector<Vector2>& pts, const Paint& paint,
                        float feather) {
  const size_t n = pts.size();
  if (n < 3 || Transparent(paint)) return;
  if (!Visible(BoundsOf(pts, feather))) return;
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % n];
    // Twice the signed area: positive when the points run clockwise on screen. Its sign turns the
    // normals outwards for either direction, so callers need not care how the outline winds.
    area += a.x * b.y - b.x * a.y;
  }
  const float sign = area >= 0 ? 1.f : -1.f;
  normals_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 d = pts[(i + 1) % n] - pts[i];
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A repeated point makes an edge without length, which gets a zero normal instead of a
    // division by zero.
    normals_[i] = len > 1e-6f ? Vector2{d.y, -d.x} * (sign / len) : Vector2{};
  }
  const uint32_t c = Vertex(centre.x, centre.y, whiteU_, whiteV_, ToBytes(paint.At(centre.y)));
  const uint32_t first = static_cast<uint32_t>(frame_.vertices.size());
  const bool fringe = feather > 0;
  const float half = feather / 2;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 m = Miter(normals_[(i + n - 1) % n], normals_[i], 4.f);
    // The fade straddles the true edge, half inside and half outside, so a feather of 1 does not
    // change the apparent size.
    const Vector2 in = fringe ? pts[i] - m * half : pts[i];
    const Color32 color = ToBytes(paint.At(pts[i].y));
    Vertex(in.x, in.y, whiteU_, whiteV_, color);
    if (fringe) {
      const Vector2 out = pts[i] + m * half;
      Vertex(out.x, out.y, whiteU_, whiteV_, Transparent(color));
    }
  }
  // With a fringe, each point owns two neighbouring vertices, the inner and then the clear outer
  // one; without it, just the inner.
  const uint32_t stride = fringe ? 2 : 1;
  auto& idx = frame_.indices;
  const size_t base = idx.size();
  // Per edge, 3 indices for the fan triangle and 6 for the fringe's two. The space is made once
  // and filled through a raw pointer, so nothing may append to the list meanwhile.
  idx.resize(base + n * (fringe ? 9 : 3));
  uint32_t* out = idx.data() + base;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t j = i + 1 == n ? 0 : i + 1;
    const uint32_t in0 = first + i * stride, in1 = first + j * stride;
    *out++ = c, *out++ = in0, *out++ = in1;
    if (fringe) {
      *out++ = in0, *out++ = in0 + 1, *out++ = in1 + 1;
      *out++ = in0, *out++ = in1 + 1, *out++ = in1;
    }
  }
  frame_.commands.back().indexCount += static_cast<uint32_t>(n * (fringe ? 9 : 3));
}

// Sets four vertices across the line at each point (clear, solid, solid, clear) and joins them
// into three bands per segment: fade, core, fade. The points are copied to path_ first, so
// outline_ may be passed in.
void UiPainter::StrokePath(const std::vector<Vector2>& points, bool closed, float width,
                           const Paint& paint, float feather) {
  if (width <= 0 || Transparent(paint)) return;
  // Without repeated points: a zero-length segment has no direction.
  path_.clear();
  for (const Vector2& p : points)
    if (path_.empty() || (p - path_.back()).sqrMagnitude() > 1e-6f) path_.push_back(p);
  // A closed path that repeats its first point at the end would otherwise get a closing segment of
  // zero length.
  if (closed && path_.size() > 2 && (path_.front() - path_.back()).sqrMagnitude() <= 1e-6f)
    path_.pop_back();
  const size_t n = path_.size();
  if (n < 2) return;
  if (!Visible(BoundsOf(path_, width / 2 + feather))) return;
  const size_t segments = closed ? n : n - 1;
  normals_.resize(segments);
  for (size_t i = 0; i < segments; ++i) {
    Vector2 d = path_[(i + 1) % n] - path_[i];
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    normals_[i] = Vector2{d.y, -d.x} / len;
  }
  const float half = width / 2;
  // Width 4 with feather 1 gives a solid half-width of 1.5 and an outer one of 2.5, fading across
  // the true edge at 2.
  const float core = std::max(0.f, half - feather / 2), outer = half + feather / 2;
  // A line thinner than the fade band is drawn fainter instead.
  const float thin = width < feather ? width / feather : 1.f;
  Paint p = paint;
  // Width 0.5 with feather 1 halves the alpha. The round caps and joints below use this adjusted
  // paint too and match the line.
  p.top.a *= thin;
  p.bottom.a *= thin;
  const uint32_t first = static_cast<uint32_t>(frame_.vertices.size());
  for (size_t i = 0; i < n; ++i) {
    Vector2 m;
    if (!closed && i == 0)
      m = normals_[0];
    else if (!closed && i == n - 1)
      m = normals_[segments - 1];
    else
      m = Miter(normals_[(i + segments - 1) % segments], normals_[i % segments], 2.f);
    const Vector2 q = path_[i];
    const Color32 color = ToBytes(p.At(q.y));
    const Color32 clear = Transparent(color);
    Vertex(q.x + m.x * outer, q.y + m.y * outer, whiteU_, whiteV_, clear);
    Vertex(q.x + m.x * core, q.y + m.y * core, whiteU_, whiteV_, color);
    Vertex(q.x - m.x * core, q.y - m.y * core, whiteU_, whiteV_, color);
    Vertex(q.x - m.x * outer, q.y - m.y * outer, whiteU_, whiteV_, clear);
  }
  auto& idx = frame_.indices;
  const size_t base = idx.size();
  // Three bands of two triangles each, 18 indices per segment.
  idx.resize(base + segments * 18);
  uint32_t* out = idx.data() + base;
  for (uint32_t s = 0; s < segments; ++s) {
    // The remainder joins the last segment of a closed path back to the first point; on an open
    // path s + 1 stays below n and nothing wraps.
    const uint32_t a = first + 4 * s, b = first + 4 * ((s + 1) % static_cast<uint32_t>(n));
    for (uint32_t k = 0; k < 3; ++k) {
      *out++ = a + k, *out++ = b + k, *out++ = b + k + 1;
      *out++ = a + k, *out++ = b + k + 1, *out++ = a + k + 1;
    }
  }
  frame_.commands.back().indexCount += static_cast<uint32_t>(segments * 18);
  // Round ends, and round joints where the path turns sharply (the miter is capped there).
  dots_.clear();
  if (!closed) {
    dots_.push_back(path_.front());
    dots_.push_back(path_.back());
  }
  for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
    const Vector2 n0 = normals_[(i + segments - 1) % segments], n1 = normals_[i % segments];
    // The product of the unit normals is the cosine of the turn, so 0.77 picks corners sharper
    // than about 40 degrees.
    if (n0.x * n1.x + n0.y * n1.y < 0.77f) dots_.push_back(path_[i]);
  }
  // Discs are drawn after all corners are collected because FillFan overwrites normals_, which the
  // loop above still reads.
  for (const Vector2& q : dots_) {
    EllipsePath(Rect(q.x - half, q.y - half, 2 * half, 2 * half), disc_);
    FillFan(q, disc_, p, feather);
  }
}

void UiPainter::FillRoundedRect(const Rect& r, float radius, const Color& c) {
  FillRoundedRect(r, Corners::All(radius), Paint::Solid(c), 1);
}

void UiPainter::FillRoundedRect(const Rect& r, const Corners& radii, const Paint& p,
                                float feather) {
  // Tested with the feather included: a wide shadow can reach into the clip while its rectangle
  // lies outside.
  if (!Visible(Rect(r.x - feather, r.y - feather, r.width + 2 * feather, r.height + 2 * feather)) ||
      Transparent(p))
    return;
  const float largest =
      std::max({radii.topLeft, radii.topRight, radii.bottomRight, radii.bottomLeft});
  // Square corners with an ordinary edge need no fan; four vertices do.
  if (largest < 0.5f && feather <= 1) return FillRect(r, p);
  RoundedRectPath(r, radii, outline_);
  FillFan(r.center(), outline_, p, feather);
}

void UiPainter::FillEllipse(const Rect& r, const Color& c) { FillEllipse(r, Paint::Solid(c), 1); }

void UiPainter::FillEllipse(const Rect& r, const Paint& p, float feather) {
  if (r.width <= 0 || r.height <= 0) return;
  EllipsePath(r, outline_);
  FillFan(r.center(), outline_, p, feather);
}

void UiPainter::FillRing(const Rect& r, float thickness, const Color& c) {
  const float t = std::min({thickness, r.width / 2, r.height / 2});
  // A stroke spreads to both sides of its path, so the path shrinks by half the thickness to keep
  // the outer edge on `r`: a 100 pixel ring 12 thick follows an ellipse 88 across.
  StrokeEllipse(Rect(r.x + t / 2, r.y + t / 2, r.width - t, r.height - t), t, Paint::Solid(c));
}

void UiPainter::StrokeRoundedRect(const Rect& r, float radius, float width, const Paint& p,
                                  float feather) {
  RoundedRectPath(r, Corners::All(radius), outline_);
  StrokePath(outline_, true, width, p, feather);
}

void UiPainter::StrokeEllipse(const Rect& r, float width, const Paint& p, float feather) {
  if (r.width <= 0 || r.height <= 0) return;
  EllipsePath(r, outline_);
  StrokePath(outline_, true, width, p, feather);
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
    // A horizontal or vertical fill of an ellipse builds the full outline here and is cut by a
    // clip further down.
    const float sweep = (method == Fill::Radial360 ? amount : 1.f) * 2 * kPi;
    // Steps in proportion to the sweep: at radius 50 a quarter turn takes 30 / 4 = 7, plus 1.
    const int n = std::max(3, static_cast<int>(Segments(std::max(rx, ry)) * sweep / (2 * kPi)) + 1);
    scratch_.clear();
    scratch_.push_back(Vector2{cx, cy});
    for (int i = 0; i <= n; ++i) {
      float a = sweep * i / n;
      float dx = std::sin(a), dy = -std::cos(a);
      if (!ellipse) {
        // Dividing by the larger component carries the ray to the edge of the unit square: at 45
        // degrees (0.71, -0.71) becomes (1, -1), the corner.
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

namespace {

// Icon geometry by name and size, laid out at the origin: screens show the same icons at the
// same sizes frame after frame, and building one takes many sines and allocations. Main
// thread only, like all drawing; emptied when it grows past a screenful of distinct icons.
const IconGeometry& CachedIcon(std::string_view name, float width, float height) {
  struct Key {
    std::string name;
    float width, height;
    // Sizes compare exactly, so an icon whose size is animated adds an entry for each size it
    // passes through.
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      // The different factors keep width and height from cancelling in the xor, as they would for
      // every square icon.
      return std::hash<std::string>()(k.name) ^ (std::hash<float>()(k.width) * 31) ^
             (std::hash<float>()(k.height) * 131);
    }
  };
  static std::unordered_map<Key, IconGeometry, KeyHash> cache;
  Key key{std::string(name), width, height};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Emptied before the insertion, so the reference returned now stays good; one kept from an
  // earlier call may not. Callers should finish with an icon before asking for another.
  if (cache.size() > 256) cache.clear();
  return cache.emplace(std::move(key), BuildIcon(name, Rect(0, 0, width, height))).first->second;
}

}  // namespace

void UiPainter::DrawIcon(std::string_view name, const Rect& r, const Color& tint,
                         const Color* shade) {
  if (tint.a <= 0 || !Visible(r)) return;
  const IconGeometry& icon = CachedIcon(name, r.width, r.height);
  const Vector2 at{r.x, r.y};
  if (!icon.known) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard<std::mutex> lock(mutex);
    // insert reports true the first time alone, so a missing name is logged once and not every
    // frame. Drawing goes on with the placeholder's parts.
    if (reported.insert(std::string(name)).second)
      Log::Warning("UI: no icon named '" + std::string(name) +
                   "'; drawing the placeholder (the names are in content/ui/Skin.h)");
  }
  const float side = std::min(r.width, r.height);
  // Both grow with the icon above a floor: at 100 pixels the shadow drops 3.5 with a fade of 3, at
  // 32 it drops 1.12 with the minimum fade of 1.5.
  const float drop = std::max(1.f, side * 0.035f);
  const float soft = std::max(1.5f, side * 0.03f);
  const Color shadow(0, 0, 0, 0.3f * tint.a);
  auto draw = [&](const IconPart& part, const Paint& paint, Vector2 offset, float feather) {
    offset = offset + at;
    moved_.clear();
    // The cached geometry lies at the origin and is shared, so the points are shifted into a
    // scratch copy.
    for (const Vector2& p : part.points) moved_.push_back(p + offset);
    if (part.kind == IconPart::Kind::Fill) {
      FillFan(part.centre + offset, moved_, paint, feather);
    } else {
      StrokePath(moved_, part.closed, part.width, paint, feather);
    }
  };
  // The shadow first, under every part (interior details cast none).
  for (const IconPart& part : icon.parts)
    if (part.tone != IconPart::Tone::Shade)
      draw(part, Paint::Solid(shadow), Vector2{0, drop}, soft);
  // A separate pass after all the shadows, so that no part's shadow falls on a part already drawn.
  for (const IconPart& part : icon.parts) {
    Color c = tint;
    if (part.tone == IconPart::Tone::Shade) {
      // The shade lends its colour but the tint sets the alpha, so details fade together with the
      // icon.
      c = shade ? Color(shade->r, shade->g, shade->b, tint.a)
                : Color(tint.r * kIconShade, tint.g * kIconShade, tint.b * kIconShade, tint.a);
    } else if (part.tone == IconPart::Tone::Fixed) {
      c = part.color;
      c.a *= tint.a;
    }
    draw(part, Paint::Solid(c), Vector2{}, 1);
  }
}

}  // namespace sc::app

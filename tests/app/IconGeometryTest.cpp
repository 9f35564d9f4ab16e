/*
 * Builds icon geometry for various rectangles and checks that it can be drawn as it is: points
 * stay inside the rectangle, strokes have a width and fills can be drawn as a triangle fan. One
 * helper does these checks for the real icons and for the placeholder alike. The other tests
 * compare the icon names with the skin's list and cover an unknown name and an empty rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/platform/IconGeometry.h"
#include "content/ui/Skin.h"

namespace sc::app {
namespace {

// The sign tells which way the turn from a to b goes: (1, 0) and (0, 1) give 1, swapped they give
// -1.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Every point of every part (strokes with their half width) lies inside `r`, fills are
// star-shaped about their centre (the fan from it never folds over), strokes have a width.
void ExpectDrawableInside(const IconGeometry& g, const Rect& r, const std::string& what) {
  ASSERT_FALSE(g.parts.empty()) << what;
  // One percent of the shorter side, but at least 0.01: a 200 x 40 rectangle allows 0.4.
  const float tolerance = 0.01f * std::max(1.f, std::min(r.width, r.height));
  for (size_t i = 0; i < g.parts.size(); ++i) {
    const IconPart& part = g.parts[i];
    const std::string where = what + " part " + std::to_string(i);
    // A stroke of width 4 paints 2 beyond its points, so its bounds are checked with that margin.
    const float grow = part.kind == IconPart::Kind::Stroke ? part.width / 2 : 0.f;
    if (part.kind == IconPart::Kind::Stroke) {
      EXPECT_GE(part.points.size(), 2u) << where;
      EXPECT_GT(part.width, 0) << where;
    } else {
      ASSERT_GE(part.points.size(), 3u) << where;
    }
    for (const Vector2& p : part.points) {
      EXPECT_GE(p.x - grow, r.x - tolerance) << where;
      EXPECT_LE(p.x + grow, r.x + r.width + tolerance) << where;
      EXPECT_GE(p.y - grow, r.y - tolerance) << where;
      EXPECT_LE(p.y + grow, r.y + r.height + tolerance) << where;
    }
    if (part.kind != IconPart::Kind::Fill) continue;
    // Star-shaped: every fan triangle turns the same way, and together they go round once.
    int positive = 0, negative = 0;
    float turned = 0;
    const size_t n = part.points.size();
    for (size_t k = 0; k < n; ++k) {
      // The modulo joins the last point to the first, which closes the outline.
      const Vector2 a = part.points[k] - part.centre, b = part.points[(k + 1) % n] - part.centre;
      const float c = Cross(a, b);
      // Triangles with almost no area, where the edge points at the centre, count for neither
      // direction.
      if (c > 1e-4f) ++positive;
      if (c < -1e-4f) ++negative;
      // Adds the signed angle from a to b. A square around its centre gives four quarter turns, 2
      // pi in all, while a centre outside the outline gives 0.
      turned += std::atan2(c, a.x * b.x + a.y * b.y);
    }
    EXPECT_TRUE(positive == 0 || negative == 0)
        << where << ": the fan folds over (" << positive << " / " << negative << ")";
    // The absolute value accepts outlines wound either way.
    EXPECT_NEAR(std::abs(turned), 2 * 3.14159265f, 0.01f) << where << ": centre outside";
  }
}

TEST(IconGeometryTest, EverySkinIconIsDrawnInsideItsRectangleAtAnySize) {
  const Rect rects[] = {Rect(10, 20, 64, 64), Rect(0, 0, 200, 40), Rect(5, 5, 30, 90),
                        Rect(100, 100, 12, 12)};
  for (const char* name : content::skin::icon::kAll) {
    for (const Rect& r : rects) {
      IconGeometry g = BuildIcon(name, r);
      EXPECT_TRUE(g.known) << name;
      ExpectDrawableInside(g, r, name);
    }
  }
}

TEST(IconGeometryTest, TheIconsDrawnAreExactlyTheSkinsNames) {
  std::vector<std::string> skin, drawn;
  // Cuts the five characters of "icon:", since IconNames() lists bare names. Both lists are then
  // sorted because only their content matters, and a name listed twice on one side still fails.
  for (const char* name : content::skin::icon::kAll) skin.push_back(std::string(name).substr(5));
  for (std::string_view name : IconNames()) drawn.emplace_back(name);
  std::sort(skin.begin(), skin.end());
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(skin, drawn);
  EXPECT_TRUE(BuildIcon("coin", Rect(0, 0, 10, 10)).known) << "the prefix is optional";
}

TEST(IconGeometryTest, AnUnknownNameDrawsAVisiblePlaceholder) {
  const Rect r(40, 40, 50, 50);
  IconGeometry g = BuildIcon("icon:teapot", r);
  EXPECT_FALSE(g.known);
  ExpectDrawableInside(g, r, "placeholder");
  // In a colour of its own, so that it shows whatever the tint.
  EXPECT_EQ(g.parts.front().tone, IconPart::Tone::Fixed);
}

TEST(IconGeometryTest, AnEmptyRectangleGivesNothingToDrawOutsideIt) {
  // With no width or height every point has to collapse onto the corner (30, 30).
  IconGeometry g = BuildIcon("icon:star", Rect(30, 30, 0, 0));
  for (const IconPart& part : g.parts)
    for (const Vector2& p : part.points) EXPECT_EQ(p, (Vector2{30, 30}));
}

}  // namespace
}  // namespace sc::app

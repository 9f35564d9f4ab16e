// Bounds, Plane, Ray, Rect and Color.
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace sc {
namespace {

TEST(BoundsTest, SizeMinMaxAndContains) {
  // The second argument is the full size, while the box stores half of it as extents; min and max
  // are center minus and plus extents.
  Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.size(), Vector3(2, 4, 6));
  EXPECT_EQ(b.min(), Vector3(0, 0, 0));
  EXPECT_EQ(b.max(), Vector3(2, 4, 6));
  EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
  EXPECT_TRUE(b.Contains(Vector3(2, 4, 6))) << "faces are inside";
  EXPECT_FALSE(b.Contains(Vector3(2.01f, 1, 1)));
  b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  EXPECT_EQ(b.extents, Vector3(2, 1, 1));
  // The amount is added to the full size, so each face moves out by half of it: (4, 2, 2) grows to
  // (6, 4, 4).
  b.Expand(2.0f);
  EXPECT_EQ(b.size(), Vector3(6, 4, 4));
}

TEST(BoundsTest, EncapsulateGrowsToInclude) {
  // A box of size zero still holds its center, so the origin stays inside as the box grows.
  Bounds b(Vector3::zero(), Vector3::zero());
  b.Encapsulate(Vector3(2, -1, 0));
  EXPECT_EQ(b.min(), Vector3(0, -1, 0));
  EXPECT_EQ(b.max(), Vector3(2, 0, 0));
  // This box spans -1 to 1 in x and y and 4 to 6 in z; the union takes the lower min and the
  // higher max on each axis.
  b.Encapsulate(Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2)));
  EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
  EXPECT_EQ(b.max(), Vector3(2, 1, 6));
  b.Encapsulate(Vector3(0, 0, 1));  // already inside
  EXPECT_EQ(b.max(), Vector3(2, 1, 6));
}

TEST(BoundsTest, IntersectsClosestPointAndDistance) {
  Bounds a(Vector3::zero(), Vector3(2, 2, 2));
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)))) << "touching";
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(0.5f, 0.5f, 0), Vector3(1, 1, 1))));
  // The other box starts at y = 2.5 - 0.45 = 2.05, above this one's top at 1. A gap on one axis is
  // enough to separate them.
  EXPECT_FALSE(a.Intersects(Bounds(Vector3(0, 2.5f, 0), Vector3(2, 0.9f, 2))));
  // Each axis is clamped on its own: 5 to 1, 0.5 kept, -3 to -1. A point inside therefore comes
  // back unchanged.
  EXPECT_EQ(a.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
  EXPECT_EQ(a.ClosestPoint(Vector3(0.2f, 0.3f, 0)), Vector3(0.2f, 0.3f, 0));
  // The point is 3 outside in x and 4 in y, giving 9 + 16; inside the box the distance is 0.
  EXPECT_FLOAT_EQ(a.SqrDistance(Vector3(4, 5, 0)), 9.0f + 16.0f);
  EXPECT_EQ(a.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
}

TEST(BoundsTest, IntersectRay) {
  Bounds b(Vector3(0, 0, 10), Vector3(2, 2, 2));
  float d = -1;
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero(), Vector3::forward()), &d));
  EXPECT_FLOAT_EQ(d, 9.0f);
  // The distance pointer may be left out when just the hit matters.
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0.5f, 0, 0), Vector3(0, 0, 2))));
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(2, 0, 0), Vector3::forward()))) << "parallel, outside";
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3::zero(), Vector3::back()), &d)) << "box is behind";
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, 10), Vector3::up()), &d));
  EXPECT_EQ(d, 0.0f) << "origin inside";
  // Diagonal hit through the corner region.
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, 0, 5), Vector3(1, 0, 1)), &d));
  // The ray gains equal x and z, reaching x = -1 and z = 9 together after 4 units on each axis.
  // The distance is 4 * sqrt(2) because Ray normalises its direction.
  EXPECT_NEAR(d, 4.0f * 1.41421356f, 1e-4f);
}

TEST(PlaneTest, DistanceSideAndClosestPoint) {
  // Built from a normal and a point on the plane. The normal is normalised first, then distance =
  // -Dot(normal, point) = -2, so that Dot(normal, p) + distance is the signed distance of p.
  Plane p(Vector3(0, 3, 0), Vector3(0, 2, 0));
  EXPECT_EQ(p.normal, Vector3::up());
  EXPECT_FLOAT_EQ(p.distance, -2.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(7, 5, 1)), 3.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(0, 0, 0)), -2.0f);
  EXPECT_TRUE(p.GetSide(Vector3(0, 3, 0)));
  EXPECT_FALSE(p.GetSide(Vector3(0, 1, 0)));
  EXPECT_TRUE(p.SameSide(Vector3(0, 3, 0), Vector3(9, 4, 9)));
  EXPECT_FALSE(p.SameSide(Vector3(0, 3, 0), Vector3(0, 1, 0)));
  EXPECT_EQ(p.ClosestPointOnPlane(Vector3(4, 9, -1)), Vector3(4, 2, -1));
  // Normal and distance both change sign, so the plane stays in place and its sides swap.
  Plane f = p.flipped();
  EXPECT_EQ(f.normal, Vector3::down());
  EXPECT_FLOAT_EQ(f.GetDistanceToPoint(Vector3(7, 5, 1)), -3.0f);
  // With a number as second argument the normal is still normalised, but the 5 is kept as given
  // and not divided by the length 2.
  Plane d(Vector3(0, 0, 2), 5.0f);
  EXPECT_EQ(d.normal, Vector3::forward());
  EXPECT_FLOAT_EQ(d.GetDistanceToPoint(Vector3::zero()), 5.0f);
}

TEST(PlaneTest, ThreePointsAndRaycast) {
  // The order of the points decides which way the normal faces; swapping the last two would turn
  // it down.
  Plane ground(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
  EXPECT_EQ(ground.normal, Vector3::up()) << "normal = Cross(b - a, c - a)";
  EXPECT_FLOAT_EQ(ground.distance, 0.0f);
  float enter = -1;
  // The ray's direction is normalised, so enter is a true distance of 5 and not 2.5 multiples of
  // (0, -2, 0).
  EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -2, 0)), enter));
  EXPECT_FLOAT_EQ(enter, 5.0f);
  // A miss still writes enter, so callers must go by the return value: it is negative when the
  // plane lies behind and 0 when the ray is parallel.
  EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::up()), enter));
  EXPECT_FLOAT_EQ(enter, -5.0f) << "behind the ray";
  EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::right()), enter));
  EXPECT_EQ(enter, 0.0f) << "parallel";
}

TEST(RayTest, NormalisesDirectionAndWalksAlongIt) {
  Ray r(Vector3(1, 0, 0), Vector3(0, 0, 10));
  EXPECT_EQ(r.direction, Vector3::forward());
  EXPECT_EQ(r.GetPoint(3), Vector3(1, 0, 3));
  EXPECT_EQ(r.GetPoint(-1), Vector3(1, 0, -1));
}

TEST(RectTest, EdgesContainsAndOverlaps) {
  // The arguments are x, y, width and height, unlike MinMaxRect, which takes the two corners.
  Rect r(1, 2, 4, 6);
  EXPECT_EQ(r.xMax(), 5.0f);
  EXPECT_EQ(r.yMax(), 8.0f);
  EXPECT_EQ(r.center(), Vector2(3, 5));
  EXPECT_EQ(r.size(), Vector2(4, 6));
  EXPECT_EQ(r.position(), Vector2(1, 2));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
  EXPECT_TRUE(r.Contains(Vector2(1, 2))) << "minimum edges inside";
  EXPECT_FALSE(r.Contains(Vector2(5, 3))) << "maximum edges outside";
  EXPECT_FALSE(r.Contains(Vector2(0.9f, 3)));
  EXPECT_TRUE(r.Overlaps(Rect(4, 7, 10, 10)));
  EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1))) << "sharing an edge is not overlapping";
  Rect s = r;
  s.xMin(0);
  EXPECT_EQ(s.xMax(), 5.0f) << "moving the left edge keeps the right one";
  EXPECT_EQ(s.width, 5.0f);
  // Setting the center moves the rectangle and keeps its size of (5, 6), so min becomes (-2.5,
  // -3).
  s.center(Vector2(0, 0));
  EXPECT_EQ(s.min(), Vector2(-2.5f, -3));
}

TEST(ColorTest, OperatorsLerpAndGrayscale) {
  Color c(0.2f, 0.4f, 0.6f);
  EXPECT_EQ(c.a, 1.0f);
  // Arithmetic covers alpha too and does not clamp, so channels may pass 1.
  EXPECT_EQ(c * 2.0f, Color(0.4f, 0.8f, 1.2f, 2.0f));
  EXPECT_EQ(c + Color(0.1f, 0.1f, 0.1f, 0.0f), Color(0.3f, 0.5f, 0.7f, 1.0f));
  EXPECT_EQ(c * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
  EXPECT_EQ(Color::gray(), Color::grey());
  // The channel weights add up to 1, so white stays 1; red alone shows its own weight.
  EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
  EXPECT_NE(Color::red(), Color::magenta());
}

TEST(ColorTest, Color32ConversionsRoundAndClamp) {
  // Channels are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, and an
  // alpha of 2 becomes 255.
  Color32 c = Color(1.0f, 0.5f, 0.0f, 2.0f);
  EXPECT_EQ(c, Color32(255, 128, 0, 255));
  EXPECT_EQ(Color32(Color(-1.0f, 0.2f, 0.999f, 0.0f)), Color32(0, 51, 255, 0));
  Color back = Color32(255, 51, 0, 0);
  EXPECT_EQ(back, Color(1.0f, 0.2f, 0.0f, 0.0f));
  // Halfway between 0 and 255 is 127.5, which rounds to 128 here as well.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f),
            Color32(100, 50, 25, 128));
}

TEST(ColorTest, HsvRoundTrip) {
  // Hue is a fraction of a full turn, so 1/3 is green at 120 degrees and 0.5 is cyan at 180.
  EXPECT_EQ(Color::HSVToRGB(0.0f, 1.0f, 1.0f), Color::red());
  EXPECT_EQ(Color::HSVToRGB(1.0f / 3.0f, 1.0f, 1.0f), Color::green());
  EXPECT_EQ(Color::HSVToRGB(0.5f, 1.0f, 1.0f), Color::cyan());
  // With no saturation the hue has no effect and the value alone sets the grey.
  EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 0.5f), Color::gray());
  float h, s, v;
  Color::RGBToHSV(Color(0.2f, 0.6f, 0.4f), h, s, v);
  // Green is the largest channel at 0.6 and the spread is 0.4, so the hue is 60 * (2 + (0.4 - 0.2)
  // / 0.4) = 150 degrees and the saturation 0.4 / 0.6.
  EXPECT_NEAR(h, 150.0f / 360.0f, 1e-5f);
  EXPECT_NEAR(s, 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(v, 0.6f, 1e-6f);
  EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(0.2f, 0.6f, 0.4f));
}

}  // namespace
}  // namespace sc

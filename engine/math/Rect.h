#pragma once
// 2D rectangle by position (its minimum corner) and size. UI space.
#include <iosfwd>

#include "engine/math/Vector2.h"

namespace sc {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  // The setters of the edges keep the opposite edge where it is.
  float xMin() const { return x; }
  void xMin(float value) {
    width += x - value;
    x = value;
  }
  float xMax() const { return x + width; }
  void xMax(float value) { width = value - x; }
  float yMin() const { return y; }
  void yMin(float value) {
    height += y - value;
    y = value;
  }
  float yMax() const { return y + height; }
  void yMax(float value) { height = value - y; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  Vector2 position() const { return {x, y}; }
  void position(const Vector2& value) {
    x = value.x;
    y = value.y;
  }
  Vector2 size() const { return {width, height}; }
  void size(const Vector2& value) {
    width = value.x;
    height = value.y;
  }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  void center(const Vector2& value) {
    x = value.x - width * 0.5f;
    y = value.y - height * 0.5f;
  }

  // Minimum edges inside, maximum edges outside, so tiled rects never both claim a point.
  // A rect with negative width or height contains nothing.
  bool Contains(const Vector2& point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  // Strict: rects that only share an edge do not overlap.
  bool Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
           other.yMin() < yMax();
  }
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace sc

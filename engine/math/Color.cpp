/*
 * Converts colours between float, byte and HSV form, blends them and prints them. Byte colours are
 * blended by way of Color, so both types share one formula, and ToByte is the single place where
 * floats are narrowed to bytes.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace sc {

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

Color Color::Lerp(const Color& x, const Color& y, float t) {
  return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& x, const Color& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
  h = Mathf::Repeat(h, 1.0f) * 6.0f;
  // The remainder folds a product of exactly 6 back to sector 0. Example: h = 0.5, s = v = 1 gives
  // 3, so sector 3 with f = 0, p = 0, q = 1: cyan.
  int sector = static_cast<int>(h) % 6;
  float f = h - std::floor(h);
  float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
  float hi = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
  float lo = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
  float range = hi - lo;
  v = hi;
  s = hi > 0.0f ? range / hi : 0.0f;
  // Greys have no hue; leaving here also avoids dividing by a zero range.
  if (range <= 0.0f) {
    h = 0.0f;
    return;
  }
  if (hi == c.r) {
    h = (c.g - c.b) / range;
  } else if (hi == c.g) {
    h = 2.0f + (c.b - c.r) / range;
  } else {
    h = 4.0f + (c.r - c.g) / range;
  }
  // Wraps the negative hues of the red branch: magenta (1, 0, 1) gives -1, then -1/6, then about
  // 0.833.
  h = Mathf::Repeat(h / 6.0f, 1.0f);
  if (h >= 1.0f) h = 0.0f;
}

namespace {
std::uint8_t ToByte(float channel) {
  // Clamped first, since a channel above 1 would not fit a byte: 1.5 becomes 255, 0.2 becomes 51.
  return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}
}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) {
  return Color32(Color::Lerp(Color(x), Color(y), t));
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
std::ostream& operator<<(std::ostream& os, const Color32& c) {
  // Cast to int because a stream prints uint8_t as a character.
  return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
            << ')';
}

}  // namespace sc

/*
 * Defines two colour values that convert into each other implicitly, so either can be passed where
 * the other is expected. Going to bytes loses precision and anything outside 0..1, so calculations
 * belong in Color. Its arithmetic works on all four channels, alpha included, and clamps nothing.
 */
#pragma once
// Colours: Color with float channels in 0..1 (values outside are allowed, e.g. for HDR
// tints), and Color32 with byte channels.
#include <cstdint>
#include <iosfwd>

#include "engine/math/Vector4.h"

namespace sc {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default Color is fully transparent, whereas the constructor with three channels makes an
  // opaque one.
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Byte channels / 255.
  Color(const Color32& c);  // NOLINT(runtime/explicit)
  // Conversions to and from Vector4 are explicit, so a vector is not taken for a colour by
  // accident.
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // A warm yellow that reads better on screen than pure (1, 1, 0).
  static constexpr Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return gray(); }

  // Perceived brightness (Rec. 601 weights).
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Largest of r, g and b; alpha is left out. Above 1 for HDR tints.
  float maxColorComponent() const;
  // t clamped to [0, 1]; alpha interpolates too.
  static Color Lerp(const Color& a, const Color& b, float t);
  // A t outside [0, 1] extrapolates: from 0 to 1 at t = 1.5 a channel becomes 1.5.
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  // h, s, v in 0..1; h wraps.
  static Color HSVToRGB(float h, float s, float v);
  // Alpha is ignored. h ends up in [0, 1) and is 0 for greys; v is the largest channel, so it
  // exceeds 1 for HDR colours.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

  Color& operator+=(const Color& o) {
    r += o.r;
    g += o.g;
    b += o.b;
    a += o.a;
    return *this;
  }
  Color& operator-=(const Color& o) {
    r -= o.r;
    g -= o.g;
    b -= o.b;
    a -= o.a;
    return *this;
  }
  // Scales alpha too: opaque white times 0.5 is half-transparent grey. To dim a colour but keep it
  // opaque, restore a afterwards.
  Color& operator*=(float s) {
    r *= s;
    g *= s;
    b *= s;
    a *= s;
    return *this;
  }
};

inline Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Channel by channel, as for a tint: white leaves the other colour unchanged, and alphas multiply,
// so 0.5 and 0.5 give 0.25.
inline Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
inline Color operator*(float s, const Color& c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
// s must not be 0; there is no check, and the channels would become infinite or NaN.
inline Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Approximate, with the vector rule on (r, g, b, a).
inline bool operator==(const Color& x, const Color& y) {
  return static_cast<Vector4>(x) == static_cast<Vector4>(y);
}
inline bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Four bytes, 0 to 255 each. As with Color, the default is transparent and leaving out alpha gives
// opaque.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Channels clamped to 0..1, then scaled to 0..255 and rounded.
  Color32(const Color& c);  // NOLINT(runtime/explicit)

  // t is clamped to [0, 1] and each channel is rounded: 0 to 100 at t = 0.25 gives 25.
  static Color32 Lerp(const Color32& a, const Color32& b, float t);
};

// Exact, unlike the comparison of two Colors.
inline bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

std::ostream& operator<<(std::ostream& os, const Color& c);
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace sc

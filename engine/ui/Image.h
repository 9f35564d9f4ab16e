#pragma once
// A sprite (or a plain rectangle) tinted by the graphic's colour. Filled images show the
// fillAmount fraction: from the left (Horizontal), from the bottom (Vertical) or clockwise
// from the top (Radial360), the way health bars and cooldown dials are drawn.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace sc {

class Image : public Graphic {
  SC_OBJECT(Image, Graphic)

  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  // Defined in the .cpp, after the enum names below.
  static void Reflect(Reflector<Image>& r);

  const Sprite& sprite() const { return sprite_; }
  void sprite(Sprite s) { sprite_ = std::move(s); }
  // Named imageType because type() is the object's reflected type.
  Type imageType() const { return type_; }
  void imageType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void fillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void fillAmount(float value);
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool value) { preserveAspect_ = value; }

  // The part of the rectangle a Horizontal or Vertical fill shows, as fractions of the image
  // rectangle (the whole rectangle for other types).
  Rect filledFraction() const;

 private:
  Sprite sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.f;
  bool preserveAspect_ = false;
};

template <>
struct EnumNames<Image::Type> {
  static constexpr std::pair<Image::Type, const char*> values[] = {{Image::Type::Simple, "Simple"},
                                                                   {Image::Type::Sliced, "Sliced"},
                                                                   {Image::Type::Filled, "Filled"}};
};
template <>
struct EnumNames<Image::FillMethod> {
  static constexpr std::pair<Image::FillMethod, const char*> values[] = {
      {Image::FillMethod::Horizontal, "Horizontal"},
      {Image::FillMethod::Vertical, "Vertical"},
      {Image::FillMethod::Radial360, "Radial360"}};
};

}  // namespace sc

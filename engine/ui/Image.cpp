/*
 * Registers an image's serialized fields and converts its fill settings into the visible part of a
 * unit rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace sc {

void Image::Reflect(Reflector<Image>& r) {
  r.Field("sprite", &Image::sprite_)
      .Field("type", &Image::type_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("preserveAspect", &Image::preserveAspect_);
}

void Image::fillAmount(float value) { fillAmount_ = std::clamp(value, 0.f, 1.f); }

Rect Image::filledFraction() const {
  if (type_ != Type::Filled) return Rect(0, 0, 1, 1);
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      // A fillAmount of 0.25 gives the left quarter: (0, 0, 0.25, 1).
      return Rect(0, 0, fillAmount_, 1);
    case FillMethod::Vertical:
      return Rect(0, 0, 1, fillAmount_);
    case FillMethod::Radial360:
      // A dial's sector is not a rectangle, so the full one is returned.
      break;
  }
  return Rect(0, 0, 1, 1);
}

}  // namespace sc

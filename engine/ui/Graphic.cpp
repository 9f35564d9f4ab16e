/*
 * Works out the drawn color, rectangle and root canvas on request instead of storing them, and
 * reports creation and destruction to the node cache used for hit tests.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiNodeCache.h"

namespace sc {

Graphic::Graphic() { detail::UiStructureChanged(); }
Graphic::~Graphic() { detail::UiStructureChanged(); }

Color Graphic::effectiveColor() const {
  Color c = color_ * tint_;
  // Alpha 0.5 with a white tint under a 0.5 group gives 0.25.
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

}  // namespace sc

#pragma once
// Something drawn on a canvas; the base of Image and Text. A graphic with raycastTarget is
// what the pointer hits (its object, or the nearest pointer receiver above it, gets the
// events). Transparent graphics are hit too: an invisible full-screen image blocks the
// pointer.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sc {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
  SC_OBJECT(Graphic, Behaviour)

  Graphic();
  ~Graphic() override;

  static void Reflect(Reflector<Graphic>& r) {
    r.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
  }

  Color color() const { return color_; }
  void color(const Color& c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool value) { raycastTarget_ = value; }

  // The state tint a selectable applies on top of color (white = none). Run-time only.
  Color tint() const { return tint_; }
  void tint(const Color& c) { tint_ = c; }
  // What is drawn: color x tint, alpha also multiplied by the canvas groups above.
  Color effectiveColor() const;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace sc

#pragma once
// A bar whose handle covers `size` of the track (0..1) at `value` (0..1) along the direction.
// Dragging moves the handle with the pointer; a scroll view wires its bars both ways.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

namespace sc {

class RectTransform;

class Scrollbar : public Selectable {
  SC_OBJECT(Scrollbar, Selectable)

  Event<float> onValueChanged;

  static void Reflect(Reflector<Scrollbar>& r) {
    r.Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_)
        .Field("direction", &Scrollbar::direction_)
        .Field("handleRect", &Scrollbar::handleRect_)
        .Field("onValueChanged", &Scrollbar::onValueChanged);
  }

  float value() const { return value_; }
  // Clamped to 0..1.
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  // Clamped to 0..1.
  void size(float v);
  SlideDirection direction() const { return direction_; }
  void direction(SlideDirection d);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void handleRect(RectTransform* r);

  bool handlesDrag() const override { return true; }
  void OnEnable() override;
  void OnPointerDrag(const PointerEvent& event) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();

  float value_ = 0.f;
  float size_ = 0.2f;
  SlideDirection direction_ = SlideDirection::LeftToRight;
  Ref<RectTransform> handleRect_;
};

}  // namespace sc

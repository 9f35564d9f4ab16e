#pragma once
// A value between minValue and maxValue, shown by a fill rect and a handle rect whose anchors
// follow the normalized value along the slider's direction. Pressing or dragging sets the
// value from the pointer's place in the slider's own rectangle. The value is always clamped,
// and rounded (halves to even) with wholeNumbers; onValueChanged runs when it changes.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

namespace sc {

class RectTransform;

class Slider : public Selectable {
  SC_OBJECT(Slider, Selectable)

  Event<float> onValueChanged;

  static void Reflect(Reflector<Slider>& r) {
    r.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_)
        .Field("onValueChanged", &Slider::onValueChanged);
  }

  float minValue() const { return minValue_; }
  void minValue(float v);
  float maxValue() const { return maxValue_; }
  void maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void wholeNumbers(bool v);
  float value() const { return value_; }
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0..1 between min and max (0 when they are equal).
  float normalizedValue() const;
  void normalizedValue(float t);
  SlideDirection direction() const { return direction_; }
  void direction(SlideDirection d);
  RectTransform* fillRect() const { return fillRect_.get(); }
  void fillRect(RectTransform* r);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void handleRect(RectTransform* r);

  bool handlesDrag() const override { return true; }
  void OnEnable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;

 private:
  void Set(float v, bool notify);
  float Constrain(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEvent& event);

  float minValue_ = 0.f;
  float maxValue_ = 1.f;
  bool wholeNumbers_ = false;
  float value_ = 0.f;
  SlideDirection direction_ = SlideDirection::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

}  // namespace sc

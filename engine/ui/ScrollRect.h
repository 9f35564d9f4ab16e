#pragma once
// A scroll view: a content rect moved inside a viewport rect by dragging, kept inside it
// (clamped movement, no inertia). normalizedPosition is (0, 0) with the content's bottom-left
// corner shown and (1, 1) with its top-right; on an axis where the content fits, the content
// is pinned to the viewport's left (x reads 0) or top (y reads 1). Scroll bars, when given,
// follow the content and move it when dragged. The viewport usually carries a RectMask so that
// scrolled-out items cannot be tapped.
#include "engine/core/Event.h"
#include "engine/ui/PointerReceiver.h"

namespace sc {

class RectTransform;
class Scrollbar;

class ScrollRect : public PointerReceiver {
  SC_OBJECT(ScrollRect, PointerReceiver)

  Event<Vector2> onValueChanged;

  static void Reflect(Reflector<ScrollRect>& r) {
    r.Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar_)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar_)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
  }

  RectTransform* content() const { return content_.get(); }
  void content(RectTransform* r);
  // The scroll view's own rect when none is set.
  RectTransform* viewport() const;
  void viewport(RectTransform* r);
  bool horizontal() const { return horizontal_; }
  void horizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void vertical(bool v) { vertical_ = v; }
  Scrollbar* horizontalScrollbar() const;
  void horizontalScrollbar(Scrollbar* s);
  Scrollbar* verticalScrollbar() const;
  void verticalScrollbar(Scrollbar* s);

  Vector2 normalizedPosition() const;
  // Each coordinate clamped to 0..1; axes where the content fits do not move.
  void normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void horizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void verticalNormalizedPosition(float v) { SetNormalized(1, v); }

  // Lays out the content again (its LayoutGroup, if any), then clamps it into the viewport and
  // updates the scroll bars. Call it after adding or removing items.
  void LayoutRebuild();

  bool handlesDrag() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDrag(const PointerEvent& event) override;

 private:
  void SetNormalized(int axis, float v);
  void Clamp();
  void UpdateScrollbars();
  void Hook(bool on);
  void Shift(Vector2 canvasUnits);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;
  Ref<Scrollbar> hookedBars_[2];
  int hookIds_[2] = {0, 0};
  bool updatingBars_ = false;
};

}  // namespace sc

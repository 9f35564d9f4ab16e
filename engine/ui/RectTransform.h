#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// The engine's Transform is final and every GameObject has one, so UI layout lives in this
// separate component on UI objects. The hierarchy is the GameObject's Transform parent links;
// the Transform's own position, rotation and scale are not used by UI layout. A UI object
// without a RectTransform covers its parent's rectangle.
//
// Layout, per axis: the anchors are fractions of the parent rectangle (equal anchors pin a
// point, different anchors stretch); the object's size is the anchor span plus sizeDelta; the
// pivot (a fraction of the object's own rectangle) sits at the anchor reference point
// (anchor span x pivot) plus anchoredPosition. Units are canvas units: screen pixels divided
// by the canvas's scale factor. The root canvas's rectangle is the whole screen.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sc {

class Canvas;
class RectTransform;
namespace detail {
struct UiNodeCache;
const UiNodeCache& NodeCache(const RectTransform& rt);
}  // namespace detail

class RectTransform : public Component {
  SC_OBJECT(RectTransform, Component)

  RectTransform();
  ~RectTransform() override;

  static void Reflect(Reflector<RectTransform>& r) {
    r.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
  }

  Vector2 anchorMin() const { return anchorMin_; }
  void anchorMin(Vector2 v) { anchorMin_ = v; }
  Vector2 anchorMax() const { return anchorMax_; }
  void anchorMax(Vector2 v) { anchorMax_ = v; }
  Vector2 pivot() const { return pivot_; }
  void pivot(Vector2 v) { pivot_ = v; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void anchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(Vector2 v) { sizeDelta_ = v; }

  // Edges relative to the anchor corners (what an editor shows as left/bottom, right/top).
  Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
  void offsetMin(Vector2 v);
  Vector2 offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
  }
  void offsetMax(Vector2 v);

  // Shorthands: fixed-size box pinned at one anchor point, or stretched over the parent with
  // the given margins.
  void SetAnchored(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
  void SetStretched(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Keeps the anchors, changes sizeDelta so that the rectangle is `size` wide/high.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle relative to the pivot, in canvas units.
  Rect rect() const;
  // This object's rectangle given its parent's rectangle (both in the same space).
  Rect RectInParent(const Rect& parentRect) const;
  // The rectangle in canvas units of the root canvas (origin at the screen's bottom-left).
  Rect canvasRect() const;
  // The rectangle in screen pixels.
  Rect screenRect() const;
  // Screen-pixel corners, z = 0: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;

  // The root canvas above (or on) this object; null when none.
  Canvas* rootCanvas() const;

  // The rectangle of `obj` in canvas units of its root canvas, or the parent's rectangle for an
  // object without a RectTransform (the screen, for an object outside any canvas).
  static Rect CanvasRectOf(const GameObject* obj);

 private:
  friend const detail::UiNodeCache& detail::NodeCache(const RectTransform& rt);
  mutable std::unique_ptr<detail::UiNodeCache> cache_;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.f, 100.f};
};

}  // namespace sc

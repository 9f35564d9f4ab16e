/*
 * Places child rectangles one after another by rewriting their anchors, pivot, position and size.
 * A single cursor runs from the leading padding through the children, and its end value gives the
 * total that is returned and, with fitContent, applied to the group itself.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sc {

void LayoutGroup::Reflect(Reflector<LayoutGroup>& r) {
  r.Field("axis", &LayoutGroup::axis)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("paddingLeft", &LayoutGroup::paddingLeft)
      .Field("paddingRight", &LayoutGroup::paddingRight)
      .Field("paddingTop", &LayoutGroup::paddingTop)
      .Field("paddingBottom", &LayoutGroup::paddingBottom)
      .Field("expandChildren", &LayoutGroup::expandChildren)
      .Field("fitContent", &LayoutGroup::fitContent);
}

float LayoutGroup::Rebuild() {
  const bool vertical = axis == Axis::Vertical;
  float cursor = vertical ? paddingTop : paddingLeft;
  int placed = 0;
  for (Transform* t : transform()->children()) {
    GameObject* child = t->gameObject();
    if (!child->activeSelf()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    // Spacing goes only between placed children, so skipped ones leave no gap.
    if (placed++ > 0) cursor += spacing;
    Vector2 lo = rt->anchorMin(), hi = rt->anchorMax(), pivot = rt->pivot();
    Vector2 pos = rt->anchoredPosition(), size = rt->sizeDelta();
    if (vertical) {
      // Along: pinned to the top edge, pivot at the child's top.
      lo.y = hi.y = 1.f;
      pivot.y = 1.f;
      pos.y = -cursor;
      cursor += size.y;
      if (expandChildren) {
        lo.x = 0.f;
        hi.x = 1.f;
        pivot.x = 0.5f;
        // The child spans the full width, so a negative size insets it. With paddings 10 and 30 in
        // a group 200 wide, the size is 160 and the centre shifts by -10, giving 10 to 170.
        size.x = -(paddingLeft + paddingRight);
        pos.x = (paddingLeft - paddingRight) * 0.5f;
      } else {
        lo.x = hi.x = pivot.x = 0.f;
        pos.x = paddingLeft;
      }
    } else {
      lo.x = hi.x = 0.f;
      pivot.x = 0.f;
      pos.x = cursor;
      cursor += size.x;
      if (expandChildren) {
        lo.y = 0.f;
        hi.y = 1.f;
        pivot.y = 0.5f;
        size.y = -(paddingTop + paddingBottom);
        pos.y = (paddingBottom - paddingTop) * 0.5f;
      } else {
        lo.y = hi.y = pivot.y = 1.f;
        pos.y = -paddingTop;
      }
    }
    rt->anchorMin(lo);
    rt->anchorMax(hi);
    rt->pivot(pivot);
    rt->anchoredPosition(pos);
    rt->sizeDelta(size);
  }
  // Paddings of 10, three children of 50 and spacing 5 give 180; with no children the total is
  // just the two paddings.
  float total = cursor + (vertical ? paddingBottom : paddingRight);
  if (fitContent)
    if (RectTransform* own = GetComponent<RectTransform>())
      own->SetSizeWithCurrentAnchors(vertical ? 1 : 0, total);
  return total;
}

void LayoutGroup::OnEnable() { Rebuild(); }

}  // namespace sc

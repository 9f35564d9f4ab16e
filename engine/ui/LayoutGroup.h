#pragma once
// Lays out the active children (in sibling order) in a row or a column with spacing and
// padding: a column starts at the top, a row at the left. Children keep their size along the
// axis; across it they stretch to the padded width/height with expandChildren, or keep their
// size at the left/top edge without. With fitContent the group's own size along the axis
// becomes the children's total (what a scroll view's content needs). Rebuild runs when the
// group is enabled; call it again after changing the children (ScrollRect::LayoutRebuild does).
#include "engine/core/Behaviour.h"

namespace sc {

class LayoutGroup : public Behaviour {
  SC_OBJECT(LayoutGroup, Behaviour)

  enum class Axis { Horizontal, Vertical };

  static void Reflect(Reflector<LayoutGroup>& r);

  Axis axis = Axis::Vertical;
  float spacing = 0.f;
  float paddingLeft = 0.f;
  float paddingRight = 0.f;
  float paddingTop = 0.f;
  float paddingBottom = 0.f;
  bool expandChildren = true;
  bool fitContent = true;

  // Returns the children's total length along the axis, padding included.
  float Rebuild();

  void OnEnable() override;
};

template <>
struct EnumNames<LayoutGroup::Axis> {
  static constexpr std::pair<LayoutGroup::Axis, const char*> values[] = {
      {LayoutGroup::Axis::Horizontal, "Horizontal"}, {LayoutGroup::Axis::Vertical, "Vertical"}};
};

}  // namespace sc

#pragma once
// Clips its subtree to its own rectangle: parts of children outside it are neither drawn nor
// hit by the pointer (a scroll view's viewport carries one).
#include "engine/core/Behaviour.h"

namespace sc {

class RectMask : public Behaviour {
  SC_OBJECT(RectMask, Behaviour)

  RectMask();
  ~RectMask() override;
};

}  // namespace sc

/*
 * Reports a UI structure change when a mask is created or destroyed.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/detail/UiNodeCache.h"

namespace sc {

RectMask::RectMask() { detail::UiStructureChanged(); }
RectMask::~RectMask() { detail::UiStructureChanged(); }

}  // namespace sc

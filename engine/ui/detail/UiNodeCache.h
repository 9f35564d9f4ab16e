#pragma once
// What the pointer router needs of one UI object, cached on its RectTransform so that a hit
// test does not search components (dynamic casts) on every node of every tap.
//
// The cache is rebuilt when the global structure version moved (any RectTransform, Graphic,
// CanvasGroup or RectMask was created or destroyed) or the object's child list differs from
// the cached one. Enabled and active flags are not cached: they are read on every visit.
#include <cstdint>
#include <vector>

namespace sc {
class CanvasGroup;
class Graphic;
class RectMask;
class RectTransform;
class Transform;
}  // namespace sc

namespace sc::detail {

extern uint64_t g_uiStructureVersion;
inline void UiStructureChanged() { ++g_uiStructureVersion; }

struct UiNodeCache {
  uint64_t version = 0;
  std::vector<Graphic*> graphics;
  std::vector<CanvasGroup*> groups;
  std::vector<RectMask*> masks;
  std::vector<Transform*> childTransforms;
  std::vector<const RectTransform*> childRects;  // null for a child without one
};

// The validated cache of `rt` (rebuilt first when stale).
const UiNodeCache& NodeCache(const RectTransform& rt);

}  // namespace sc::detail

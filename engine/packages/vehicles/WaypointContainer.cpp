/*
 * Answers route queries from one of two sources, picked anew on each call: the listed transforms
 * or the container's children. Destroyed list entries are skipped in the same way everywhere, so
 * count, GetPoint and GetPoints agree on numbering. A list holding only destroyed entries still
 * counts as the source and gives an empty route.
 */
#include "engine/packages/vehicles/WaypointContainer.h"

#include "engine/core/GameObject.h"

namespace sc {

int WaypointContainer::count() const {
  if (!waypoints.empty()) {
    int n = 0;
    for (const Ref<Transform>& w : waypoints) n += w ? 1 : 0;
    return n;
  }
  return transform()->childCount();
}

Vector3 WaypointContainer::GetPoint(int i) const {
  if (!waypoints.empty()) {
    int n = 0;
    for (const Ref<Transform>& w : waypoints) {
      if (!w) continue;
      // Only live entries advance n: for A, destroyed, B, index 1 gives B.
      if (n++ == i) return w->position();
    }
    // An index past the live entries, or a negative one, yields the container's own position.
    return transform()->position();
  }
  if (i < 0 || i >= transform()->childCount()) return transform()->position();
  return transform()->GetChild(i)->position();
}

std::vector<Vector3> WaypointContainer::GetPoints() const {
  std::vector<Vector3> out;
  GetPoints(out);
  return out;
}

void WaypointContainer::GetPoints(std::vector<Vector3>& out) const {
  out.clear();
  if (!waypoints.empty()) {
    for (const Ref<Transform>& w : waypoints)
      if (w) out.push_back(w->position());
    return;
  }
  for (Transform* child : transform()->children()) out.push_back(child->position());
}

float WaypointContainer::length() const {
  const std::vector<Vector3> p = GetPoints();
  float total = 0;
  // Starting at 1 makes a route of no points or one point 0 long.
  for (size_t i = 1; i < p.size(); ++i) total += Vector3::Distance(p[i - 1], p[i]);
  return total;
}

}  // namespace sc

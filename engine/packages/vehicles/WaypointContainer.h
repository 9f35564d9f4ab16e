#pragma once
// A route for AI drivers: the listed waypoint transforms in order or, when the list is empty,
// the container's direct children in sibling order (authoring a route is then just adding
// marker objects under it).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"

namespace sc {

class WaypointContainer : public Behaviour {
  SC_OBJECT(WaypointContainer, Behaviour)

  std::vector<Ref<Transform>> waypoints;

  static void Reflect(Reflector<WaypointContainer>& r) {
    r.Field("waypoints", &WaypointContainer::waypoints);
  }

  int count() const;
  // World position of waypoint i (0 <= i < count()).
  Vector3 GetPoint(int i) const;
  // Every waypoint position, in route order.
  std::vector<Vector3> GetPoints() const;
  // The same into `out` (cleared first), reusing its storage.
  void GetPoints(std::vector<Vector3>& out) const;
  // Length of the route from the first point to the last.
  float length() const;
};

}  // namespace sc

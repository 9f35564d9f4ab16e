#pragma once
// Ready-made objects of the packages, for scenes, templates, tests and benchmarks: a sedan on
// four wheels, a walking capsule character, and a route from a list of points. Each returns the
// main component; its object is created in the scene being built (or the active scene).
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace sc {

class ThirdPersonController;
class Transform;
class VehicleController;
class WaypointContainer;

class PackagePrefabs {
 public:
  // A 1200 kg car: a 1.8 x 0.7 x 4.2 m box body over four 0.35 m wheels, its origin on the
  // ground between the wheels. Front wheels at +z.
  static VehicleController* CreateCar(const std::string& name, const Vector3& position,
                                      const Quaternion& rotation = Quaternion::identity(),
                                      Transform* parent = nullptr);
  // An 80 kg, 1.8 m capsule character with its controller, origin at its feet.
  static ThirdPersonController* CreateWalker(const std::string& name, const Vector3& position,
                                             Transform* parent = nullptr);
  // A route whose waypoints are child objects at `points`.
  static WaypointContainer* CreateRoute(const std::string& name, const std::vector<Vector3>& points,
                                        Transform* parent = nullptr);
  // A static box collider centred on `center` (ground, walls, obstacles).
  static Transform* CreateBlock(const std::string& name, const Vector3& center, const Vector3& size,
                                Transform* parent = nullptr);
};

}  // namespace sc

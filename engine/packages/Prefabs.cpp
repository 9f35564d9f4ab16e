/*
 * Assembles ready-made objects in code: each function creates a root under the given parent, adds
 * its components and returns one of them or the root's transform. CreateCar also builds and wires
 * the child wheels, while CreateWalker leaves the capsule and body to the controller's own Awake.
 * Positions are world positions except for the wheels, which are placed relative to the car.
 */
#include "engine/packages/Prefabs.h"

#include "engine/core/GameObject.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace sc {

VehicleController* PackagePrefabs::CreateCar(const std::string& name, const Vector3& position,
                                             const Quaternion& rotation, Transform* parent) {
  GameObject* car = GameObject::Create(name, parent);
  car->transform()->SetPositionAndRotation(position, rotation);
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass(1200.f);
  rb->angularDrag(0.5f);
  // Well below the body's middle: a car that corners hard leans but stays on its wheels.
  rb->centerOfMass({0.f, 0.45f, 0.f});
  auto* box = car->AddComponent<BoxCollider>();
  // The box spans y 0.45 to 1.15 (0.8 plus and minus half of 0.7), so its underside clears the
  // origin by 0.45 and lies level with the centre of mass.
  box->center({0.f, 0.8f, 0.f});
  box->size({1.8f, 0.7f, 4.2f});
  // Names, places and the wheel assignments below share one index order: front left, front right,
  // rear left, rear right. Reordering one alone would hand the controller the wrong wheels.
  static const char* kNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  static const Vector3 kPlaces[] = {
      {-0.8f, 0.55f, 1.35f}, {0.8f, 0.55f, 1.35f}, {-0.8f, 0.55f, -1.35f}, {0.8f, 0.55f, -1.35f}};
  WheelCollider* wheels[4];
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create(kNames[i], car->transform());
    w->transform()->localPosition(kPlaces[i]);
    wheels[i] = w->AddComponent<WheelCollider>();
    wheels[i]->radius(0.35f);
    wheels[i]->suspensionDistance(0.3f);
  }
  auto* vc = car->AddComponent<VehicleController>();
  vc->frontLeftWheel = wheels[0];
  vc->frontRightWheel = wheels[1];
  vc->rearLeftWheel = wheels[2];
  vc->rearRightWheel = wheels[3];
  return vc;
}

ThirdPersonController* PackagePrefabs::CreateWalker(const std::string& name,
                                                    const Vector3& position, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->position(position);
  return go->AddComponent<ThirdPersonController>();
}

WaypointContainer* PackagePrefabs::CreateRoute(const std::string& name,
                                               const std::vector<Vector3>& points,
                                               Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* wp = GameObject::Create("Waypoint" + std::to_string(i), go->transform());
    // World positions, so an offset of `parent` does not shift the route.
    wp->transform()->position(points[i]);
  }
  return go->AddComponent<WaypointContainer>();
}

Transform* PackagePrefabs::CreateBlock(const std::string& name, const Vector3& center,
                                       const Vector3& size, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->position(center);
  // The size goes to the collider, not to the transform's scale, so children of the block are not
  // stretched.
  go->AddComponent<BoxCollider>()->size(size);
  return go->transform();
}

}  // namespace sc

#pragma once
// Scene queries and global physics settings. Queries see the world as of the last physics step
// (plus colliders added since); call SyncTransforms first to include transforms moved since.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace sc {

class Collider;

class Physics {
 public:
  static constexpr uint32_t AllLayers = ~0u;
  // Everything except layer 2, "Ignore Raycast".
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);

  static Vector3 gravity();
  static void gravity(const Vector3& value);
  // What QueryTriggerInteraction::UseGlobal means (default: true, triggers are hit).
  static bool queriesHitTriggers();
  static void queriesHitTriggers(bool value);

  // Layer collision matrix (symmetric; every pair collides by default).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Pushes transforms moved since the last step into the world now.
  static void SyncTransforms();

  // The first hit along the ray within maxDistance. Colliders containing the origin are not
  // hit. A zero direction hits nothing.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = Mathf::Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider the ray crosses, nearest first (one hit per collider).
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
      uint32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // As RaycastAll, into `results` (cleared first; its storage is reused). Returns the count.
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& results, float maxDistance = Mathf::Infinity,
                             uint32_t layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = Mathf::Infinity,
      uint32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // A few short rays close together (a car's feelers), cast as Raycast casts each one, but with
  // one broadphase query for the box around them all. hits[i] is filled for each ray i that
  // hits; the result has bit i set for it. At most 32 rays; every maxDistance must be finite
  // (a ray that is not takes the plain path).
  struct RayProbe {
    Vector3 origin;
    Vector3 direction;
    float maxDistance = 0.f;
  };
  static uint32_t RaycastGroup(
      const RayProbe* rays, int count, RaycastHit* hits, uint32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Sweeps a sphere of `radius` from origin along direction; the first collider it touches.
  // hit.distance is how far the centre travelled; colliders overlapping the start are skipped.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance = Mathf::Infinity,
                         uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity,
                         uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders whose surface or inside is within `radius` of `center` (touching counts).
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, uint32_t layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // As OverlapSphere, into `results` (cleared first; its storage is reused, so a caller that
  // keeps the vector allocates nothing once it has grown). Returns how many were found.
  static int OverlapSphereNonAlloc(
      const Vector3& center, float radius, std::vector<Collider*>& results,
      uint32_t layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vector3& center, float radius,
                          uint32_t layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace sc

/*
 * Waking builds navigation first, leaving the flag false when no surface is attached, then sleeps
 * the props' bodies, skipping null references.
 */
#include "content/city/CityReady.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Rigidbody.h"

namespace sc::content::city {

void CityReady::Awake() {
  Behaviour::Awake();
  if (auto* surface = GetComponent<NavMeshSurface>()) navigationBuilt_ = surface->BuildNavMesh();
  for (const Ref<Rigidbody>& body : props)
    if (body) body->Sleep();
}

}  // namespace sc::content::city

/*
 * Schedules its object's removal in Start, so later changes to `time` have no effect.
 */
#include "game/combat/DestroyTrail.h"

#include "engine/core/GameObject.h"

namespace sc {

void DestroyTrail::Start() { Destroy(gameObject(), time); }

}  // namespace sc

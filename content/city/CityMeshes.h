#pragma once
// The city's procedural meshes: buildings by shape, props by kind, and the flat pieces of the
// streets. Each call makes a new mesh; the city builder keeps one per shape and shares it.
#include <vector>

#include "content/city/CityPlan.h"
#include "engine/render/Mesh.h"

namespace sc::content::city {

// Sub-meshes of a building: its walls take the facade material, windows the glass, flat roofs
// and roof slopes the roof material, and trim (sills, awnings, signs, roof boxes) a white
// material that shows the vertex colours as they are.
enum BuildingPart : int { kFacade = 0, kGlass = 1, kRoof = 2, kTrim = 3, kBuildingParts = 4 };

// One closed solid per part (walls, each window, each roof box), in the building's own space:
// footprint centred on the origin, standing on y = 0, front toward -z.
MeshPtr BuildingMesh(const BuildingKey& key);

// Sub-meshes of a prop: 0 takes the white material that shows the vertex colours, 1 the
// prop's main material (paint, leaves, water, lamp light), 2 a second one (glass and tyres).
enum PropPart : int { kPropTrim = 0, kPropMain = 1, kPropSecond = 2, kPropParts = 3 };

// A prop standing on y = 0 in its own space, its front toward +z. `variant` picks a shape
// where the kind has several (parked cars); colours come from materials.
MeshPtr PropMesh(PropKind kind, int variant);
int PropShapeCount(PropKind kind);

// Slabs over the given areas, standing on `y` up to y + height, their top edges bevelled (the
// kerb), all in one mesh in world space: static ground pieces of one material draw at once.
// They are open underneath.
MeshPtr SlabsMesh(const std::vector<Area>& areas, float y, float height, float bevel);
// Every marking of the plan in one mesh (sub-mesh 0 white, 1 yellow), in world space.
MeshPtr MarkingsMesh(const CityPlan& plan);
// A flat ring (or disc when `inner` is 0) on y = 0 around the origin.
MeshPtr DiscMesh(float outer, float inner, int sides);
// A flat rectangle on y = 0 centred on the origin, facing up.
MeshPtr PlaneMesh(float width, float depth, float uvScale);

}  // namespace sc::content::city

#pragma once
// The looks of the chairs, the rescue mission and the activity spots: flat-shaded closed solids
// painted with vertex colours (draw them with a white material). Every mesh stands on y = 0
// and faces +z.
#include "engine/render/Mesh.h"

namespace sc::content::activities {

// A swivel office chair on a motor housing: seat, back, arms, column, five-spoke base.
MeshPtr BladeChairMesh();
// The horizontal saw disc under the blade chair, centred on the origin (radius 1.5).
MeshPtr BladeDiscMesh();
// A padded armchair with a jet pod under the seat and a rotor mast behind the back.
MeshPtr FlyingChairMesh();
// The flying chair's two-bladed rotor, centred on the origin, turning about +y.
MeshPtr RotorMesh();
// An ambulance's dressing over the van: light bar, red stripes and crosses.
MeshPtr AmbulanceDressingMesh();
// The hospital at the end of the rescue route: a white block with a red cross sign.
MeshPtr HospitalMesh();
// A row of orange and white road barriers, 1 m deep, `width` wide.
MeshPtr RoadBarrierMesh(float width);
// A spot's ground ring (radius 2) and its floating token: a red cross, or a small chair.
MeshPtr SpotRingMesh();
MeshPtr CrossTokenMesh();

}  // namespace sc::content::activities

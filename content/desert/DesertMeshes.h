#pragma once
// The desert's meshes, built once per process and shared by every placement: flat-shaded
// closed solids in vertex colours (the props material is white), in metres, standing on y 0.
#include <cstdint>

#include "engine/render/Mesh.h"

namespace sc::content::desert {

// Value noise in 0..1, smooth, seeded.
float Noise2(float x, float y, uint32_t seed);
// A hash of `n` in 0..1.
float Hash01(uint32_t n);
// Smooth ease of t in 0..1 (t clamped).
float Smooth01(float t);

// A mesa: a scree slope at the foot, banded cliffs, a flat top.
MeshPtr MesaMesh(float radius, float height, uint32_t seed);
// Boulders, kinds 0..3, about a metre across.
MeshPtr Rock(int kind);
// Saguaros, kinds 0..2 (arms differ), about five metres tall.
MeshPtr Saguaro(int kind);
MeshPtr BarrelCactus();
// Dry scrub, kinds 0..1.
MeshPtr DryBush(int kind);
MeshPtr TelegraphPole();
// The transporter's trailer, split open; about 12 m long.
MeshPtr TrailerWreck();
MeshPtr Crate();
// Dark furrows on the ground from the road's edge to the wreck, in world heights around the
// crash site (placed at the road's centre there).
MeshPtr SkidMarks();
// A filling station gone to ruin: slab, pumps, a fallen canopy, a roofless kiosk.
MeshPtr StationRuin();
MeshPtr StationSign();
// The city on the horizon: some sixty towers in a band 900 m wide.
MeshPtr SkylineMesh();

}  // namespace sc::content::desert

#include "content/activities/ChairsMeshes.h"

#include <cmath>
#include <vector>

#include "content/city/MeshBuilder.h"
#include "engine/math/Mathf.h"

namespace sc::content::activities {
namespace {

using city::MeshBuilder;

constexpr Color kLeather{0.16f, 0.16f, 0.19f};
constexpr Color kStitch{0.85f, 0.22f, 0.18f};
constexpr Color kChrome{0.72f, 0.74f, 0.78f};
constexpr Color kDark{0.22f, 0.23f, 0.26f};
constexpr Color kHazard{0.98f, 0.78f, 0.12f};
constexpr Color kSteel{0.82f, 0.85f, 0.9f};
constexpr Color kVelvet{0.62f, 0.12f, 0.2f};
constexpr Color kGold{0.9f, 0.72f, 0.28f};
constexpr Color kRed{0.86f, 0.12f, 0.12f};
constexpr Color kWhite{0.96f, 0.96f, 0.95f};

Vector3 Polar(float degrees, float radius, float y) {
  const float a = degrees * Mathf::Deg2Rad;
  return {std::sin(a) * radius, y, std::cos(a) * radius};
}

}  // namespace

MeshPtr BladeChairMesh() {
  MeshBuilder b(1);
  // The motor housing the blades turn on, striped like a machine that means it.
  b.Cylinder(0, {0, 0.28f, 0}, Vector3::up(), 0.42f, 0.3f, 16, kDark);
  b.Cylinder(0, {0, 0.58f, 0}, Vector3::up(), 0.36f, 0.06f, 16, kHazard);
  // Five spokes with a caster at the end of each.
  for (int k = 0; k < 5; ++k) {
    const float heading = k * 72.f + 36.f;
    b.TurnedBox(0, Polar(heading, 0.42f, 0.36f), {0.1f, 0.08f, 0.84f}, heading, kChrome);
    b.Cylinder(0, Polar(heading, 0.8f, 0.08f), Vector3::up(), 0.09f, 0.22f, 8, kDark);
  }
  // The gas column and the seat on it.
  b.Cylinder(0, {0, 0.64f, 0}, Vector3::up(), 0.07f, 0.36f, 10, kChrome);
  b.BevelBox(0, {0, 1.06f, 0.02f}, {0.92f, 0.16f, 0.86f}, 0.05f, kLeather);
  b.BevelBox(0, {0, 1.15f, 0.04f}, {0.8f, 0.04f, 0.74f}, 0.015f, kStitch);
  // The back, with a headrest.
  b.Box(0, {0, 1.2f, -0.36f}, {0.12f, 0.22f, 0.1f}, kChrome);
  b.BevelBox(0, {0, 1.62f, -0.44f}, {0.84f, 0.82f, 0.14f}, 0.05f, kLeather);
  b.BevelBox(0, {0, 1.62f, -0.36f}, {0.6f, 0.62f, 0.03f}, 0.01f, kStitch);
  b.BevelBox(0, {0, 2.14f, -0.46f}, {0.5f, 0.2f, 0.12f}, 0.04f, kLeather);
  // Arms on posts.
  for (float side : {-1.f, 1.f}) {
    b.Box(0, {side * 0.42f, 1.26f, 0.02f}, {0.06f, 0.26f, 0.06f}, kChrome);
    b.BevelBox(0, {side * 0.42f, 1.42f, 0.06f}, {0.12f, 0.07f, 0.56f}, 0.02f, kLeather);
  }
  return b.Finish("BladeChair");
}

MeshPtr BladeDiscMesh() {
  MeshBuilder b(1);
  b.Cylinder(0, {0, -0.02f, 0}, Vector3::up(), 1.36f, 0.04f, 32, kSteel);
  // A darker band where the disc is ground, and the hub.
  b.Cylinder(0, {0, -0.025f, 0}, Vector3::up(), 0.9f, 0.05f, 32, Color(0.55f, 0.58f, 0.63f));
  b.Cylinder(0, {0, -0.06f, 0}, Vector3::up(), 0.3f, 0.12f, 16, kHazard);
  // Swept teeth round the rim, their tips painted red.
  for (int k = 0; k < 24; ++k) {
    const float heading = k * 15.f;
    b.TurnedBox(0, Polar(heading, 1.4f, 0), {0.1f, 0.035f, 0.2f}, heading + 35.f, kSteel);
    b.TurnedBox(0, Polar(heading + 3.f, 1.5f, 0), {0.06f, 0.03f, 0.08f}, heading + 35.f, kRed);
  }
  return b.Finish("BladeDisc");
}

MeshPtr FlyingChairMesh() {
  MeshBuilder b(1);
  // The jet pod under the seat, its nozzle glowing at the back.
  b.Cylinder(0, {0, 0.3f, 0.55f}, Vector3::back(), 0.3f, 1.1f, 14, kDark);
  b.Cylinder(0, {0, 0.3f, -0.55f}, Vector3::back(), 0.24f, 0.18f, 14, Color(1.f, 0.55f, 0.15f));
  b.Cylinder(0, {0, 0.3f, 0.55f}, Vector3::forward(), 0.22f, 0.12f, 14, kGold);
  // Gold legs standing on skids.
  for (float side : {-1.f, 1.f}) {
    for (float z : {-0.38f, 0.38f})
      b.Cylinder(0, {side * 0.42f, 0.06f, z}, Vector3::up(), 0.05f, 0.5f, 8, kGold);
    b.BevelBox(0, {side * 0.42f, 0.04f, 0}, {0.1f, 0.08f, 1.2f}, 0.02f, kGold);
  }
  // A deep seat, a high winged back and rolled arms, all in velvet.
  b.BevelBox(0, {0, 0.68f, 0.04f}, {1.1f, 0.3f, 0.96f}, 0.08f, kVelvet);
  b.BevelBox(0, {0, 0.86f, 0.1f}, {0.82f, 0.12f, 0.78f}, 0.05f, Color(0.74f, 0.18f, 0.26f));
  b.BevelBox(0, {0, 1.38f, -0.4f}, {1.06f, 1.1f, 0.2f}, 0.08f, kVelvet);
  for (float side : {-1.f, 1.f}) {
    b.BevelBox(0, {side * 0.5f, 1.05f, 0.06f}, {0.18f, 0.42f, 0.9f}, 0.07f, kVelvet);
    b.BevelBox(0, {side * 0.5f, 1.62f, -0.33f}, {0.16f, 0.42f, 0.22f}, 0.06f, kVelvet);
  }
  // Gold piping along the top of the back and the mast of the rotor behind it.
  b.BevelBox(0, {0, 1.95f, -0.4f}, {1.0f, 0.06f, 0.22f}, 0.02f, kGold);
  b.Cylinder(0, {0, 1.9f, -0.56f}, Vector3::up(), 0.06f, 0.75f, 8, kChrome);
  b.Cylinder(0, {0, 2.6f, -0.56f}, Vector3::up(), 0.14f, 0.1f, 12, kDark);
  return b.Finish("FlyingChair");
}

MeshPtr RotorMesh() {
  MeshBuilder b(1);
  b.Cylinder(0, {0, -0.04f, 0}, Vector3::up(), 0.16f, 0.1f, 12, kGold);
  for (float heading : {0.f, 180.f}) {
    b.TurnedBox(0, Polar(heading, 1.05f, 0), {0.22f, 0.03f, 1.9f}, heading + 6.f, kDark);
    b.TurnedBox(0, Polar(heading, 1.95f, 0.001f), {0.23f, 0.035f, 0.14f}, heading + 6.f, kRed);
  }
  return b.Finish("Rotor");
}

MeshPtr AmbulanceDressingMesh() {
  MeshBuilder b(1);
  // The light bar on the cab roof: red and blue lamps either side of a white middle.
  b.BevelBox(0, {0, 2.22f, 1.05f}, {1.5f, 0.12f, 0.36f}, 0.03f, kDark);
  b.BevelBox(0, {-0.45f, 2.33f, 1.05f}, {0.5f, 0.12f, 0.3f}, 0.03f, kRed);
  b.BevelBox(0, {0.45f, 2.33f, 1.05f}, {0.5f, 0.12f, 0.3f}, 0.03f, Color(0.15f, 0.35f, 0.95f));
  b.BevelBox(0, {0, 2.32f, 1.05f}, {0.34f, 0.1f, 0.28f}, 0.02f, kWhite);
  // Red stripes along both sides and a cross on each side and on the roof.
  for (float side : {-1.f, 1.f}) {
    b.Box(0, {side * 1.005f, 1.0f, 0}, {0.02f, 0.18f, 4.6f}, kRed);
    b.Box(0, {side * 1.005f, 1.55f, -0.9f}, {0.02f, 0.6f, 0.2f}, kRed);
    b.Box(0, {side * 1.005f, 1.55f, -0.9f}, {0.021f, 0.2f, 0.6f}, kRed);
  }
  b.Box(0, {0, 2.18f, -1.0f}, {0.7f, 0.02f, 0.22f}, kRed);
  b.Box(0, {0, 2.18f, -1.0f}, {0.22f, 0.021f, 0.7f}, kRed);
  return b.Finish("AmbulanceDressing");
}

MeshPtr HospitalMesh() {
  MeshBuilder b(1);
  const Color wall{0.93f, 0.94f, 0.95f}, glass{0.32f, 0.52f, 0.68f}, trim{0.55f, 0.72f, 0.82f};
  b.Box(0, {0, 5.f, 0}, {22.f, 10.f, 12.f}, wall);
  b.Box(0, {0, 10.15f, 0}, {22.4f, 0.3f, 12.4f}, trim);
  // Two floors of windows on the side facing the road (+z) and a glass entrance.
  for (int floor = 0; floor < 2; ++floor)
    for (int k = 0; k < 6; ++k)
      b.Box(0, {-8.75f + k * 3.5f, 4.2f + floor * 3.4f, 6.02f}, {2.2f, 1.6f, 0.06f}, glass);
  b.Box(0, {0, 1.4f, 6.03f}, {4.f, 2.8f, 0.08f}, glass);
  // The canopy over the ambulance bay.
  b.Box(0, {0, 3.05f, 7.6f}, {7.f, 0.2f, 3.4f}, trim);
  for (float x : {-3.2f, 3.2f}) b.Box(0, {x, 1.5f, 9.f}, {0.2f, 2.9f, 0.2f}, wall);
  // The sign on the roof: a red cross on a white board.
  b.Box(0, {0, 12.2f, 0}, {0.3f, 4.f, 4.f}, kWhite);
  b.Box(0, {0.16f, 12.2f, 0}, {0.06f, 3.f, 0.9f}, kRed);
  b.Box(0, {0.16f, 12.2f, 0}, {0.061f, 0.9f, 3.f}, kRed);
  b.Box(0, {-0.16f, 12.2f, 0}, {0.06f, 3.f, 0.9f}, kRed);
  b.Box(0, {-0.16f, 12.2f, 0}, {0.061f, 0.9f, 3.f}, kRed);
  return b.Finish("Hospital");
}

MeshPtr RoadBarrierMesh(float width) {
  MeshBuilder b(1);
  const Color orange{0.98f, 0.45f, 0.08f};
  const int blocks = std::max(1, static_cast<int>(std::round(width / 1.5f)));
  const float each = width / blocks;
  for (int k = 0; k < blocks; ++k) {
    const float x = -width / 2 + each * (k + 0.5f);
    const Color c = k % 2 ? kWhite : orange;
    b.BevelBox(0, {x, 0.45f, 0}, {each - 0.06f, 0.9f, 0.7f}, 0.08f, c);
    b.Box(0, {x, 0.62f, 0}, {each - 0.04f, 0.14f, 0.72f}, k % 2 ? orange : kWhite);
  }
  return b.Finish("RoadBarrier");
}

MeshPtr SpotRingMesh() {
  MeshBuilder b(1);
  const Color glow{1.f, 0.86f, 0.3f};
  for (int k = 0; k < 24; ++k) {
    const float heading = k * 15.f;
    b.TurnedBox(0, Polar(heading, 2.f, 0.03f), {0.4f, 0.06f, 0.18f}, heading + 90.f, glow);
  }
  return b.Finish("SpotRing");
}

MeshPtr CrossTokenMesh() {
  MeshBuilder b(1);
  b.Cylinder(0, {0, 0, -0.06f}, Vector3::forward(), 0.6f, 0.12f, 20, kWhite);
  b.Box(0, {0, 0, 0}, {0.26f, 0.8f, 0.16f}, kRed);
  b.Box(0, {0, 0, 0}, {0.8f, 0.26f, 0.161f}, kRed);
  return b.Finish("CrossToken");
}

}  // namespace sc::content::activities

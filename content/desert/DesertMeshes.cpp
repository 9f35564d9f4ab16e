/*
 * Builds the desert's props and skyline as procedural meshes, and supplies the hash and noise that
 * these shapes and the terrain both draw on. Each builder feeds lathes, boxes, cylinders, quads or
 * lofts to a MeshBuilder and takes the result from Finish; all but the mesa keep it in a function
 * static, so later calls return the same shared mesh. Variation comes from Hash01 with fixed
 * seeds, so shapes repeat from run to run. The skid marks read the road and ground functions of
 * DesertWorld.h to follow the terrain. The caches take no lock, so the builders expect calls from
 * one thread.
 */
#include "content/desert/DesertMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/city/MeshBuilder.h"
#include "content/desert/DesertWorld.h"
#include "engine/math/Mathf.h"

namespace sc::content::desert {

using city::LoftBand;
using city::LoftCap;
using city::LoftRing;
using city::MeshBuilder;

// Mixes the bits in wrapping unsigned arithmetic, then keeps the low 24, which a float holds
// exactly. The largest result is 16777215/16777216, so it stays below 1 and an index such as int(r
// * 4) cannot reach 4.
float Hash01(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return static_cast<float>(n & 0xffffffu) / 16777216.f;
}

// The slope is zero at both ends, so pieces joined there meet without a crease. For t = 0.25 the
// result is 0.0625 * 2.5 = 0.156.
float Smooth01(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// Blends the hashes of the four lattice corners around the point. Neighbouring cells share
// corners, so the surface has no steps at whole coordinates.
float Noise2(float x, float y, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  // Taken from floor, not by truncation, so cells keep the same size and direction across zero.
  // The corner hash then casts to unsigned, where negative cells wrap in a defined way.
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = Smooth01(x - fx), ty = Smooth01(y - fy);
  auto at = [&](int i, int j) {
    return Hash01(static_cast<uint32_t>(i) * 73856093u ^ static_cast<uint32_t>(j) * 19349663u ^
                  seed * 83492791u);
  };
  const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * tx) * (1.f - ty) + (c + (d - c) * tx) * ty;
}

namespace {

const Color kCactus(0.30f, 0.45f, 0.24f);
const Color kCactusDark(0.24f, 0.37f, 0.2f);
const Color kWood(0.55f, 0.40f, 0.25f);
const Color kRust(0.55f, 0.30f, 0.18f);

// One horizontal outline, with each point pushed in or out by at most half of wobble: 0.14 gives
// factors from 0.93 to 1.07. The hash takes the seed and point index but not the height, so rings
// of one seed bulge at the same angles and stack into continuous ridges.
LoftRing Ring(int points, float radius, float y, uint32_t seed, float wobble) {
  LoftRing r;
  r.y = y;
  for (int i = 0; i < points; ++i) {
    const float a = static_cast<float>(i) / points * 360.f * Mathf::Deg2Rad;
    const float k = 1.f + wobble * (Hash01(seed * 131u + static_cast<uint32_t>(i)) - 0.5f);
    r.points.emplace_back(std::cos(a) * radius * k, std::sin(a) * radius * k);
  }
  return r;
}

}  // namespace

// Lofts seven rings from foot to top, which need six bands between them: one of scree and five
// strata. The cliff rings shrink from 0.955 to 0.775 of the radius, and BuildDesertWorld's rim
// point relies on that top size. The shape depends on free arguments, so nothing is cached and
// each call builds a new mesh.
MeshPtr MesaMesh(float radius, float height, uint32_t seed) {
  constexpr int kPoints = 13;
  const Color strata[] = {Color(0.72f, 0.40f, 0.24f), Color(0.82f, 0.55f, 0.36f),
                          Color(0.63f, 0.33f, 0.21f), Color(0.86f, 0.64f, 0.45f),
                          Color(0.70f, 0.43f, 0.28f)};
  std::vector<LoftRing> rings;
  std::vector<LoftBand> bands;
  rings.push_back(Ring(kPoints, radius * 1.32f, 0.f, seed, 0.14f));
  rings.push_back(Ring(kPoints, radius * 1.02f, height * 0.22f, seed, 0.12f));
  const int layers = 5;
  for (int k = 1; k <= layers; ++k) {
    const float t = static_cast<float>(k) / layers;
    // Cliffs: nearly vertical, each stratum stepping in a little.
    rings.push_back(
        Ring(kPoints, radius * (1.0f - 0.045f * k), height * (0.22f + 0.78f * t), seed, 0.1f));
  }
  bands.push_back({[](int) { return 0; }, Color(0.78f, 0.55f, 0.38f)});  // scree
  // Adding the seed rotates the colour order, so seed 1 starts at strata[1] and seed 2 at
  // strata[2].
  for (int k = 0; k < layers; ++k) bands.push_back({[](int) { return 0; }, strata[(k + seed) % 5]});
  MeshBuilder b(1, 6.f);
  b.Loft(rings, bands, {-1, Color::white()}, {0, Color(0.74f, 0.52f, 0.34f)});
  return b.Finish("Mesa");
}

MeshPtr Rock(int kind) {
  static MeshPtr cache[4];
  // Clamped before the cache is indexed, so an out-of-range kind yields the nearest valid rock.
  kind = std::clamp(kind, 0, 3);
  if (cache[kind]) return cache[kind];
  MeshBuilder b(1, 1.f);
  const uint32_t s = 500u + static_cast<uint32_t>(kind) * 17u;
  const Color c = Color::Lerp(Color(0.55f, 0.36f, 0.25f), Color(0.70f, 0.52f, 0.38f), Hash01(s));
  std::vector<Vector2> profile = {{0.f, 0.f},
                                  {0.55f + 0.1f * Hash01(s + 1), 0.05f},
                                  {0.6f + 0.1f * Hash01(s + 2), 0.35f + 0.1f * Hash01(s + 3)},
                                  {0.35f + 0.1f * Hash01(s + 4), 0.75f + 0.2f * Hash01(s + 5)},
                                  {0.f, 0.85f + 0.25f * Hash01(s + 6)}};
  // The profile starts and ends at radius 0, which closes the solid at bottom and top. Kinds 0 to
  // 3 get 5, 6, 7 and 5 sides.
  b.Lathe(0, Vector3::zero(), profile, 5 + kind % 3, c, 18.f + 9.f * kind);
  // Kinds 1 and 3 carry a second, darker block leaning against the first.
  if (kind % 2 == 1) {
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
      const float x = (i & 1) ? 0.45f : -0.45f, y = (i & 2) ? 0.55f : 0.f,
                  z = (i & 4) ? 0.4f : -0.4f;
      // Bits 0, 1 and 2 of i choose the x, y and z side, the corner order used for the other
      // hexahedra here too. The height jitter multiplies y, so the bottom corners stay at 0 and
      // the block keeps its footing.
      corners[i] = Vector3(x + 0.55f + 0.12f * Hash01(s + 10 + i),
                           y * (0.8f + 0.3f * Hash01(s + 20 + i)), z + 0.12f * Hash01(s + 30 + i));
    }
    b.Hexahedron(0, corners, Color::Lerp(c, Color(0.45f, 0.3f, 0.22f), 0.4f));
  }
  cache[kind] = b.Finish("Rock");
  return cache[kind];
}

namespace {

// A cylinder closed by a dome that adds 0.85 of the radius to the length, so the smallest saguaro
// trunk tops out at 4.2 + 0.31 = 4.51 m.
void Column(MeshBuilder& b, const Vector3& base, float radius, float length, const Color& c) {
  b.Cylinder(0, base, Vector3::up(), radius, length, 9, c);
  b.Lathe(0, base + Vector3(0, length, 0),
          {{radius, 0.f}, {radius * 0.7f, radius * 0.55f}, {0.f, radius * 0.85f}}, 9, c);
}

void Arm(MeshBuilder& b, const Vector3& trunk, float side, float out, float up, float radius) {
  const Vector3 dir(side, 0, 0);
  b.Cylinder(0, trunk, dir, radius, out, 8, kCactusDark);
  // The upright starts half a radius before the end of the level piece and one radius below its
  // axis, so the two overlap at the elbow and show no gap.
  Column(b, trunk + dir * (out - radius * 0.5f) - Vector3(0, radius, 0), radius, up, kCactus);
}

}  // namespace

// Arms accumulate with the kind: 0 has one on +x, 1 adds one on -x, and 2 adds a third toward +z.
MeshPtr Saguaro(int kind) {
  static MeshPtr cache[3];
  kind = std::clamp(kind, 0, 2);
  if (cache[kind]) return cache[kind];
  MeshBuilder b(1, 1.f);
  const float h = 4.2f + 0.8f * kind;
  Column(b, Vector3::zero(), 0.36f, h, kCactus);
  if (kind >= 0) Arm(b, Vector3(0.2f, h * 0.45f, 0), 1.f, 0.9f, 1.5f, 0.22f);
  if (kind >= 1) Arm(b, Vector3(-0.2f, h * 0.58f, 0), -1.f, 0.8f, 1.2f, 0.2f);
  if (kind == 2) {
    // Built by hand because Arm reaches only along x; the upright is again set back and lowered to
    // cover the elbow.
    b.Cylinder(0, Vector3(0, h * 0.7f, 0.2f), Vector3::forward(), 0.18f, 0.7f, 8, kCactusDark);
    Column(b, Vector3(0, h * 0.7f - 0.15f, 0.8f), 0.18f, 0.9f, kCactus);
  }
  cache[kind] = b.Finish("Saguaro");
  return cache[kind];
}

MeshPtr BarrelCactus() {
  static MeshPtr mesh;
  if (mesh) return mesh;
  MeshBuilder b(1, 1.f);
  b.Lathe(0, Vector3::zero(),
          {{0.f, 0.f}, {0.32f, 0.02f}, {0.42f, 0.25f}, {0.38f, 0.55f}, {0.2f, 0.72f}, {0.f, 0.76f}},
          12, Color(0.36f, 0.50f, 0.27f));
  for (int k = 0; k < 4; ++k) {
    const float a = k * 90.f * Mathf::Deg2Rad;
    // The box bottom is at 0.78 - 0.04 = 0.74, exactly the height of the sloping crown at radius
    // 0.1, so the blossoms sit on it.
    b.Box(0, Vector3(std::cos(a) * 0.1f, 0.78f, std::sin(a) * 0.1f), Vector3(0.1f, 0.08f, 0.1f),
          Color(0.95f, 0.62f, 0.2f));
  }
  mesh = b.Finish("BarrelCactus");
  return mesh;
}

MeshPtr DryBush(int kind) {
  static MeshPtr cache[2];
  kind = std::clamp(kind, 0, 1);
  if (cache[kind]) return cache[kind];
  MeshBuilder b(1, 1.f);
  const Color c = kind == 0 ? Color(0.52f, 0.44f, 0.28f) : Color(0.45f, 0.46f, 0.30f);
  b.Lathe(0, Vector3::zero(),
          {{0.f, 0.f}, {0.45f, 0.1f}, {0.55f, 0.35f}, {0.3f, 0.6f}, {0.f, 0.65f}}, 7, c, 25.f);
  for (int k = 0; k < 5; ++k) {
    const float a = (k * 72.f + kind * 30.f) * Mathf::Deg2Rad;
    // The twigs lean about 31 degrees from upright and end near y 0.87, so they stick out of the
    // 0.65 high body.
    const Vector3 dir = Vector3(std::cos(a) * 0.6f, 1.f, std::sin(a) * 0.6f).normalized();
    b.Cylinder(0, Vector3(0, 0.1f, 0), dir, 0.035f, 0.9f, 4, Color(0.40f, 0.32f, 0.22f));
  }
  cache[kind] = b.Finish("DryBush");
  return cache[kind];
}

MeshPtr TelegraphPole() {
  static MeshPtr mesh;
  if (mesh) return mesh;
  MeshBuilder b(1, 1.f);
  const Color wood(0.36f, 0.27f, 0.2f);
  b.Cylinder(0, Vector3::zero(), Vector3::up(), 0.14f, 8.5f, 6, wood);
  b.Box(0, Vector3(0, 7.9f, 0), Vector3(2.2f, 0.16f, 0.16f), wood);
  // The insulators start at 7.98, the top face of the crossarm (7.9 plus half of 0.16).
  for (float x : {-0.9f, -0.3f, 0.3f, 0.9f})
    b.Cylinder(0, Vector3(x, 7.98f, 0), Vector3::up(), 0.05f, 0.22f, 5, Color(0.62f, 0.7f, 0.66f));
  mesh = b.Finish("TelegraphPole");
  return mesh;
}

MeshPtr TrailerWreck() {
  static MeshPtr mesh;
  if (mesh) return mesh;
  MeshBuilder b(1, 1.f);
  const Color side(0.72f, 0.45f, 0.22f), inner(0.38f, 0.28f, 0.2f);
  b.Box(0, Vector3(0, 0.5f, 0), Vector3(2.6f, 0.3f, 11.f), Color(0.25f, 0.22f, 0.2f));
  // One wall still stands, the other has peeled away and lies open on the sand.
  b.Box(0, Vector3(-1.25f, 1.9f, 0.5f), Vector3(0.12f, 2.6f, 10.f), side);
  // The fallen wall is a slab 2.4 m wide and 0.12 thick, starting 0.05 outside the 1.3 m half
  // width of the chassis.
  Vector3 fallen[8];
  for (int i = 0; i < 8; ++i)
    fallen[i] = Vector3((i & 1) ? 3.75f : 1.35f, (i & 2) ? 0.52f : 0.4f, (i & 4) ? 5.2f : -4.0f);
  b.Hexahedron(0, fallen, side);
  b.Box(0, Vector3(0, 1.9f, -5.4f), Vector3(2.6f, 2.6f, 0.12f), inner);
  for (float z : {-4.2f, 3.6f})
    for (float x : {-1.f, 1.f})
      b.Cylinder(0, Vector3(x * 1.15f, 0.45f, z), Vector3::right(), 0.45f, 0.3f, 10,
                 Color(0.12f, 0.12f, 0.12f));
  mesh = b.Finish("TrailerWreck");
  return mesh;
}

MeshPtr Crate() {
  static MeshPtr mesh;
  if (mesh) return mesh;
  MeshBuilder b(1, 1.f);
  // Centred on the origin, so its underside is at y -0.45 and a placement has to lift it by that
  // half height.
  b.BevelBox(0, Vector3::zero(), Vector3(1.f, 0.9f, 1.f), 0.06f, kWood);
  // The band is 0.04 wider than the crate, so it stands 0.02 proud on each side and does not share
  // its faces.
  b.Box(0, Vector3(0, 0, 0), Vector3(1.04f, 0.14f, 1.04f), Color(0.36f, 0.26f, 0.17f));
  mesh = b.Finish("Crate");
  return mesh;
}

MeshPtr SkidMarks() {
  static MeshPtr mesh;
  if (mesh) return mesh;
  MeshBuilder b(1, 1.f);
  // From the road's edge, bending into the wreck (local x, z around the road centre).
  const float z0 = 40.f;
  // z0 has to equal kCrashZ in DesertWorld.cpp, where the mesh is placed at this same road centre;
  // otherwise the heights sampled here would belong to other ground.
  const float x0 = RoadX(z0);
  for (float lane : {-0.9f, 0.9f}) {
    for (int k = 0; k < 10; ++k) {
      const float t0 = k / 10.f, t1 = (k + 1) / 10.f;
      auto at = [&](float t, float across) {
        const float lx = 1.f + t * 11.f + across;
        const float lz = -26.f + t * 30.f + across * 0.4f;
        // y is a world height, lifted 0.05 off the ground to avoid flickering against it, while x
        // and z are local. Along t the centre line runs from (1, -26) to (12, 4), ending 2 m short
        // of the wreck point at (12, 6).
        return Vector3(lx, GroundHeight(x0 + lx, z0 + lz) + 0.05f, lz);
      };
      const float w = 0.28f;
      const Vector3 a = at(t0, lane - w), bb = at(t1, lane - w), c = at(t1, lane + w),
                    d = at(t0, lane + w);
      b.Quad(0, a, bb, c, d, Color(0.5f, 0.36f, 0.24f));
    }
  }
  mesh = b.Finish("SkidMarks");
  return mesh;
}

MeshPtr StationRuin() {
  static MeshPtr mesh;
  if (mesh) return mesh;
  MeshBuilder b(1, 3.f);
  const Color slab(0.76f, 0.72f, 0.64f), wall(0.86f, 0.80f, 0.68f), stripe(0.66f, 0.2f, 0.16f);
  b.Box(0, Vector3(0, 0.15f, 0), Vector3(16.f, 0.3f, 12.f), slab);
  // Kiosk: three walls, roofless, one broken low.
  b.Box(0, Vector3(4.5f, 1.8f, 5.2f), Vector3(6.f, 3.3f, 0.3f), wall);
  // The walls start at y 0.15, inside the 0.3 m slab, so no gap shows. This one rises to 3.45, the
  // broken one opposite to 1.85.
  b.Box(0, Vector3(7.4f, 1.8f, 3.2f), Vector3(0.3f, 3.3f, 4.f), wall);
  b.Box(0, Vector3(1.6f, 1.0f, 3.2f), Vector3(0.3f, 1.7f, 4.f), wall);
  b.Box(0, Vector3(4.5f, 3.1f, 5.0f), Vector3(6.f, 0.4f, 0.1f), stripe);
  // Pumps on their island.
  b.Box(0, Vector3(-3.f, 0.45f, -1.f), Vector3(5.f, 0.3f, 1.2f), slab);
  for (float x : {-4.3f, -1.7f}) {
    b.BevelBox(0, Vector3(x, 1.25f, -1.f), Vector3(0.7f, 1.4f, 0.5f), 0.05f, stripe);
    b.Box(0, Vector3(x, 1.5f, -0.72f), Vector3(0.45f, 0.35f, 0.06f), Color(0.2f, 0.22f, 0.24f));
  }
  // The canopy: one pillar stands, the roof slab has slid down to the slab on the far side.
  b.Cylinder(0, Vector3(-5.5f, 0.3f, -1.f), Vector3::up(), 0.22f, 4.8f, 8, wall);
  b.Cylinder(0, Vector3(0.4f, 0.3f, -1.f), Vector3::up(), 0.22f, 1.6f, 8, wall);
  Vector3 roof[8];
  for (int i = 0; i < 8; ++i) {
    const float x = (i & 1) ? 1.8f : -6.5f;
    const float z = (i & 4) ? 2.0f : -4.0f;
    // The roof falls along x, its underside going from 5.1 at x -6.5 to 0.5 at x 1.8, just above
    // the slab top at 0.3. Bit 1 adds the 0.45 thickness.
    const float y = ((i & 1) ? 0.5f : 5.1f) + ((i & 2) ? 0.45f : 0.f);
    roof[i] = Vector3(x, y, z);
  }
  b.Hexahedron(0, roof, wall);
  mesh = b.Finish("StationRuin");
  return mesh;
}

MeshPtr StationSign() {
  static MeshPtr mesh;
  if (mesh) return mesh;
  MeshBuilder b(1, 1.f);
  b.Cylinder(0, Vector3::zero(), Vector3::up(), 0.18f, 7.5f, 8, Color(0.5f, 0.5f, 0.52f));
  b.BevelBox(0, Vector3(0, 7.6f, 0), Vector3(3.2f, 1.8f, 0.35f), 0.1f, Color(0.82f, 0.24f, 0.18f));
  // The pale panel is on the -z face alone, so the heading given at placement decides who can read
  // the sign.
  b.Box(0, Vector3(0, 7.6f, -0.2f), Vector3(2.6f, 0.5f, 0.08f), Color(0.95f, 0.9f, 0.78f));
  mesh = b.Finish("StationSign");
  return mesh;
}

MeshPtr SkylineMesh() {
  static MeshPtr mesh;
  if (mesh) return mesh;
  MeshBuilder b(1, 9.f);
  for (int k = 0; k < 64; ++k) {
    // The hash series start 100 apart and k stays below 64, so position, height, size and colour
    // never share a hash input.
    const float x = -450.f + 900.f * Hash01(3000u + k);
    const float z = 160.f * (Hash01(3100u + k) - 0.5f);
    // Tallest in the middle, as a downtown.
    const float centre = 1.f - std::min(1.f, std::fabs(x) / 480.f);
    // At x 0 the height lies between 95 and 185 m; at the ends of the band it falls to between
    // about 39 and 44.
    const float h = 35.f + 150.f * centre * (0.4f + 0.6f * Hash01(3200u + k));
    const float w = 18.f + 22.f * Hash01(3300u + k), d = 18.f + 20.f * Hash01(3400u + k);
    const Color c =
        Color::Lerp(Color(0.42f, 0.46f, 0.56f), Color(0.62f, 0.64f, 0.70f), Hash01(3500u + k));
    b.Box(0, Vector3(x, h * 0.5f, z), Vector3(w, h, d), c);
    // Passing 120 m needs a centre factor above 0.567, so stepped tops and masts appear only
    // within about 208 m of the middle.
    if (h > 120.f) {
      b.Box(0, Vector3(x, h + 12.f, z), Vector3(w * 0.6f, 24.f, d * 0.6f), c);
      b.Cylinder(0, Vector3(x, h + 24.f, z), Vector3::up(), 0.8f, 30.f, 6,
                 Color(0.35f, 0.37f, 0.42f));
    }
  }
  mesh = b.Finish("Skyline");
  return mesh;
}

}  // namespace sc::content::desert

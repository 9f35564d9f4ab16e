// Street furniture, trees, parked cars and the flat pieces of the streets: chunky, bevelled,
// toy-like shapes in a few colours each.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/city/CityMeshes.h"
#include "content/city/MeshBuilder.h"

namespace sc::content::city {
namespace {

// Turns prop kinds and plan data into meshes built from simple solids and flat faces. PropMesh
// makes a builder with kPropParts sub-meshes, hands it to one of the shape functions above it, and
// finishes the result; those functions only append solids, standing on y = 0. Parts in kPropMain
// and kPropSecond are painted white, while kPropTrim parts carry their own colours. The slabs,
// markings, disc and plane at the end each use a builder of their own, and apart from the slabs
// they are single faces seen from above.
constexpr float kPi = 3.14159265f;

Color Grey(float v) { return {v, v, v, 1}; }
const Color kPole{0.24f, 0.27f, 0.31f};
const Color kWood{0.66f, 0.45f, 0.27f};
const Color kBark{0.45f, 0.31f, 0.2f};

// Both lamps share the foot. The park lamp stacks pole, collar, white lantern and roof on the
// axis, while the street lamp carries its light out on an arm.
void Lamp(MeshBuilder& b, bool park) {
  b.Cylinder(kPropTrim, {0, 0, 0}, Vector3::up(), 0.2f, 0.45f, 8, kPole);
  if (park) {
    b.Cylinder(kPropTrim, {0, 0.45f, 0}, Vector3::up(), 0.07f, 3.1f, 8, kPole);
    b.BevelBox(kPropTrim, {0, 3.62f, 0}, {0.42f, 0.14f, 0.42f}, 0.03f, kPole);
    b.Box(kPropMain, {0, 3.96f, 0}, {0.34f, 0.52f, 0.34f}, Color::white());
    b.Lathe(kPropTrim, {0, 4.22f, 0}, {{0.3f, 0}, {0.28f, 0.06f}, {0.f, 0.28f}}, 8, kPole);
    return;
  }
  b.Cylinder(kPropTrim, {0, 0.45f, 0}, Vector3::up(), 0.09f, 5.2f, 8, kPole);
  // An arm reaching over the road (+z) with the light under its head.
  b.Box(kPropTrim, {0, 5.55f, 0.7f}, {0.12f, 0.12f, 1.5f}, kPole);
  // The head covers z 1.15 to 1.95, so it swallows the end of the arm at 1.45. Its underside is at
  // 5.55 - 0.11 = 5.44, exactly where the top of the light box below begins.
  b.BevelBox(kPropTrim, {0, 5.55f, 1.55f}, {0.42f, 0.22f, 0.8f}, 0.05f, kPole);
  b.Box(kPropMain, {0, 5.41f, 1.55f}, {0.3f, 0.06f, 0.6f}, Color::white());
}

// The sitter faces +z: the uprights and back planks stand on the -z side.
void Bench(MeshBuilder& b) {
  for (float x : {-0.75f, 0.75f}) {
    b.Box(kPropTrim, {x, 0.21f, 0.05f}, {0.08f, 0.42f, 0.5f}, kPole);
    b.Box(kPropTrim, {x, 0.62f, -0.2f}, {0.08f, 0.42f, 0.08f}, kPole);
  }
  // Planks 0.14 deep at a pitch of 0.17 leave 3 cm slots; the back planks below leave 6 cm.
  for (int k = 0; k < 3; ++k)
    b.BevelBox(kPropTrim, {0, 0.46f, 0.22f - k * 0.17f}, {1.8f, 0.07f, 0.14f}, 0.02f, kWood);
  for (int k = 0; k < 2; ++k)
    b.BevelBox(kPropTrim, {0, 0.66f + k * 0.2f, -0.25f}, {1.8f, 0.14f, 0.06f}, 0.02f, kWood);
}

void Hydrant(MeshBuilder& b) {
  const Color red{0.86f, 0.16f, 0.13f};
  b.Cylinder(kPropTrim, {0, 0, 0}, Vector3::up(), 0.2f, 0.1f, 10, red);
  b.Cylinder(kPropTrim, {0, 0.1f, 0}, Vector3::up(), 0.15f, 0.5f, 10, red);
  b.Lathe(kPropTrim, {0, 0.6f, 0}, {{0.17f, 0}, {0.17f, 0.05f}, {0.1f, 0.16f}, {0.f, 0.22f}}, 10,
          red);
  // The side outlets start at 0.14, just under the barrel's radius of 0.15, and reach out to 0.24.
  // The wider one on +z marks the front.
  b.Cylinder(kPropTrim, {0.14f, 0.38f, 0}, Vector3::right(), 0.07f, 0.1f, 8, Grey(0.85f));
  b.Cylinder(kPropTrim, {-0.14f, 0.38f, 0}, Vector3::left(), 0.07f, 0.1f, 8, Grey(0.85f));
  b.Cylinder(kPropTrim, {0, 0.38f, 0.14f}, Vector3::forward(), 0.09f, 0.1f, 8, Grey(0.85f));
}

void Bin(MeshBuilder& b) {
  const Color green{0.2f, 0.52f, 0.34f};
  // Neither end of this profile has radius 0, so the bin is a tapered solid, not a hollow shell;
  // the lid overhangs its top by 3 cm.
  b.Lathe(kPropTrim, {0, 0, 0}, {{0.26f, 0}, {0.3f, 0.85f}}, 10, green);
  b.Lathe(kPropTrim, {0, 0.85f, 0}, {{0.33f, 0}, {0.33f, 0.06f}, {0.f, 0.16f}}, 10, Grey(0.3f));
}

void TrafficLight(MeshBuilder& b) {
  b.Cylinder(kPropTrim, {0, 0, 0}, Vector3::up(), 0.18f, 0.3f, 8, kPole);
  b.Cylinder(kPropTrim, {0, 0.3f, 0}, Vector3::up(), 0.08f, 2.9f, 8, kPole);
  // The head faces the junction (+z), yellow with a black face plate.
  const Color yellow{0.96f, 0.78f, 0.18f};
  // The layers stack along z and must move together: the housing ends at 0.20, the plate fills
  // 0.20 to 0.23, and the lights run from 0.23 to 0.27.
  b.BevelBox(kPropTrim, {0, 3.55f, 0.05f}, {0.4f, 1.1f, 0.3f}, 0.05f, yellow);
  b.Box(kPropTrim, {0, 3.55f, 0.215f}, {0.32f, 1.0f, 0.03f}, Grey(0.1f));
  // Listed from top to bottom: the loop lowers each light by 0.33 from 3.88, which centres the
  // middle one on the head at 3.55.
  const Color lights[3] = {{1.f, 0.2f, 0.15f}, {1.f, 0.72f, 0.1f}, {0.25f, 0.95f, 0.4f}};
  for (int k = 0; k < 3; ++k)
    b.Cylinder(kPropTrim, {0, 3.88f - k * 0.33f, 0.23f}, Vector3::forward(), 0.11f, 0.04f, 10,
               lights[k]);
  b.Box(kPropTrim, {0, 3.55f, -0.13f}, {0.16f, 0.6f, 0.06f}, Grey(0.1f));
}

// The car points along +z. The cabin is two hexahedra, glass and then roof, with the roof's
// corners derived from the glass so that they stay joined when the proportions change.
void Car(MeshBuilder& b, int shape) {
  // shape 0: a rounded hatchback; 1: a boxy van.
  const bool van = shape == 1;
  const float len = van ? 4.4f : 3.9f, width = 1.8f;
  b.BevelBox(kPropMain, {0, 0.62f, 0}, {width, 0.62f, len}, 0.16f, Color::white());
  // The cabin: glass sides under a painted roof.
  const float c0 = van ? -1.9f : -1.35f, c1 = van ? 1.0f : 0.75f;
  const float top = van ? 1.95f : 1.5f;
  const float slope = van ? 0.15f : 0.35f;
  // Corner bits follow Hexahedron: 1 is +x, 2 is the top, 4 is the front.
  Vector3 g[8];
  for (int i = 0; i < 8; ++i) {
    const float x = (i & 1 ? 0.5f : -0.5f) * (width - 0.16f - ((i & 2) ? 0.14f : 0.f));
    const float y = (i & 2) ? top - 0.12f : 0.93f;
    // The windscreen leans 1.5 times as far as the rear window. On the hatchback the front edge
    // goes from 0.75 at the bottom to 0.225 at the top, the rear edge from -1.35 to -1.0.
    const float z = (i & 4) ? c1 - ((i & 2) ? slope * 1.5f : 0.f) : c0 + ((i & 2) ? slope : 0.f);
    g[i] = {x, y, z};
  }
  b.Hexahedron(kPropSecond, g, Color::white());
  Vector3 r[8];
  for (int i = 0; i < 8; ++i) {
    // Takes the upper glass corner on the same side and end, whichever level i is on: 0 and 2 both
    // give g[2], 5 and 7 both give g[7]. The roof therefore starts on the outline where the glass
    // stops, 0.12 below the top.
    r[i] = g[(i & 5) | 2];
    r[i].y = (i & 2) ? top : top - 0.12f;
    // Only the upper corners are drawn in, which tapers the roof's edges.
    if (i & 2) {
      r[i].x *= 0.96f;
      r[i].z += (i & 4) ? -0.05f : 0.05f;
    }
  }
  b.Hexahedron(kPropMain, r, Color::white());
  for (int k = 0; k < 4; ++k) {
    // A cylinder grows from its base toward +x, so the left wheel starts at its outer face and the
    // right one at its inner face. With width 1.8 they span -1.02 to -0.78 and 0.78 to 1.02,
    // mirror images.
    const float x = (k & 1) ? width * 0.5f - 0.12f : -width * 0.5f - 0.12f;
    const float z = (k & 2) ? len * 0.5f - 0.8f : -len * 0.5f + 0.8f;
    b.Cylinder(kPropSecond, {x, 0.36f, z}, Vector3::right(), 0.36f, 0.24f, 12, Color::white());
    // Hub caps just proud of the tyres' outer faces.
    b.Cylinder(kPropTrim, {x + ((k & 1) ? 0.2f : -0.01f), 0.36f, z}, Vector3::right(), 0.18f, 0.05f,
               10, Grey(0.85f));
  }
  for (float side : {-1.f, 1.f}) {
    b.Box(kPropTrim, {side * 0.6f, 0.72f, len * 0.5f + 0.01f}, {0.38f, 0.16f, 0.04f},
          {1.f, 0.95f, 0.75f});
    b.Box(kPropTrim, {side * 0.64f, 0.74f, -len * 0.5f - 0.01f}, {0.3f, 0.14f, 0.04f},
          {0.9f, 0.12f, 0.1f});
  }
  b.Box(kPropTrim, {0, 0.4f, len * 0.5f + 0.03f}, {width - 0.1f, 0.16f, 0.08f}, Grey(0.25f));
  b.Box(kPropTrim, {0, 0.4f, -len * 0.5f - 0.03f}, {width - 0.1f, 0.16f, 0.08f}, Grey(0.25f));
}

void Tree(MeshBuilder& b) {
  b.Cylinder(kPropTrim, {0, 0, 0}, Vector3::up(), 0.2f, 2.4f, 7, kBark);
  // The crown starts at a point at 1.9, inside the trunk, and is already 1.5 wide in radius where
  // the trunk ends at 2.4, so the trunk's top is hidden.
  b.Lathe(kPropMain, {0, 1.9f, 0},
          {{0.f, 0}, {1.5f, 0.5f}, {2.2f, 1.3f}, {2.1f, 2.3f}, {1.4f, 3.1f}, {0.f, 3.6f}}, 9,
          Color::white(), 0.2f);
}

void Conifer(MeshBuilder& b) {
  b.Cylinder(kPropTrim, {0, 0, 0}, Vector3::up(), 0.22f, 1.4f, 7, kBark);
  // Each row is base height, radius and tier height. The tiers span 1.2 to 3.4, 2.5 to 4.5 and 3.7
  // to 5.5, so each begins below the tip of the one under it. The base height doubles as the
  // twist, giving each tier a different turn.
  const float tiers[3][3] = {{1.2f, 2.1f, 2.2f}, {2.5f, 1.6f, 2.f}, {3.7f, 1.1f, 1.8f}};
  for (const auto& t : tiers)
    b.Lathe(kPropMain, {0, t[0], 0}, {{t[1], 0}, {t[1] * 0.9f, 0.2f}, {0.f, t[2]}}, 8,
            Color::white(), t[0]);
}

void Bush(MeshBuilder& b) {
  b.Cylinder(kPropTrim, {0, 0, 0}, Vector3::up(), 1.f, 0.08f, 8, {0.36f, 0.27f, 0.19f});
  b.Lathe(kPropMain, {0, 0.08f, 0}, {{0.9f, 0}, {1.25f, 0.45f}, {1.1f, 0.95f}, {0.f, 1.3f}}, 8,
          Color::white(), 0.3f);
}

void Fountain(MeshBuilder& b) {
  const Color stone = Grey(0.86f);
  // The basin: a low wall round the water, which is the basin's top.
  LoftRing r;
  std::vector<LoftRing> rings;
  auto ring = [&](float radius, float y) {
    LoftRing out;
    out.y = y;
    for (int k = 0; k < 12; ++k) {
      // The half step puts the corners at 15, 45, 75 degrees and so on, with flat sides facing the
      // axes. The angle grows from +x toward +z, the order LoftRing requires.
      const float t = (k + 0.5f) * 2 * kPi / 12;
      out.points.push_back({std::cos(t) * radius, std::sin(t) * radius});
    }
    return out;
  };
  // The outline climbs the outer wall to 0.6, crosses the rim at that height, then drops inside to
  // 0.35. The top cap closes this last ring, so it becomes the water, 0.25 below the rim.
  rings = {ring(3.3f, 0), ring(3.3f, 0.6f), ring(2.9f, 0.6f), ring(2.9f, 0.35f)};
  const LoftBand band{[](int) { return static_cast<int>(kPropTrim); }, stone};
  b.Loft(rings, {band, band, band}, {kPropTrim, stone}, {kPropMain, Color::white()});
  b.Cylinder(kPropTrim, {0, 0.35f, 0}, Vector3::up(), 0.35f, 1.3f, 10, stone);
  b.Lathe(kPropTrim, {0, 1.65f, 0}, {{0.3f, 0}, {1.2f, 0.35f}, {1.2f, 0.5f}, {0.f, 0.5f}}, 12,
          stone);
  b.Lathe(kPropMain, {0, 2.15f, 0}, {{0.35f, 0}, {0.12f, 0.6f}, {0.f, 0.75f}}, 8, Color::white());
}

// The mouth lies at z = 0 and the frame runs back to z = -d.
void Goal(MeshBuilder& b) {
  const Color white = Grey(0.97f);
  const float w = 5.f, h = 2.f, d = 1.6f, t = 0.12f;
  for (float x : {-w * 0.5f, w * 0.5f}) {
    b.Box(kPropTrim, {x, h * 0.5f, 0}, {t, h, t}, white);
    b.Box(kPropTrim, {x, h * 0.5f - 0.2f, -d}, {t * 0.7f, h - 0.4f, t * 0.7f}, Grey(0.8f));
    b.Box(kPropTrim, {x, 0.04f, -d * 0.5f}, {t * 0.7f, 0.08f, d - t}, Grey(0.8f));
    b.Box(kPropTrim, {x, h - 0.2f, -d * 0.5f - t * 0.5f}, {t * 0.7f, t * 0.7f, d - t * 0.5f},
          Grey(0.8f));
  }
  // The bar rests on the posts and is one thickness longer than w, so its ends are flush with
  // their outer sides at x = 2.56 and -2.56.
  b.Box(kPropTrim, {0, h + t * 0.5f, 0}, {w + t, t, t}, white);
  b.Box(kPropTrim, {0, h - 0.2f, -d}, {w - t * 0.7f, t * 0.7f, t * 0.7f}, Grey(0.8f));
  b.Box(kPropTrim, {0, 0.04f, -d}, {w - t * 0.7f, 0.08f, t * 0.7f}, Grey(0.8f));
}

void Planter(MeshBuilder& b) {
  b.BevelBox(kPropTrim, {0, 0.3f, 0}, {2.2f, 0.6f, 2.2f}, 0.08f, Grey(0.78f));
  b.Box(kPropTrim, {0, 0.61f, 0}, {1.9f, 0.02f, 1.9f}, {0.36f, 0.26f, 0.18f});
  b.Cylinder(kPropTrim, {0, 0.62f, 0}, Vector3::up(), 0.14f, 1.6f, 7, kBark);
  b.Lathe(kPropMain, {0, 1.7f, 0}, {{0.f, 0}, {1.1f, 0.4f}, {1.3f, 1.f}, {0.9f, 1.7f}, {0.f, 2.f}},
          8, Color::white());
}

}  // namespace

// Must agree with the variant % 2 choices in PropMesh; kinds with a count of 1 ignore the variant
// there.
int PropShapeCount(PropKind kind) {
  return kind == PropKind::ParkedCar ? 2 : (kind == PropKind::Lamp ? 2 : 1);
}

MeshPtr PropMesh(PropKind kind, int variant) {
  MeshBuilder b(kPropParts, 1.f);
  // The switch has no default, so a kind without a case adds no solids and keeps this name.
  const char* name = "Prop";
  switch (kind) {
    case PropKind::Lamp:
      Lamp(b, variant % 2 == 1);
      name = variant % 2 ? "ParkLamp" : "StreetLamp";
      break;
    case PropKind::Bench:
      Bench(b);
      name = "Bench";
      break;
    case PropKind::Hydrant:
      Hydrant(b);
      name = "Hydrant";
      break;
    case PropKind::Bin:
      Bin(b);
      name = "Bin";
      break;
    case PropKind::TrafficLight:
      TrafficLight(b);
      name = "TrafficLight";
      break;
    case PropKind::ParkedCar:
      Car(b, variant % 2);
      name = variant % 2 ? "Van" : "Hatchback";
      break;
    case PropKind::Tree:
      Tree(b);
      name = "Tree";
      break;
    case PropKind::Conifer:
      Conifer(b);
      name = "Conifer";
      break;
    case PropKind::Bush:
      Bush(b);
      name = "Bush";
      break;
    case PropKind::Fountain:
      Fountain(b);
      name = "Fountain";
      break;
    case PropKind::Goal:
      Goal(b);
      name = "Goal";
      break;
    case PropKind::Planter:
      Planter(b);
      name = "Planter";
      break;
  }
  return b.Finish(name);
}

// Puts all areas into one mesh with one sub-mesh. Each slab rises straight to height - bevel, then
// slopes in by bevel over the last bevel of height, a 45 degree edge.
MeshPtr SlabsMesh(const std::vector<Area>& areas, float y, float height, float bevel) {
  MeshBuilder b(1, 2.f);
  const LoftBand kerb{[](int) { return 0; }, Grey(0.9f)};
  const LoftBand top{[](int) { return 0; }, Color::white()};
  for (const Area& a : areas) {
    const float hw = a.width() * 0.5f, hd = a.depth() * 0.5f;
    auto ring = [&](float inset, float at) {
      LoftRing r;
      r.y = y + at;
      // Corners are cut by 5 cm, giving every ring eight points as Loft needs. Half the width and
      // half the depth must exceed bevel + c, or the points of the upper ring cross over.
      const float c = 0.05f, x = hw - inset, z = hd - inset, cx = a.cx(), cz = a.cz();
      r.points = {{cx - x + c, cz - z}, {cx + x - c, cz - z}, {cx + x, cz - z + c},
                  {cx + x, cz + z - c}, {cx + x - c, cz + z}, {cx - x + c, cz + z},
                  {cx - x, cz + z - c}, {cx - x, cz - z + c}};
      return r;
    };
    // Open underneath: the face would lie on the surface below and fight it for the pixels.
    b.Loft({ring(0, 0), ring(0, height - bevel), ring(bevel, height)}, {kerb, top}, {-1},
           {0, Color::white()});
  }
  return b.Finish("Slabs");
}

MeshPtr MarkingsMesh(const CityPlan& plan) {
  MeshBuilder b(2, 1.f);
  for (const MarkingPlan& m : plan.markings) {
    const float rad = m.heading * kPi / 180.f;
    // Heading 0 gives f = +z and r = +x; heading 90 gives f = +x and r = -z. Both lie flat, so a
    // marking keeps the height of its centre.
    const Vector3 f{std::sin(rad), 0, std::cos(rad)};
    const Vector3 r{f.z, 0, -f.x};
    const Vector3 hl = f * (m.length * 0.5f), hw = r * (m.width * 0.5f);
    const int sub = m.yellow ? 1 : 0;
    const Color white = Color::white();
    // Seen from above: corners wound so the face looks up.
    if (m.arrow) {
      // The tip is at the heading end, and the base spans the full width at the other.
      b.Triangle(sub, m.center + hl, m.center - hl + hw, m.center - hl - hw, white);
    } else {
      b.Quad(sub, m.center - hl - hw, m.center + hl - hw, m.center + hl + hw, m.center - hl + hw,
             white);
    }
  }
  return b.Finish("Markings");
}

// A flat ring facing up, or a full disc when inner is 0. Then both inner corners of a segment fall
// on the centre, so a triangle replaces the quad that would have a zero-length edge.
MeshPtr DiscMesh(float outer, float inner, int sides) {
  MeshBuilder b(1, 4.f);
  for (int k = 0; k < sides; ++k) {
    const float t0 = k * 2 * kPi / sides, t1 = (k + 1) * 2 * kPi / sides;
    const Vector3 o0{std::cos(t0) * outer, 0, std::sin(t0) * outer};
    const Vector3 o1{std::cos(t1) * outer, 0, std::sin(t1) * outer};
    const Vector3 i0{std::cos(t0) * inner, 0, std::sin(t0) * inner};
    const Vector3 i1{std::cos(t1) * inner, 0, std::sin(t1) * inner};
    if (inner > 0)
      b.Quad(0, i0, i1, o1, o0, Color::white());
    else
      b.Triangle(0, i0, o1, o0, Color::white());
  }
  return b.Finish("Disc");
}

MeshPtr PlaneMesh(float width, float depth, float uvScale) {
  MeshBuilder b(1, uvScale);
  const float hw = width * 0.5f, hd = depth * 0.5f;
  // Going from -z to +z along the -x side first makes the face look up; the reverse order would
  // turn it down.
  b.Quad(0, {-hw, 0, -hd}, {-hw, 0, hd}, {hw, 0, hd}, {hw, 0, -hd}, Color::white());
  return b.Finish("Plane");
}

}  // namespace sc::content::city

/*
 * Builds the desert scene under one root: sky and light, terrain and road, mesas, scattered rocks
 * and plants, poles, the crash site, a filling station and the skyline. RoadX and GroundHeight are
 * pure functions that describe the land, and the terrain, the road strip and the props sample
 * them, so a change there moves everything together. A Builder creates the objects and counts
 * them, and writes the places that the caller needs into DesertInfo. Scatter is hashed from fixed
 * seeds, so the layout is the same on each build.
 */
#include "content/desert/DesertWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/city/MeshBuilder.h"
#include "content/desert/DesertMeshes.h"
#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace sc::content::desert {
namespace {

using city::MeshBuilder;

// ---- the ground ----

float Road(float z) { return 0.9f + 1.4f * std::sin(z / 230.f) + 0.6f * std::sin(z / 97.f); }

float DuneField(float x, float z) {
  // The wind blows along +x: long crests across it, bent and broken by slow noise, with a
  // gentle windward slope and a steeper lee side (the crest sits late in each wave).
  const float bend = 45.f * Noise2(x * 0.0035f, z * 0.0035f, 3) + 30.f * std::sin(z * 0.009f);
  const float phase = (x + bend) * 0.02f;
  // Subtracting floor keeps the wave in 0..1 for negative phases too, so dunes west of the origin
  // have the same shape.
  const float wave = phase - std::floor(phase);
  // Both branches give 1 at the crest and 0 at the trough, so the height has no step where they
  // meet or where the wave repeats.
  const float profile = wave < 0.72f ? Smooth01(wave / 0.72f) : Smooth01((1.f - wave) / 0.28f);
  const float strength = 0.55f + 0.45f * Noise2(x * 0.006f + 7.f, z * 0.006f, 5);
  float h = 8.5f * profile * strength;
  // Cross dunes and hummocks.
  h += 3.2f * Noise2(x * 0.012f, z * 0.012f, 11) + 1.1f * Noise2(x * 0.05f, z * 0.05f, 13);
  return h;
}

// The flat of the crash site beside the road.
constexpr float kCrashZ = 40.f;

}  // namespace

// The road's centre line as x for a given z. It has one x for each z, so it can never turn back on
// itself, and it stays within 22 m of x 0.
float RoadX(float z) { return 16.f * std::sin(z / 170.f) + 6.f * std::sin(z / 61.f + 1.f); }

// Blends three heights: the road's own level, the dunes, and the level floor of the crash site,
// which is applied last and so overrides both. Whatever stands on the ground should take its y
// from here, since the terrain mesh samples this same function.
float GroundHeight(float x, float z) {
  const float fromRoad = std::fabs(x - RoadX(z));
  // Further out the flat strip widens, so a coarse grid far away does not bury the road.
  const float flat = 6.5f + 0.018f * std::fabs(z - kCrashZ);
  // Zero inside the strip and one at 2 * flat + 24 from the centre line. At the crash site flat is
  // 6.5, so full dunes begin 37 m out. Inside the strip the ratio is negative, so the blend
  // depends on SmoothStep clamping.
  const float w = Mathf::SmoothStep(0.f, 1.f, (fromRoad - flat) / (flat + 24.f));
  float h = Road(z) * (1.f - w) + (Road(z) * 0.4f + DuneField(x, z)) * w;
  // The crash site: a wide hollow the transporter skidded into.
  const float dx = x - (RoadX(kCrashZ) + 10.f), dz = z - kCrashZ;
  const float site = std::sqrt(dx * dx + dz * dz);
  // Level within 14 m of the site's centre and untouched beyond 40 m. The centre is 10 m from the
  // road, so the road at kCrashZ lies on the level part as well.
  const float s = Mathf::SmoothStep(0.f, 1.f, (site - 14.f) / 26.f);
  h = (Road(kCrashZ) - 0.05f) * (1.f - s) + h * s;
  return h;
}

namespace {

// Sample lines of the height field: dense where the cameras look, coarse toward the horizon.
std::vector<float> Lines(float from, float to, float denseFrom, float denseTo) {
  // Returns ascending coordinates from `from` to `to`. It expects from < to; otherwise the result
  // is the single value `to`.
  std::vector<float> out;
  float v = from;
  while (v < to) {
    out.push_back(v);
    const float d = v < denseFrom ? denseFrom - v : (v > denseTo ? v - denseTo : 0.f);
    // The step depends on the distance from the dense range: 3 m inside, then 6, 14 and 28 m. It
    // is chosen at the current line, so the first 3 m step may begin up to 6 m inside the range.
    v += d <= 0.f ? 3.f : (d < 250.f ? 6.f : (d < 600.f ? 14.f : 28.f));
  }
  // The end is added separately because the steps rarely land on it; the loop stops below it, so
  // it is never doubled.
  out.push_back(to);
  return out;
}

// Expects a unit normal. The tints are laid over each other in order, so lee shade and grit also
// darken the crests.
Color SandColor(float x, float z, float h, const Vector3& normal) {
  // Crests bleached by the sun, hollows and lee faces a deeper ochre, scattered darker grit.
  const float crest = std::clamp(h / 11.f, 0.f, 1.f);
  // Lee slopes fall toward +x, so their normals have a positive x. The shade is full from 0.4 and
  // absent on windward slopes.
  const float lee = std::clamp(normal.x * 2.5f, 0.f, 1.f);
  const float grit = Noise2(x * 0.08f, z * 0.08f, 17);
  Color c = Color::Lerp(Color(0.80f, 0.58f, 0.36f), Color(0.95f, 0.80f, 0.58f), crest);
  c = Color::Lerp(c, Color(0.72f, 0.48f, 0.30f), 0.35f * lee);
  c = Color::Lerp(c, Color(0.66f, 0.52f, 0.40f),
                  0.25f * Mathf::SmoothStep(0.f, 1.f, (grit - 0.55f) * 3.f));
  c.a = 1.f;
  return c;
}

// Samples GroundHeight on an uneven grid, one row of x values for each z. Vertex (i, j) is at j *
// nx + i, and the normals, colours and triangles all rely on that order.
MeshPtr TerrainMesh() {
  const std::vector<float> xs = Lines(-1000.f, 1000.f, -150.f, 170.f);
  const std::vector<float> zs = Lines(-450.f, 1700.f, -60.f, 260.f);
  const size_t nx = xs.size(), nz = zs.size();
  std::vector<Vector3> pos, nor;
  std::vector<Color> col;
  std::vector<Vector2> uv;
  pos.reserve(nx * nz);
  for (float z : zs)
    for (float x : xs) pos.emplace_back(x, GroundHeight(x, z), z);
  nor.resize(pos.size());
  for (size_t j = 0; j < nz; ++j) {
    for (size_t i = 0; i < nx; ++i) {
      const float x = xs[i], z = zs[j];
      const float e = 1.5f;
      const float hx = GroundHeight(x + e, z) - GroundHeight(x - e, z);
      const float hz = GroundHeight(x, z + e) - GroundHeight(x, z - e);
      // Central differences over 3 m, scaled by 2e instead of divided by it. They come from the
      // height function and not the triangles, so shading does not change with the grid spacing. A
      // rise of 3 m over those 3 m gives (-0.71, 0.71, 0).
      nor[j * nx + i] = Vector3(-hx, 2.f * e, -hz).normalized();
    }
  }
  col.reserve(pos.size());
  uv.reserve(pos.size());
  for (size_t k = 0; k < pos.size(); ++k) {
    // Needs the finished normals for the lee shade, so this loop has to follow the one above.
    col.push_back(SandColor(pos[k].x, pos[k].z, pos[k].y, nor[k]));
    // The ripples run across the wind, so along z on the texture's v.
    uv.emplace_back(pos[k].z / 7.f, pos[k].x / 7.f);
  }
  std::vector<int> tris;
  tris.reserve((nx - 1) * (nz - 1) * 6);
  for (size_t j = 0; j + 1 < nz; ++j) {
    for (size_t i = 0; i + 1 < nx; ++i) {
      const int a = static_cast<int>(j * nx + i), b = static_cast<int>((j + 1) * nx + i);
      const int c = b + 1, d = a + 1;
      // Both triangles wind so that their cross product points up, like the normals; RoadMesh uses
      // the same order.
      tris.insert(tris.end(), {a, b, c, a, c, d});
    }
  }
  auto mesh = std::make_shared<Mesh>("Dunes");
  mesh->vertices(std::move(pos));
  mesh->normals(std::move(nor));
  mesh->colors(std::move(col));
  mesh->uv(std::move(uv));
  mesh->triangles(std::move(tris));
  return mesh;
}

// The road as one strip over the ground, kerb to kerb across u, along v: sand drifts over its
// edges here and there (vertex colours), and it thins out into the haze near the city.
MeshPtr RoadMesh(float fromZ, float toZ) {
  // Half the width. It has to stay below the 6.5 m minimum of the level strip in GroundHeight,
  // because each cross-section takes one height from its centre.
  constexpr float kHalf = 4.2f;
  std::vector<Vector3> pos, nor;
  std::vector<Color> col;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  float v = 0.f;
  Vector3 prev;
  for (float z = fromZ; z <= toZ; z += 3.f) {
    const float x = RoadX(z);
    // The samples are 1 m apart in z, so the difference already is the slope. (1, 0, -dxdz) is
    // then at right angles to the road's direction.
    const float dxdz = (RoadX(z + 0.5f) - RoadX(z - 0.5f));
    const Vector3 side = Vector3(1.f, 0.f, -dxdz).normalized() * kHalf;
    const Vector3 c(x, GroundHeight(x, z) + 0.12f, z);
    // Texture length follows the distance travelled, one repeat per 14 m, so bends and slopes do
    // not stretch it. The first section has no predecessor and keeps v at 0.
    if (!pos.empty()) v += Vector3::Distance(c, prev) / 14.f;
    prev = c;
    const float drift = Mathf::SmoothStep(0.f, 1.f, (Noise2(z * 0.03f, 1.f, 23) - 0.45f) * 3.f);
    for (int s = 0; s < 2; ++s) {
      pos.push_back(c + (s == 0 ? side * -1.f : side));
      nor.emplace_back(0.f, 1.f, 0.f);
      uv.emplace_back(static_cast<float>(s), v);
      // Side 0 is the -x edge, which faces the wind, so it takes the full drift and the other edge
      // 0.4 of it.
      const float sandy = s == 0 ? drift : drift * 0.4f;
      col.push_back(Color::Lerp(Color(0.78f, 0.72f, 0.64f), Color(0.88f, 0.70f, 0.48f), sandy));
    }
    const int n = static_cast<int>(pos.size());
    // Each section adds a left and a right vertex, so the first quad is possible from the second
    // section on.
    if (n >= 4) {
      const int l0 = n - 4, r0 = n - 3, l1 = n - 2, r1 = n - 1;
      tris.insert(tris.end(), {l0, l1, r1, l0, r1, r0});
    }
  }
  auto mesh = std::make_shared<Mesh>("DesertRoad");
  mesh->vertices(std::move(pos));
  mesh->normals(std::move(nor));
  mesh->colors(std::move(col));
  mesh->uv(std::move(uv));
  mesh->triangles(std::move(tris));
  return mesh;
}

// Creates objects under one root and keeps what the steps share: the two prop materials and the
// object count. It can go out of scope after the build, as the renderers hold the materials by
// shared pointer.
class Builder {
 public:
  explicit Builder(Transform* root) : root_(root) {
    props_ = std::make_shared<Material>("DesertProps");
    props_->smoothness = 0.08f;
    concrete_ = std::make_shared<Material>("DesertConcrete");
    concrete_->mainTexture = "concrete";
    concrete_->textureWorldSize = 4.f;
    concrete_->smoothness = 0.1f;
  }

  // Position and heading are world values even when a group is given, so a group that has been
  // moved, such as the filling station's, does not shift its children. A null parent means the
  // root.
  GameObject* Place(const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                    const Vector3& at, float heading, float scale, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : root_);
    go->transform()->position(at);
    go->transform()->rotation(Quaternion::Euler(0, heading, 0));
    go->transform()->localScale(Vector3(scale, scale, scale));
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>()->sharedMaterials = {material};
    ++objects;
    return go;
  }

  Transform* Group(const std::string& name) {
    ++objects;
    return GameObject::Create(name, root_)->transform();
  }

  void Ground() {
    auto sand = std::make_shared<Material>("Sand");
    sand->mainTexture = "sand";
    sand->smoothness = 0.04f;
    GameObject* dunes = Place("Dunes", TerrainMesh(), sand, Vector3::zero(), 0, 1);
    dunes->GetComponent<MeshRenderer>()->castShadows = false;
    auto asphalt = std::make_shared<Material>("DesertAsphalt");
    asphalt->mainTexture = "asphalt";
    asphalt->smoothness = 0.1f;
    // The strip ends at z 1330, where Skyline reads RoadX to line up the city.
    GameObject* road = Place("Road", RoadMesh(-260.f, 1330.f), asphalt, Vector3::zero(), 0, 1);
    road->GetComponent<MeshRenderer>()->castShadows = false;
  }

  // Places the mesas with their fallen blocks, and takes the rim and foot points for info from the
  // first entry of the table.
  void Mesas(DesertInfo& info) {
    Transform* group = Group("Mesas");
    struct Spot {
      float x, z, radius, height;
      uint32_t seed;
    };
    // The first is the one the antagonist comes over; the rest frame the valley and line the
    // horizon, lower as they go so the city stays in view.
    const Spot spots[] = {
        {-78, 150, 40, 36, 1},   {120, 250, 55, 44, 2},  {-210, 420, 70, 58, 3},
        {260, 560, 80, 64, 4},   {-140, 760, 60, 40, 5}, {170, 900, 50, 30, 6},
        {-420, 260, 90, 70, 7},  {460, 330, 95, 75, 8},  {-360, 980, 80, 46, 9},
        {390, 1100, 70, 38, 10}, {60, -260, 80, 50, 11}, {-250, -160, 60, 42, 12}};
    bool first = true;
    for (const Spot& s : spots) {
      // Takes the lowest of five ground samples, and the placement sinks the mesa 2 m more, so the
      // foot does not hang over a dip.
      const float ground =
          std::min({GroundHeight(s.x, s.z), GroundHeight(s.x + s.radius, s.z),
                    GroundHeight(s.x - s.radius, s.z), GroundHeight(s.x, s.z + s.radius),
                    GroundHeight(s.x, s.z - s.radius)});
      MeshPtr mesh = MesaMesh(s.radius, s.height, s.seed);
      Place("Mesa", mesh, props_, Vector3(s.x, ground - 2.f, s.z), s.seed * 47.f, 1, group);
      if (first) {
        first = false;
        // Toward the crash site.
        Vector3 dir = Vector3(RoadX(kCrashZ) + 4.f - s.x, 0, kCrashZ - s.z).normalized();
        // The top's outline shrinks to about 0.8 of the base radius.
        info.mesaRim = Vector3(s.x, ground - 2.f + s.height, s.z) + dir * (s.radius * 0.72f);
        // The scree reaches at most 1.32 * 1.07 = 1.41 of the radius, so 1.45 is on open ground
        // just past it.
        const Vector3 foot = Vector3(s.x, 0, s.z) + dir * (s.radius * 1.45f);
        info.mesaFoot = Vector3(foot.x, GroundHeight(foot.x, foot.z), foot.z);
      }
      // Fallen blocks at the cliff foot.
      for (int k = 0; k < 7; ++k) {
        // The angle both places the block around the mesa and turns it.
        const float a = Hash01(s.seed * 13u + k) * 360.f;
        const float r = s.radius * (1.05f + 0.25f * Hash01(s.seed * 29u + k));
        const float x = s.x + std::cos(a * Mathf::Deg2Rad) * r;
        const float z = s.z + std::sin(a * Mathf::Deg2Rad) * r;
        Place("Boulder", Rock(k % 4), props_, Vector3(x, GroundHeight(x, z) - 0.4f, z), a,
              2.2f + 2.5f * Hash01(s.seed * 31u + k), group);
      }
    }
  }

  // Seeded scatter outside the road, the crash site and the mesas.
  template <class F>
  void Scatter(int count, uint32_t seed, float radius, float keepFromRoad, F&& place) {
    // Stops after 20 tries per requested object, so crowded settings give fewer objects rather
    // than an endless loop: 140 rocks allow 2800 tries.
    int placed = 0;
    for (uint32_t i = 0; placed < count && i < static_cast<uint32_t>(count) * 20u; ++i) {
      const float x = (Hash01(seed + i * 2u) * 2.f - 1.f) * radius;
      // z runs from -200 to radius + 300, mostly ahead toward the city; a radius of 520 reaches
      // 820.
      const float z = -200.f + Hash01(seed + i * 2u + 1u) * (radius + 500.f);
      if (std::fabs(x - RoadX(z)) < keepFromRoad) continue;
      // The same centre that GroundHeight levels, RoadX(kCrashZ) + 10; the two have to move
      // together.
      const float cx = x - (RoadX(kCrashZ) + 10.f), cz = z - kCrashZ;
      if (cx * cx + cz * cz < 18.f * 18.f) continue;
      // The centre of this circle is the first mesa in Mesas, at (-78, 150), so moving that mesa
      // means changing these numbers too.
      const float mx = x + 78.f, mz = z - 150.f;
      if (mx * mx + mz * mz < 48.f * 48.f) continue;
      // The third value is hashed apart from the position. The callbacks derive kind, heading and
      // size from it, so these vary together.
      place(x, z, Hash01(seed * 7u + i));
      ++placed;
    }
  }

  void Rocks() {
    Transform* group = Group("Rocks");
    Scatter(140, 1000u, 520.f, 9.f, [&](float x, float z, float r) {
      const int kind = static_cast<int>(r * 4.f) % 4;
      // Squaring favours small rocks: r = 0.5 gives 1.15 and r near 1 gives 3.1. Kind comes from
      // the same r, so kind 3 is never smaller than about 1.96.
      const float size = 0.5f + 2.6f * r * r;
      // Sunk by a quarter of the size, so big rocks on a slope do not show a gap beneath.
      Place("Rock", Rock(kind), props_, Vector3(x, GroundHeight(x, z) - 0.25f * size, z), r * 720.f,
            size, group);
    });
  }

  void Plants() {
    Transform* group = Group("Cacti");
    Scatter(70, 5000u, 460.f, 7.f, [&](float x, float z, float r) {
      Place("Saguaro", Saguaro(static_cast<int>(r * 3.f) % 3), props_,
            Vector3(x, GroundHeight(x, z) - 0.2f, z), r * 900.f, 0.8f + 0.6f * r, group);
    });
    Scatter(90, 7000u, 380.f, 5.f, [&](float x, float z, float r) {
      Place("BarrelCactus", BarrelCactus(), props_, Vector3(x, GroundHeight(x, z) - 0.05f, z),
            r * 500.f, 0.6f + 0.7f * r, group);
    });
    Scatter(160, 9000u, 420.f, 5.5f, [&](float x, float z, float r) {
      Place("DryBush", DryBush(static_cast<int>(r * 2.f) % 2), props_,
            Vector3(x, GroundHeight(x, z) - 0.05f, z), r * 800.f, 0.7f + 0.9f * r, group);
    });
    // Close to the crash site, where the low shots look.
    const Vector3 near[] = {{-9, 0, 18}, {25, 0, 64}, {-14, 0, 70}, {30, 0, 22}};
    // These skip Scatter's distance tests, so the offsets themselves have to stay clear of the
    // road and the crash. x is relative to the road at kCrashZ, z is absolute.
    for (const Vector3& p : near) {
      const float x = RoadX(kCrashZ) + p.x, z = p.z;
      // The offsets 9, 25, 14 and 30 give kinds 0, 1, 2 and 0.
      Place("Saguaro", Saguaro(static_cast<int>(std::fabs(p.x)) % 3), props_,
            Vector3(x, GroundHeight(x, z) - 0.2f, z), p.z * 11.f, 1.1f, group);
    }
  }

  void Poles() {
    Transform* group = Group("TelegraphPoles");
    MeshPtr pole = TelegraphPole();
    for (float z = -200.f; z < 1250.f; z += 42.f) {
      const float x = RoadX(z) - 9.5f;
      // Now and then one has fallen or leans.
      const float lean = Hash01(static_cast<uint32_t>(z + 1000.f)) > 0.85f ? 14.f : 0.f;
      GameObject* go =
          Place("Pole", pole, props_, Vector3(x, GroundHeight(x, z) - 0.3f, z), 0, 1, group);
      // Replaces the rotation set by Place, which loses nothing because its heading was 0.
      go->transform()->rotation(Quaternion::Euler(0, 0, lean));
    }
  }

  // Anchors the scene to the road centre at kCrashZ. The wreck point is about 6 m from the
  // levelled floor's centre, well inside its 14 m radius, so the truck rests on even ground.
  void CrashSite(DesertInfo& info) {
    Transform* group = Group("CrashSite");
    const float rz = kCrashZ;
    const Vector3 road(RoadX(rz), GroundHeight(RoadX(rz), rz), rz);
    info.crashSite = road + Vector3(2.5f, 0, 0);
    info.wreck = Vector3(road.x + 12.f, GroundHeight(road.x + 12.f, rz + 6.f), rz + 6.f);
    // The transporter on its side, nose in the sand, burnt dark.
    if (ModelPtr truck = Models::Load("Models/truck")) {
      // If the model cannot be loaded, the truck is left out and the rest of the site is still
      // built.
      GameObject* t = truck->Instantiate(group);
      t->name("Transporter");
      t->transform()->position(info.wreck + Vector3(0, 1.1f, 0));
      t->transform()->rotation(Quaternion::Euler(8.f, 62.f, 84.f));
      t->transform()->localScale(Vector3(1.35f, 1.35f, 1.35f));
      Scorch(t);
      // Counted as one object, whatever the model contains.
      ++objects;
    }
    // Its trailer: an open box, split.
    Place("Trailer", TrailerWreck(), props_, info.wreck + Vector3(7.f, -0.3f, 9.f), 28.f, 1, group);
    // Crates thrown out past the cab as it rolled, away from the road.
    for (int k = 0; k < 7; ++k) {
      const float x = info.wreck.x + 4.f + 2.6f * k + 2.f * Hash01(70u + k);
      const float z = info.wreck.z - 4.f - 2.2f * k + 3.f * Hash01(80u + k);
      // The crate mesh is centred on its origin, hence the lift of 0.45, half its unscaled height.
      GameObject* c = Place("Crate", Crate(), props_, Vector3(x, GroundHeight(x, z) + 0.45f, z),
                            Hash01(90u + k) * 90.f, 0.8f + 0.4f * Hash01(100u + k), group);
      // Sets the whole rotation again to add tilt, so the yaw repeats the hash given to Place.
      c->transform()->rotation(Quaternion::Euler(Hash01(110u + k) * 20.f, Hash01(90u + k) * 90.f,
                                                 Hash01(120u + k) * 25.f));
    }
    Place("SkidMarks", SkidMarks(), props_, Vector3(road.x, 0, rz), 0, 1, group);
    // Smoke from the wreck, drifting with the wind.
    GameObject* smoke = GameObject::Create("WreckSmoke", group);
    smoke->transform()->position(info.wreck + Vector3(0.5f, 1.5f, 1.f));
    // Turns forward steeply upward and leaning to +x, the direction in which the dunes take the
    // wind to blow.
    smoke->transform()->rotation(Quaternion::Euler(-70.f, 90.f, 0));
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->sprite = ParticleSprite::Smoke;
    ps->startColor = Color(0.22f, 0.2f, 0.19f, 0.75f);
    ps->colorOverLifetime = true;
    ps->endColor = Color(0.45f, 0.40f, 0.36f, 0.f);
    ps->startLifetime = 7.f;
    ps->startSpeed = 2.2f;
    ps->startSize = 2.2f;
    ps->endSizeMultiplier = 4.f;
    ps->rateOverTime = 9.f;
    ps->shapeAngle = 12.f;
    ps->shapeRadius = 0.8f;
    // At 9 particles a second living 7 seconds, about 63 exist at once, so this limit leaves room.
    ps->maxParticles = 120;
    ++objects;
  }

  void FillingStation() {
    Transform* group = Group("FillingStation");
    const float z = 122.f;
    const float x = RoadX(z) + 17.f;
    const float y = GroundHeight(x, z);
    group->position(Vector3(x, y, z));
    group->rotation(Quaternion::Euler(0, -8.f, 0));
    // The slab is 16 m wide, so from 17 m out its near edge stays about 9 m from the road's centre
    // line.
    Place("Station", StationRuin(), concrete_, Vector3(x, y - 0.1f, z), -8.f, 1, group);
    Place("Sign", StationSign(), props_, Vector3(x - 9.f, y, z - 11.f), 20.f, 1, group);
  }

  void Skyline(DesertInfo& info) {
    Transform* group = Group("Skyline");
    const float z = 1420.f;
    // A point to look at, 40 m up, not a point on the ground; the towers themselves are set 2 m
    // into the terrain.
    info.city = Vector3(RoadX(1330.f), 40.f, z);
    auto haze = std::make_shared<Material>("CityHaze");
    haze->mainTexture = "facade";
    haze->textureWorldSize = 9.f;
    haze->smoothness = 0.3f;
    Place("City", SkylineMesh(), haze, Vector3(info.city.x, GroundHeight(info.city.x, z) - 2.f, z),
          0, 1, group);
  }

  void Sky() {
    // These settings are global, so the reset comes first to clear what an earlier scene left;
    // later it would wipe the values below.
    RenderSettings::Reset();
    RenderSettings::skyboxTop(Color(0.30f, 0.42f, 0.66f));
    RenderSettings::skyboxHorizon(Color(0.98f, 0.72f, 0.46f));
    RenderSettings::skyboxBottom(Color(0.62f, 0.44f, 0.30f));
    RenderSettings::ambientLight(Color(0.62f, 0.52f, 0.46f));
    RenderSettings::fog(true);
    RenderSettings::fogMode(FogMode::Linear);
    RenderSettings::fogColor(Color(0.93f, 0.72f, 0.52f));
    RenderSettings::fogStartDistance(90.f);
    // Beyond the skyline, so the city is hazed but not swallowed: from the crash site, some 1380 m
    // away, linear fog covers about 71 percent.
    RenderSettings::fogEndDistance(1900.f);
    GameObject* sun = GameObject::Create("Sun", root_);
    // Low in the west-south-west, behind the cameras' left shoulders: long shadows over the
    // dunes toward the city.
    sun->transform()->rotation(Quaternion::Euler(24.f, 58.f, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.84f, 0.64f);
    light->intensity = 1.15f;
    RenderSettings::sun(light);
    ++objects;
  }

  // Raised by Place and Group, and by hand where an object is created directly; a new step that
  // bypasses them has to do the same.
  int objects = 0;

 private:
  // Darkens copies of the materials, because the originals may be shared with other instances of
  // the model. Inactive children are included.
  void Scorch(GameObject* obj) {
    for (Renderer* r : obj->GetComponentsInChildren<Renderer>(true)) {
      std::vector<MaterialPtr> scorched;
      for (const MaterialPtr& m : r->sharedMaterials) {
        // An empty slot gets a new material, so the list keeps its length and order and submeshes
        // still match.
        auto copy = std::make_shared<Material>(m ? *m : Material("Wreck"));
        copy->name += " (scorched)";
        // Moves the colour 55 percent toward soot, so white red becomes 0.45 + 0.55 * 0.16 = 0.54.
        // The blend touches alpha too, hence the reset after it.
        copy->color = Color::Lerp(copy->color, Color(0.16f, 0.13f, 0.12f), 0.55f);
        copy->color.a = 1.f;
        copy->smoothness = 0.05f;
        scorched.push_back(std::move(copy));
      }
      r->sharedMaterials = std::move(scorched);
    }
  }

  Transform* root_;
  MaterialPtr props_, concrete_;
};

}  // namespace

// Runs the steps and returns the places they recorded: Mesas fills the rim and foot, CrashSite the
// crash and wreck points, Skyline the city.
DesertInfo BuildDesertWorld(Transform* parent) {
  DesertInfo info;
  GameObject* root = GameObject::Create("Desert", parent);
  info.root = root->transform();
  Builder b(root->transform());
  b.Sky();
  b.Ground();
  b.Mesas(info);
  b.Rocks();
  b.Plants();
  b.Poles();
  b.CrashSite(info);
  b.FillingStation();
  b.Skyline(info);
  // The root is created outside the Builder, so it is added here.
  info.objects = b.objects + 1;
  return info;
}

}  // namespace sc::content::desert

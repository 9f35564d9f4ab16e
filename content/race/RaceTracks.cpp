/*
 * Builds the racing part of the game in code: closed tracks, cars and the race HUD. TrackLine
 * turns a few outline points into a dense centre line, and TrackBuilder lays road, barriers, pond,
 * scenery, grid and route along it, with some steps reading what an earlier one stored.
 * BuildRaceWorld runs one builder per track, makes the pool of opponents, the camera and the HUD,
 * and stores them in the RaceMode it is given; tracks and opponents are left inactive.
 * RegisterRaceTemplates registers the car builders under the same template paths that
 * BuildRaceWorld lists in the mode.
 */
#include "content/race/RaceTracks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/audio/GameSounds.h"
#include "content/race/RaceDecor.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/MobileButtons.h"
#include "engine/packages/vehicles/PedalButton.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/modes/PlayerRaceCar.h"
#include "game/modes/RaceCars.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceMode.h"
#include "game/race/SteerButton.h"

namespace sc::content::race {
namespace {

using namespace skin;

// RaceDecor.cpp keeps its own copies of the road, kerb and run-off sizes; both sets must stay
// equal.
constexpr float kRoadHalf = 7.f;    // m: half the road's width
constexpr float kKerb = 1.2f;       // m: kerb width on each edge
constexpr float kBarrierGap = 4.f;  // m: run-off between the kerb and the barrier
// Sets how many samples an outline edge gets. Changing it renumbers the samples and so moves the
// ramps, which are given by sample index.
constexpr float kSampleStep = 8.f;  // m between centre-line points
// m: least distance along the line between waypoints, except before the closing one.
constexpr float kWaypointStep = 24.f;
// In the pond's own frame z points away from the road, so the 15 m half runs beside the track and
// the 11 m half leads away from it.
constexpr Vector3 kPondHalf{15.f, 0.f, 11.f};  // m: half the pond across and along the track

// The outline is a closed loop: the last point joins the first, which is the start line. rampAt
// counts samples, not metres: in Canyon Run the first edge of 150 m gives 19 samples, so 14 lies
// about three quarters along it.
struct TrackDef {
  const char* name;
  std::vector<Vector2> outline;  // control points on the ground, x/z, in driving order
  int rampAt;                    // centre-line sample the ramp starts at
  Color grass;
  int32_t giftCar;
};

const std::vector<TrackDef>& Defs() {
  // Static, so that the reference a TrackBuilder keeps stays valid. The position in the list is
  // the track index, and kTrackCount must not exceed the list's length.
  static const std::vector<TrackDef> defs = {
      {"Harbour Loop",
       {{0, 0},
        {120, 0},
        {170, 30},
        {170, 110},
        {120, 150},
        {-120, 150},
        {-170, 110},
        {-170, 30},
        {-120, 0}},
       18,
       Color(0.33f, 0.52f, 0.27f),
       1},
      {"Canyon Run",
       {{0, 0},
        {150, 0},
        {220, 60},
        {180, 140},
        {100, 120},
        {40, 180},
        {-80, 200},
        {-160, 130},
        {-150, 40},
        {-80, 0}},
       14,
       Color(0.62f, 0.48f, 0.30f),
       2},
      {"Grand Circuit",
       {{0, 0},
        {200, 0},
        {280, 50},
        {290, 150},
        {220, 200},
        {150, 160},
        {80, 220},
        {0, 300},
        {-120, 290},
        {-200, 200},
        {-180, 100},
        {-240, 40},
        {-170, -20},
        {-80, 0}},
       20,
       Color(0.28f, 0.46f, 0.30f),
       3},
  };
  return defs;
}

// A Catmull-Rom curve: t = 0 gives p1 and t = 1 gives p2, while p0 and p3 only shape it. The slope
// at p1 is half of p2 - p0. The 2D y becomes the world's z.
Vector3 CatmullRom(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                   float t) {
  const float t2 = t * t, t3 = t2 * t;
  auto f = [&](float a, float b, float c, float d) {
    return 0.5f * (2.f * b + (-a + c) * t + (2.f * a - 5.f * b + 4.f * c - d) * t2 +
                   (-a + 3.f * b - 3.f * c + d) * t3);
  };
  return Vector3(f(p0.x, p1.x, p2.x, p3.x), 0.f, f(p0.y, p1.y, p2.y, p3.y));
}

// Heading at a sample, from its two neighbours around the loop. The two road pieces that meet at a
// sample both use this value, so their edges coincide.
Vector3 Tangent(const std::vector<Vector3>& line, size_t i) {
  const size_t n = line.size();
  Vector3 d = line[(i + 1) % n] - line[(i + n - 1) % n];
  d.y = 0.f;
  return d.sqrMagnitude() > 1e-6f ? d.normalized() : Vector3::forward();
}
// For travel along +x, right is -z.
Vector3 RightOf(const Vector3& t) { return Vector3(t.z, 0.f, -t.x); }

// --- meshes ---

struct MeshBuilder {
  // Parallel arrays: entry i of each describes vertex i. tris holds three indices per triangle.
  std::vector<Vector3> pos, nor;
  std::vector<Color> col;
  std::vector<int> tris;

  // Corners clockwise as seen from the side the normal faces.
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
            const Vector3& n, const Color& k) {
    // Each quad gets four vertices of its own, so faces keep a flat normal and a single colour.
    const int s = static_cast<int>(pos.size());
    for (const Vector3& v : {a, b, c, d}) {
      pos.push_back(v);
      nor.push_back(n);
      col.push_back(k);
    }
    tris.insert(tris.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
  }

  // A box of half sizes `h` around `c`, turned by `q`.
  void Box(const Vector3& c, const Vector3& h, const Quaternion& q, const Color& k) {
    // h holds half sizes, unlike Solid below, which takes full ones; callers that use both have to
    // convert.
    const Vector3 axes[3] = {q * Vector3(1, 0, 0), q * Vector3(0, 1, 0), q * Vector3(0, 0, 1)};
    const float half[3] = {h.x, h.y, h.z};
    for (int a = 0; a < 3; ++a) {
      for (float sign : {1.f, -1.f}) {
        const Vector3 n = axes[a] * sign;
        // The face's up axis is y for the sides and z for top and bottom. The three axis indices
        // add up to 3, so the remaining one is right: a = 0 gives ua = 1 and ra = 2.
        const int ua = a == 1 ? 2 : 1;
        const int ra = 3 - a - ua;
        const Vector3 u = axes[ua] * half[ua];
        Vector3 r = axes[ra] * half[ra];
        // Right as seen from outside: up x (towards the viewer's forward, -n).
        if (Vector3::Dot(Vector3::Cross(axes[ua], n * -1.f), axes[ra]) < 0.f) r = r * -1.f;
        const Vector3 f = c + n * half[a];
        Quad(f - r - u, f - r + u, f + r + u, f + r - u, n, k);
      }
    }
  }

  // Moves the arrays out into the mesh, so use a builder for one Build only.
  MeshPtr Build(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->vertices(std::move(pos));
    mesh->normals(std::move(nor));
    mesh->colors(std::move(col));
    mesh->triangles(std::move(tris));
    return mesh;
  }
};

MaterialPtr Paint(const char* name, float smoothness = 0.1f) {
  auto m = std::make_shared<Material>(name);
  m->smoothness = smoothness;
  return m;
}

GameObject* Place(const char* name, Transform* parent, const MeshPtr& mesh,
                  const MaterialPtr& material, bool shadows = true) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<MeshFilter>()->mesh = mesh;
  auto* r = go->AddComponent<MeshRenderer>();
  r->sharedMaterials = {material};
  r->castShadows = shadows;
  return go;
}

// A static box collider; the pose is set before the collider joins the world.
GameObject* Solid(const char* name, Transform* parent, const Vector3& at, const Quaternion& q,
                  const Vector3& size, bool trigger = false) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->position(at);
  go->transform()->rotation(q);
  auto* box = go->AddComponent<BoxCollider>();
  box->size(size);
  if (trigger) box->isTrigger(true);
  return go;
}

// Gives the same number from 0 to 1 for the same n, so the trees stand in the same places on each
// run.
float Hash01(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return static_cast<float>(n & 0xffffffu) / static_cast<float>(0xffffff);
}

// --- the tracks ---

class TrackBuilder {
 public:
  // index must be valid for Defs, as it is used here as given.
  TrackBuilder(int index, Transform* parent) : index_(index), def_(Defs()[size_t(index)]) {
    line_ = TrackLine(index);
    root_ = GameObject::Create(std::string("Track ") + def_.name, parent)->transform();
  }

  RaceLevel* Build() {
    auto* level = root_->gameObject()->AddComponent<RaceLevel>();
    level->trackName = def_.name;
    level->_GiftCar = def_.giftCar;
    level->laps = 2;
    // The factor 2 is the lap count and has to follow laps. A lap of 800 m gives 1600 / 8 + 60 =
    // 260 s.
    level->timeLimit = TrackLength(index_) * 2.f / 8.f + 60.f;  // an average of 8 m/s, plus 1 min
    Ground();
    Road();
    // Has to run before Barriers and Scenery, which use PondGap to keep the bank open.
    Pond();
    Barriers();
    Ramp();
    Scenery();
    FinishLine(level);
    Grid(level);
    Route(level);
    // Has to follow Route, because the route markers are put on the waypoints created there.
    DecorateTrack(index_, root_, level);
    root_->gameObject()->SetActive(false);
    return level;
  }

 private:
  void Ground() {
    Vector3 lo(1e9f, 0, 1e9f), hi(-1e9f, 0, -1e9f);
    for (const Vector3& p : line_) {
      lo.x = std::min(lo.x, p.x), lo.z = std::min(lo.z, p.z);
      hi.x = std::max(hi.x, p.x), hi.z = std::max(hi.z, p.z);
    }
    const Vector3 c = (lo + hi) * 0.5f;
    // Adds 160 m of ground beyond the line on each side; trees stand at most about 40 m out.
    const Vector3 half = (hi - lo) * 0.5f + Vector3(160, 0, 160);
    // A slab 2 m thick centred at -1, so its top is at y = 0. Road and kerbs are meshes without
    // colliders, and the cars drive on this slab.
    Solid("GroundCollider", root_, Vector3(c.x, -1.f, c.z), Quaternion::identity(),
          Vector3(half.x * 2.f, 2.f, half.z * 2.f));
    MeshBuilder mb;
    mb.Box(Vector3(c.x, -0.05f, c.z), Vector3(half.x, 0.05f, half.z), Quaternion::identity(),
           def_.grass);
    Place("Ground", root_, mb.Build("RaceGround"), Paint("RaceGrass", 0.02f), false);
  }

  void Road() {
    MeshBuilder road, kerb;
    const size_t n = line_.size();
    const Color asphalt(0.22f, 0.22f, 0.24f), line(0.92f, 0.92f, 0.88f);
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const Vector3 ri = RightOf(Tangent(line_, i)), rj = RightOf(Tangent(line_, j));
      const Vector3 up(0, 1, 0);
      const Vector3 a = line_[i] + Vector3(0, 0.03f, 0), b = line_[j] + Vector3(0, 0.03f, 0);
      // Each end is cut along its own sample's right vector, so neighbouring pieces meet without a
      // gap, and the piece from the last sample to the first closes the loop.
      road.Quad(a - ri * kRoadHalf, b - rj * kRoadHalf, b + rj * kRoadHalf, a + ri * kRoadHalf, up,
                asphalt);
      // The dashed centre line.
      if (i % 2 == 0) {
        // The layers need different heights to keep them from flickering through each other:
        // asphalt at 0.03 m, dashes at 0.04, kerbs at 0.09.
        const Vector3 lift(0, 0.01f, 0);
        road.Quad(a - ri * 0.15f + lift, b - rj * 0.15f + lift, b + rj * 0.15f + lift,
                  a + ri * 0.15f + lift, up, line);
      }
      // Red and white kerbs on both edges, a little raised.
      const Color k = (i % 2 == 0) ? Color(0.85f, 0.12f, 0.10f) : Color(0.95f, 0.95f, 0.95f);
      for (float side : {-1.f, 1.f}) {
        const Vector3 ei = ri * (side * kRoadHalf), ej = rj * (side * kRoadHalf);
        const Vector3 oi = ri * (side * (kRoadHalf + kKerb)),
                      oj = rj * (side * (kRoadHalf + kKerb));
        const Vector3 lift(0, 0.06f, 0);
        // On the left the outer edge comes first. Swapping the edges keeps the corners clockwise
        // from above, so both kerbs face up.
        if (side > 0)
          kerb.Quad(a + ei + lift, b + ej + lift, b + oj + lift, a + oi + lift, up, k);
        else
          kerb.Quad(a + oi + lift, b + oj + lift, b + ej + lift, a + ei + lift, up, k);
      }
    }
    Place("Road", root_, road.Build("RaceRoad"), Paint("RaceAsphalt", 0.15f), false);
    Place("Kerbs", root_, kerb.Build("RaceKerbs"), Paint("RaceKerb", 0.2f), false);
  }

  // True for the pond's segment and one on either side, about 24 m of barrier. While pondAt_ is -1
  // there is no gap. The difference needs no wrap-around, because Pond stays at least 12 samples
  // away from both ends of the line.
  bool PondGap(size_t i) const {
    const int d = static_cast<int>(i) - pondAt_;
    return pondAt_ >= 0 && d >= -1 && d <= 1;
  }

  void Barriers() {
    MeshBuilder mb;
    Transform* group = GameObject::Create("Barriers", root_)->transform();
    const size_t n = line_.size();
    const float off = kRoadHalf + kKerb + kBarrierGap;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      for (float side : {-1.f, 1.f}) {
        if (side == pondSide_ && PondGap(i)) continue;  // the pond's bank is open
        const Vector3 a = line_[i] + RightOf(Tangent(line_, i)) * (side * off);
        const Vector3 b = line_[j] + RightOf(Tangent(line_, j)) * (side * off);
        Vector3 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.z * d.z);
        // On the inside of a tight bend the two offset points can nearly coincide, which leaves no
        // direction to turn the box to.
        if (len < 0.1f) continue;
        const Quaternion q = Quaternion::LookRotation(d.normalized());
        const Vector3 mid = (a + b) * 0.5f + Vector3(0, 0.6f, 0);
        // The box is 0.6 m longer than its segment, so neighbours overlap at corners and leave no
        // slit. Each segment has its own collider, but the walls are drawn as one mesh.
        Solid("Barrier", group, mid, q, Vector3(0.6f, 1.2f, len + 0.6f));
        const Color k = ((i / 3) % 2 == 0) ? Color(0.9f, 0.9f, 0.92f) : Color(0.15f, 0.35f, 0.8f);
        mb.Box(mid, Vector3(0.3f, 0.6f, len * 0.5f + 0.3f), q, k);
      }
    }
    Place("BarrierWall", root_, mb.Build("RaceBarriers"), Paint("RaceBarrier", 0.3f));
  }

  void Ramp() {
    const size_t i = static_cast<size_t>(def_.rampAt) % line_.size();
    const Vector3 t = Tangent(line_, i);
    const float length = 12.f, rise = 1.1f;
    // atan2(1.1, 12) is about 5.2 degrees. It is negated below because a positive turn about x
    // tips the forward axis down.
    const float pitch = std::atan2(rise, length) * 57.29578f;
    const Quaternion q = Quaternion::LookRotation(t) * Quaternion::Euler(-pitch, 0, 0);
    // Lowering the centre by half the 0.5 m thickness makes the top face, not the box's middle,
    // climb from 0 to 1.1 m.
    const Vector3 c = line_[i] + t * (length * 0.5f) + Vector3(0, rise * 0.5f - 0.25f, 0);
    // 8.4 m wide on a road of 14 m, which leaves 2.8 m on each side to drive past.
    const Vector3 size(kRoadHalf * 1.2f, 0.5f, std::sqrt(length * length + rise * rise));
    Solid("RampCollider", root_, c, q, size);
    MeshBuilder mb;
    mb.Box(c, size * 0.5f, q, Color(0.95f, 0.65f, 0.1f));
    Place("Ramp", root_, mb.Build("RaceRamp"), Paint("RaceRamp", 0.2f));
  }

  // The pond lies beyond an open stretch of barrier, on the outside of the track, where no
  // other stretch of road passes near it (a tight track folds back on itself).
  bool PondClear(const Vector3& c, const Quaternion& q) const {
    // Brings each centre-line point into the pond's frame and tests it against the half sizes
    // widened by 10.2 m, so 25.2 by 21.2. The sample beside the pond passes, being 7 + 1.2 + 4 +
    // 11 + 3 = 26.2 m from its centre.
    const Quaternion inv = Quaternion::Inverse(q);
    constexpr float kMargin = kRoadHalf + kKerb + 2.f;
    for (const Vector3& p : line_) {
      const Vector3 local = inv * (p - c);
      if (std::fabs(local.x) < kPondHalf.x + kMargin && std::fabs(local.z) < kPondHalf.z + kMargin)
        return false;
    }
    return true;
  }

  // On the straightest clear stretch: where cars run wide through a bend, the water would
  // take every car that misses its braking point.
  void Pond() {
    const size_t n = line_.size();
    float bestTurn = 1e9f;
    size_t best = n;
    float bestSide = 1.f;
    for (size_t i = 0; i < n; ++i) {
      const float turn =
          1.f - Vector3::Dot(Tangent(line_, (i + n - 3) % n), Tangent(line_, (i + 3) % n));
      // Turn is measured as in GravelTrap, but here the smallest wins. A sample that cannot beat
      // the best is dropped before the longer PondClear test, and so are those within 12 samples
      // of the start line, roughly 96 m.
      if (turn >= bestTurn || (i < 12 || i + 12 > n)) continue;  // not beside the grid
      // Right is tried before left, and a sample counts as best only once one of its sides is
      // clear.
      for (float side : {1.f, -1.f}) {
        const Vector3 r = RightOf(Tangent(line_, i)) * side;
        const Vector3 c = line_[i] + r * (kRoadHalf + kKerb + kBarrierGap + kPondHalf.z + 3.f);
        if (!PondClear(c, Quaternion::LookRotation(r))) continue;
        bestTurn = turn, best = i, bestSide = side;
        break;
      }
    }
    // With no clear place the track has no pond, pondAt_ stays -1 and the barriers stay closed.
    if (best == n) return;
    pondAt_ = static_cast<int>(best);
    pondSide_ = bestSide;
    const Vector3 r = RightOf(Tangent(line_, best)) * bestSide;
    const Vector3 c = line_[best] + r * (kRoadHalf + kKerb + kBarrierGap + kPondHalf.z + 3.f);
    const Quaternion q = Quaternion::LookRotation(r);
    // The trigger reaches from -0.5 to 1.5 m, so a car at ground level touches it. It uses the
    // finish line's component, told apart by DeathZone.
    GameObject* zone = Solid("DeathZone", root_, c + Vector3(0, 0.5f, 0), q,
                             Vector3(kPondHalf.x * 2.f, 2.f, kPondHalf.z * 2.f), true);
    zone->AddComponent<Finish>()->DeathZone = true;
    MeshBuilder mb;
    mb.Box(c + Vector3(0, 0.02f, 0), Vector3(kPondHalf.x, 0.04f, kPondHalf.z), q,
           Color(0.12f, 0.36f, 0.62f));
    Place("Pond", root_, mb.Build("RacePond"), Paint("RaceWater", 0.9f), false);
  }

  void Scenery() {
    MeshBuilder trees, stands;
    const size_t n = line_.size();
    for (size_t i = 0; i < n; i += 3) {
      // One hash settles the whole tree: below 0.25 there is none, above 0.6 it stands on the
      // right, otherwise on the left, and a larger value means farther out and taller. h = 0.8
      // gives a tree on the right, 20.2 + 16 = 36.2 m out and 8 m tall, with the trunk up to 4 m
      // and the crown from 3.2 to 8.
      const float h = Hash01(uint32_t(i * 7919u + uint32_t(index_) * 104729u));
      if (PondGap(i) || h < 0.25f) continue;
      const float side = h > 0.6f ? 1.f : -1.f;
      const Vector3 r = RightOf(Tangent(line_, i));
      const Vector3 at = line_[i] + r * (side * (kRoadHalf + kKerb + kBarrierGap + 8.f + 20.f * h));
      // A tree is at least 25 m from its own sample but can still land beside another stretch of a
      // winding track.
      if (Near(at)) continue;
      const float tall = 4.f + 5.f * h;
      trees.Box(at + Vector3(0, tall * 0.25f, 0), Vector3(0.3f, tall * 0.25f, 0.3f),
                Quaternion::identity(), Color(0.42f, 0.3f, 0.18f));
      trees.Box(at + Vector3(0, tall * 0.7f, 0), Vector3(1.6f, tall * 0.3f, 1.6f),
                Quaternion::Euler(0, 45.f * h, 0), Color(0.16f, 0.42f + 0.2f * h, 0.18f));
    }
    // Grandstands along the start straight, on its outside.
    const Vector3 t = Tangent(line_, 0), r = RightOf(t);
    for (int s = 0; s < 3; ++s) {
      // Crowds in RaceDecor.cpp repeats this base and the step sizes to place its fans; change
      // both together.
      const Vector3 base =
          line_[0] - r * (kRoadHalf + kKerb + kBarrierGap + 8.f) + t * (-30.f + 30.f * s);
      const Quaternion q = Quaternion::LookRotation(t);
      for (int step = 0; step < 4; ++step) {
        // Centre height and half height are equal, so each step is a block standing on the ground,
        // with its top at 1.2 m plus 1.8 m per step.
        const Vector3 c = base - r * (2.f * step) + Vector3(0, 0.6f + 0.9f * step, 0);
        stands.Box(c, Vector3(1.2f, 0.6f + 0.9f * step, 12.f), q,
                   step % 2 ? Color(0.8f, 0.8f, 0.82f) : Color(0.7f, 0.15f, 0.15f));
      }
      stands.Box(base - r * 4.f + Vector3(0, 5.2f, 0), Vector3(5.f, 0.15f, 13.f), q,
                 Color(0.25f, 0.25f, 0.3f));
    }
    Place("Trees", root_, trees.Build("RaceTrees"), Paint("RaceTrees", 0.05f));
    Place("Grandstands", root_, stands.Build("RaceStands"), Paint("RaceStands", 0.2f));
  }

  // Whether `at` is too near the road for scenery.
  bool Near(const Vector3& at) const {
    for (const Vector3& p : line_) {
      // Compares squares, which saves the root. 18 m also keeps scenery beyond the barrier at 12.2
      // m.
      const float dx = p.x - at.x, dz = p.z - at.z;
      if (dx * dx + dz * dz < 18.f * 18.f) return true;
    }
    return false;
  }

  void FinishLine(RaceLevel* level) {
    const Vector3 t = Tangent(line_, 0), r = RightOf(t);
    const Quaternion q = Quaternion::LookRotation(t);
    // The trigger is 24.4 m wide, from barrier to barrier, so a car cannot pass the line beside
    // it.
    GameObject* line = Solid("FinishLine", root_, line_[0] + Vector3(0, 2.f, 0), q,
                             Vector3(2.f * (kRoadHalf + kKerb + kBarrierGap), 4.f, 3.f), true);
    auto* finish = line->AddComponent<Finish>();
    MeshBuilder mb;
    // A chequered band across the road and a gantry over it.
    const int cells = 14;
    for (int row = 0; row < 2; ++row)
      for (int c = 0; c < cells; ++c) {
        // Fourteen cells of 1 m across the 14 m road, with centres from -6.5 to 6.5. The parity of
        // column plus row alternates the colours.
        const float x = -kRoadHalf + (c + 0.5f) * (2.f * kRoadHalf / cells);
        const Vector3 at = line_[0] + r * x + t * (row - 0.5f) * 1.f + Vector3(0, 0.05f, 0);
        const bool white = (c + row) % 2 == 0;
        mb.Box(at, Vector3(kRoadHalf / cells, 0.02f, 0.5f), q,
               white ? Color(0.95f, 0.95f, 0.95f) : Color(0.05f, 0.05f, 0.05f));
      }
    for (float side : {-1.f, 1.f})
      mb.Box(line_[0] + r * (side * (kRoadHalf + kKerb + 1.f)) + Vector3(0, 3.f, 0),
             Vector3(0.3f, 3.f, 0.3f), q, Color(0.2f, 0.2f, 0.22f));
    // RaceDecor.cpp sets its neon and flame jets by this beam's height and half length.
    mb.Box(line_[0] + Vector3(0, 6.2f, 0), Vector3(kRoadHalf + kKerb + 1.3f, 0.6f, 0.4f), q,
           Color(0.8f, 0.1f, 0.1f));
    Place("FinishGantry", root_, mb.Build("RaceFinish"), Paint("RaceFinish", 0.3f));
    // The effect is optional. The finish and the level share one instance, which starts inactive.
    if (Resources::HasTemplate("Effects/Sparks")) {
      GameObject* fx = Instantiate(Resources::LoadTemplate("Effects/Sparks"), root_);
      fx->transform()->position(line_[0] + Vector3(0, 6.f, 0));
      fx->SetActive(false);
      finish->particles = Ref<GameObject>(fx);
      level->particles = Ref<GameObject>(fx);
    }
  }

  void Grid(RaceLevel* level) {
    // Two rows of two behind the line; the player starts in the second row.
    const size_t n = line_.size();
    // Uses the heading at the last sample, just before the line, because that is where the cars
    // stand.
    const Vector3 t = Tangent(line_, n - 1), r = RightOf(t);
    const Quaternion q = Quaternion::LookRotation(t);
    // Slots lie 10, 16, 22 and 28 m back, in turn 3.2 m left and right. They follow one straight
    // direction and not the curve, so an outline needs a fairly straight run of some 30 m before
    // its first point.
    const Vector3 slots[4] = {line_[0] - t * 10.f - r * 3.2f, line_[0] - t * 16.f + r * 3.2f,
                              line_[0] - t * 22.f - r * 3.2f, line_[0] - t * 28.f + r * 3.2f};
    MeshBuilder mb;
    for (int s = 0; s < 4; ++s) {
      GameObject* spot = GameObject::Create("GridSlot " + std::to_string(s), root_);
      spot->transform()->position(slots[s] + Vector3(0, 0.4f, 0));
      spot->transform()->rotation(q);
      // The third slot is the player's, which leaves slots 0, 1 and 3 for opponents, in that
      // order.
      if (s == 2)
        level->playerStart = Ref<Transform>(spot->transform());
      else
        level->opponentPositions.emplace_back(spot->transform());
      mb.Box(slots[s] + t * 2.6f + Vector3(0, 0.05f, 0), Vector3(1.4f, 0.02f, 0.12f), q,
             Color(0.95f, 0.95f, 0.95f));
    }
    Place("GridMarks", root_, mb.Build("RaceGrid"), Paint("RaceGrid"), false);
  }

  void Route(RaceLevel* level) {
    std::vector<Vector3> points;
    // Starting with a full step puts the first waypoint at sample 1, just past the line.
    float since = kWaypointStep;
    for (size_t i = 1; i < line_.size(); ++i) {
      since += Vector3::Distance(line_[i], line_[i - 1]);
      // The excess is dropped at the reset, so gaps are 24 m or somewhat more: samples 7.5 m apart
      // give a waypoint at every fourth one, 30 m.
      if (since >= kWaypointStep) {
        points.push_back(line_[i] + Vector3(0, 0.3f, 0));
        since = 0.f;
      }
    }
    // The start line comes last and closes the lap, however short the final gap is.
    points.push_back(line_[0] + Vector3(0, 0.3f, 0));
    level->waypoints = Ref<WaypointContainer>(PackagePrefabs::CreateRoute("Route", points, root_));
  }

  int index_;
  const TrackDef& def_;
  std::vector<Vector3> line_;
  Transform* root_ = nullptr;
  // Sample the pond lies beside, or -1 for no pond.
  int pondAt_ = -1;
  float pondSide_ = 1.f;
};

// --- the cars ---

// Spins and steers the model's wheels after the simulated ones.
class RaceWheels : public Behaviour {
  SC_OBJECT(RaceWheels, Behaviour)

  Ref<VehicleController> car;
  std::vector<Ref<Transform>> wheels;  // FL, FR, RL, RR
  float radius = 0.35f;
  float spin = 0.f;

  RaceWheels() { UseHooks(kUpdate); }
  static void Reflect(Reflector<RaceWheels>& r) {
    r.Field("car", &RaceWheels::car)
        .Field("wheels", &RaceWheels::wheels)
        .Field("radius", &RaceWheels::radius)
        .Field("spin", &RaceWheels::spin);
  }
  void Update() override {
    if (!car) return;
    // Speed over radius is radians per second, turned into degrees: 7 m/s on 0.35 m is 20 rad/s,
    // about 1146 degrees a second. The lower bound keeps a zero radius from dividing by zero.
    spin += car->forwardSpeed() / std::max(0.05f, radius) * 57.29578f * Time::deltaTime();
    // Keeps the angle within one turn, so it cannot grow until a float loses the small steps. In
    // reverse it stays negative.
    spin = std::fmod(spin, 360.f);
    const Quaternion roll = Quaternion::Euler(spin, 0, 0);
    const Quaternion steer = Quaternion::Euler(0, car->steerAngle(), 0);
    // The order of the list matters, as the first two wheels are the ones that steer. Roll applies
    // first and steering after it, so a wheel spins about its axle while the axle turns. Wheels
    // that were not found are skipped.
    for (size_t i = 0; i < wheels.size(); ++i)
      if (Transform* w = wheels[i].get()) w->localRotation(i < 2 ? steer * roll : roll);
  }
};

// Car `model` of the race cars with its model, turning wheels and engine sound.
VehicleController* Dress(VehicleController* vc, int model) {
  // Without the model the car keeps its visible box body and gets no turning wheels, but it still
  // gets its sounds.
  if (ModelPtr m = Models::Load("Models/race_car_" + std::to_string(model))) {
    Transform* look = m->Instantiate(vc->transform())->transform();
    auto* spin = vc->gameObject()->AddComponent<RaceWheels>();
    spin->car = Ref<VehicleController>(vc);
    for (const char* w : {"Wheel.FL", "Wheel.FR", "Wheel.RL", "Wheel.RR"})
      spin->wheels.emplace_back(look->Find(w));
    // The prefab's box body stays the collider; only the model is seen.
    if (auto* own = vc->GetComponent<MeshRenderer>()) own->enabled(false);
  }
  AddVehicleSounds(vc->gameObject());
  return vc;
}

GameObject* BuildRaceCarTemplate(int index) {
  GameObject* car = RaceCars::Build(index);
  Dress(car->GetComponent<VehicleController>(), index);
  return car;
}

}  // namespace

// An edge gets ceil(length / 8) samples, at least two: in Harbour Loop 15 for the first edge of
// 120 m and 8 for the next of 58.3 m. The end of an edge is left out because the next edge starts
// there, so line[0] is the first outline point and the loop does not repeat it at the end. An
// index out of range is clamped.
std::vector<Vector3> TrackLine(int index) {
  const TrackDef& def = Defs()[static_cast<size_t>(std::clamp(index, 0, kTrackCount - 1))];
  const auto& p = def.outline;
  const size_t n = p.size();
  std::vector<Vector3> line;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 &p0 = p[(i + n - 1) % n], &p1 = p[i], &p2 = p[(i + 1) % n], &p3 = p[(i + 2) % n];
    const float len = Vector2::Distance(p1, p2);
    const int steps = std::max(2, static_cast<int>(std::ceil(len / kSampleStep)));
    for (int s = 0; s < steps; ++s)
      line.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / steps));
  }
  return line;
}

// Sums the straight pieces between samples, including the one from the last back to the first.
float TrackLength(int index) {
  const std::vector<Vector3> line = TrackLine(index);
  float len = 0.f;
  for (size_t i = 0; i < line.size(); ++i)
    len += Vector3::Distance(line[i], line[(i + 1) % line.size()]);
  return len;
}

void RegisterRaceTemplates() {
  // The lambda copies i, since it may run after the loop has ended.
  for (int i = 0; i < kCarCount; ++i)
    Resources::RegisterTemplate(RaceCars::TemplatePath(i), [i] { return BuildRaceCarTemplate(i); });
}

void BuildRaceWorld(RaceMode* mode, Transform* canvas) {
  Transform* world = GameObject::Create("RaceWorld")->transform();
  // Levels are stored in track order and templates in car order, so an index means the same here
  // as in Defs and RaceCars.
  for (int i = 0; i < kTrackCount; ++i) mode->levels.emplace_back(TrackBuilder(i, world).Build());
  for (int i = 0; i < kCarCount; ++i) mode->carTemplates.push_back(RaceCars::TemplatePath(i));

  // Five opponents of the four makes; each race takes three at random.
  Transform* pool = GameObject::Create("Opponents", world)->transform();
  for (int i = 0; i < 5; ++i) {
    VehicleController* vc = PackagePrefabs::CreateCar(
        "Opponent " + std::to_string(i), Vector3::zero(), Quaternion::identity(), pool);
    // The remainder starts over at the first make once all have been used. This has to come before
    // the doubling below, which builds on the torque and down force set here.
    RaceCars::Configure(*vc, i % kCarCount);
    Dress(vc, i % kCarCount);
    // Raced at half strength on the first round of the tracks.
    vc->maxEngineTorque *= 2.f;
    vc->downForce *= 2.f;
    auto* driver = vc->gameObject()->AddComponent<AIDriver>();
    // Gives 230, 245, 260, 230 and 245, so the opponents differ in pace.
    driver->maximumSpeed = 230.f + 15.f * static_cast<float>(i % 3);
    driver->minimumCornerSpeed = 70.f;
    driver->waypointRadius = 9.f;
    driver->loop = true;
    vc->gameObject()->SetActive(false);
    mode->opponent_resources.emplace_back(driver);
  }

  GameObject* camObj = GameObject::Create("RaceCamera", world);
  auto* vcam = camObj->AddComponent<VirtualCamera>();
  vcam->priority = 20;
  auto* cam = camObj->AddComponent<RaceCamera>();
  cam->virtualCamera = Ref<VirtualCamera>(vcam);
  mode->cam = Ref<RaceCamera>(cam);

  // The race HUD.
  Transform* hud = Stretched("RaceHUD", canvas)->transform();
  mode->pnl_Controls = Ref<GameObject>(hud->gameObject());
  mode->txt_Position =
      Ref<Text>(Label("txt_Position", hud, Vector2{-520, 300}, Vector2{220, 70}, 48));
  mode->txt_Lap = Ref<Text>(Label("txt_Lap", hud, Vector2{-520, 240}, Vector2{220, 50}, 30));
  mode->txt_CurrentTime =
      Ref<Text>(Label("txt_CurrentTime", hud, Vector2{520, 300}, Vector2{220, 60}, 40));
  mode->txt_BestTime =
      Ref<Text>(Label("txt_BestTime", hud, Vector2{520, 245}, Vector2{220, 44}, 26));
  mode->txt_Counter = Ref<Text>(Label("txt_Counter", hud, Vector2{0, 90}, Vector2{600, 200}, 120));
  mode->txt_Counter->color(Color(1.f, 0.85f, 0.2f));
  mode->txt_Counter->gameObject()->SetActive(false);
  // The driving controls: steering at the left, brake and gas at the right.
  auto* pedals = hud->gameObject()->AddComponent<MobileButtons>();
  // The anchors are the two lower screen corners and at is the offset from them, so the pads stay
  // by the edges when the width changes.
  struct Pad {
    const char* name;
    const char* icon;
    Vector2 anchor, at;
    int kind;  // 0 steer left, 1 steer right, 2 brake, 3 gas
  } pads[] = {{"btn_Left", icon::Back, {0, 0}, {110, 110}, 0},
              {"btn_Right", icon::Play, {0, 0}, {270, 110}, 1},
              {"btn_Brake", icon::Down, {1, 0}, {-270, 110}, 2},
              {"btn_Gas", icon::Up, {1, 0}, {-110, 110}, 3}};
  for (const Pad& p : pads) {
    GameObject* obj = UiObject(p.name, hud);
    obj->GetComponent<RectTransform>()->SetAnchored(p.anchor, p.at, Vector2{130, 130});
    auto* image = obj->AddComponent<Image>();
    image->sprite(Sprite::Shape("button-round"));
    image->color(p.kind == 3   ? Color(0.2f, 0.75f, 0.3f, 0.75f)
                 : p.kind == 2 ? Color(0.85f, 0.25f, 0.2f, 0.75f)
                               : Color(0.25f, 0.5f, 0.85f, 0.75f));
    MakeIcon(obj->transform(), "Icon", p.icon, Vector2{0.5f, 0.5f}, Vector2::zero(),
             Vector2{70, 70});
    // A steering pad carries its own direction, -1 for left and 1 for right, while gas and brake
    // are handed to the MobileButtons on the HUD.
    if (p.kind < 2) {
      obj->AddComponent<SteerButton>()->direction = p.kind == 0 ? -1.f : 1.f;
    } else {
      auto* pedal = obj->AddComponent<PedalButton>();
      (p.kind == 3 ? pedals->gas : pedals->brake) = Ref<PedalButton>(pedal);
    }
  }
  GameObject* skip = MakeButton(hud, "btn_Skip", "Skip", icon::Video, Vector2{1, 1},
                                Vector2{-120, -200}, Vector2{200, 64}, ButtonStyle::Secondary)
                         ->gameObject();
  // The handler is named by a string, so renaming the mode's Skip means changing it here too.
  skip->GetComponent<Button>()->onClick.AddPersistentListener(mode, "Skip");

  GameObject* gift = UiObject("pop_Gift", canvas);
  mode->pop_Gift = Ref<GameObject>(gift);
  Label("Title", gift->transform(), Vector2{0, 140}, Vector2{600, 60}, 40)
      ->text("A new car is yours!");
  mode->pop_Gift_Name =
      Ref<Text>(Label("CarName", gift->transform(), Vector2{0, 80}, Vector2{600, 50}, 34));
  // The success screen is under it: OK puts it away.
  Button* ok = MakeButton(gift->transform(), "btn_GiftOk", "OK", nullptr, Vector2{0.5f, 0.5f},
                          Vector2{0, 10}, Vector2{220, 72});
  // The lambda holds its own Ref to the popup and does nothing if that Ref is empty.
  ok->onClick.AddListener([shown = Ref<GameObject>(gift)] {
    if (shown) shown->SetActive(false);
  });
  gift->SetActive(false);
  GameObject* offline = UiObject("pop_NoInternet", canvas);
  Label("Text", offline->transform(), Vector2{0, 0}, Vector2{700, 60}, 34)
      ->text("No video available right now");
  mode->pop_NoInternet = Ref<GameObject>(offline);
  offline->SetActive(false);
  // Needs pnl_Controls, so it has to come after the HUD is stored in the mode.
  AddRaceHint(mode);
}

}  // namespace sc::content::race

// Builds the scene objects of a city plan: shared meshes and materials, colliders, the road
// nodes traffic reads, the navigation geometry and the named spots.
#include "content/city/City.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/city/BuildingRubble.h"
#include "content/city/CityMeshes.h"
#include "content/city/CityPlan.h"
#include "content/city/CityReady.h"
#include "content/city/MeshBuilder.h"
#include "content/city/detail/PlanGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Destructible.h"
#include "game/combat/Effects.h"
#include "game/core/Core.h"
#include "game/core/EffectTemplates.h"
#include "game/population/Node.h"

namespace sc::content::city {
namespace {

// Turns a finished CityPlan into scene objects under one "City" root and returns handles and
// counts in a CityInfo. CityBuilder::Build runs its passes in a fixed order, and while they create
// objects they also fill shared state: material and mesh caches, walkable and obstacle triangles,
// and the bodies of loose props. Ready then moves those lists into the "CityReady" object, so
// whatever adds to them has to run before it. The navigation boxes are listed separately from the
// colliders, so changing one does not change the other. The tables at the top give sizes and
// health for each kind of prop, and the plan supplies positions and headings.
constexpr float kPi = 3.14159265f;
// Indexed by the numeric value of District, so the order has to follow that enum. The names become
// part of the material names in Buildings, which keeps each district's colours apart in the cache.
constexpr const char* kDistrictNames[kDistrictCount] = {"Downtown", "OldTown", "Residential",
                                                        "Market"};

// A city object that strikes and chain reactions reach: its damage manager, its impact record
// (disabled until the first strike, sparking with the catalogue's template) with the chain
// depth it takes before any strike, and for a building the slicing that breaks it. Nothing
// here costs a frame or a draw call until the object is struck: the pieces are cut from the
// building's mesh only when it dies.
void AddStrikeable(GameObject* obj, float hp, int depth, bool breakable, bool respawn) {
  // Health starts full, with HP and MaxHP both set from hp. Buildings come here with 800 and a
  // depth of 5, props with the health from BodyOf and a depth of 3.
  auto* damage = obj->AddComponent<DamageManager>();
  damage->HP = hp;
  damage->MaxHP = hp;
  auto* fx = obj->AddComponent<Effects>();
  fx->depth = depth;
  fx->respawn = respawn;
  // Without a Core instance the effect is left unset rather than failing, so a city can be built
  // with no game running.
  if (const Core* core = Core::Inst()) fx->Effect = core->sparks;
  // Props stop here: they take damage and respawn but have no rubble to cut.
  if (!breakable) return;
  auto* rubble = obj->AddComponent<BuildingRubble>();
  // The listener is bound by method name, so the string has to match the method on BuildingRubble.
  // The rubble component is added first because the listener needs it as its target.
  obj->AddComponent<Destructible>()->onBreak.AddPersistentListener(rubble, "Bake");
  damage->Effect = Resources::LoadTemplate(EffectTemplates::kDust);
}

// Makes a new material on each call. Sharing comes from CityBuilder::Mat, which calls this once
// for each name.
MaterialPtr NewMaterial(std::string name, Color color, std::string texture = {},
                        Color emission = Color::black()) {
  auto m = std::make_shared<Material>(std::move(name), color);
  m->mainTexture = std::move(texture);
  m->emissionColor = emission;
  return m;
}

// How a kind of prop stands in the world: its collider (none when size.x is 0), its body's
// mass (0: static), whether strikes reach it and its health.
struct PropBody {
  // The centre is measured from the prop's origin at its foot, so a box standing on the ground has
  // a centre at half its height: a lamp of 5.8 has 2.9.
  Vector3 center, size;
  float mass = 0;
  bool strikeable = false;
  float hp = 40;
  Vector3 obstacle;  // navigation obstacle box, around the same centre (zero: none)
};

// Lamps and parked cars have two bodies, picked by whether the variant is odd. A parked car with
// variant 3 is 1.95 high with mass 1400, while variant 2 is 1.5 high with mass 1100.
PropBody BodyOf(PropKind kind, int variant) {
  switch (kind) {
    case PropKind::Lamp:
      return variant % 2
                 ? PropBody{{0, 2.15f, 0}, {0.4f, 4.3f, 0.4f}, 80, true, 40, {0.4f, 4.3f, 0.4f}}
                 : PropBody{{0, 2.9f, 0}, {0.4f, 5.8f, 0.4f}, 120, true, 40, {0.4f, 5.8f, 0.4f}};
    case PropKind::Bench:
      return {{0, 0.45f, 0}, {1.8f, 0.9f, 0.62f}, 45, true, 40, {1.8f, 0.9f, 0.62f}};
    case PropKind::Hydrant:
      return {{0, 0.41f, 0}, {0.4f, 0.82f, 0.4f}, 90, true, 60, {0.4f, 0.82f, 0.4f}};
    case PropKind::Bin:
      return {{0, 0.5f, 0}, {0.64f, 1.f, 0.64f}, 20, true, 30, {0.64f, 1.f, 0.64f}};
    case PropKind::TrafficLight:
      return {{0, 2.05f, 0.05f}, {0.42f, 4.1f, 0.42f}, 150, true, 60, {0.42f, 4.1f, 0.42f}};
    case PropKind::ParkedCar:
      return variant % 2
                 ? PropBody{{0, 0.98f, 0}, {1.9f, 1.95f, 4.5f}, 1400, true,
                            150,           {1.9f, 1.95f, 4.5f}}
                 : PropBody{{0, 0.75f, 0}, {1.9f, 1.5f, 4.f}, 1100, true, 150, {1.9f, 1.5f, 4.f}};
    case PropKind::Tree:
      // Mass 0 keeps a tree fixed in place although strikes still reach it. The obstacle is wider
      // than the trunk's collider, so navigation keeps a little further off than physics does.
      return {{0, 1.5f, 0}, {0.45f, 3.f, 0.45f}, 0, true, 60, {0.6f, 3.f, 0.6f}};
    case PropKind::Conifer:
      return {{0, 1.5f, 0}, {0.5f, 3.f, 0.5f}, 0, true, 60, {0.8f, 3.f, 0.8f}};
    case PropKind::Bush:
      // The empty size means no collider, so bodies pass through a bush, yet the obstacle box
      // still makes navigation go round it.
      return {{0, 0.6f, 0}, {}, 0, false, 0, {2.4f, 1.2f, 2.4f}};
    case PropKind::Fountain:
      // The obstacle shares the collider's centre at 0.3 but is 2 high, so it spans -0.7 to 1.3.
      // PlaceProp adds the column in the middle as a second box.
      return {{0, 0.3f, 0}, {6.6f, 0.6f, 6.6f}, 0, false, 0, {6.6f, 2.f, 6.6f}};
    case PropKind::Goal:
      // No box here: PlaceProp gives the goal separate colliders for its posts and bar, so the
      // mouth stays open. The empty obstacle leaves navigation unaffected.
      return {{0, 1.f, -0.8f}, {}, 0, false, 0, {}};
    case PropKind::Planter:
      return {{0, 0.3f, 0}, {2.2f, 0.6f, 2.2f}, 0, false, 0, {2.2f, 1.f, 2.2f}};
  }
  return {};
}

// The world box of a box turned about +y.
Bounds TurnedBounds(const Vector3& center, const Vector3& size, float heading) {
  // Absolute cosine and sine give the extent of the turned box along each axis. A 4 by 2 box
  // becomes 2 by 4 at 90 degrees and about 4.24 by 4.24 at 45, so the result is exact at quarter
  // turns and larger than the box in between.
  const float rad = heading * kPi / 180.f;
  const float c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  return Bounds(center, {c * size.x + s * size.z, size.y, s * size.x + c * size.z});
}

Vector3 Rotated(const Vector3& v, float heading) {
  // Turns the same way as the object's own heading about +y: at 90 degrees, +z goes to +x.
  // PlaceProp needs this for bodies whose centre is off the origin, such as the traffic light's
  // 0.05 along z.
  const float rad = heading * kPi / 180.f;
  const float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

class CityBuilder {
 public:
  // Keeps a reference to the plan, which therefore has to outlive the builder.
  CityBuilder(const CityPlan& plan, Transform* parent) : plan_(plan), parent_(parent) {}

  // Good for one call per builder: the caches, counters and propGroup_ carry over, and Ready moves
  // the collected lists away. Buildings must come before the bounds are worked out, since it
  // raises maxHeight_.
  CityInfo Build() {
    GameObject* root = GameObject::Create("City", parent_);
    root_ = root->transform();
    info_.layout = plan_.layout;
    info_.root = root_;
    Ground();
    Blocks();
    Toppings();
    RoadExtras();
    Buildings();
    Props();
    Boundary();
    Nodes();
    Spots();
    Ready();
    const Area& b = plan_.bounds;
    // The box reaches half a unit below the ground and half a unit above the tallest building:
    // with maxHeight_ at 10 it runs from -0.5 to 10.5. The wide ground plane beyond the plan's
    // bounds is left out.
    info_.bounds =
        Bounds({b.cx(), maxHeight_ * 0.5f, b.cz()}, {b.width(), maxHeight_ + 1.f, b.depth()});
    info_.meshes = static_cast<int>(meshCount_);
    info_.materials = static_cast<int>(materials_.size());
    return info_;
  }

 private:
  // ---- shared resources ----

  MaterialPtr Mat(const std::string& name, Color color, const char* texture = "",
                  Color emission = Color::black()) {
    // The name alone is the key. On a later call with the same name the colour, texture and
    // emission are ignored, so a different look needs a different name. That is why "Asphalt" and
    // "Verge" can be asked for in several passes and still be one material.
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    MaterialPtr m = NewMaterial(name, color, texture, emission);
    materials_.emplace(name, m);
    return m;
  }

  MeshPtr BuildingShape(const BuildingKey& key) {
    // A plain search that needs only equality from BuildingKey. Facade colour and lit windows are
    // materials and not part of the key, so buildings that differ only in those share one mesh.
    for (auto& [k, m] : buildingMeshes_)
      if (k == key) return m;
    ++meshCount_;
    MeshPtr m = BuildingMesh(key);
    buildingMeshes_.emplace_back(key, m);
    return m;
  }

  MeshPtr PropShape(PropKind kind, int variant) {
    // Variants beyond the number of shapes wrap round, so variants that differ only in colour
    // share a mesh. For a kind with two shapes, variants 1, 3 and 5 would all use shape 1.
    const int shape = variant % PropShapeCount(kind);
    const auto key = std::make_pair(static_cast<int>(kind), shape);
    auto it = propMeshes_.find(key);
    if (it != propMeshes_.end()) return it->second;
    ++meshCount_;
    MeshPtr m = PropMesh(kind, shape);
    propMeshes_.emplace(key, m);
    return m;
  }

  GameObject* Visual(const char* name, Transform* parent, const MeshPtr& mesh,
                     std::vector<MaterialPtr> materials, const Vector3& at, float heading = 0) {
    // The position is local to the parent, and the object is counted here, so callers add to
    // meshCount_ for a new mesh but never to info_.objects for this object.
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPositionAndRotation(at, Quaternion::Euler(0, heading, 0));
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>()->sharedMaterials = std::move(materials);
    ++info_.objects;
    return go;
  }

  Transform* Group(const char* name) {
    ++info_.objects;
    return GameObject::Create(name, root_)->transform();
  }

  void Walkable(const Vector3& center, const Vector3& size) {
    // Adds triangles to a list and creates no object. The boxes are in the plan's coordinates,
    // with the identity matrix, and wait in walk_ until Ready.
    NavMeshSourceTag::AppendBox(Matrix4x4::identity(), center, size, walk_);
  }
  void Obstacle(const Bounds& b) {
    NavMeshSourceTag::AppendBox(Matrix4x4::identity(), b.center, b.size(), obstacles_);
  }

  // ---- ground and blocks ----

  void Ground() {
    const Area& b = plan_.bounds;
    // The ground runs 300 beyond the plan's width on either side, so its edge lies far outside the
    // hedge.
    const float far = b.width() + 600.f;
    GameObject* ground = Visual("Ground", root_, PlaneMesh(far, far, 4.f),
                                {Mat("Grass", {0.45f, 0.64f, 0.34f}, "grass")}, {0, -0.1f, 0});
    // Meshes made outside the two caches are counted by hand, here and after the other direct
    // calls.
    ++meshCount_;
    // Well below the streets (far away the depth buffer cannot tell 2 cm apart); the collider's
    // top is still the streets' level.
    auto* box = ground->AddComponent<BoxCollider>();
    // The object sits at -0.1 and the box centre 0.4 below that, so with a height of 1 its top is
    // at -0.5 + 0.5 = 0. Moving the ground's height means changing this offset too. The streets
    // have no collider of their own and rely on this one.
    box->center({0, -0.4f, 0});
    box->size({far, 1.f, far});
    const Area& s = plan_.streets;
    Visual("Streets", root_, PlaneMesh(s.width(), s.depth(), 4.f),
           {Mat("Asphalt", {0.31f, 0.32f, 0.36f}, "asphalt")}, {s.cx(), 0, s.cz()});
    ++meshCount_;
    Visual("Markings", root_, MarkingsMesh(plan_),
           {Mat("Marking", {0.96f, 0.96f, 0.93f}), Mat("MarkingYellow", {0.98f, 0.8f, 0.22f})}, {});
    ++meshCount_;
  }

  // One object drawing every slab of a kind; colliders (when wanted) on children of their own.
  void Slabs(const char* name, Transform* parent, const std::vector<Area>& areas, float y, float h,
             const MaterialPtr& material, bool colliders) {
    // An empty list leaves no object and no mesh, and nothing is counted.
    if (areas.empty()) return;
    GameObject* go =
        Visual(name, parent, SlabsMesh(areas, y, h, std::min(h * 0.5f, 0.06f)), {material}, {});
    ++meshCount_;
    if (!colliders) return;
    // One child for each area, because a single box around the whole mesh would also fill the
    // streets between the slabs. The child sits at the slab's foot and the box centre is half its
    // height up, so the collider spans y to y + h.
    for (const Area& a : areas) {
      GameObject* c = GameObject::Create(name, go->transform());
      ++info_.objects;
      c->transform()->localPosition({a.cx(), y, a.cz()});
      auto* box = c->AddComponent<BoxCollider>();
      box->center({0, h * 0.5f, 0});
      box->size({a.width(), h, a.depth()});
    }
  }

  void Blocks() {
    Transform* group = Group("Blocks");
    const float h = plan_.pavementHeight;
    std::vector<Area> blocks;
    for (const BlockPlan& b : plan_.blocks) {
      blocks.push_back(b.area);
      // The walkable box has the pavement slab's own extent, so its top matches the collider that
      // people stand on.
      Walkable({b.area.cx(), h * 0.5f, b.area.cz()}, {b.area.width(), h, b.area.depth()});
    }
    Slabs("Pavement", group, blocks, 0, h, Mat("Sidewalk", {0.6f, 0.59f, 0.57f}, "sidewalk"), true);
    // Verges are solid like the pavement but add no walkable box, so the navigation mesh gets no
    // surface from them.
    Slabs("Verge", group, plan_.verges, 0, h, Mat("Verge", {0.47f, 0.66f, 0.35f}, "grass"), true);
    // Crossings: walkable strips at road level joining the sidewalks across a road.
    for (const Area& c : plan_.crossings)
      Walkable({c.cx(), -0.05f, c.cz()}, {c.width(), 0.1f, c.depth()});
  }

  void Toppings() {
    Transform* group = Group("Surfaces");
    // Toppings start at the top of the pavement and are drawn without colliders, so physics and
    // navigation both stay at pavement height and ignore their thickness.
    const float y = plan_.pavementHeight;
    Slabs("Lawns", group, plan_.lawns, y, detail::kTopping,
          Mat("Lawn", {0.44f, 0.68f, 0.33f}, "grass"), false);
    Slabs("Pitches", group, plan_.pitches, y, detail::kPitchTopping,
          Mat("Pitch", {0.36f, 0.65f, 0.32f}, "grass"), false);
    Slabs("Paths", group, plan_.paths, y, detail::kPathTopping,
          Mat("Paving", {0.74f, 0.69f, 0.6f}, "concrete"), false);
  }

  void RoadExtras() {
    Transform* group = Group("RoadEnds");
    const MaterialPtr asphalt = Mat("Asphalt", {0.31f, 0.32f, 0.36f}, "asphalt");
    const Area& s = plan_.streets;
    for (const Area& r : plan_.roads) {
      // Road pieces outside the grid's asphalt: the dead-end roads (loops are discs below).
      const bool outside = r.x0 >= s.x1 - 0.01f || r.x1 <= s.x0 + 0.01f || r.z0 >= s.z1 - 0.01f ||
                           r.z1 <= s.z0 + 0.01f;
      // A road centred on a turn-around, to within 0.01 on both axes, belongs to that loop and
      // would otherwise be drawn twice, as a rectangle and as a disc.
      bool loop = false;
      for (const LoopPlan& l : plan_.loops)
        loop = loop ||
               (std::abs(r.cx() - l.center.x) < 0.01f && std::abs(r.cz() - l.center.z) < 0.01f);
      if (!outside || loop) continue;
      // Lifted 0.002 above the streets, and the loop's disc to 0.003, so that overlapping asphalt
      // does not flicker.
      Visual("DeadEndRoad", group, PlaneMesh(r.width(), r.depth(), 4.f), {asphalt},
             {r.cx(), 0.002f, r.cz()});
      ++meshCount_;
    }
    const MaterialPtr verge = Mat("Verge", {0.47f, 0.66f, 0.35f}, "grass");
    for (const LoopPlan& l : plan_.loops) {
      Visual("TurnAroundLoop", group, DiscMesh(l.outer, l.island, 32), {asphalt},
             l.center + Vector3{0, 0.003f, 0});
      MeshBuilder island(1, 2.f);
      // The outline rises straight to 0.12 and then slopes inward to 0.15, which gives the kerb a
      // bevelled edge.
      island.Lathe(0, {0, 0, 0}, {{l.island, 0}, {l.island, 0.12f}, {l.island - 0.08f, 0.15f}}, 24,
                   Color::white());
      GameObject* go =
          Visual("TurnAroundIsland", group, island.Finish("Island"), {verge}, l.center);
      // A square box stands in for the round island. With a radius of 5 it is 8 wide, so its sides
      // stop 1 short of the edge and its corners reach about 5.66 from the centre.
      go->AddComponent<BoxCollider>()->size({l.island * 1.6f, 0.15f, l.island * 1.6f});
      go->GetComponent<BoxCollider>()->center({0, 0.075f, 0});
      // Two for each loop: the disc and the island.
      meshCount_ += 2;
      // Stands on the island's top at 0.15. This happens before the Props pass, which is why
      // PlaceProp creates its group on first use.
      PlaceProp({PropKind::Tree, l.center + Vector3{0, 0.15f, 0}, 0, 1});
    }
  }

  // ---- buildings and props ----

  void Buildings() {
    Transform* group = Group("Buildings");
    static const char* kNames[kStyleCount] = {"Tower", "Office", "Apartment", "Townhouse", "Shop"};
    const MaterialPtr trim = Mat("Trim", Color::white());
    for (const BuildingPlan& b : plan_.buildings) {
      const DistrictPalette& p = Palette(b.district);
      const std::string d = kDistrictNames[static_cast<int>(b.district)];
      // The remainder keeps the index inside this district's list, which must not be empty.
      const int f = b.facade % static_cast<int>(p.facades.size());
      const MaterialPtr facade =
          Mat("Facade_" + d + "_" + std::to_string(f), p.facades[f], "facade");
      // Lit and unlit glass need separate names, or the cache would hand the first one made to
      // both kinds of building.
      const MaterialPtr glass =
          b.litWindows ? Mat("GlassLit_" + d, p.glassLit, "", p.glow) : Mat("Glass_" + d, p.glass);
      const MaterialPtr roof =
          Mat("Roof_" + d, p.roof, b.district == District::OldTown ? "" : "concrete");
      GameObject* go = Visual(kNames[static_cast<int>(b.key.style)], group, BuildingShape(b.key),
                              {facade, glass, roof, trim}, b.position, b.heading);
      auto* box = go->AddComponent<BoxCollider>();
      // The building's origin is at its foot, so the box is raised by half the height. Its size is
      // given before turning, as the object's own rotation turns the collider.
      box->center({0, b.height * 0.5f, 0});
      box->size({static_cast<float>(b.key.width), b.height, static_cast<float>(b.key.depth)});
      AddStrikeable(go, 800.f, 5, true, false);
      info_.buildings.emplace_back(go->transform());
      // The obstacle is not attached to the object, so the heading has to be applied by hand. At
      // quarter turns it covers the same box as the collider.
      Obstacle(TurnedBounds(
          b.position + Vector3{0, b.height * 0.5f, 0},
          {static_cast<float>(b.key.width), b.height, static_cast<float>(b.key.depth)}, b.heading));
      maxHeight_ = std::max(maxHeight_, b.position.y + b.height);
    }
  }

  std::vector<MaterialPtr> PropMaterials(PropKind kind, int variant) {
    static const Color kLeaves[3] = {
        {0.36f, 0.63f, 0.3f}, {0.47f, 0.71f, 0.3f}, {0.28f, 0.55f, 0.36f}};
    static const Color kPaint[6] = {{0.86f, 0.2f, 0.18f}, {0.2f, 0.42f, 0.82f},
                                    {0.97f, 0.8f, 0.2f},  {0.93f, 0.93f, 0.9f},
                                    {0.2f, 0.66f, 0.62f}, {0.95f, 0.52f, 0.18f}};
    const MaterialPtr props = Mat("Props", Color::white());
    switch (kind) {
      case PropKind::Lamp:
        return {props, Mat("LampLight", {1.f, 0.95f, 0.8f}, "", {0.5f, 0.45f, 0.3f})};
      case PropKind::ParkedCar: {
        // Paint repeats every six variants, so variant 8 gets the yellow of entry 2. Six is even,
        // so entries 1, 3 and 5 go with the taller body of BodyOf and the others with the lower
        // one.
        const int v = variant % 6;
        return {props, Mat("Paint_" + std::to_string(v), kPaint[v]),
                Mat("CarGlass", {0.16f, 0.2f, 0.26f})};
      }
      case PropKind::Tree:
      case PropKind::Conifer:
      case PropKind::Bush:
      case PropKind::Planter: {
        // Trees, conifers, bushes and planters share these three leaf materials, since the name
        // holds the number and not the kind.
        const int v = variant % 3;
        return {props, Mat("Leaves_" + std::to_string(v), kLeaves[v])};
      }
      case PropKind::Fountain:
        return {props, Mat("Water", {0.35f, 0.62f, 0.88f}, "", {0.05f, 0.1f, 0.16f})};
      default:
        return {props};
    }
  }

  void PlaceProp(const PropPlan& p) {
    static const char* kNames[kPropKindCount] = {"Lamp",         "Bench",     "Hydrant", "Bin",
                                                 "TrafficLight", "ParkedCar", "Tree",    "Conifer",
                                                 "Bush",         "Fountain",  "Goal",    "Planter"};
    // Created by whichever pass places the first prop, so the trees on the turn-arounds and the
    // plan's own props end up in one group.
    if (!propGroup_) propGroup_ = Group("Props");
    GameObject* go =
        Visual(kNames[static_cast<int>(p.kind)], propGroup_, PropShape(p.kind, p.variant),
               PropMaterials(p.kind, p.variant), p.position, p.heading);
    const PropBody body = BodyOf(p.kind, p.variant);
    if (body.size.x > 0) {
      auto* box = go->AddComponent<BoxCollider>();
      box->center(body.center);
      box->size(body.size);
    }
    if (p.kind == PropKind::Fountain) {
      // The basin's low box would let things pass through the middle above 0.6, so the column gets
      // its own box up to 2.4.
      auto* column = go->AddComponent<BoxCollider>();
      column->center({0, 1.2f, 0});
      column->size({0.8f, 2.4f, 0.8f});
    }
    if (p.kind == PropKind::Goal) {
      // The posts rise to 2 and the bar spans 1.99 to 2.13, so they overlap slightly and leave no
      // gap at the corners.
      for (float x : {-2.5f, 2.5f}) {
        auto* post = go->AddComponent<BoxCollider>();
        post->center({x, 1.f, 0});
        post->size({0.14f, 2.f, 0.14f});
      }
      auto* bar = go->AddComponent<BoxCollider>();
      bar->center({0, 2.06f, 0});
      bar->size({5.1f, 0.14f, 0.14f});
    }
    // Mass decides between loose and fixed: lamps, benches and cars get a body, while trees and
    // planters stay static colliders. The bodies are gathered in settle_ for CityReady.
    if (body.mass > 0) {
      auto* rb = go->AddComponent<Rigidbody>();
      rb->mass(body.mass);
      settle_.emplace_back(rb);
    }
    if (body.strikeable) AddStrikeable(go, body.hp, 3, false, true);
    // Tested separately from the collider, because a bush has an obstacle and no collider. The
    // centre is turned with the heading before it is added to the position.
    if (body.obstacle.x > 0)
      Obstacle(
          TurnedBounds(p.position + Rotated(body.center, p.heading), body.obstacle, p.heading));
  }

  void Props() {
    for (const PropPlan& p : plan_.props) PlaceProp(p);
  }

  void Boundary() {
    Transform* group = Group("Boundary");
    const Area& b = plan_.bounds;
    const float t = detail::kWallThickness, h = 1.6f;
    const MaterialPtr hedge = Mat("Hedge", {0.26f, 0.5f, 0.29f}, "grass");
    MeshBuilder mb(1, 2.f);
    // One mesh serves all four sides. Its length is the plan's width, and the offsets below use
    // the width too, so this relies on the bounds being square.
    mb.BevelBox(0, {0, h * 0.5f, 0}, {b.width(), h, t}, 0.2f, Color::white());
    const MeshPtr mesh = mb.Finish("Hedge");
    ++meshCount_;
    for (int side = 0; side < 4; ++side) {
      const bool alongX = side < 2;
      // Sides 0 to 3 lie at +z, -z, +x and -x. Half the thickness is taken off so that the outer
      // face meets the bounds: for a width of 200 and a thickness of 1 the centre is at 99.5.
      const float off = (side % 2 ? -1.f : 1.f) * (b.width() * 0.5f - t * 0.5f);
      const Vector3 at =
          alongX ? Vector3{b.cx(), 0, b.cz() + off} : Vector3{b.cx() + off, 0, b.cz()};
      GameObject* go = Visual("Hedge", group, mesh, {hedge}, at, alongX ? 0.f : 90.f);
      auto* box = go->AddComponent<BoxCollider>();
      box->center({0, h * 0.5f, 0});
      box->size({b.width(), h, t});
    }
  }

  // ---- roads ----

  void Nodes() {
    Transform* group = Group("RoadNodes");
    const int layer = RoadNodeLayer();
    // Holds the transforms in the plan's order, so the indices in next, previous and exits can be
    // used directly. All nodes are created first because a link may point to one later in the
    // list.
    std::vector<Transform*> t;
    t.reserve(plan_.nodes.size());
    for (const RoadNodePlan& n : plan_.nodes) {
      GameObject* go = GameObject::Create(n.name, group);
      ++info_.objects;
      go->layer(layer);
      go->transform()->localPosition(n.position);
      t.push_back(go->transform());
      info_.nodes.emplace_back(go->transform());
    }
    for (size_t i = 0; i < plan_.nodes.size(); ++i) {
      const RoadNodePlan& n = plan_.nodes[i];
      GameObject* go = t[i]->gameObject();
      // A negative index means no link, here and for previous and junction.
      if (n.next >= 0) {
        const Vector3 d = plan_.nodes[static_cast<size_t>(n.next)].position - n.position;
        // Nodes less than 0.01 apart give no usable direction, so such a node keeps its default
        // rotation.
        if (d.sqrMagnitude() > 1e-4f) go->transform()->localRotation(Quaternion::LookRotation(d));
      }
      auto* node = go->AddComponent<Node>();
      node->previousNode = n.previous >= 0 ? t[static_cast<size_t>(n.previous)] : nullptr;
      node->nextNode = n.next >= 0 ? t[static_cast<size_t>(n.next)] : nullptr;
      node->widthDistance = n.widthDistance;
      node->mode = n.oneWay ? "OneWay" : "TwoWay";
      // As Node works it out when it wakes; set here too for a city built into a running scene,
      // where each node wakes before its links exist.
      if (n.next >= 0)
        node->nodeState =
            plan_.nodes[static_cast<size_t>(n.next)].junction >= 0 ? "NextPoint" : "PreviousPoint";
      if (n.junction < 0) {
        // Traffic finds the nodes to start from through their colliders; junctions have none,
        // since a car set down on one would have no road to follow.
        auto* trigger = go->AddComponent<SphereCollider>();
        trigger->radius(1.f);
        trigger->isTrigger(true);
        continue;
      }
      const JunctionPlan& j = plan_.junctions[static_cast<size_t>(n.junction)];
      auto* ways = go->AddComponent<WaysControl>();
      // The count comes from the plan while there are four slots to fill, so a junction must not
      // have more than four exits.
      ways->ways = static_cast<int32_t>(j.exits.size());
      ways->stopDistance = j.stopDistance;
      // These two tables of addresses let the loop fill the numbered fields by index. exitOneWay
      // runs parallel to exits and must be just as long.
      Ref<Transform>* exits[4] = {&ways->way1, &ways->way2, &ways->way3, &ways->way4};
      WayMode* modes[4] = {&ways->way1Mode, &ways->way2Mode, &ways->way3Mode, &ways->way4Mode};
      for (size_t k = 0; k < j.exits.size() && k < 4; ++k) {
        *exits[k] = t[static_cast<size_t>(j.exits[k])];
        *modes[k] = j.exitOneWay[k] ? WayMode::Side : WayMode::Center;
      }
    }
  }

  // ---- spots ----

  void Spots() {
    Transform* spots = Group("Spots");
    Transform* spawns = Group("PlayerSpawnPositions");
    info_.playerSpawns = spawns;
    for (const SpotPlan& s : plan_.spots) {
      // The name picks the parent: player spawns go in their own group, which callers receive as
      // playerSpawns, and the spawn centre sits directly under the root.
      Transform* parent =
          s.name == "PlayerSpawn" ? spawns : (s.name == "SpawnCenter" ? root_ : spots);
      GameObject* go = GameObject::Create(s.name, parent);
      ++info_.objects;
      go->transform()->SetLocalPositionAndRotation(s.position, Quaternion::Euler(0, s.heading, 0));
      // If the plan named this spot twice, the last would win, and without one the reference stays
      // empty.
      if (s.name == "SpawnCenter") info_.spawnCenter = go->transform();
    }
  }

  void Ready() {
    // Built inactive and switched on last, so that it wakes after everything else even when
    // the city goes into a running scene.
    GameObject* go = GameObject::Create("CityReady", root_);
    ++info_.objects;
    go->SetActive(false);
    // Two tags on one object, one for ground to walk on and one for what blocks it. Moving the
    // lists empties the builder's copies, so boxes added after this point would be lost.
    auto* walk = go->AddComponent<NavMeshSourceTag>();
    walk->area = NavMesh::kWalkable;
    walk->triangles = std::move(walk_);
    auto* blocked = go->AddComponent<NavMeshSourceTag>();
    blocked->area = NavMesh::kNotWalkable;
    blocked->triangles = std::move(obstacles_);
    go->AddComponent<NavMeshSurface>();
    go->AddComponent<CityReady>()->props = std::move(settle_);
    // Waking happens here, once both tags have their triangles and CityReady has its bodies.
    go->SetActive(true);
  }

  const CityPlan& plan_;
  Transform* parent_;
  Transform* root_ = nullptr;
  Transform* propGroup_ = nullptr;
  CityInfo info_;
  // Starts at 10, so a city of low buildings still reports bounds of at least that height.
  float maxHeight_ = 10.f;
  size_t meshCount_ = 0;
  std::map<std::string, MaterialPtr> materials_;
  std::vector<std::pair<BuildingKey, MeshPtr>> buildingMeshes_;
  std::map<std::pair<int, int>, MeshPtr> propMeshes_;
  std::vector<Vector3> walk_, obstacles_;
  std::vector<Ref<Rigidbody>> settle_;
};

}  // namespace

int RoadNodeLayer() {
  // After the first successful call the name is found here, so later calls return the same layer.
  const int named = LayerMask::NameToLayer("RoadNode");
  if (named >= 0) return named;
  // The first free layer above the ones the game names at start-up.
  for (int layer = 9; layer < LayerMask::kCount; ++layer)
    if (LayerMask::LayerToName(layer).empty()) {
      LayerMask::SetLayerName(layer, "RoadNode");
      return layer;
    }
  // With no free layer left the nodes go on layer 0, and no name is recorded, so the next call
  // searches again.
  return 0;
}

CityInfo Build(uint32_t layout, Transform* parent) {
  // The plan is a local that lives until the builder has returned. CityInfo holds scene references
  // and plain values, so nothing in it refers back to the plan.
  const CityPlan plan = PlanCity(layout);
  return CityBuilder(plan, parent).Build();
}

}  // namespace sc::content::city

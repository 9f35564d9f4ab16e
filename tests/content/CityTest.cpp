// The generated city, checked over a few layouts on the objects it builds: traffic can drive
// every lane to every other, junctions name their exits as the driver reads them, buildings
// stay off roads and sidewalks and are closed meshes, pedestrians can walk from one corner of
// the city to the other over the crossings, the spawn points stand where they should, and the
// same layout always builds the same city.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/city/City.h"
#include "content/city/CityMeshes.h"
#include "content/city/CityPlan.h"
#include "content/city/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "game/combat/DamageManager.h"
#include "game/modes/Career.h"
#include "game/population/Node.h"
#include "game/shapes/PlayerController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

using content::city::Area;
using content::city::CityInfo;
using content::city::CityPlan;

constexpr uint32_t kSeeds[] = {1u, 7u, 4242u, content::city::kGameplayLayout};

std::vector<GameObject*> Tree(Transform* root) {
  std::vector<GameObject*> out{root->gameObject()};
  for (size_t i = 0; i < out.size(); ++i)
    for (Transform* c : out[i]->transform()->children()) out.push_back(c->gameObject());
  return out;
}

std::vector<GameObject*> Named(Transform* root, const std::string& name) {
  std::vector<GameObject*> out;
  for (GameObject* go : Tree(root))
    if (go->name() == name) out.push_back(go);
  return out;
}

bool OnArea(const std::vector<Area>& areas, const Vector3& p) {
  for (const Area& a : areas)
    if (a.Contains(p.x, p.z)) return true;
  return false;
}

bool DecimalName(const std::string& name) {
  char* end = nullptr;
  std::strtod(name.c_str(), &end);
  return !name.empty() && *end == '\0';
}

class CityTest : public test::EngineFixture, public ::testing::WithParamInterface<uint32_t> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    city_ = content::city::Build(GetParam(), nullptr);
    plan_ = content::city::PlanCity(GetParam());
  }

  CityInfo city_;
  CityPlan plan_;
};

// A car is a node and the way it follows (next or previous), or a junction reached from a
// node; it moves on exactly as the traffic driver does: along the links, and at a junction to
// any exit but the one it came from, following next when the exit's name is below 2.
TEST_P(CityTest, EveryLaneReachesEveryOtherThroughTheJunctions) {
  std::map<const Transform*, int> index;
  for (size_t i = 0; i < city_.nodes.size(); ++i) index[city_.nodes[i].get()] = static_cast<int>(i);
  const int n = static_cast<int>(city_.nodes.size());
  ASSERT_GT(n, 300);
  auto nodeOf = [&](int i) {
    return city_.nodes[static_cast<size_t>(i)]->gameObject()->GetComponent<Node>();
  };
  auto waysOf = [&](int i) {
    return city_.nodes[static_cast<size_t>(i)]->gameObject()->GetComponent<WaysControl>();
  };
  auto id = [&](const Ref<Transform>& t) {
    auto it = index.find(t.get());
    return it == index.end() ? -1 : it->second;
  };
  // States 2i + d: at plain node i following next (d 0) or previous (d 1); 2n + 2i + d: at the
  // junction that link leads to.
  std::vector<std::vector<int>> next(static_cast<size_t>(4 * n));
  std::set<int> lanes;
  int oneWay = 0, deadEnds = 0;
  for (int i = 0; i < n; ++i) {
    if (waysOf(i)) continue;
    Node* node = nodeOf(i);
    ASSERT_NE(node, nullptr);
    const bool two = node->mode == "TwoWay";
    oneWay += two ? 0 : 1;
    for (int d = 0; d < (two ? 2 : 1); ++d) {
      const int s = 2 * i + d;
      lanes.insert(s);
      const int t = id(d == 0 ? node->nextNode : node->previousNode);
      if (t < 0) {
        ++deadEnds;
        continue;
      }
      if (!waysOf(t)) {
        next[static_cast<size_t>(s)].push_back(2 * t + d);
        continue;
      }
      const int arrive = 2 * n + s;
      next[static_cast<size_t>(s)].push_back(arrive);
      WaysControl* j = waysOf(t);
      for (int w = 1; w <= j->ways; ++w) {
        const int e = id(Ref<Transform>(j->way(w)));
        if (e < 0 || e == i) continue;
        const double number =
            std::strtod(city_.nodes[static_cast<size_t>(e)]->gameObject()->name().c_str(), nullptr);
        next[static_cast<size_t>(arrive)].push_back(2 * e + (number < 2 ? 0 : 1));
      }
    }
  }
  EXPECT_EQ(deadEnds, 0) << "a road ends with no junction to turn at";
  EXPECT_GT(oneWay, 0) << "no one-way road";
  auto walk = [&](const std::vector<std::vector<int>>& g) {
    std::vector<char> seen(g.size(), 0);
    std::vector<int> stack{*lanes.begin()};
    seen[static_cast<size_t>(stack.back())] = 1;
    while (!stack.empty()) {
      const int s = stack.back();
      stack.pop_back();
      for (int t : g[static_cast<size_t>(s)])
        if (!seen[static_cast<size_t>(t)]) seen[static_cast<size_t>(t)] = 1, stack.push_back(t);
    }
    return seen;
  };
  std::vector<std::vector<int>> back(next.size());
  for (size_t s = 0; s < next.size(); ++s)
    for (int t : next[s]) back[static_cast<size_t>(t)].push_back(static_cast<int>(s));
  const auto ahead = walk(next), behind = walk(back);
  int cut = 0;
  for (int s : lanes) cut += !(ahead[static_cast<size_t>(s)] && behind[static_cast<size_t>(s)]);
  EXPECT_EQ(cut, 0) << "lanes that cannot reach, or be reached from, the rest";
  // No car is ever sent the wrong way up a one-way road.
  for (int i = 0; i < n; ++i) {
    if (!waysOf(i) && nodeOf(i)->mode != "TwoWay") {
      EXPECT_FALSE(ahead[static_cast<size_t>(2 * i + 1)]);
    }
  }
}

TEST_P(CityTest, JunctionsListTheirExitsAsTheDriverReadsThem) {
  std::map<int, int> byExits;
  int turnArounds = 0;
  for (const Ref<Transform>& t : city_.nodes) {
    GameObject* go = t->gameObject();
    auto* ways = go->GetComponent<WaysControl>();
    if (!ways) {
      // Plain nodes: a trigger for traffic to find them by, every 8 to 20 m along the road.
      EXPECT_TRUE(go->GetComponent<Collider>() && go->GetComponent<Collider>()->isTrigger());
      EXPECT_EQ(go->layer(), content::city::RoadNodeLayer());
      Node* node = go->GetComponent<Node>();
      if (node->nextNode && !node->nextNode->gameObject()->GetComponent<WaysControl>()) {
        const float d = Vector3::Distance(t->position(), node->nextNode->position());
        EXPECT_GE(d, 8.f);
        EXPECT_LE(d, 20.f);
      }
      EXPECT_EQ(node->nodeState,
                node->nextNode && node->nextNode->gameObject()->GetComponent<WaysControl>()
                    ? "NextPoint"
                    : "PreviousPoint");
      continue;
    }
    SCOPED_TRACE(go->name() + " at " + std::to_string(t->position().x) + ", " +
                 std::to_string(t->position().z));
    ASSERT_NE(go->GetComponent<Node>(), nullptr);
    ASSERT_GE(ways->ways, 1);
    ASSERT_LE(ways->ways, 4);
    ++byExits[ways->ways];
    turnArounds += go->name() == "TurnAround";
    for (int w = 1; w <= 4; ++w) {
      Transform* exit = ways->way(w);
      if (w > ways->ways) {
        EXPECT_EQ(exit, nullptr);
        continue;
      }
      ASSERT_NE(exit, nullptr);
      EXPECT_TRUE(DecimalName(exit->gameObject()->name())) << exit->gameObject()->name();
      Node* node = exit->gameObject()->GetComponent<Node>();
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(exit->gameObject()->GetComponent<WaysControl>(), nullptr);
      // The exit's road leaves this junction in the direction its name says.
      const bool follows = std::strtod(exit->gameObject()->name().c_str(), nullptr) < 2;
      EXPECT_EQ((follows ? node->previousNode : node->nextNode).get(), t.get());
      EXPECT_EQ(ways->wayMode(w) == WayMode::Side, node->mode != "TwoWay");
    }
  }
  EXPECT_GT(byExits[2], 0);
  EXPECT_GT(byExits[3], 0);
  EXPECT_GT(byExits[4], 0);
  EXPECT_GT(turnArounds, 0);
}

TEST_P(CityTest, BuildingsStandOffRoadsAndSidewalksAsClosedMeshes) {
  ASSERT_GT(city_.buildings.size(), 100u);
  std::vector<Bounds> footprints;
  std::set<const Mesh*> meshes;
  for (const Ref<Transform>& t : city_.buildings) {
    GameObject* go = t->gameObject();
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << go->name();
    EXPECT_NE(go->GetComponent<DamageManager>(), nullptr);
    const Bounds b = box->bounds();
    const Area foot{b.min().x, b.min().z, b.max().x, b.max().z};
    for (const Area& r : plan_.roads) EXPECT_FALSE(foot.Overlaps(r)) << go->name() << " on a road";
    for (const Area& s : plan_.sidewalks)
      EXPECT_FALSE(foot.Overlaps(s)) << go->name() << " on a sidewalk";
    for (const Bounds& other : footprints) {
      const Area o{other.min().x, other.min().z, other.max().x, other.max().z};
      EXPECT_FALSE(foot.Overlaps(o)) << go->name() << " overlaps another building";
    }
    footprints.push_back(b);
    meshes.insert(go->GetComponent<MeshFilter>()->mesh.get());
  }
  // A handful of shapes serve every building.
  EXPECT_LT(meshes.size(), city_.buildings.size() / 3);
  for (const Mesh* m : meshes) {
    EXPECT_TRUE(content::city::IsWatertight(*m)) << m->name();
    EXPECT_GT(content::city::SignedVolume(*m), 0) << m->name();
  }
}

TEST_P(CityTest, WalkersCrossTheCityOnSidewalksAndCrossings) {
  ASSERT_TRUE(NavMesh::hasData());
  // Sidewalk corners of the blocks at opposite corners of the city.
  const Area first = plan_.blocks.front().area, last = plan_.blocks.back().area;
  const Vector3 from{first.x0 + 1.5f, 0.15f, first.z0 + 1.5f};
  const Vector3 to{last.x1 - 1.5f, 0.15f, last.z1 - 1.5f};
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  ASSERT_FALSE(path.corners().empty());
  EXPECT_LT(Vector3::Distance(path.corners().back(), to), 1.f);
  // The walk never leaves the sidewalks, plazas, parks and crossings.
  std::vector<Area> walkable = plan_.crossings;
  for (const auto& b : plan_.blocks) walkable.push_back(b.area);
  for (const Vector3& c : path.corners()) EXPECT_TRUE(OnArea(walkable, c)) << c.x << ", " << c.z;
  // A road is no place to stand: the nearest walkable point is on a kerb or a crossing.
  NavMeshHit hit;
  const Area& road = plan_.roads.front();
  if (NavMesh::SamplePosition({road.cx(), 0, road.cz()}, hit, 1.f, NavMesh::AllAreas)) {
    EXPECT_TRUE(OnArea(walkable, hit.position));
  }
}

TEST_P(CityTest, SpawnPointsAndSpotsStandWhereTheyAreUsed) {
  ASSERT_TRUE(city_.playerSpawns);
  EXPECT_EQ(city_.playerSpawns->gameObject()->name(), "PlayerSpawnPositions");
  ASSERT_GE(city_.playerSpawns->childCount(), 3);
  for (Transform* spawn : city_.playerSpawns->children()) {
    EXPECT_EQ(spawn->gameObject()->name(), "PlayerSpawn");
    EXPECT_TRUE(OnArea(plan_.roads, spawn->position()));
    // Room to drive off in any shape: nothing solid within 6 m but the ground.
    for (GameObject* go : Tree(city_.root.get())) {
      auto* box = go->GetComponent<BoxCollider>();
      if (!box || box->isTrigger() || go->name() == "Ground" || go->name() == "Pavement") continue;
      EXPECT_GT(std::sqrt(box->bounds().SqrDistance(spawn->position())), 6.f) << go->name();
    }
  }
  ASSERT_TRUE(city_.spawnCenter);
  EXPECT_EQ(city_.spawnCenter->gameObject()->name(), "SpawnCenter");
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(city_.spawnCenter->position(), hit, 0.5f, NavMesh::AllAreas));
  // Traffic starts from nodes within reach of the population's centre.
  int near = 0;
  for (const Ref<Transform>& n : city_.nodes)
    near += Vector3::Distance(n->position(), city_.spawnCenter->position()) < 100.f;
  EXPECT_GT(near, 20);

  Transform* root = city_.root.get();
  auto one = [&](const char* name) {
    const auto found = Named(root, name);
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? Vector3() : found.front()->transform()->position();
  };
  EXPECT_TRUE(OnArea(plan_.pitches, one("FootballPitch")));
  EXPECT_TRUE(OnArea(plan_.roads, one("RescueStart")));
  for (const char* chair : {"ChairSpot_Blade", "ChairSpot_Fly"})
    EXPECT_TRUE(NavMesh::SamplePosition(one(chair), hit, 0.5f, NavMesh::AllAreas)) << chair;
  const auto spots = Named(root, "InteractableSpot");
  EXPECT_GE(spots.size(), 4u);
  for (GameObject* s : spots) {
    EXPECT_TRUE(OnArea(plan_.sidewalks, s->transform()->position()));
    EXPECT_EQ(s->components().size(), 1u) << "an empty object: its transform alone";
  }
}

// Names and positions of every object of a city, folded into one number.
uint64_t Fingerprint(Transform* root) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (GameObject* go : Tree(root)) {
    for (char c : go->name()) mix(static_cast<uint64_t>(c));
    const Vector3 p = go->transform()->position();
    for (float f : {p.x, p.y, p.z}) mix(static_cast<uint64_t>(std::llround(f * 1000.f)));
  }
  return h;
}

TEST_P(CityTest, TheSameSeedBuildsTheSameCityAndAnotherADifferentOne) {
  const uint64_t first = Fingerprint(city_.root.get());
  DestroyImmediate(city_.root->gameObject());
  const CityInfo again = content::city::Build(GetParam(), nullptr);
  EXPECT_EQ(Fingerprint(again.root.get()), first);
  DestroyImmediate(again.root->gameObject());
  const CityInfo other = content::city::Build(GetParam() + 1, nullptr);
  EXPECT_NE(Fingerprint(other.root.get()), first);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CityTest, ::testing::ValuesIn(kSeeds));

// The props wait asleep, and a meshes' worth of shapes serves the whole city.
class CityBuildTest : public test::EngineFixture {};

TEST_F(CityBuildTest, PropsSleepAndShapesAreShared) {
  const CityInfo city = content::city::Build(content::city::kGameplayLayout, nullptr);
  int bodies = 0, asleep = 0, renderers = 0;
  std::set<std::pair<const Mesh*, const Material*>> batches;
  for (GameObject* go : Tree(city.root.get())) {
    if (auto* rb = go->GetComponent<Rigidbody>()) {
      ++bodies;
      asleep += rb->IsSleeping();
    }
    if (auto* r = go->GetComponent<MeshRenderer>()) {
      ++renderers;
      const MeshPtr mesh = r->mesh();
      for (int s = 0; s < mesh->subMeshCount(); ++s)
        batches.insert(
            {mesh.get(),
             r->sharedMaterials[std::min<size_t>(s, r->sharedMaterials.size() - 1)].get()});
    }
  }
  EXPECT_GT(bodies, 300);
  EXPECT_EQ(asleep, bodies);
  EXPECT_GT(renderers, 1000);
  // Instances of one mesh and material draw together: far fewer groups than objects.
  EXPECT_LT(batches.size(), static_cast<size_t>(renderers) / 4);
  EXPECT_LT(city.meshes, 80);
  EXPECT_LT(city.materials, 70);
}

TEST_F(CityBuildTest, ThePlanIsTheSameForTheSameSeed) {
  const CityPlan a = content::city::PlanCity(99), b = content::city::PlanCity(99);
  ASSERT_EQ(a.nodes.size(), b.nodes.size());
  ASSERT_EQ(a.buildings.size(), b.buildings.size());
  for (size_t i = 0; i < a.buildings.size(); ++i)
    EXPECT_EQ(a.buildings[i].position, b.buildings[i].position);
  EXPECT_EQ(content::city::CheckLanes(a.nodes, a.junctions), "");
}

TEST_F(CityBuildTest, CheckLanesFindsADeadEndAndATrap) {
  CityPlan plan = content::city::PlanCity(3);
  ASSERT_EQ(content::city::CheckLanes(plan.nodes, plan.junctions), "");
  // Cut one road's last link: its lane now ends in nothing.
  auto cut = plan.nodes;
  for (auto& n : cut)
    if (n.junction < 0 && n.name == "2") {
      n.next = -1;
      break;
    }
  EXPECT_NE(content::city::CheckLanes(cut, plan.junctions).find("dead end"), std::string::npos);
  // A junction whose only exit is the road a car came in on traps it.
  auto junctions = plan.junctions;
  for (auto& j : junctions)
    if (j.exits.size() == 2 && !j.turnAround) {
      j.exits.pop_back();
      j.exitOneWay.pop_back();
      break;
    }
  EXPECT_FALSE(content::city::CheckLanes(plan.nodes, junctions).empty());
  // An exit whose name is not a number cannot be read by the driver.
  auto named = plan.nodes;
  named[static_cast<size_t>(plan.junctions.front().exits.front())].name = "exit";
  EXPECT_NE(content::city::CheckLanes(named, plan.junctions).find("not a number"),
            std::string::npos);
}

// The gameplay scene stands in the city: the modes spawn the player on its roads and its
// navigation mesh is there once the scene is shown.
class CitySceneTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    content::RegisterAll();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
  }
};

TEST_F(CitySceneTest, TheGameplaySceneIsTheCity) {
  SceneManager::LoadScene("Gameplay");
  Frames(60, 1.0 / 60);
  GameObject* city = GameObject::Find("City");
  ASSERT_NE(city, nullptr);
  EXPECT_TRUE(NavMesh::hasData());
  ASSERT_NE(GameObject::Find("SpawnCenter"), nullptr);
  Player* body = PlayerController::active();
  ASSERT_NE(body, nullptr);
  const CityPlan plan = content::city::PlanCity(content::city::kGameplayLayout);
  EXPECT_TRUE(OnArea(plan.roads, body->transform()->position()));
  EXPECT_GT(body->transform()->position().y, -0.5f) << "fell through the ground";
}

}  // namespace
}  // namespace sc

#include "content/scenes/GameplayPopulation.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/demo/DemoParts.h"
#include "content/templates/PopulationTemplates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/population/AIController.h"
#include "game/population/AIItem.h"
#include "game/population/CreateAI.h"
#include "game/population/Node.h"
#include "game/shapes/PlayerController.h"

namespace sc::content {
namespace {

// Keeps the spawn centre on the player's body in use.
class SpawnCentreFollow : public Behaviour {
  SC_OBJECT(SpawnCentreFollow, Behaviour)

 public:
  SpawnCentreFollow() { UseHooks(kUpdate); }
  void Update() override {
    if (Player* body = PlayerController::active())
      transform()->position(body->transform()->position());
  }
};

// A navigation mesh for a world that brings none: the tops of the low static boxes (ground,
// roads, ramps) are walkable and the tall ones (walls, buildings) stand in the way. Built when
// the scene wakes, before anything is placed on it.
class StandInNavMesh : public Behaviour {
  SC_OBJECT(StandInNavMesh, Behaviour)

 public:
  void Awake() override {
    if (NavMesh::hasData()) return;
    std::vector<NavMeshBuildSource> sources;
    for (GameObject* root : gameObject()->scene()->GetRootGameObjects()) {
      // The scene is waking: its objects may not be marked active yet, nor in the physics world.
      for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>(true)) {
        if (!box->gameObject()->activeSelf() || box->isTrigger() ||
            box->GetComponentInParent<Rigidbody>(true))
          continue;
        const float height = std::fabs(box->size().y * box->transform()->lossyScale().y);
        NavMeshBuildSource src;
        src.area = height < 1.5f ? NavMesh::kWalkable : NavMesh::kNotWalkable;
        NavMeshSourceTag::AppendBox(box->transform()->localToWorldMatrix(), box->center(),
                                    box->size(), src.triangles);
        sources.push_back(std::move(src));
      }
    }
    if (sources.empty()) return;
    NavMeshBuildSettings settings;
    settings.cellSize = 0.4f;
    settings.agentRadius = 0.6f;
    NavMesh::Build(settings, sources);
  }
};

bool SceneHasRoads() {
  for (GameObject* root : SceneManager::creationScene().GetRootGameObjects())
    if (!root->GetComponentsInChildren<Node>(true).empty()) return true;
  return false;
}

// A square ring road round the arena's blocks, joined across the middle along the arena's
// east-west road: two three-way junctions, all two-way. Each road between junctions starts with
// a node named "1" (its next links lead away from the junction behind it) and ends with one
// named "2" (its previous links lead away from the junction ahead).
class StandInRoads {
 public:
  explicit StandInRoads(Transform* parent) : parent_(parent) {}

  Node* Junction(const char* name, Vector3 at) {
    Node* node = MakeNode(name, at);
    auto* ways = node->gameObject()->AddComponent<WaysControl>();
    ways->stopDistance = 8.f;
    return node;
  }

  // Links `from` → points → `to`; returns the first and the last node of the road.
  std::pair<Node*, Node*> Road(Node* from, const std::vector<Vector3>& points, Node* to) {
    Node* first = nullptr;
    Node* prev = nullptr;
    for (size_t i = 0; i < points.size(); ++i) {
      const char* name = i == 0 ? "1" : i + 1 == points.size() ? "2" : "Node";
      Node* node = MakeNode(name, points[i]);
      if (prev) {
        prev->nextNode = node->transform();
        node->previousNode = prev->transform();
      } else {
        node->previousNode = from->transform();
        first = node;
      }
      prev = node;
    }
    prev->nextNode = to->transform();
    return {first, prev};
  }

  static void Exits(Node* junction, std::initializer_list<Node*> exits) {
    auto* ways = junction->GetComponent<WaysControl>();
    Ref<Transform>* slots[] = {&ways->way1, &ways->way2, &ways->way3, &ways->way4};
    WayMode* modes[] = {&ways->way1Mode, &ways->way2Mode, &ways->way3Mode, &ways->way4Mode};
    int i = 0;
    for (Node* exit : exits) {
      *slots[i] = exit->transform();
      *modes[i] = WayMode::Center;
      ++i;
    }
    ways->ways = i;
  }

 private:
  Node* MakeNode(const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name, parent_);
    go->transform()->position(at);
    auto* node = go->AddComponent<Node>();
    node->widthDistance = 6.f;
    node->mode = "TwoWay";
    return node;
  }

  Transform* parent_;
};

void BuildStandInRoads() {
  GameObject* network = GameObject::Create("StandInRoads");
  Transform* t = network->transform();
  auto asphalt = demo::MakeMaterial("RingRoad", Color(0.24f, 0.25f, 0.27f));
  constexpr float R = 90.f;
  for (float side : {-1.f, 1.f}) {
    demo::MakeShape("RingRoad", demo::CubeMesh(), asphalt, Vector3(0, 0.004f, side * R),
                    Vector3(2 * R + 12, 0.008f, 12), t, false);
    demo::MakeShape("RingRoad", demo::CubeMesh(), asphalt, Vector3(side * R, 0.004f, 0),
                    Vector3(12, 0.008f, 2 * R + 12), t, false);
  }
  StandInRoads roads(t);
  Node* west = roads.Junction("JunctionWest", Vector3(-R, 0, 0));
  Node* east = roads.Junction("JunctionEast", Vector3(R, 0, 0));
  // Corners are rounded with two extra nodes, so that a car never has to turn a right angle
  // at one node.
  constexpr float r = 14.f;
  auto south = roads.Road(west,
                          {{-R, 0, -30},
                           {-R, 0, -60},
                           {-R, 0, -R + r},
                           {-R + 4, 0, -R + 4},
                           {-R + r, 0, -R},
                           {-45, 0, -R},
                           {0, 0, -R},
                           {45, 0, -R},
                           {R - r, 0, -R},
                           {R - 4, 0, -R + 4},
                           {R, 0, -R + r},
                           {R, 0, -60},
                           {R, 0, -30}},
                          east);
  auto north = roads.Road(east,
                          {{R, 0, 30},
                           {R, 0, 60},
                           {R, 0, R - r},
                           {R - 4, 0, R - 4},
                           {R - r, 0, R},
                           {45, 0, R},
                           {0, 0, R},
                           {-45, 0, R},
                           {-R + r, 0, R},
                           {-R + 4, 0, R - 4},
                           {-R, 0, R - r},
                           {-R, 0, 60},
                           {-R, 0, 30}},
                          west);
  auto middle =
      roads.Road(west, {{-60, 0, 0}, {-30, 0, 0}, {0, 0, 0}, {30, 0, 0}, {60, 0, 0}}, east);
  StandInRoads::Exits(west, {south.first, north.second, middle.first});
  StandInRoads::Exits(east, {south.second, north.first, middle.second});
}

void AddPack(AIController* manager, ShapeID shape, int max, float every,
             const std::vector<std::string>& templates) {
  AIPack pack;
  pack.shape = shape;
  pack.max = max;
  pack.spawnTime = every;
  pack.ClearDistance = 150.f;
  std::string missing;
  for (const std::string& path : templates) {
    GameObject* root = Resources::HasTemplate(path) ? Resources::LoadTemplate(path) : nullptr;
    AIItem* item = root ? root->GetComponent<AIItem>() : nullptr;
    if (item)
      pack.resources.emplace_back(item);
    else
      missing += (missing.empty() ? "'" : ", '") + path + "'";
  }
  // One line per pack that is short of templates; a pack left with none is not added, so the
  // others spawn as usual.
  if (!missing.empty())
    Log::Error("Population : the " + ToString(shape) + " pack has no item template " + missing +
               (pack.resources.empty()
                    ? "; it spawns nothing"
                    : "; it goes on with " + std::to_string(pack.resources.size()) + " others"));
  if (pack.resources.empty()) return;
  manager->packs.push_back(std::move(pack));
}

}  // namespace

PopulationSizes& GameplayPopulationSizes() {
  static PopulationSizes sizes;
  return sizes;
}

void BuildGameplayPopulation(Transform* spawnCentre) {
  RegisterPopulationTemplates();
  if (!SceneHasRoads()) BuildStandInRoads();
  GameObject::Create("StandInNavMesh")->AddComponent<StandInNavMesh>();

  if (!spawnCentre) {
    GameObject* centre = GameObject::Create("SpawnCentre");
    centre->AddComponent<SpawnCentreFollow>();
    spawnCentre = centre->transform();
  }
  spawnCentre->gameObject()->AddComponent<CreateAI>();

  const PopulationSizes& n = GameplayPopulationSizes();
  auto* manager = GameObject::Create("Population")->AddComponent<AIController>();
  AddPack(manager, ShapeID::Car, n.cars, 0.3f, TrafficCarTemplates());
  AddPack(manager, ShapeID::Transformable, n.enemies, 2.f, {kEnemyTemplate});
  AddPack(manager, ShapeID::Robot, n.pedestrians, 0.2f, PedestrianTemplates());
  AddPack(manager, ShapeID::Dino, n.dinos, 6.f, {kDinoTemplate});
  AddPack(manager, ShapeID::Fly, n.flyers, 6.f, {kFlyerTemplate});
}

}  // namespace sc::content

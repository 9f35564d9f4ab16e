#pragma once
// A few strikeable objects in an empty world for the destruction tests: a player's launcher
// (a collider carrying a Player), props and pooled items with their impact records and damage
// managers, a breakable block with a closed box mesh, and a mode that keeps out of the level
// start and counts the score events.
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Destructible.h"
#include "game/combat/Effects.h"
#include "game/combat/ReSpawner.h"
#include "game/core/Core.h"
#include "game/modes/Mode.h"
#include "game/population/AIItem.h"
#include "game/shapes/Player.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {

// Only the score events are under test: the level start is kept out.
class ScoreMode : public Mode {
  SC_OBJECT(ScoreMode, Mode)
  void Start() override {}
  void EnemyKilled() override {
    Mode::EnemyKilled();
    ++enemies;
  }
  void TrafficItemDestroyed() override {
    Mode::TrafficItemDestroyed();
    ++traffic;
  }
  void BuildingDestroyed() override {
    Mode::BuildingDestroyed();
    ++buildings;
  }
  int enemies = 0, traffic = 0, buildings = 0;
};

// An item of a pool: going back hides it, as a population pool does, and is counted.
class PooledItem : public AIItem {
  SC_OBJECT(PooledItem, AIItem)
  void Release(bool reset) override {
    ++releases;
    lastReset = reset;
    gameObject()->SetActive(false);
  }
  int releases = 0;
  bool lastReset = false;
};

// A closed unit box (eight shared corners, triangles facing out) scaled to `size`.
inline MeshPtr BoxMesh(const Vector3& size) {
  const Vector3 h = size * 0.5f;
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i)
    v.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  // Each face's corners go round it; the winding is chosen so Cross(b - a, c - a) faces out.
  const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  std::vector<int> tris;
  for (const auto& f : faces) {
    const Vector3 centre = (v[f[0]] + v[f[1]] + v[f[2]] + v[f[3]]) * 0.25f;
    const bool outward =
        Vector3::Dot(Vector3::Cross(v[f[1]] - v[f[0]], v[f[2]] - v[f[0]]), centre) > 0;
    const int a = f[0], b = outward ? f[1] : f[3], c = f[2], d = outward ? f[3] : f[1];
    tris.insert(tris.end(), {a, b, c, a, c, d});
  }
  auto mesh = std::make_shared<Mesh>("Box");
  mesh->vertices(std::move(v));
  mesh->triangles(std::move(tris));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

class CombatFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ReSpawner::Clear();
    Physics::gravity(Vector3::zero());  // bodies keep the velocity a strike gave them
    mode = GameObject::Create("Mode")->AddComponent<ScoreMode>();
    GameObject* shape = GameObject::Create("Player shape");
    shape->transform()->position({0.f, 0.f, -50.f});
    launcher = shape->AddComponent<BoxCollider>();
    shape->AddComponent<Player>();
    ASSERT_NE(Core::Inst(), nullptr);
  }
  void TearDown() override {
    ReSpawner::Clear();
    Physics::gravity({0.f, -9.81f, 0.f});
    EngineFixture::TearDown();
  }

  // A 1 m box on a body with its impact record (disabled until struck) and damage manager.
  Effects* Strikeable(const char* name, const Vector3& at, int depth) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    go->AddComponent<Rigidbody>();
    go->AddComponent<BoxCollider>();
    auto* fx = go->AddComponent<Effects>();
    fx->depth = depth;
    go->AddComponent<DamageManager>();
    return fx;
  }

  // A static breakable block: mesh, renderer, box collider, Destructible.
  Effects* Building(const char* name, const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    go->AddComponent<MeshFilter>()->mesh = BoxMesh(size);
    go->AddComponent<MeshRenderer>();
    go->AddComponent<BoxCollider>()->size(size);
    go->AddComponent<Destructible>();
    auto* fx = go->AddComponent<Effects>();
    fx->depth = 5;
    go->AddComponent<DamageManager>();
    return fx;
  }

  static DamageManager* Dm(Component* c) { return c->GetComponent<DamageManager>(); }
  static Rigidbody* Body(Component* c) { return c->GetComponent<Rigidbody>(); }

  // Launched by the player: its owner is the player's shape.
  void Launch(Effects* fx, const Vector3& dir, int depth) {
    fx->owner = launcher;
    Dm(fx)->ApplyForce(dir, depth);
  }

  static int32_t ScoreOf(int32_t Core::*field) { return Core::Inst()->*field; }

  ScoreMode* mode = nullptr;
  BoxCollider* launcher = nullptr;
};

}  // namespace sc::test

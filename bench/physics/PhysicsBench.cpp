// Physics through the engine against raw Bullet doing the same work, in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletAccess.h"

namespace sc {
namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

constexpr int kDynamic = 500;
constexpr int kStatic = 200;
// 600 steps of kDt are 12 s of simulated time, run in full on both sides of StepOverhead.
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;
// Bullet's damping for the engine's default angular drag of 0.05 at this step:
// 1 - (1 / (1 + 0.05 dt))^(1 / dt).
const float kAngularDamping =
    static_cast<float>(1.0 - std::pow(1.0 / (1.0 + 0.05 * kDt), 1.0 / kDt));

// Where the boxes of the step scene go: falling ones on a 20 x 25 grid in layers, static ones
// scattered on the ground between them.
Vector3 DynamicPos(int i) {
  // Layers of 20 x 5 boxes, 1.5 m apart on each axis, so unit boxes start with 0.5 m between them.
  // For i = 437: column 17 gives x = 10.5, layer 4 gives y = 8, row 21 % 5 = 1 gives z = -2.5.
  return Vector3((i % 20) * 1.5f - 15, 2 + (i / 100) * 1.5f, ((i / 20) % 5) * 1.5f - 4);
}
// The x offset of -14.25 puts these half a pitch (0.75 m) off the falling columns, which start at
// -15. At y = 0.25 a 0.5 m cube rests exactly on the ground's top face at y = 0.
Vector3 StaticPos(int i) { return Vector3((i % 20) * 1.5f - 14.25f, 0.25f, (i / 20) * 1.5f - 8); }

// Both halves take their positions from DynamicPos and StaticPos and use the same sizes, counts
// and step. A change to one scene has to be mirrored in the other, or the ratio compares different
// work.
void StepOverhead(benchmark::State& state) {
  double engine = 0, raw = 0;
  for (auto _ : state) {
    // Through the engine: build, then 600 physics steps (the engine's fixed step drives them).
    Engine::Reset();
    Time::fixedDeltaTime(kDt);
    auto t0 = Clock::now();
    {
      GameObject* ground = GameObject::Create("Ground");
      ground->transform()->position(Vector3(0, -0.5f, 0));
      ground->AddComponent<BoxCollider>()->size(Vector3(200, 1, 200));
      for (int i = 0; i < kStatic; ++i) {
        GameObject* go = GameObject::Create("Static");
        go->transform()->position(StaticPos(i));
        go->AddComponent<BoxCollider>()->size(Vector3(0.5f, 0.5f, 0.5f));
      }
      for (int i = 0; i < kDynamic; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->position(DynamicPos(i));
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
      }
      // Calls the physics step directly instead of Engine::Tick, so the rest of a frame stays out
      // of the timing.
      for (int s = 0; s < kSteps; ++s) PhysicsWorld::Get().PhysicsStep(kDt);
    }
    engine += Since(t0);
    Engine::Reset();

    // Raw Bullet: the same world built and stepped by hand.
    t0 = Clock::now();
    {
      btDefaultCollisionConfiguration config;
      btCollisionDispatcher dispatcher(&config);
      btDbvtBroadphase broadphase;
      btSequentialImpulseConstraintSolver solver;
      btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
      world.setGravity(btVector3(0, -9.81f, 0));
      // With this off, Bullet refreshes the bounds of active bodies only; its default recomputes
      // them for the static boxes too on every step.
      world.setForceUpdateAllAabbs(false);
      // The world and the bodies hold plain pointers into these vectors. Locals are destroyed in
      // reverse order, so the bodies go before the motion states and shapes they point to.
      std::vector<std::unique_ptr<btCollisionShape>> shapes;
      std::vector<std::unique_ptr<btDefaultMotionState>> motions;
      std::vector<std::unique_ptr<btRigidBody>> bodies;
      auto add = [&](btCollisionShape* shape, const Vector3& p, float mass) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 marks a static body in Bullet, and its inertia stays zero.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
        // The engine's defaults: friction 0.6, angular drag 0.05 per second.
        info.m_friction = 0.6f;
        // Bullet scales spin by (1 - damping)^dt each step, which with kAngularDamping comes to 1
        // / (1 + 0.05 * 0.02), about 0.999.
        info.m_angularDamping = mass > 0 ? kAngularDamping : 0.f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
      };
      // btBoxShape takes half extents: (100, 0.5, 100) is the engine's 200 x 1 x 200 slab.
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)));
      add(shapes.back().get(), Vector3(0, -0.5f, 0), 0);
      for (int i = 0; i < kStatic; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
        add(shapes.back().get(), StaticPos(i), 0);
      }
      for (int i = 0; i < kDynamic; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        add(shapes.back().get(), DynamicPos(i), 1);
      }
      // With 0 as the maximum of substeps Bullet takes one step of exactly kDt, without
      // accumulating or interpolating time.
      for (int s = 0; s < kSteps; ++s) world.stepSimulation(kDt, 0, kDt);
      // The world is destroyed after the bodies, so they have to leave it here or it would be left
      // with dangling pointers.
      for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    raw += Since(t0);
  }
  state.counters["engine_ms"] = engine / state.iterations() * 1e3;
  state.counters["raw_ms"] = raw / state.iterations() * 1e3;
  // Both sums cover the same number of iterations, so they divide directly.
  state.counters["ratio"] = engine / raw;
}
BENCHMARK(StepOverhead)->Name("Physics/StepOverhead")->Iterations(2)->Unit(benchmark::kMillisecond);

// Steps a world of sleeping bodies first through the engine, then through Bullet alone on that
// same world. The difference is what the engine adds per step.
void SleepingSync(benchmark::State& state) {
  constexpr int kBodies = 6000;
  constexpr int kMeasured = 400;
  Engine::Reset();
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < kBodies; ++i) {
    GameObject* go = GameObject::Create("Sleeper");
    // An 80-column grid at 3 m spacing, so the unit boxes don't touch. For all 6000 indices i /
    // 6400 is 0, which keeps them in a single layer at y = 10. There is no ground below, so a body
    // that woke would start to fall.
    go->transform()->position(
        Vector3((i % 80) * 3.f, 10 + (i / 6400) * 3.f, ((i / 80) % 80) * 3.f));
    go->AddComponent<BoxCollider>();
    bodies.push_back(go->AddComponent<Rigidbody>());
  }
  PhysicsWorld& world = PhysicsWorld::Get();
  world.PhysicsStep(kDt);
  for (Rigidbody* b : bodies) b->Sleep();
  btDiscreteDynamicsWorld& raw = detail::BulletWorld();
  double engine = 0, bullet = 0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    uint64_t a0 = bench::AllocationCount();
    auto t0 = Clock::now();
    for (int s = 0; s < kMeasured; ++s) world.PhysicsStep(kDt);
    engine += Since(t0);
    // Read before the raw steps begin, so only allocations made during the engine's steps are
    // counted.
    allocs += bench::AllocationCount() - a0;
    t0 = Clock::now();
    for (int s = 0; s < kMeasured; ++s) raw.stepSimulation(kDt, 0, kDt);
    bullet += Since(t0);
  }
  int asleep = 0;
  // Anything below 6000 means that some bodies were awake at the end and the timings include
  // simulating them.
  for (Rigidbody* b : bodies) asleep += b->IsSleeping();
  // 3 iterations of 400 steps make 1200. If the engine took 0.72 s longer than Bullet over them,
  // that is 0.6 ms a step, or 0.1 ms per 1,000 bodies.
  double steps = static_cast<double>(state.iterations()) * kMeasured;
  // The engine's own share of a step (stamp compares, write-back, contact scan) per 1,000
  // sleeping bodies: the engine's step minus Bullet stepping the same world.
  state.counters["ms_per_1000"] = (engine - bullet) / steps * 1e3 / (kBodies / 1000.0);
  state.counters["step_ms"] = engine / steps * 1e3;
  state.counters["bullet_step_ms"] = bullet / steps * 1e3;
  state.counters["asleep"] = asleep;
  state.counters["allocs_per_step"] = allocs / steps;
  Engine::Reset();
}
BENCHMARK(SleepingSync)->Name("Physics/SleepingSync")->Iterations(3)->Unit(benchmark::kMillisecond);

// A city block of 2,000 static boxes on a ground slab; casts from random points in random
// downward-ish directions.
struct CastScene {
  // The same casts in Bullet's types: from[i] and to[i] are the ends of the cast origin[i],
  // dir[i]. Converting them in Build keeps that cost out of the timed loops.
  std::vector<btVector3> from, to;
  std::vector<Vector3> origin, dir;
  float length = 60.f;
  // Appends to the vectors without clearing them, so call it once per scene.
  void Build() {
    Engine::Reset();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->position(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size(Vector3(200, 1, 200));
    // The fixed seed gives the raycast and sphere cast benchmarks the same buildings and casts.
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
      GameObject* go = GameObject::Create("Building");
      // A 10 m tall box centred at y = 5 stands on the ground. Origins lie between 1 and 30 m up,
      // so casts start both below and above the roofs.
      go->transform()->position(Vector3(Random::Range(-90.f, 90.f), 5, Random::Range(-90.f, 90.f)));
      go->AddComponent<BoxCollider>()->size(Vector3(4, 10, 4));
    }
    PhysicsWorld::Get().PhysicsStep(kDt);
    for (int i = 0; i < 10000; ++i) {
      Vector3 o(Random::Range(-90.f, 90.f), Random::Range(1.f, 30.f), Random::Range(-90.f, 90.f));
      Vector3 d =
          Vector3(Random::Range(-1.f, 1.f), Random::Range(-1.f, 0.2f), Random::Range(-1.f, 1.f))
              .normalized();
      // A zero direction would put both ends of the cast at the same point.
      if (d.sqrMagnitude() == 0) d = Vector3::down();
      origin.push_back(o);
      dir.push_back(d);
      from.emplace_back(o.x, o.y, o.z);
      Vector3 e = o + d * length;
      to.emplace_back(e.x, e.y, e.z);
    }
  }
};

void RaycastBench(benchmark::State& state) {
  CastScene scene;
  scene.Build();
  // Fetched after Build, which resets the engine before filling the world.
  btDiscreteDynamicsWorld& raw = detail::BulletWorld();
  double engine = 0, bullet = 0;
  int hitsEngine = 0, hitsRaw = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    RaycastHit hit;
    for (size_t i = 0; i < scene.origin.size(); ++i)
      hitsEngine += Physics::Raycast(scene.origin[i], scene.dir[i], hit, scene.length);
    engine += Since(t0);
    t0 = Clock::now();
    for (size_t i = 0; i < scene.from.size(); ++i) {
      // The callback keeps the closest hit fraction so far, so each ray needs a new one; a reused
      // one would cut later rays short.
      btCollisionWorld::ClosestRayResultCallback cb(scene.from[i], scene.to[i]);
      raw.rayTest(scene.from[i], scene.to[i], cb);
      hitsRaw += cb.hasHit();
    }
    bullet += Since(t0);
  }
  state.counters["ratio"] = engine / bullet;
  // Compares the total hit counts over all iterations, not ray by ray: 1 when they agree, 0
  // otherwise.
  state.counters["hits_match"] = hitsEngine == hitsRaw;
  Engine::Reset();
}
BENCHMARK(RaycastBench)->Name("Physics/Raycast")->Iterations(5)->Unit(benchmark::kMillisecond);

// Times the scene of RaycastBench with a sphere of radius 0.5 on both sides. Hits aren't compared
// here; DoNotOptimize just keeps the results from being discarded.
void SphereCastBench(benchmark::State& state) {
  CastScene scene;
  scene.Build();
  btDiscreteDynamicsWorld& raw = detail::BulletWorld();
  btSphereShape sphere(0.5f);
  double engine = 0, bullet = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    RaycastHit hit;
    for (size_t i = 0; i < scene.origin.size(); ++i)
      benchmark::DoNotOptimize(
          Physics::SphereCast(scene.origin[i], 0.5f, scene.dir[i], hit, scene.length));
    engine += Since(t0);
    t0 = Clock::now();
    for (size_t i = 0; i < scene.from.size(); ++i) {
      // Both ends have the identity rotation, so the sweep is a pure translation.
      btTransform a(btQuaternion::getIdentity(), scene.from[i]);
      btTransform b(btQuaternion::getIdentity(), scene.to[i]);
      btCollisionWorld::ClosestConvexResultCallback cb(scene.from[i], scene.to[i]);
      raw.convexSweepTest(&sphere, a, b, cb, 0.f);
      benchmark::DoNotOptimize(cb.hasHit());
    }
    bullet += Since(t0);
  }
  state.counters["ratio"] = engine / bullet;
  Engine::Reset();
}
BENCHMARK(SphereCastBench)
    ->Name("Physics/SphereCast")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

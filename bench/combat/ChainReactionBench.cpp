// Combat/ChainReaction: one strike spreading through a walled yard of 200 strikeable crates.
// The crates are pooled items (an ambient-item kind whose Release hides them), so every round
// strikes the same objects again: the player's launch flies into the crates, each crate it hits
// flies on with a smaller chain depth, sparks come from the shared effect pool, the camera
// shakes, and 4 s after its strike each crate dies, scores and goes back to its pool. A round
// is 5 s of one-step frames, every death included; the first round warms the pools and is not
// measured.
//   step_us          mean engine time of one 20 ms frame (one physics step) over the rounds.
//   ratio            that time against the same crates and launch as plain bodies, without
//                    impact records or damage managers, in the same process.
//   struck           crates the chain reached per round, of 200. Each link passes on one less
//                    and speeds the crate it strikes to 25 m/s per unit of depth, so fast crates
//                    spend their budget on crates already struck or leave the yard's middle;
//                    the rule itself bounds the spread.
//   allocs_per_step  heap allocations per frame over the measured frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "game/combat/CameraShake.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/modes/Mode.h"
#include "game/population/AIItem.h"
#include "game/shapes/Player.h"

namespace sc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCrates = 200;
constexpr int kColumns = 10;  // across the launch; 20 rows along it
constexpr float kGap = 1.1f;  // between crate centres (1 m crates)
constexpr double kStep = 0.02;
constexpr int kRoundSteps = 250;  // 5 s: the last crate struck has died by then
constexpr int kRounds = 6;        // the first warms the pools
constexpr int kLaunchDepth = 10;
constexpr const char* kSparks = "Bench/ChainReaction/Sparks";

// A pooled crate: dying hides it, as the population's pools do.
class ChainCrate : public AIItem {
  SC_OBJECT(ChainCrate, AIItem)
  static void Reflect(Reflector<ChainCrate>& r) { r.Method("Release", &ChainCrate::Release); }
  void Release(bool) { gameObject()->SetActive(false); }
};

// Keeps out of the level start: only the score events take part.
class ChainMode : public Mode {
  SC_OBJECT(ChainMode, Mode)
  void Start() override {}
};

struct Yard {
  std::vector<Rigidbody*> crates;
  std::vector<Effects*> records;  // empty for plain bodies
  Collider* player = nullptr;
};

// Rows staggered by half a crate, so a crate knocked into a row meets the gaps' edges.
Vector3 CratePos(int i) {
  const int row = i / kColumns, col = i % kColumns;
  return {static_cast<float>(row) * kGap, 0.5f,
          (static_cast<float>(col - kColumns / 2) + (row % 2 ? 0.5f : 0.f)) * kGap};
}

GameObject* BuildSparks() {
  GameObject* go = GameObject::Create("Sparks");
  auto* burst = go->AddComponent<ParticleSystem>();
  burst->loop = false;
  burst->rateOverTime = 0.f;
  burst->burstCount = 12;
  burst->startLifetime = 0.5f;
  return go;
}

Yard BuildYard(bool strikeable) {
  Yard yard;
  PackagePrefabs::CreateBlock("Ground", {0.f, -0.5f, 0.f}, {400.f, 1.f, 400.f});
  // Walls 40 m apart around the crates keep what flies off in play.
  const float cx = (kCrates / kColumns - 1) * kGap * 0.5f, half = 20.f, t = 10.f, h = 8.f;
  PackagePrefabs::CreateBlock("Wall", {cx + half + t / 2, h / 2, 0.f}, {t, h, 2 * (half + t)});
  PackagePrefabs::CreateBlock("Wall", {cx - half - t / 2, h / 2, 0.f}, {t, h, 2 * (half + t)});
  PackagePrefabs::CreateBlock("Wall", {cx, h / 2, half + t / 2}, {2 * half, h, t});
  PackagePrefabs::CreateBlock("Wall", {cx, h / 2, -half - t / 2}, {2 * half, h, t});

  GameObject* shape = GameObject::Create("Player shape");
  shape->transform()->position({-15.f, 0.5f, 0.f});
  yard.player = shape->AddComponent<BoxCollider>();
  shape->AddComponent<Player>();
  GameObject::Create("Mode")->AddComponent<ChainMode>();
  GameObject* main = GameObject::Create("Main Camera");
  main->tag("MainCamera");
  main->AddComponent<Camera>();
  main->AddComponent<CameraBrain>();
  GameObject::Create("Follow camera")->AddComponent<VirtualCamera>();
  GameObject::Create("Shake")->AddComponent<CameraShake>();

  GameObject* sparks = Resources::LoadTemplate(kSparks);
  for (int i = 0; i < kCrates; ++i) {
    GameObject* go = GameObject::Create("Crate");
    go->transform()->position(CratePos(i));
    auto* body = go->AddComponent<Rigidbody>();
    body->mass(20.f);
    go->AddComponent<BoxCollider>();
    yard.crates.push_back(body);
    if (!strikeable) continue;
    go->AddComponent<ChainCrate>();
    auto* fx = go->AddComponent<Effects>();
    fx->Effect = sparks;
    go->AddComponent<DamageManager>();
    yard.records.push_back(fx);
  }
  return yard;
}

// Every crate back in place, at rest and unstruck; then the middle crate of the first row is
// launched into the yard by the player.
void StartRound(Yard& yard) {
  for (size_t i = 0; i < yard.crates.size(); ++i) {
    Rigidbody* body = yard.crates[i];
    body->gameObject()->SetActive(true);
    body->position(CratePos(static_cast<int>(i)));
    body->rotation(Quaternion::identity());
    body->velocity(Vector3::zero());
    body->angularVelocity(Vector3::zero());
    if (i < yard.records.size()) {
      Effects* fx = yard.records[i];
      fx->enabled(false);
      fx->owner.reset();
      fx->depth = 2 * kLaunchDepth;
    }
  }
  const Vector3 launch{30.f, 2.f, 0.5f};
  if (yard.records.empty()) {
    yard.crates[kColumns / 2]->velocity(launch);
    return;
  }
  Effects* fx = yard.records[kColumns / 2];
  fx->owner = yard.player;
  fx->GetComponent<DamageManager>()->ApplyForce(launch, kLaunchDepth);
}

struct RoundResult {
  double seconds = 0;
  uint64_t allocs = 0;
  int struck = 0;
};

RoundResult PlayRound(Yard& yard) {
  StartRound(yard);
  RoundResult r;
  for (int i = 0; i < kRoundSteps; ++i) {
    const uint64_t allocs = bench::AllocationCount();
    const auto start = Clock::now();
    Engine::Tick(kStep);
    r.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    r.allocs += bench::AllocationCount() - allocs;
  }
  for (Effects* fx : yard.records) r.struck += fx->owner ? 1 : 0;
  return r;
}

// Sparks out at once, more than a round has out at its busiest (every contact point of every
// hit sparks: some 1800 in the first moments), then all taken back for later spawns to reuse.
void WarmSparks() {
  const GameObject* sparks = Resources::LoadTemplate(kSparks);
  std::vector<GameObject*> out;
  for (int i = 0; i < 2500; ++i)
    out.push_back(EffectPool::Inst().Spawn(sparks, Vector3::zero(), Quaternion::identity()));
  Engine::Tick(kStep);  // every burst emitted once
  for (GameObject* go : out) EffectPool::Inst().Release(go);
}

void BM_ChainReaction(benchmark::State& state) {
  Log::echo(false);
  Resources::RegisterTemplate(kSparks, BuildSparks);
  Engine::Reset();
  Yard plain = BuildYard(false);
  for (int i = 0; i < 25; ++i) Engine::Tick(kStep);  // settle
  double bare = 0;
  for (int round = 0; round < kRounds; ++round) {
    const RoundResult r = PlayRound(plain);
    if (round > 0) bare += r.seconds;
  }
  bare /= static_cast<double>((kRounds - 1) * kRoundSteps);

  Engine::Reset();
  Yard yard = BuildYard(true);
  WarmSparks();
  for (int i = 0; i < 25; ++i) Engine::Tick(kStep);
  double total = 0;
  uint64_t allocs = 0;
  int struck = 0;
  int steps = 0;
  for (auto _ : state) {
    PlayRound(yard);  // warms the dispatcher's, the contacts' and the physics' buffers
    for (int round = 1; round < kRounds; ++round) {
      const RoundResult r = PlayRound(yard);
      total += r.seconds;
      allocs += r.allocs;
      struck += r.struck;
      steps += kRoundSteps;
    }
  }
  const double perStep = total / steps;
  state.counters["step_us"] = perStep * 1e6;
  state.counters["ratio"] = bare > 0 ? perStep / bare : 0.0;
  state.counters["struck"] = static_cast<double>(struck) * kRoundSteps / steps;
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
  Engine::Reset();
  Log::echo(true);
}

BENCHMARK(BM_ChainReaction)
    ->Name("Combat/ChainReaction")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

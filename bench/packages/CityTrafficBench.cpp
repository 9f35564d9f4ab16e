// Packages/CityTraffic: the city's moving population on the gameplay packages. 30 cars driven
// by AI drivers round their own looped routes and 40 walking characters (turning, sprinting
// now and then), over one static ground, ticked one physics step per frame.
//   step_share  engine cost of one 20 ms physics step (the packages' FixedUpdates, the cars'
//               ray-cast vehicles and the whole Bullet step), as a fraction of the 20 ms.
//               Goal: <= 0.1.
//   ratio       that cost against the same bodies stepped bare (parked boxes and standing
//               capsules without the packages) in the same process.
//   allocs      heap allocations per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace sc {
namespace {

constexpr int kCars = 30;
constexpr int kWalkers = 40;
constexpr double kStep = 0.02;
constexpr int kSteps = 250;

using Clock = std::chrono::steady_clock;

// Turns its walker a little every step and sprints for a while every few seconds.
class CityTrafficWanderer : public Behaviour {
  SC_OBJECT(CityTrafficWanderer, Behaviour)
  Ref<ThirdPersonController> cc;
  float heading = 0.f;
  float turnRate = 20.f;
  CityTrafficWanderer() { UseHooks(kFixedUpdate); }
  void FixedUpdate() override {
    heading += turnRate * Time::deltaTime();
    if (!cc) return;
    cc->Move(Quaternion::Euler(0.f, heading, 0.f) * Vector3::forward());
    cc->Sprint(static_cast<int>(Time::time() / 3.f) % 2 == 1);
  }
};

Vector3 LoopCenter(int i) { return {(i % 6 - 2.5f) * 60.f, 0.f, (i / 6 - 2.f) * 50.f}; }

void BuildCity(bool withPackages) {
  PackagePrefabs::CreateBlock("Ground", {0.f, -0.5f, 0.f}, {500.f, 1.f, 500.f});
  for (int i = 0; i < kCars; ++i) {
    const Vector3 c = LoopCenter(i);
    if (!withPackages) {
      GameObject* box = GameObject::Create("Box");
      box->transform()->position(c + Vector3{-20.f, 0.8f, -10.f});
      box->AddComponent<Rigidbody>()->mass(1200.f);
      box->AddComponent<BoxCollider>()->size({1.8f, 0.7f, 4.2f});
      continue;
    }
    VehicleController* car = PackagePrefabs::CreateCar("Car", c + Vector3{-20.f, 0.1f, -10.f});
    auto* ai = car->gameObject()->AddComponent<AIDriver>();
    ai->loop = true;
    ai->maximumSpeed = 60.f;
    ai->SetRoute(
        PackagePrefabs::CreateRoute("Loop", {c + Vector3{-20, 0, 10}, c + Vector3{20, 0, 10},
                                             c + Vector3{20, 0, -10}, c + Vector3{-20, 0, -10}}));
  }
  for (int i = 0; i < kWalkers; ++i) {
    const Vector3 at{(i % 8 - 3.5f) * 60.f + 30.f, 0.05f, (i / 8 - 2.f) * 50.f + 25.f};
    if (!withPackages) {
      GameObject* go = GameObject::Create("Capsule");
      go->transform()->position(at);
      go->AddComponent<CapsuleCollider>()->center({0.f, 0.9f, 0.f});
      go->AddComponent<Rigidbody>()->freezeRotation(true);
      continue;
    }
    ThirdPersonController* cc = PackagePrefabs::CreateWalker("Walker", at);
    auto* w = cc->gameObject()->AddComponent<CityTrafficWanderer>();
    w->cc = cc;
    w->heading = static_cast<float>(i) * 37.f;
    w->turnRate = 10.f + static_cast<float>(i % 5) * 6.f;
  }
}

// Mean seconds per one-step frame after a warm-up.
double TimeSteps(int steps) {
  const auto start = Clock::now();
  for (int i = 0; i < steps; ++i) Engine::Tick(kStep);
  return std::chrono::duration<double>(Clock::now() - start).count() / steps;
}

void BM_CityTraffic(benchmark::State& state) {
  Log::echo(false);
  Engine::Reset();
  BuildCity(false);
  for (int i = 0; i < 50; ++i) Engine::Tick(kStep);
  const double bare = TimeSteps(kSteps);

  Engine::Reset();
  BuildCity(true);
  for (int i = 0; i < 100; ++i) Engine::Tick(kStep);  // settle, start driving
  double total = 0;
  int steps = 0;
  const uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    const auto start = Clock::now();
    Engine::Tick(kStep);
    total += std::chrono::duration<double>(Clock::now() - start).count();
    ++steps;
  }
  const double perStep = total / steps;
  state.counters["step_share"] = perStep / kStep;
  state.counters["ratio"] = bare > 0 ? perStep / bare : 0.0;
  state.counters["allocs"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(steps);
  Engine::Reset();
  Log::echo(true);
}

BENCHMARK(BM_CityTraffic)
    ->Name("Packages/CityTraffic")
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

// The animator pass on a crowd.
//   Animation/Animators200  200 animators on looping 0.25 s states with three events each (an
//                           event every 1/12 s per animator, about 40 per 60 fps frame, each
//                           sent by name to the object's behaviours). ns_per_animator: the
//                           pass per animator per frame. ratio: against advancing the same
//                           200 clocks and calling the same receivers directly through a
//                           virtual call (the cost of state lookup, event ordering and
//                           sending by name). budget: the share of a 60 fps frame.
//                           allocs_per_frame: heap allocations of a steady pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/animation/Animator.h"
#include "engine/animation/detail/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace sc {
namespace {

constexpr int kAnimators = 200;
constexpr float kFrame = 1.0f / 60.0f;

class Footsteps : public Behaviour {
  SC_OBJECT(Footsteps, Behaviour)
  static void Reflect(Reflector<Footsteps>& r) { r.Method("Step", &Footsteps::Step); }
  virtual void Step(int foot) { count += foot; }
  int count = 0;
};

std::shared_ptr<AnimatorController> Controller() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Walker";
  c->AddState("Idle", 1.0f, true);
  c->AddState("Run", 0.25f, true);
  c->AddEvent("Run", AnimationEvent::Int(0.05f, "Step", 1));
  c->AddEvent("Run", AnimationEvent::Int(0.13f, "Step", 2));
  c->AddEvent("Run", AnimationEvent::Int(0.2f, "Step", 1));
  c->AddParameter("Speed", AnimatorControllerParameterType::Float);
  c->AddParameter("Jump", AnimatorControllerParameterType::Trigger);
  c->AddTransition("Run", "Idle", "Jump");
  c->defaultState = "Run";
  return c;
}

struct PlainWalker {
  Footsteps* receiver;
  float time;
  float speed;
};

double PlainPassSeconds(std::vector<PlainWalker>& walkers, const AnimatorController& c,
                        int frames) {
  const AnimatorState& run = c.states[1];
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    for (PlainWalker& w : walkers) {
      float prev = w.time;
      float next = prev + kFrame * w.speed;
      bool wrapped = next >= run.length;
      if (wrapped) next -= run.length;
      for (const AnimationEvent& e : run.events)
        if (wrapped ? (e.time > prev || e.time <= next) : (e.time > prev && e.time <= next))
          w.receiver->Step(e.intParameter);
      w.time = next;
    }
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Animators200(benchmark::State& state) {
  Engine::Reset();
  auto controller = Controller();
  std::vector<PlainWalker> plain;
  for (int i = 0; i < kAnimators; ++i) {
    GameObject* go = GameObject::Create("walker");
    auto* steps = go->AddComponent<Footsteps>();
    auto* a = go->AddComponent<Animator>();
    a->controller = controller;
    a->speed = 0.8f + 0.002f * i;  // out of step with each other
    a->SetFloat("Speed", 1.0f);
    plain.push_back({steps, 0.0f, a->speed});
  }
  Engine::Tick(kFrame);  // Starts; sets deltaTime for the passes below
  auto& pass = detail::AnimationSystem::Get();
  for (int i = 0; i < 30; ++i) pass.Animate();  // warm up
  const uint64_t allocsBefore = bench::AllocationCount();
  int frames = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    pass.Animate();
    ++frames;
  }
  const double engine =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  const double baseline = PlainPassSeconds(plain, *controller, frames);
  state.counters["ns_per_animator"] = engine / frames / kAnimators * 1e9;
  state.counters["ratio"] = engine / baseline;
  state.counters["budget"] = engine / frames / kFrame;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  Engine::Reset();
}
BENCHMARK(Animators200)
    ->Name("Animation/Animators200")
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

/*
 * Keeps one process-wide set of lists of drawables, lights and cameras, and drives the per-frame
 * work of trails and particle systems. Add and Remove go through a slot list that writes each
 * item's position into a field of the component itself, so removal needs no search. Cameras carry
 * no such field: they sit in a plain vector and are searched for. The first trail or particle
 * system to be added also installs an engine system, which records all trails and then simulates
 * all particle systems.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/TrailRenderer.h"

namespace sc {

namespace {

// A list with O(1) removal: each item remembers its slot.
template <class T>
struct SlotList {
  // Parallel to slots: slots[i] points at the index field inside items[i], so an item must stay at
  // its address while it is listed.
  std::vector<T*> items;
  std::vector<int*> slots;

  void Add(T* item, int& slot) {
    // A slot of 0 or more means the item is already listed, so adding it twice does nothing. The
    // field must start at -1 for the first Add to work.
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(item);
    slots.push_back(&slot);
  }
  void Remove(int& slot) {
    if (slot < 0) return;
    const size_t i = static_cast<size_t>(slot);
    // With A, B, C listed, removing A puts C in slot 0 and corrects C's own field from 2 to 0.
    // Removing the last item just assigns it to itself.
    items[i] = items.back();
    slots[i] = slots.back();
    *slots[i] = static_cast<int>(i);
    items.pop_back();
    slots.pop_back();
    // Must come last: when the removed item is itself the last one, the write through slots[i] has
    // just put its old index back into this field.
    slot = -1;
  }
};

struct Lists {
  SlotList<Renderer> renderers;
  SlotList<Light> lights;
  SlotList<ParticleSystem> particles;
  SlotList<LineRenderer> lines;
  SlotList<TrailRenderer> trails;
  std::vector<Camera*> cameras;
};

// Allocated once and never freed, so the lists remain usable while static objects are being
// destroyed at exit.
Lists& L() {
  static Lists* lists = new Lists();
  return *lists;
}

// Trails record and particles simulate after LateUpdate, when cameras and followers have
// moved for the frame.
class RenderPass final : public EngineSystem {
 public:
  // The static's initialiser runs once, so the system is added a single time however many trails
  // and particle systems call this.
  static void Ensure() {
    static RenderPass* pass = [] {
      auto* p = new RenderPass();  // lives as long as the engine's system list
      Engine::AddSystem(p);
      return p;
    }();
    (void)pass;
  }

  void AfterLateUpdate() override {
    auto& lists = L();
    if (!lists.trails.items.empty()) {
      const float now = Time::time();
      for (TrailRenderer* t : lists.trails.items) t->Record(now);
    }
    if (!lists.particles.items.empty()) {
      const float scaled = Time::deltaTime();
      const float unscaled = Time::unscaledDeltaTime();
      // Simulation never enables or disables components, so the list is stable here.
      for (ParticleSystem* p : lists.particles.items)
        p->Simulate(p->useUnscaledTime ? unscaled : scaled);
    }
  }
};

}  // namespace

const std::vector<Renderer*>& RenderRegistry::renderers() { return L().renderers.items; }
const std::vector<Light*>& RenderRegistry::lights() { return L().lights.items; }
const std::vector<Camera*>& RenderRegistry::cameras() { return L().cameras; }
const std::vector<ParticleSystem*>& RenderRegistry::particleSystems() {
  return L().particles.items;
}
const std::vector<LineRenderer*>& RenderRegistry::lineRenderers() { return L().lines.items; }
const std::vector<TrailRenderer*>& RenderRegistry::trailRenderers() { return L().trails.items; }

void RenderRegistry::Add(Renderer& r) { L().renderers.Add(&r, r.registryIndex_); }
void RenderRegistry::Remove(Renderer& r) {
  L().renderers.Remove(r.registryIndex_);
  // Batch cells hold plain pointers to their members, so a renderer that leaves the registry has
  // to leave its cell as well.
  StaticBatching::Forget(r);
}
void RenderRegistry::Add(Light& l) { L().lights.Add(&l, l.lightIndex_); }
void RenderRegistry::Remove(Light& l) { L().lights.Remove(l.lightIndex_); }
void RenderRegistry::Add(LineRenderer& l) { L().lines.Add(&l, l.lineIndex_); }
void RenderRegistry::Remove(LineRenderer& l) { L().lines.Remove(l.lineIndex_); }

void RenderRegistry::Add(TrailRenderer& t) {
  RenderPass::Ensure();
  L().trails.Add(&t, t.trailIndex_);
}
void RenderRegistry::Remove(TrailRenderer& t) { L().trails.Remove(t.trailIndex_); }

void RenderRegistry::Add(ParticleSystem& p) {
  RenderPass::Ensure();
  L().particles.Add(&p, p.registryIndex_);
}
void RenderRegistry::Remove(ParticleSystem& p) { L().particles.Remove(p.registryIndex_); }

void RenderRegistry::Add(Camera& c) {
  auto& cams = L().cameras;
  if (std::find(cams.begin(), cams.end(), &c) == cams.end()) cams.push_back(&c);
}
void RenderRegistry::Remove(Camera& c) { std::erase(L().cameras, &c); }

}  // namespace sc

#pragma once
// The shared pool of short-lived effects (hit sparks, muzzle flashes, projectiles).
//
// Spawn copies a template once and reuses the copy every time it comes back, so a launcher that
// fires ten shots a second does not create and destroy ten objects a second. A spawned
// instance is active until its life (game time) runs out or Release is called; it then goes
// inactive and waits for the next Spawn of the same template. Instances live in the scene that
// is active when they are created and die with it; the pool forgets them then.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace sc {

class EffectPool final : public EngineSystem {
 public:
  // The shared pool; registered with the engine on first use.
  static EffectPool& Inst();

  // An active instance of `effect` at the given pose, or null for a null template. With
  // life > 0 the pool takes it back after `life` seconds of game time; with life <= 0 it stays
  // out until Release.
  GameObject* Spawn(const GameObject* effect, const Vector3& position, const Quaternion& rotation,
                    float life = 2.f);
  // Takes an instance back now (deactivates it). False, with an error line, for an object that
  // is not an active instance of this pool; the object is left as it is.
  bool Release(GameObject* instance);
  // The same without the error line: false when `instance` is not an active pooled effect.
  bool TryRelease(GameObject* instance);
  bool IsPooled(const GameObject* instance) const;

  // Live instances out / waiting, and copies made so far (reuse keeps the last one down).
  int countActive() const;
  int countInactive() const;
  int createdCount() const { return created_; }

  // Destroys the waiting instances (active ones are left to run out).
  void Clear();

  int order() const override { return 50; }
  // Takes back instances whose life has run out.
  void AfterLateUpdate() override;

 private:
  EffectPool() = default;
  struct Active {
    Ref<GameObject> instance;
    uint64_t templateKey = 0;
    double releaseAt = 0;  // <= 0: never on its own
  };
  void GiveBack(size_t activeIndex);

  std::unordered_map<uint64_t, std::vector<Ref<GameObject>>> free_;
  std::vector<Active> active_;
  int created_ = 0;
};

}  // namespace sc

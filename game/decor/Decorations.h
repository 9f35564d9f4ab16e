#pragma once
// Small behaviours scene objects carry for looks and tidiness. Nothing calls them but the
// engine; their settings are scene data.
//
//   LiveColors                 cycles the hue of its object's UI graphic or renderer
//   RandomCheering             starts its animator on a random loop after a random pause
//   HideAfterDelay             deactivates its object a while (real time) after each enabling
//   ParticleCollisionScript    brakes the cars its particles hit
//   Waypoint                   a route marker: its renderer is switched off at start
//   SelectionSceneAnimHandler  animation events switch a fire effect on and off
//   ParticleSystemController   puts its object away once its particles have all died
//   ObjectSpawner              marks where a scene's spawned objects gather; no behaviour
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace sc {

class ParticleSystem;
class VehicleController;

// Each frame: reads the colour of the object's UI graphic (or, without one, of its renderer's
// first material) as hue, saturation and value into `hsv`, steps the hue by `speed` (wrapping
// at 1) and writes the colour back with alpha 1. Values above 1 stay above 1 (glowing tints).
// A renderer gets a material of its own on first use, so renderers sharing a material are not
// tinted with it; a material that gives off light has its emission follow the hue, keeping its
// strength. The cycle's pace follows the frame rate.
class LiveColors : public Behaviour {
  SC_OBJECT(LiveColors, Behaviour)

  Ref<Graphic> graphic;
  Ref<Renderer> sr;
  float speed = 0.002f;  // hue per frame
  Vector3 hsv;

  LiveColors() { UseHooks(kUpdate); }
  static void Reflect(Reflector<LiveColors>& r) {
    r.Field("graphic", &LiveColors::graphic)
        .Field("sr", &LiveColors::sr)
        .Field("speed", &LiveColors::speed)
        .Field("hsv", &LiveColors::hsv);
  }

  void Update() override;

 private:
  bool looked_ = false;
  MaterialPtr own_;  // the renderer's own copy of its material
};

// Before its first frame waits 0 to 1 s (game time), then plays the animator state named by a
// random whole number in [0, loopLength), so a crowd does not move in step.
class RandomCheering : public Behaviour {
  SC_OBJECT(RandomCheering, Behaviour)

  int loopLength = 1;

  static void Reflect(Reflector<RandomCheering>& r) {
    r.Field("loopLength", &RandomCheering::loopLength);
  }

  void Start() override;

 private:
  Routine Cheer();
};

// Each time its object is enabled: forgets the previous wait, waits `time` seconds of real time
// (pauses and the time scale do not slow it), then deactivates the object.
class HideAfterDelay : public Behaviour {
  SC_OBJECT(HideAfterDelay, Behaviour)

  float time = 3.f;

  static void Reflect(Reflector<HideAfterDelay>& r) { r.Field("time", &HideAfterDelay::time); }

  void OnEnable() override;

 private:
  Routine HideLater();
  RoutineHandle wait_;
};

// When a particle of its object's particle system hits a car of the vehicle controller, the
// car's brake input is set to 10000 (a full brake). A car's driver writes its inputs again at
// every physics step, so for `holdTime` after the last hit the brake is also pressed on the
// car's body directly. The braking stops at `crawlSpeed`: a car that has come to a crawl in the
// particles can always drive out of them.
class ParticleCollisionScript : public Behaviour {
  SC_OBJECT(ParticleCollisionScript, Behaviour)

  static constexpr float kBrake = 10000.f;

  Ref<GameObject> HitEffect;  // kept for the scene data; read by nothing
  float holdTime = 0.25f;     // seconds
  float crawlSpeed = 3.f;     // m/s along the ground
  // Particles are probed against colliders on these layers.
  uint32_t layerMask = ~0u;

  ParticleCollisionScript() { UseHooks(kFixedUpdate); }
  static void Reflect(Reflector<ParticleCollisionScript>& r) {
    r.Field("HitEffect", &ParticleCollisionScript::HitEffect)
        .Field("holdTime", &ParticleCollisionScript::holdTime)
        .Field("crawlSpeed", &ParticleCollisionScript::crawlSpeed)
        .Field("layerMask", &ParticleCollisionScript::layerMask);
  }

  // Called for each car a particle touched this step (the engine's particle pass calls nothing,
  // so FixedUpdate finds the hits itself).
  void OnParticleCollision(VehicleController& car);
  // Cars braked now.
  int brakingCars() const { return static_cast<int>(held_.size()); }

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  struct Held {
    Ref<VehicleController> car;
    float left = 0.f;
  };
  void Release(Held& h);
  bool CarNear();

  Ref<ParticleSystem> system_;
  bool looked_ = false;
  std::vector<Held> held_;
  std::vector<class Collider*> hits_;
};

// A route marker seen only while a scene is authored: its renderer is switched off before its
// first frame.
class Waypoint : public Behaviour {
  SC_OBJECT(Waypoint, Behaviour)

  void Start() override;
};

// An animation event of a selection scene: `fire` is active exactly while the state is 1.
class SelectionSceneAnimHandler : public Behaviour {
  SC_OBJECT(SelectionSceneAnimHandler, Behaviour)

  Ref<GameObject> fire;

  static void Reflect(Reflector<SelectionSceneAnimHandler>& r) {
    r.Field("fire", &SelectionSceneAnimHandler::fire);
    r.Method("FireEvent", &SelectionSceneAnimHandler::FireEvent);
  }

  void FireEvent(int state);
};

// While enabled, every `checkFrequency` seconds (game time) checks whether its particle
// system, children's systems included, still lives; once none does, deactivates its object
// (OnlyDeactivate) or destroys it. An object without a particle system counts as dead.
class ParticleSystemController : public Behaviour {
  SC_OBJECT(ParticleSystemController, Behaviour)

  float checkFrequency = 0.5f;
  bool OnlyDeactivate = false;

  static void Reflect(Reflector<ParticleSystemController>& r) {
    r.Field("checkFrequency", &ParticleSystemController::checkFrequency)
        .Field("OnlyDeactivate", &ParticleSystemController::OnlyDeactivate);
  }

  void OnEnable() override;

 private:
  Routine Watch();
  bool Alive() const;
  RoutineHandle watch_;
};

// Marks where a scene gathers the objects it spawns. It has no behaviour.
class ObjectSpawner : public Behaviour {
  SC_OBJECT(ObjectSpawner, Behaviour)
};

}  // namespace sc

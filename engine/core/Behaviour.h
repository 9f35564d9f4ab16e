#pragma once
// A component with an enabled flag and the engine's hooks.
//
// Hook guarantees:
//   Awake          once, when the object is first active in the hierarchy; the object's own
//                  components exist (siblings may not have run Awake yet).
//   OnEnable       each time the behaviour becomes active and enabled, right after Awake the
//                  first time; synchronously inside SetActive / enabled(true).
//   Start          once, before the first FixedUpdate or Update it receives, and only while it
//                  is enabled; every object created in the same frame exists by then.
//   FixedUpdate    each physics step; Update and LateUpdate each frame (only the hooks named
//                  in the constructor's UseHooks mask are called).
//   OnDisable      each time it stops being active and enabled (also before OnDestroy).
//   OnDestroy      once, when the object or the behaviour is destroyed, if Awake ran.
// Disabling a behaviour stops its per-frame hooks but not its routines; deactivating its object
// (or destroying it) stops its routines.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sc {

class Collider;
struct Collision;
struct PointerEvent;

class Behaviour : public Component {
  SC_OBJECT(Behaviour, Component)

  enum Hooks : uint32_t {
    kNoHooks = 0,
    kFixedUpdate = 1u << 0,
    kUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
  };

  Behaviour() = default;
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled, on an object active in the hierarchy, and past Awake.
  bool isActiveAndEnabled() const { return live_; }

  // Routines owned by this behaviour. Code before the routine's first wait runs at once.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Calls the reflected method `method` of this behaviour after `seconds` of game time
  // (then every `repeatRate` seconds if it is above 0).
  void Invoke(std::string method, float seconds);
  void InvokeRepeating(std::string method, float seconds, float repeatRate);
  void CancelInvoke();
  bool IsInvoking() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnAnimatorIK(int layerIndex) {}
  virtual void OnPointerDown(const PointerEvent& event) {}
  virtual void OnPointerDrag(const PointerEvent& event) {}
  virtual void OnPointerUp(const PointerEvent& event) {}
  virtual void OnApplicationPause(bool paused) {}

  uint32_t hooks() const { return hooks_; }
  bool started() const { return started_; }

 protected:
  // Declares which per-frame hooks this behaviour uses; call it in the constructor.
  void UseHooks(uint32_t hooks) { hooks_ = hooks; }

 private:
  friend class GameObject;
  friend class Engine;
  friend struct HookAccess;
  friend struct CloneAccess;
  friend struct detail_lifecycle;
  void EngineAwake() final;
  void EngineActivate() final;
  void EngineDeactivate() final;
  void EngineDestroy() final;
  Routine InvokeRoutine(std::string method, float seconds, float repeatRate);

  uint32_t hooks_ = kNoHooks;
  int hookSlot_[3] = {-1, -1, -1};
  std::vector<RoutineHandle> invokes_;
  bool enabled_ = true;
  bool live_ = false;
  bool started_ = false;
  bool startPending_ = false;
};

}  // namespace sc

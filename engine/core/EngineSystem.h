#pragma once
// A subsystem that the frame loop calls at fixed points (physics, animators, input, the save
// store). Systems register with Engine::AddSystem and are called in ascending order().
// Within one Engine::Tick:
//   BeginFrame                      once, after the clocks advance, before any fixed step
//   [per fixed step] FixedUpdate hooks -> PhysicsStep(dt) -> routines waiting for a step
//   pending Starts -> Update -> routines -> Animate -> LateUpdate -> AfterLateUpdate
//   dispatcher -> end-of-frame destroys -> scene activation -> EndFrame
namespace sc {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }

  virtual void BeginFrame() {}
  // Advance the simulation by dt and deliver contact/trigger hooks.
  virtual void PhysicsStep(float dt) {}
  // Animators: state time, animation events, the IK pass.
  virtual void Animate() {}
  virtual void AfterLateUpdate() {}
  // Last thing in a frame (the save store commits here).
  virtual void EndFrame() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // Engine::Reset ran: every object is gone; drop state that belonged to them (tests start
  // from here).
  virtual void OnEngineReset() {}
};

}  // namespace sc

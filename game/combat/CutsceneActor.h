#pragma once
// An actor staged in a cutscene with a body's model and clips: it takes the clips' animation
// events (footsteps, the powers' start and end marks) and does nothing with them, since in a
// film the power is only acted. Without it every event of the clips would be reported as
// having no receiver.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc {

class CutsceneActor : public Behaviour {
  SC_OBJECT(CutsceneActor, Behaviour)

  static void Reflect(Reflector<CutsceneActor>& r) {
    r.Method("Footstep", &CutsceneActor::Footstep)
        .Method("FireEvent", &CutsceneActor::PowerEvent)
        .Method("KickEvent", &CutsceneActor::PowerEvent)
        .Method("ThrowEvent", &CutsceneActor::PowerEvent)
        .Method("TornadoEvent", &CutsceneActor::PowerEvent)
        .Method("MultiTornadoEvent", &CutsceneActor::PowerEvent);
  }

  void Footstep() { ++footsteps_; }
  void PowerEvent(int state) { lastPowerState_ = state; }

  int footsteps() const { return footsteps_; }
  int lastPowerState() const { return lastPowerState_; }

 private:
  int footsteps_ = 0;
  int lastPowerState_ = 0;
};

}  // namespace sc

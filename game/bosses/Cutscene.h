#pragma once
// A timeline recording played in the city (the bosses' entries). Show activates the cutscene
// and plays it: the player's character is hidden for its length (and comes back as the shape
// it was, where it was), the director's camera track takes the view, and `callback` runs when
// the timeline has played. The timeline runs in game time, so it pauses with the game.
//
// CameraDolly is the move of a staged shot: its camera glides from `from` to `to` (offsets from
// `target`, in the target's frame) over `duration` seconds while looking at the target.
#include "engine/animation/PlayableDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/core/Action.h"

namespace sc {

class Cutscene : public Behaviour {
  SC_OBJECT(Cutscene, Behaviour)

  Ref<PlayableDirector> director;

  static void Reflect(Reflector<Cutscene>& r) {
    r.Field("director", &Cutscene::director).Method("ShakeCamera", &Cutscene::ShakeCamera);
  }

  // Activates the cutscene's object and starts the playback on it.
  void Show(Action callback);
  // Signal target of the timeline.
  void ShakeCamera(float duration);

  bool playing() const { return playing_; }

 private:
  Routine Playback(Action callback);
  bool playing_ = false;
};

class CameraDolly : public Behaviour {
  SC_OBJECT(CameraDolly, Behaviour)

  Ref<Transform> target;
  Vector3 from{0, 3, 14};
  Vector3 to{0, 6, 9};
  float duration = 3.f;
  // The point looked at, this high above the target.
  float lookHeight = 1.5f;

  CameraDolly() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<CameraDolly>& r) {
    r.Field("target", &CameraDolly::target)
        .Field("from", &CameraDolly::from)
        .Field("to", &CameraDolly::to)
        .Field("duration", &CameraDolly::duration)
        .Field("lookHeight", &CameraDolly::lookHeight);
  }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  float elapsed_ = 0.f;
};

}  // namespace sc

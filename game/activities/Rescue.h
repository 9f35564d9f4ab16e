#pragma once
// The rescue mission: an ambulance, driven along its route by the vehicle package's AI driver,
// must reach the hospital before the countdown runs out. The mission runs from its creation as
// one routine:
//
//   opening scene (player hidden, then the robot at dummyRobo)
//   -> countdown: the ambulance drives; txt_timer shows the seconds left
//   -> the winning scene when the driver finished its route in time, else the losing scene
//   -> the robot in place, the ambient population and the city's interactables back, the
//      mission's object removed.
//
// The outcome is decided once: `result` goes from 0 to 1 (arrived) or to -1 (time out), and an
// ambulance arriving after the countdown has ended changes nothing. The ambient population
// stops spawning for the whole mission; traffic already on the ambulance's route is sent
// home when the ambulance sets off (clearRadius), so the road is left to what the mission
// itself put there.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/ui/Text.h"

namespace sc {

class Rescue : public Behaviour {
  SC_OBJECT(Rescue, Behaviour)

  // The ambulance; its parent object holds the mission's vehicles.
  Ref<AIDriver> ambulance;
  Ref<GameObject> InitScene;
  Ref<GameObject> WinScene;
  Ref<GameObject> FailScene;
  float InitSceneDuration = 4.f;
  float WinSceneDuration = 4.f;
  float FailSceneDuration = 4.f;
  // Where the player's robot stands when the countdown starts.
  Ref<Transform> dummyRobo;
  // Seconds left, counted down in whole seconds.
  float _time = 45.f;
  Ref<Text> txt_timer;
  // Shown for the countdown only (the timer's panel); may be unset.
  Ref<GameObject> timerPanel;
  // 0 running, 1 won, -1 lost.
  int result = 0;
  // Free traffic cars within this distance of the route's waypoints go back to their pools
  // when the ambulance sets off; 0 leaves them.
  float clearRadius = 0.f;

  static void Reflect(Reflector<Rescue>& r) {
    r.Field("ambulance", &Rescue::ambulance)
        .Field("InitScene", &Rescue::InitScene)
        .Field("WinScene", &Rescue::WinScene)
        .Field("FailScene", &Rescue::FailScene)
        .Field("InitSceneDuration", &Rescue::InitSceneDuration)
        .Field("WinSceneDuration", &Rescue::WinSceneDuration)
        .Field("FailSceneDuration", &Rescue::FailSceneDuration)
        .Field("dummyRobo", &Rescue::dummyRobo)
        .Field("_time", &Rescue::_time)
        .Field("txt_timer", &Rescue::txt_timer)
        .Field("timerPanel", &Rescue::timerPanel)
        .Field("result", &Rescue::result)
        .Field("clearRadius", &Rescue::clearRadius);
  }

  void Start() override;

  // The countdown's text for `seconds`: the number's plain form ("10", "9.5").
  static std::string TimerText(float seconds);

  // Missions ended (won or lost) and missions won in this process, for the run's summary.
  static int finished();
  static int won();

 private:
  Routine Run();
  void ClearRoute();
};

}  // namespace sc

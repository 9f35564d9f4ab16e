#pragma once
// Where the player hears from (usually on the main camera). The static volume scales every
// sound; the static pause freezes every source except those with ignoreListenerPause.
#include "engine/core/Behaviour.h"

namespace sc {

class AudioListener : public Behaviour {
  SC_OBJECT(AudioListener, Behaviour)

  static float volume();
  static void volume(float value);  // clamped to 0..1
  static bool pause();
  static void pause(bool paused);

  // The earliest enabled listener, or null.
  static AudioListener* active();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sc

#pragma once
// The engine of a car that is not the player's shape (traffic, enemy cars, race opponents): a
// looping source whose pitch and volume follow the vehicle's speed, silent once the vehicle is
// switched off (a struck car) and held still while the game is paused. Put it beside the
// looping source, below the vehicle.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/packages/vehicles/VehicleController.h"

namespace sc {

class VehicleSound : public Behaviour {
  SC_OBJECT(VehicleSound, Behaviour)

  // Default: the source on this object, the vehicle above it.
  Ref<AudioSource> source;
  Ref<VehicleController> vehicle;
  // Multiplies the engine's pitch (a bigger engine sounds lower).
  float pitchScale = 1.0f;
  // The volume at a standstill; it rises by half again at speed.
  float volume = 0.35f;

  VehicleSound() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<VehicleSound>& r) {
    r.Field("source", &VehicleSound::source)
        .Field("vehicle", &VehicleSound::vehicle)
        .Field("pitchScale", &VehicleSound::pitchScale)
        .Field("volume", &VehicleSound::volume);
  }

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace sc

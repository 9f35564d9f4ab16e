/*
 * Stops, pauses or resumes one looping source to match its vehicle and the game clock, then sets
 * pitch and volume from the speed.
 */
#include "game/core/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/ShapeSounds.h"

namespace sc {

void VehicleSound::Awake() {
  if (!source) source = GetComponent<AudioSource>();
  if (!vehicle) vehicle = GetComponentInParent<VehicleController>();
}

void VehicleSound::LateUpdate() {
  AudioSource* s = source.get();
  if (!s || !s->clip) return;
  const VehicleController* v = vehicle.get();
  const bool running = v && v->isActiveAndEnabled();
  if (!running) {
    if (s->isPlaying() || s->isPaused()) s->Stop();
    return;
  }
  if (Time::timeScale() <= 0.0f) {
    if (s->isPlaying()) s->Pause();
    return;
  }
  if (s->isPaused()) s->UnPause();
  if (!s->isPlaying()) {
    s->loop = true;
    s->Play();
  }
  const float kmh = v->speed();
  s->pitch = ShapeSounds::EnginePitch(kmh, v->topSpeed) * pitchScale;
  // At 30 km/h with volume 0.35 the factor is 1.25, giving 0.4375; from 60 km/h, forwards or
  // backwards, it stays at 1.5, giving 0.525.
  s->volume =
      std::clamp(volume * (1.0f + 0.5f * std::min(std::fabs(kmh) / 60.0f, 1.0f)), 0.0f, 1.0f);
}

}  // namespace sc

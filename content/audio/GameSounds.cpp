/*
 * Loads the game's clips by path and hangs positional audio sources on cars and bodies. Each
 * source is fully spatial and goes to the effects group of AudioManager. The sources are then
 * handed to a component that drives them: VehicleSound for engines, BodySound for steps and shots,
 * AIVehicle for the horn. Nothing checks for sounds added earlier, so call the Add functions once
 * per object, and after its AIVehicle is in place.
 */
#include "content/audio/GameSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/BodySound.h"
#include "game/core/VehicleSound.h"
#include "game/population/AIVehicle.h"

namespace sc::content {

AudioClipPtr MenuMusic() { return Sounds::Load("Sounds/music_menu"); }
AudioClipPtr GameMusic() { return Sounds::Load("Sounds/music_city"); }
AudioClipPtr RaceMusic() { return Sounds::Load("Sounds/music_race"); }
AudioClipPtr DesertMusic() { return Sounds::Load("Sounds/music_desert"); }
AudioClipPtr BossMusic() { return Sounds::Load("Sounds/music_boss"); }
AudioClipPtr ButtonClickClip() { return Sounds::Load("Sounds/ui_click"); }

void AddVehicleSounds(GameObject* car, bool big) {
  if (!car) return;
  auto* horn = car->AddComponent<AudioSource>();
  horn->clip = Sounds::Load("Sounds/car_horn");
  horn->playOnAwake = false;
  horn->spatialBlend = 1.0f;
  horn->minDistance = 6.0f;
  horn->maxDistance = 120.0f;
  horn->pitch = big ? 0.8f : 1.0f;
  horn->outputAudioMixerGroup = AudioManager::EffectsGroup();
  // Only an empty horn slot is filled; a horn assigned earlier stays in use.
  if (auto* ai = car->GetComponent<AIVehicle>(); ai && !ai->horn) ai->horn = horn;

  GameObject* obj = GameObject::Create("EngineSound", car->transform());
  auto* engine = obj->AddComponent<AudioSource>();
  engine->clip = Sounds::Load(big ? "Sounds/truck_engine_loop" : "Sounds/engine_loop");
  engine->playOnAwake = false;
  engine->loop = true;
  engine->spatialBlend = 1.0f;
  // Quieter and closer than the player's own engine: the city's traffic is a murmur that
  // grows as a car comes near.
  engine->minDistance = 4.0f;
  // The horn above carries to 120, so it can be heard from cars whose engine is already out of
  // range.
  engine->maxDistance = 70.0f;
  engine->outputAudioMixerGroup = AudioManager::EffectsGroup();
  auto* sound = obj->AddComponent<VehicleSound>();
  sound->source = engine;
  // A truck differs from a car three times over: its own loop, a lower pitch scale and a higher
  // volume.
  sound->pitchScale = big ? 0.8f : 1.1f;
  sound->volume = big ? 0.3f : 0.22f;

  // An enemy's car fires; a traffic car has no weapons and this stays silent.
  GameObject* guns = GameObject::Create("ShotSound", car->transform());
  auto* shots = guns->AddComponent<AudioSource>();
  shots->playOnAwake = false;
  shots->spatialBlend = 1.0f;
  shots->minDistance = 6.0f;
  shots->maxDistance = 120.0f;
  shots->outputAudioMixerGroup = AudioManager::EffectsGroup();
  // Only the shot is set, with no step clip, since a car has no footsteps.
  auto* body = guns->AddComponent<BodySound>();
  body->source = shots;
  body->shot = Sounds::Load("Sounds/arm_gun");
  body->shotPitch = big ? 0.75f : 0.85f;
}

void AddBodySounds(GameObject* body, BodyKind kind) {
  if (!body) return;
  GameObject* obj = GameObject::Create("BodySound", body->transform());
  auto* source = obj->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.0f;
  source->minDistance = 5.0f;
  source->maxDistance = 90.0f;
  source->outputAudioMixerGroup = AudioManager::EffectsGroup();
  auto* sound = obj->AddComponent<BodySound>();
  sound->source = source;
  // The gun is the default for every kind, set before the switch; the Dino case replaces it with
  // the fireball.
  sound->shot = Sounds::Load("Sounds/arm_gun");
  switch (kind) {
    case BodyKind::Robot:
      sound->step = Sounds::Load("Sounds/step_robot_2");
      sound->stride = 1.5f;
      sound->stepVolume = 0.5f;
      sound->shotPitch = 0.95f;
      break;
    case BodyKind::Dino:
      sound->step = Sounds::Load("Sounds/step_dino");
      sound->stride = 2.6f;
      sound->stepVolume = 0.8f;
      sound->shot = Sounds::Load("Sounds/fireball");
      break;
    // The rotor needs a source of its own because it loops without pause, while the other source
    // serves the shots. No step clip or stride is set for a flyer.
    case BodyKind::Flyer: {
      auto* rotor =
          GameObject::Create("RotorSound", body->transform())->AddComponent<AudioSource>();
      rotor->clip = Sounds::Load("Sounds/rotor_loop");
      rotor->loop = true;
      rotor->playOnAwake = true;  // runs whenever the flyer is shown
      rotor->pitch = 1.15f;
      rotor->volume = 0.4f;
      rotor->spatialBlend = 1.0f;
      rotor->minDistance = 5.0f;
      rotor->maxDistance = 90.0f;
      rotor->outputAudioMixerGroup = AudioManager::EffectsGroup();
      sound->shotPitch = 1.15f;
      break;
    }
  }
}

}  // namespace sc::content

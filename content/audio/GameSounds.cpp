#include "content/audio/GameSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/AudioManager.h"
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
  engine->maxDistance = 70.0f;
  engine->outputAudioMixerGroup = AudioManager::EffectsGroup();
  auto* sound = obj->AddComponent<VehicleSound>();
  sound->source = engine;
  sound->pitchScale = big ? 0.8f : 1.1f;
  sound->volume = big ? 0.3f : 0.22f;
}

}  // namespace sc::content

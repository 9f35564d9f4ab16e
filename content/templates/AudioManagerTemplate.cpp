#include "content/templates/AudioManagerTemplate.h"

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/ShapeSounds.h"

namespace sc::content {
namespace {

constexpr int kVoices = 16;

// A sound in the world: full volume within a few metres (the follow cameras sit 6 to 12 m
// behind the body), fading with distance and panned from the camera.
AudioSource* Positional(const char* name, Transform* parent, float minDistance) {
  auto* s = GameObject::Create(name, parent)->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->spatialBlend = 1.0f;
  s->minDistance = minDistance;
  s->maxDistance = 160.0f;
  s->outputAudioMixerGroup = AudioManager::EffectsGroup();
  return s;
}

// The player's shape is followed by the camera, so its sounds take no doppler shift: the
// camera's lag would only make them waver.
AudioSource* OnTheBody(const char* name, Transform* parent, float minDistance) {
  AudioSource* s = Positional(name, parent, minDistance);
  s->dopplerLevel = 0.0f;
  return s;
}

void AddShapeSounds(GameObject* root) {
  GameObject* obj = GameObject::Create("ShapeSounds", root->transform());
  auto* shape = obj->AddComponent<ShapeSounds>();
  Transform* t = obj->transform();
  shape->Engine = OnTheBody("Engine", t, 12.0f);
  shape->Skid = OnTheBody("Skid", t, 12.0f);
  shape->Skid->clip = Sounds::Load("Sounds/tyre_skid");
  shape->Rotor = OnTheBody("Rotor", t, 14.0f);
  shape->Rotor->clip = Sounds::Load("Sounds/rotor_loop");
  shape->Fire = OnTheBody("Fire", t, 12.0f);
  shape->Fire->clip = Sounds::Load("Sounds/fire_breath");
  shape->Shots = OnTheBody("Shots", t, 12.0f);
  shape->Steps = OnTheBody("Steps", t, 12.0f);
  shape->Calls = OnTheBody("Calls", t, 12.0f);
  shape->CarEngine = Sounds::Load("Sounds/engine_loop");
  shape->TruckEngine = Sounds::Load("Sounds/truck_engine_loop");
  shape->Whoosh = Sounds::Load("Sounds/transform_whoosh");
  shape->Roar = Sounds::Load("Sounds/dino_roar");
  shape->Gun = Sounds::Load("Sounds/arm_gun");
  shape->Spit = Sounds::Load("Sounds/fireball");
  shape->Nitro = Sounds::Load("Sounds/nitro");
  shape->LaserCharge = Sounds::Load("Sounds/laser_charge");
  shape->LaserFire = Sounds::Load("Sounds/laser_fire");
  shape->DinoStep = Sounds::Load("Sounds/step_dino");
  shape->RobotStep1 = Sounds::Load("Sounds/step_robot_1");
  shape->RobotStep2 = Sounds::Load("Sounds/step_robot_2");
}

}  // namespace

GameObject* BuildAudioManager() {
  GameObject* root = GameObject::Create("AudioManager");
  auto* manager = root->AddComponent<AudioManager>();

  auto* music = GameObject::Create("Music", root->transform())->AddComponent<AudioSource>();
  music->loop = true;
  music->playOnAwake = false;
  music->ignoreListenerPause = true;  // the music goes on while the loading screen pauses
  music->volume = 0.55f;
  music->outputAudioMixerGroup = AudioManager::MusicGroup();
  manager->MusicSource = music;

  auto* click = GameObject::Create("ButtonClick", root->transform())->AddComponent<AudioSource>();
  click->clip = ButtonClickClip();
  click->playOnAwake = false;
  click->ignoreListenerPause = true;  // the loading bar clicks at time scale 0
  click->volume = 0.8f;
  click->outputAudioMixerGroup = AudioManager::UIGroup();
  manager->ButtonClick = click;
  manager->ConfirmClip = Sounds::Load("Sounds/ui_confirm");
  manager->BackClip = Sounds::Load("Sounds/ui_back");

  manager->Listener =
      GameObject::Create("Listener", root->transform())->AddComponent<AudioListener>();
  for (int i = 0; i < kVoices; ++i)
    manager->Voices.emplace_back(Positional("Voice", root->transform(), 10.0f));
  AddShapeSounds(root);
  return root;
}

}  // namespace sc::content

#include "content/templates/AudioManagerTemplate.h"

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/AudioManager.h"

namespace sc::content {

GameObject* BuildAudioManager() {
  GameObject* root = GameObject::Create("AudioManager");
  auto* manager = root->AddComponent<AudioManager>();

  auto* music = GameObject::Create("Music", root->transform())->AddComponent<AudioSource>();
  music->loop = true;
  music->playOnAwake = false;
  music->ignoreListenerPause = true;  // the music goes on while the loading screen pauses
  music->volume = 0.6f;
  manager->MusicSource = music;

  auto* click = GameObject::Create("ButtonClick", root->transform())->AddComponent<AudioSource>();
  click->clip = ButtonClickClip();
  click->playOnAwake = false;
  click->ignoreListenerPause = true;  // the loading bar clicks at time scale 0
  manager->ButtonClick = click;
  return root;
}

}  // namespace sc::content

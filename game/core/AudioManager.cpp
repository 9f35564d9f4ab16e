#include "game/core/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/core/MainThreadQueue.h"
#include "game/core/Menu.h"
#include "game/core/StartupHook.h"

namespace sc {
namespace {

Ref<AudioManager>& InstRef() {
  static Ref<AudioManager> inst;
  return inst;
}

}  // namespace

AudioManager* AudioManager::Inst() { return InstRef().get(); }

void AudioManager::Music(AudioClipPtr clip) {
  AudioManager* inst = Inst();
  if (!inst) return;
  if (!clip) {
    Menu* menu = Menu::Inst();
    clip = menu ? menu->Music : nullptr;
  }
  AudioSource* source = inst->MusicSource.get();
  if (!source || source->clip == clip) return;
  source->clip = clip;
  if (clip) source->Play();
}

void AudioManager::Click() {
  AudioManager* inst = Inst();
  if (!inst) return;
  AudioSource* click = inst->ButtonClick.get();
  if (!click || !click->clip) return;
  click->PlayOneShot(click->clip);
}

void AudioManager::InstallStartupHook() {
  static StartupHook* hook = new StartupHook([](Scene&) {
    // A second load before the job has run queues a second job, which finds the manager.
    if (Inst()) return;
    MainThreadQueue::AddJob(&AudioManager::Create);
  });
  hook->Install();
}

void AudioManager::Create() {
  if (Inst()) return;
  GameObject* copy = Instantiate(Resources::LoadTemplate(kTemplatePath));
  if (!copy) return;  // Resources has logged the missing template
  // The template may be authored without its component; then nothing plays, as with a
  // missing manager, but the object must not linger.
  if (!copy->GetComponent<AudioManager>()) Destroy(copy);
}

void AudioManager::Awake() {
  InstRef() = this;
  SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace sc

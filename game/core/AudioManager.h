#pragma once
// The persistent sound manager: the scene's music and the button-click sound. Created once per
// run from the template "AudioManager" by a job queued after the first scene has loaded
// (InstallStartupHook); until then, and whenever a source or clip is missing, Music and Click
// do nothing.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace sc {

class AudioManager : public Behaviour {
  SC_OBJECT(AudioManager, Behaviour)

  inline static constexpr const char* kTemplatePath = "AudioManager";

  Ref<AudioSource> MusicSource;
  // Its clip is the click sound.
  Ref<AudioSource> ButtonClick;

  static void Reflect(Reflector<AudioManager>& r) {
    r.Field("MusicSource", &AudioManager::MusicSource)
        .Field("ButtonClick", &AudioManager::ButtonClick);
  }

  // Plays `clip` from the beginning on the music source, unless it is the clip already set
  // there. An empty clip means the current scene menu's music.
  static void Music(AudioClipPtr clip);
  // Plays the click sound once (plays may overlap).
  static void Click();

  // Start-up hook, once per run before the first scene loads (after MainThreadQueue::Init):
  // after each scene load while no sound manager exists, queues the job that creates it.
  // Engine::Reset uninstalls it (see StartupHook).
  static void InstallStartupHook();
  // The job: instantiates the template unless a sound manager exists already.
  static void Create();

  void Awake() override;

 private:
  static AudioManager* Inst();
};

}  // namespace sc

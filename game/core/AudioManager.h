#pragma once
// The persistent sound manager: the scene's music, the interface sounds, the mixer groups with
// their saved volumes, the listener that follows the main camera, and one-shot effects placed
// in the world. Created once per run from the template "AudioManager" by a job queued after
// the first scene has loaded (InstallStartupHook); until then, and whenever a source or clip is
// missing, Music, Click and PlayAt do nothing.
//
// Mixer groups: Music and Effects under the listener, UI under Effects. Sources that name no
// group play through Effects once the manager exists. Their volumes are saved under
// Settings_MusicVolume (default 0.8) and Settings_EffectsVolume (default 1), each 0..1, and a
// change is heard at once.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace sc {

struct Collision;

class AudioManager : public Behaviour {
  SC_OBJECT(AudioManager, Behaviour)

  inline static constexpr const char* kTemplatePath = "AudioManager";
  inline static constexpr const char* kMusicVolumeKey = "Settings_MusicVolume";
  inline static constexpr const char* kEffectsVolumeKey = "Settings_EffectsVolume";
  static constexpr float kMusicVolumeDefault = 0.8f;
  static constexpr float kEffectsVolumeDefault = 1.0f;
  // A new piece of music rises to the music source's authored volume over this much real time.
  static constexpr float kMusicFadeSeconds = 0.8f;

  Ref<AudioSource> MusicSource;
  // Its clip is the click sound; confirm and back play on it too.
  Ref<AudioSource> ButtonClick;
  AudioClipPtr ConfirmClip;
  AudioClipPtr BackClip;
  // Moved to the main camera every frame.
  Ref<AudioListener> Listener;
  // Positional sources for PlayAt, used in turn (the oldest sound gives way).
  std::vector<Ref<AudioSource>> Voices;

  AudioManager() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<AudioManager>& r) {
    r.Field("MusicSource", &AudioManager::MusicSource)
        .Field("ButtonClick", &AudioManager::ButtonClick)
        .Field("ConfirmClip", &AudioManager::ConfirmClip)
        .Field("BackClip", &AudioManager::BackClip)
        .Field("Listener", &AudioManager::Listener)
        .Field("Voices", &AudioManager::Voices);
  }

  // Plays `clip` from the beginning on the music source (rising over kMusicFadeSeconds), unless
  // it is the clip already set there. An empty clip means the current scene menu's music.
  static void Music(AudioClipPtr clip);
  // Plays the click sound once (plays may overlap), except in the frame a button has sounded
  // already (its handler clicking as well).
  static void Click();
  // The sound of a pressed button, by its name: back for btn_Back / btn_Home / btn_Close /
  // btn_No / btn_Exit style names, confirm for play, next, buy, yes, ok, start, claim and the
  // like, the click otherwise. Once per frame (two buttons under one press sound once). Every
  // accepted button click calls it (Button::pressed).
  static void ButtonPressed(std::string_view buttonName);

  // The chime of money coming in, on the interface group: the coin for coins, the longer
  // jingle for diamonds and rewards. Once per frame.
  static void Earned(bool reward);
  // The boss fight's music while `fighting`; the scene menu's music again after it.
  static void FightMusic(bool fighting);

  // A one-shot at a world position: a sound of content/sounds by name, or a clip. Up to three
  // starts of the same clip within 60 ms are heard; more are dropped, so that a chain reaction
  // does not pile one sound on itself.
  static void PlayAt(std::string_view sound, Vector3 position, float volume = 1.0f,
                     float pitch = 1.0f);
  static void PlayAt(const AudioClipPtr& clip, Vector3 position, float volume = 1.0f,
                     float pitch = 1.0f);
  // The knock of a collision: light or heavy by the relative speed; none below 2 m/s.
  static void Impact(const Collision& collision);

  static const AudioMixerGroupPtr& MusicGroup();
  static const AudioMixerGroupPtr& EffectsGroup();
  static const AudioMixerGroupPtr& UIGroup();
  // The saved volumes (0..1); setting one saves it and applies it at once. A value that is not
  // a number is refused with a log line.
  static float MusicVolume();
  static void MusicVolume(float value);
  static float EffectsVolume();
  static void EffectsVolume(float value);
  // Reads the saved volumes into the groups (a stored value outside 0..1 is clamped, one that
  // is not a number gives the default); the manager does it when it is created.
  static void LoadSettings();

  // Start-up hook, once per run before the first scene loads (after MainThreadQueue::Init):
  // after each scene load while no sound manager exists, queues the job that creates it.
  // Engine::Reset uninstalls it (see StartupHook).
  static void InstallStartupHook();
  // The job: instantiates the template unless a sound manager exists already.
  static void Create();

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  static AudioManager* Inst();
  static void PlayUi(const AudioClipPtr& clip);

  struct Recent {
    double time = -1.0;
    int count = 0;
  };
  std::unordered_map<const AudioClip*, Recent> recent_;
  size_t nextVoice_ = 0;
  int pressFrame_ = -1;
  int earnedFrame_ = -1;
  float musicVolume_ = 1.0f;  // the music source's authored volume
  float musicFade_ = 1.0f;    // 0..1 through the fade-in of the piece playing  // the frame
                              // ButtonPressed last sounded in
};

}  // namespace sc

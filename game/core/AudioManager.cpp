/*
 * Runs the game's sound through one manager instance, which the static calls look up and quietly
 * do without when it is absent. The startup hook queues Create, Create instantiates the template,
 * and Awake publishes the instance, applies the saved volumes and takes over button presses;
 * OnDestroy withdraws all but the volumes. Interface sounds share one source as one-shots, while
 * world sounds rotate through the voice list. Frame stamps and a per-clip time window hold back
 * repeats, and LateUpdate advances the music fade and moves the listener.
 */
#include "game/core/AudioManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/core/MainThreadQueue.h"
#include "game/core/Menu.h"
#include "game/core/StartupHook.h"

namespace sc {
namespace {

// Built on first use, so the order in which static objects are initialised does not matter.
Ref<AudioManager>& InstRef() {
  static Ref<AudioManager> inst;
  return inst;
}

// Lower-case `name` contains one of `words`.
bool Names(std::string_view name, std::initializer_list<std::string_view> words) {
  std::string lower(name);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Words match anywhere in the name, so a short one such as "ok" also matches inside "btn_Book".
  for (std::string_view w : words)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

float Stored(const char* key, float fallback) {
  const float v = KeyValueStore::Current().GetFloat(key, fallback);
  // Tested before the clamp, because comparisons with NaN are false and std::clamp would let it
  // through.
  if (std::isnan(v)) {
    Log::Warning(std::string("AudioManager: saved ") + key + " is not a number; using the default");
    return fallback;
  }
  return std::clamp(v, 0.0f, 1.0f);
}

bool Save(const char* key, float value, const AudioMixerGroupPtr& group) {
  if (std::isnan(value)) {
    Log::Warning(std::string("AudioManager: ") + key + " is not a number; kept");
    return false;
  }
  // The store and the group get the same clamped value: 1.7 is saved and heard as 1.
  value = std::clamp(value, 0.0f, 1.0f);
  KeyValueStore::Current().SetFloat(key, value);
  group->volume(value);
  return true;
}

}  // namespace

AudioManager* AudioManager::Inst() { return InstRef().get(); }

const AudioMixerGroupPtr& AudioManager::MusicGroup() {
  // Allocated once and never freed, so the group outlives static destruction at exit.
  static auto* g = new AudioMixerGroupPtr(AudioMixerGroup::Create("Music"));
  return *g;
}
const AudioMixerGroupPtr& AudioManager::EffectsGroup() {
  static auto* g = new AudioMixerGroupPtr(AudioMixerGroup::Create("Effects"));
  return *g;
}
const AudioMixerGroupPtr& AudioManager::UIGroup() {
  // Asking for the parent through EffectsGroup() creates it if needed, so the groups may be
  // requested in any order.
  static auto* g = new AudioMixerGroupPtr(AudioMixerGroup::Create("UI", EffectsGroup()));
  return *g;
}

float AudioManager::MusicVolume() { return Stored(kMusicVolumeKey, kMusicVolumeDefault); }
void AudioManager::MusicVolume(float value) { Save(kMusicVolumeKey, value, MusicGroup()); }
float AudioManager::EffectsVolume() { return Stored(kEffectsVolumeKey, kEffectsVolumeDefault); }
void AudioManager::EffectsVolume(float value) { Save(kEffectsVolumeKey, value, EffectsGroup()); }

void AudioManager::LoadSettings() {
  MusicGroup()->volume(MusicVolume());
  EffectsGroup()->volume(EffectsVolume());
}

void AudioManager::Music(AudioClipPtr clip) {
  AudioManager* inst = Inst();
  if (!inst) return;
  if (!clip) {
    Menu* menu = Menu::Inst();
    clip = menu ? menu->Music : nullptr;
  }
  AudioSource* source = inst->MusicSource.get();
  // Asking again for the piece already set leaves it running instead of restarting it.
  if (!source || source->clip == clip) return;
  source->clip = clip;
  // With no clip given and none from a menu, the source keeps an empty clip and no fade begins.
  if (!clip) return;
  source->Play();
  // A new piece comes in over a moment rather than at full volume on its first sample.
  source->volume = 0.0f;
  // LateUpdate raises the volume from here; halfway through the fade it is half of musicVolume_.
  inst->musicFade_ = 0.0f;
}

void AudioManager::PlayUi(const AudioClipPtr& clip) {
  AudioManager* inst = Inst();
  if (!inst) return;
  AudioSource* source = inst->ButtonClick.get();
  if (source && clip) source->PlayOneShot(clip);
}

void AudioManager::Click() {
  AudioManager* inst = Inst();
  if (!inst || !inst->ButtonClick) return;
  // The handler of a button that has just sounded clicks as well: heard once.
  if (inst->pressFrame_ == Time::frameCount()) return;
  PlayUi(inst->ButtonClick->clip);
}

void AudioManager::ButtonPressed(std::string_view name) {
  AudioManager* inst = Inst();
  if (!inst || !inst->ButtonClick) return;
  const int frame = Time::frameCount();
  if (inst->pressFrame_ == frame) return;  // two buttons under one press
  inst->pressFrame_ = frame;
  const AudioClipPtr* clip = &inst->ButtonClick->clip;
  // Back words are tried first, so "btn_BackToPlay" sounds as back. "btn_no" carries its prefix
  // because a bare "no" would also match names like "btn_Notice".
  if (Names(name, {"back", "home", "close", "exit", "quit", "cancel", "btn_no", "later"}))
    clip = &inst->BackClip;
  else if (Names(name, {"play", "next", "buy", "yes", "ok", "start", "claim", "unlock", "continue",
                        "select", "restart"}))
    clip = &inst->ConfirmClip;
  // An unassigned confirm or back clip falls back to the click.
  PlayUi(*clip ? *clip : inst->ButtonClick->clip);
}

void AudioManager::Earned(bool reward) {
  AudioManager* inst = Inst();
  if (!inst) return;
  const int frame = Time::frameCount();
  // The first call in a frame decides the sound; a reward reported after a coin in that frame is
  // not heard.
  if (inst->earnedFrame_ == frame) return;
  inst->earnedFrame_ = frame;
  PlayUi(Sounds::Load(reward ? "Sounds/reward_jingle" : "Sounds/coin"));
}

void AudioManager::FightMusic(bool fighting) {
  if (!Inst()) return;
  // The null clip makes Music choose the current menu's piece.
  Music(fighting ? Sounds::Load("Sounds/music_boss") : nullptr);
}

void AudioManager::PlayAt(std::string_view sound, Vector3 position, float volume, float pitch) {
  if (!Inst()) return;
  PlayAt(Sounds::Load(sound), position, volume, pitch);
}

void AudioManager::PlayAt(const AudioClipPtr& clip, Vector3 position, float volume, float pitch) {
  AudioManager* inst = Inst();
  if (!inst || !clip || inst->Voices.empty()) return;
  const double now = Time::timeAsDouble();
  Recent& r = inst->recent_[clip.get()];
  // The window runs from its first start, not the latest: starts at 0, 20 and 40 ms play, one at
  // 50 ms is dropped, and one at 70 ms opens a new window. A fresh entry has time -1 and so opens
  // one too.
  if (r.time >= 0.0 && now - r.time < 0.06) {
    if (r.count >= 3) return;
    ++r.count;
  } else {
    r.time = now;
    r.count = 1;
  }
  // The voice used longest ago gives way.
  for (size_t tries = 0; tries < inst->Voices.size(); ++tries) {
    // At most one round is made, so a list of empty references ends without a sound. The modulo
    // keeps the index valid if the list has shrunk.
    AudioSource* v = inst->Voices[inst->nextVoice_ % inst->Voices.size()].get();
    inst->nextVoice_ = (inst->nextVoice_ + 1) % inst->Voices.size();
    if (!v) continue;
    v->Stop();  // a voice moved while playing would read the move as motion (doppler)
    v->transform()->position(position);
    v->clip = clip;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    v->pitch = pitch;
    v->loop = false;
    v->Play();
    return;
  }
}

void AudioManager::Impact(const Collision& collision) {
  const float speed = collision.relativeVelocity.magnitude();
  // Written as a negation so that a NaN speed is rejected as well.
  if (!(speed >= 2.0f) || !Inst()) return;
  const Vector3 at =
      collision.contacts.empty()
          ? (collision.collider ? collision.collider->transform()->position() : Vector3::zero())
          : collision.contacts[0].point;
  const bool heavy = speed >= 12.0f;
  // Light hits scale over 12 and heavy ones over 30: speed 6 gives 0.5, 15 also gives 0.5, and 2
  // is raised to 0.3.
  const float volume = std::clamp(speed / (heavy ? 30.0f : 12.0f), 0.3f, 1.0f);
  // The fraction of the speed varies the light pitch from 0.9 to just under 1.1; 6.5 gives 1.0.
  PlayAt(heavy ? "Sounds/impact_heavy" : "Sounds/impact_light", at, volume,
         heavy ? 1.0f : 0.9f + 0.2f * std::fmod(speed, 1.0f));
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
  LoadSettings();
  // Must be read before Music first zeroes the source's volume, or the fade would rise to nothing.
  if (MusicSource) musicVolume_ = MusicSource->volume;
  AudioMixerGroup::fallback(EffectsGroup());
  Button::pressed = [](const Button& b) { ButtonPressed(b.name()); };
}

void AudioManager::OnDestroy() {
  // Only the published instance clears the shared state, so destroying another one leaves the
  // current manager working.
  if (InstRef().get() == this) {
    InstRef() = nullptr;
    Button::pressed = nullptr;
    if (AudioMixerGroup::fallback() == EffectsGroup()) AudioMixerGroup::fallback(nullptr);
  }
  Behaviour::OnDestroy();
}

void AudioManager::LateUpdate() {
  if (musicFade_ < 1.0f) {
    // Unscaled time lets the fade finish while the game is paused or slowed. Once it reaches 1,
    // the volume is no longer written here.
    musicFade_ = std::min(1.0f, musicFade_ + Time::unscaledDeltaTime() / kMusicFadeSeconds);
    if (AudioSource* music = MusicSource.get()) music->volume = musicVolume_ * musicFade_;
  }
  AudioListener* ears = Listener.get();
  if (!ears) return;
  if (const Camera* cam = Camera::main()) {
    const Transform* from = cam->transform();
    ears->transform()->position(from->position());
    ears->transform()->rotation(from->rotation());
  }
}

}  // namespace sc

/*
 * Keeps an SDL output queue filled with mixed sound, without an audio callback. Open starts the
 * device and registers the object as the engine's backend; each Pump then measures the queue,
 * mixes only the shortfall and appends it. The destructor undoes Open's steps.
 */
#include "app/platform/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/platform/EngineAudio.h"

namespace sc::app {

int SdlAudio::FramesToMix(int queuedFrames) {
  // The target is 48000 * 0.07 = 3360 frames, so 1000 queued frames ask for 2360 more and a fuller
  // queue asks for none.
  const int target = static_cast<int>(kSampleRate * kQueuedSeconds);
  return std::max(0, target - std::max(0, queuedFrames));
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error, MixFunction mix) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device) {
    error = std::string("no audio device: ") + SDL_GetError();
    // No object exists yet whose destructor would balance the successful init.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  audio->device_ = device;
  audio->mix_ = mix ? std::move(mix) : EngineAudioMixer();
  SDL_PauseAudioDevice(device, 0);
  Audio::SetBackend(audio.get());
  return audio;
}

SdlAudio::~SdlAudio() {
  // Another backend may have been set since Open; that one is left in place.
  if (&Audio::backend() == this) Audio::SetBackend(nullptr);
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::framesQueued() const {
  return static_cast<int>(SDL_GetQueuedAudioSize(device_) / (sizeof(float) * kChannels));
}

void SdlAudio::Pump() {
  if (paused_ || !mix_) return;
  const int frames = FramesToMix(framesQueued());
  if (frames == 0) return;
  buffer_.assign(static_cast<size_t>(frames) * kChannels, 0.f);
  mix_(buffer_.data(), frames, kChannels, kSampleRate);
  // NaN would pass through clamp unchanged, so non-finite samples become silence.
  for (float& s : buffer_) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

void SdlAudio::Pause(bool paused) {
  paused_ = paused;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  // Drops what was waiting, so resuming doesn't begin with old sound; the next Pump refills from
  // empty.
  if (paused) SDL_ClearQueuedAudio(device_);
}

}  // namespace sc::app

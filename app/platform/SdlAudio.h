#pragma once
// The sound card: an SDL audio device at 48 kHz, stereo, 32-bit float. Mixing happens on the
// main thread (Pump, once a frame) and the result is queued to the device, so the engine's
// audio sources are never read from SDL's audio thread; about 70 ms stay queued, enough to
// ride out a slow frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sc::app {

// Also the engine's audio backend while it is open: plays are counted (the mixer reads the
// sources themselves).
class SdlAudio : public AudioBackend {
 public:
  // Fills `frames` interleaved frames of `channels` floats at `sampleRate`; must add nothing
  // louder than it means to (the result is clamped to -1..1 before it is queued).
  using MixFunction = std::function<void(float* out, int frames, int channels, int sampleRate)>;

  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr double kQueuedSeconds = 0.07;

  // Null with the reason in `error` when no audio device can be opened. Without `mix` it
  // mixes the engine's audio sources.
  static std::unique_ptr<SdlAudio> Open(std::string& error, MixFunction mix = nullptr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Tops the device's queue up to kQueuedSeconds.
  void Pump();
  void Pause(bool paused);
  int framesQueued() const;
  int playsStarted() const { return plays_; }

  void OnPlay(const AudioSource& source, const AudioClip& clip, float pitch, float volume,
              bool loop, bool oneShot) override {
    ++plays_;
  }
  void OnStop(const AudioSource& source) override {}

  // How many frames Pump mixes when `queuedFrames` are still waiting (exposed for tests).
  static int FramesToMix(int queuedFrames);

 private:
  SdlAudio() = default;
  unsigned device_ = 0;
  bool paused_ = false;
  MixFunction mix_;
  std::vector<float> buffer_;
  int plays_ = 0;
};

}  // namespace sc::app

/*
 * Adapts the engine's static AudioMixer::Mix to the callback type SdlAudio takes.
 */
#include "app/platform/EngineAudio.h"

#include "engine/audio/AudioMixer.h"

namespace sc::app {

SdlAudio::MixFunction EngineAudioMixer() {
  return [](float* out, int frames, int channels, int sampleRate) {
    AudioMixer::Mix(out, frames, channels, sampleRate);
  };
}

}  // namespace sc::app

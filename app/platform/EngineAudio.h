#pragma once
// The bridge from the engine's audio sources to the sound card's mixing function.
#include "app/platform/SdlAudio.h"

namespace sc::app {

// Mixes every playing engine audio source (pitch, volume, loop, one-shots) into the buffer.
SdlAudio::MixFunction EngineAudioMixer();

}  // namespace sc::app

#pragma once
// Renders the playing sources into interleaved float samples for the audio device. Main
// thread only (it reads live components): the app mixes each frame and queues the result
// (SDL_QueueAudio). Each source keeps its own mixing position, separate from its game-time
// playback clock, so the device gets continuous audio whatever the frame rate.
namespace sc {

class AudioMixer {
 public:
  // Overwrites out[frames * channels] (channels 1 or 2) with the mix at sampleRate,
  // clamped to -1..1. Clips are resampled linearly and by pitch.
  static void Mix(float* out, int frames, int channels, int sampleRate);
};

}  // namespace sc

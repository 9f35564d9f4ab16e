#pragma once
// Renders the playing sources into interleaved float samples for the audio device. Main
// thread only (it reads live components): the app mixes each frame and queues the result
// (SDL_QueueAudio). Each source keeps its own mixing position, separate from its game-time
// playback clock, so the device gets continuous audio whatever the frame rate.
#include "engine/math/Vector3.h"

namespace sc {

class AudioSource;
class Transform;

class AudioMixer {
 public:
  // Overwrites out[frames * channels] (channels 1 or 2) with the mix at sampleRate. Clips are
  // resampled linearly and by pitch (and doppler); each source is scaled by its volume, its
  // mixer groups and the listener's volume, and spatial sources by distance and direction.
  // Sources without ignoreListenerPause are silent and hold their place while the listener is
  // paused or the time scale is 0, as their playback clocks do. A peak limiter with instant attack
  // and a short release keeps the sum within -1..1 without the harsh edges of clipping; its state
  // carries over from buffer to buffer.
  static void Mix(float* out, int frames, int channels, int sampleRate);

  struct Spatial {
    float gain = 1.0f;  // distance attenuation, blended: 1 - blend + blend * attenuation
    float left = 1.0f;  // gain times the pan of each ear
    float right = 1.0f;
    float doppler = 1.0f;  // pitch factor from the motion along the line between the two
  };
  // Where `source` is heard from `listener` (null: no listener, everything at full volume in
  // the middle). Inverse-distance attenuation between minDistance and maxDistance with a fade
  // to silence over the last tenth; the pan is the direction's share along the listener's right
  // axis (a source straight to the right is silent on the left, one ahead or behind equal on
  // both); both weighted by spatialBlend.
  static Spatial SpatialOf(const AudioSource& source, const Transform* listener,
                           Vector3 sourceVelocity = Vector3::zero(),
                           Vector3 listenerVelocity = Vector3::zero());
  // Speed of sound for the doppler shift, in world units (metres) per second.
  static constexpr float kSpeedOfSound = 343.0f;
};

}  // namespace sc

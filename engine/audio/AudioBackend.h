#pragma once
// Where started sounds are reported: the app's device backend, or by default the headless
// recorder tests read. Calls arrive on the main thread.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace sc {

class AudioClip;
class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // volume is the source's volume times the one-shot's scale (before mute and listener).
  virtual void OnPlay(const AudioSource& source, const AudioClip& clip, float pitch, float volume,
                      bool loop, bool oneShot) = 0;
  // Stop() on a source that had something playing.
  virtual void OnStop(const AudioSource& source) = 0;
};

struct AudioPlayRecord {
  double gameTime = 0.0;
  double realTime = 0.0;
  std::string clip;
  std::string source;  // the source's object name
  ObjectId sourceId;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  bool oneShot = false;
  bool muted = false;
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  void OnPlay(const AudioSource& source, const AudioClip& clip, float pitch, float volume,
              bool loop, bool oneShot) override;
  void OnStop(const AudioSource& source) override;

  const std::vector<AudioPlayRecord>& plays() const { return plays_; }
  // Plays of the named clip.
  int CountOf(const std::string& clipName) const;
  int stopCount() const { return stops_; }
  void Clear();

 private:
  std::vector<AudioPlayRecord> plays_;
  int stops_ = 0;
};

class Audio {
 public:
  static AudioBackend& backend();
  // Not owned; must outlive its use. Null goes back to the headless recorder.
  static void SetBackend(AudioBackend* backend);
  // The default backend; it records only while it is the one set.
  static HeadlessAudioBackend& headless();
};

}  // namespace sc

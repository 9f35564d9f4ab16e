#pragma once
// Where started sounds are reported: the app's device backend, or by default the headless
// recorder tests read. Calls arrive on the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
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

// The most recent plays, oldest first, in a ring whose records (and their names' storage) are
// made when its capacity is set and then reused: recording a play allocates nothing, not even
// on the ring's first pass, as long as the names fit the room each record keeps for them.
class AudioPlayLog {
 public:
  // Room kept in each record's clip and source names.
  static constexpr size_t kNameRoom = 48;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const AudioPlayRecord& operator[](size_t i) const { return ring_[(start_ + i) % ring_.size()]; }
  const AudioPlayRecord& front() const { return (*this)[0]; }
  const AudioPlayRecord& back() const { return (*this)[count_ - 1]; }

  // Makes the ring hold `capacity` records (at least 1), keeping the newest ones.
  void Reserve(size_t capacity);
  // The slot for a new play, dropping the oldest once `capacity` are kept; its fields hold
  // whatever the reused record held.
  AudioPlayRecord& Push(size_t capacity);
  // Keeps the newest `capacity`.
  void Trim(size_t capacity);
  // Forgets every record; the ring and its names' room stay.
  void clear() { start_ = count_ = 0; }

 private:
  std::vector<AudioPlayRecord> ring_;  // every slot, live or not
  size_t start_ = 0;                   // oldest live record
  size_t count_ = 0;                   // live records, from start_ on
};

// Keeps the most recent plays (so that a long headless run does not grow without bound) and
// exact counts of every play since the last Clear.
class HeadlessAudioBackend : public AudioBackend {
 public:
  static constexpr size_t kDefaultCapacity = 256;

  HeadlessAudioBackend() { plays_.Reserve(capacity_); }

  void OnPlay(const AudioSource& source, const AudioClip& clip, float pitch, float volume,
              bool loop, bool oneShot) override;
  void OnStop(const AudioSource& source) override;

  // The last `capacity()` plays, oldest first. Older plays drop off the front.
  const AudioPlayLog& plays() const { return plays_; }
  size_t capacity() const { return capacity_; }
  // At least 1; a smaller capacity drops the oldest records at once.
  void capacity(size_t value);
  // Every play since Clear, also those no longer in plays().
  int64_t totalPlays() const { return totalPlays_; }
  int64_t CountOf(std::string_view clipName) const;
  int64_t stopCount() const { return stops_; }
  // Forgets records and counts; the capacity stays.
  void Clear();

 private:
  AudioPlayLog plays_;
  std::map<std::string, int64_t, std::less<>> counts_;
  size_t capacity_ = kDefaultCapacity;
  int64_t totalPlays_ = 0;
  int64_t stops_ = 0;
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

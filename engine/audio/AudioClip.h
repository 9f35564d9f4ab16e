#pragma once
// Mono sound data: recorded samples, or a generator computing sample i on demand (generated
// effects and music need no stored buffer). Shared between sources through std::shared_ptr.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SharedDataField.h"

namespace sc {

class AudioClip {
 public:
  static constexpr const char* kLabel = "AudioClip";
  static constexpr int kDefaultFrequency = 48000;

  // Sample `index` (0 .. samples() - 1) of a clip played at `frequency` samples per second.
  using Generator = std::function<float(int index, int frequency)>;

  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int frequency = kDefaultFrequency);
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds,
                                           Generator generator, int frequency = kDefaultFrequency);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return 1; }
  // Number of samples.
  int samples() const { return sampleCount_; }
  float lengthSeconds() const { return static_cast<float>(sampleCount_) / frequency_; }
  float length() const { return lengthSeconds(); }
  bool generated() const { return static_cast<bool>(generator_); }

  // 0 outside the clip.
  float GetSample(int index) const;

 private:
  AudioClip() = default;

  std::string name_;
  std::vector<float> data_;
  Generator generator_;
  int frequency_ = kDefaultFrequency;
  int sampleCount_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

template <>
struct FieldTraits<std::shared_ptr<const AudioClip>> : detail::SharedDataField<const AudioClip> {};

}  // namespace sc

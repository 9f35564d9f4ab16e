#pragma once
// A volume stage between sources and the listener. Groups form a tree (a child's volume is
// multiplied by its parent's), fixed when a group is made; sources name their group in
// outputAudioMixerGroup and the mixer reads the chain's volume every buffer, so a change is
// heard at once. Main thread only.
#include <memory>
#include <string>

#include "engine/animation/SharedDataField.h"

namespace sc {

class AudioMixerGroup {
 public:
  static constexpr const char* kLabel = "AudioMixerGroup";

  static std::shared_ptr<AudioMixerGroup> Create(std::string name,
                                                 std::shared_ptr<AudioMixerGroup> parent = nullptr);

  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

  float volume() const { return volume_; }
  // Clamped to 0..1; a value that is not a number leaves the volume as it was.
  void volume(float value);
  bool mute() const { return mute_; }
  void mute(bool value) { mute_ = value; }

  // This group's volume times every parent's; 0 when any of them is muted.
  float effectiveVolume() const;

  // The group of sources that name none (null: they play straight to the listener). Engine
  // resets clear it.
  static const std::shared_ptr<AudioMixerGroup>& fallback();
  static void fallback(std::shared_ptr<AudioMixerGroup> group);

 private:
  AudioMixerGroup() = default;
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  float volume_ = 1.0f;
  bool mute_ = false;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

template <>
struct FieldTraits<std::shared_ptr<AudioMixerGroup>> : detail::SharedDataField<AudioMixerGroup> {};

}  // namespace sc

#pragma once
// Sound files: WAV (RIFF) with 8-, 16-, 24- or 32-bit integer PCM or 32-bit float samples,
// any rate, one or more channels (mixed down to mono: clips are mono and the mixer places them).
// Load with Sounds::Load("Sounds/<name>"), which reads <folder>/<name>.wav once and shares the
// clip read-only; the clip is named after the file's stem.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace sc {

class Sounds {
 public:
  // "Sounds/<name>" (or "<name>") -> <folder>/<name>.wav, read on first use and kept. A missing
  // or damaged file logs one error line naming the file and gives null (and again on the next
  // call: a failure is not cached).
  static AudioClipPtr Load(std::string_view path);
  // Reads a file without the cache; null with the reason (which names the file) in `error`.
  static AudioClipPtr LoadFile(const std::filesystem::path& file, std::string* error);
  // Decodes WAV bytes into a clip called `name`; null with the reason in `error`.
  static AudioClipPtr Decode(std::span<const uint8_t> bytes, std::string name, std::string* error);

  // content/sounds of the source tree unless set.
  static std::filesystem::path folder();
  static void folder(std::filesystem::path value);
  static void UnloadAll();
};

}  // namespace sc
